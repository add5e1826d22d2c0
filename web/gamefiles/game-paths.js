/**
 * Game-file paths: "/"-separated, relative to the store's base, in any letter case.
 */

/** @param {string} path the non-empty segments */
export function pathSegments(path) {
  return path.split('/').filter((segment) => segment !== '');
}

/** @param {string} path one key per file or folder, whatever its case and slashes */
export function pathKey(path) {
  return pathSegments(path).join('/').toLowerCase();
}

/** @param {string} path */
export function encodedPath(path) {
  return pathSegments(path).map(encodeURIComponent).join('/');
}

const CUSTOM_GRID = /^grids\/grid(\d{3})(?:\/|$)/;

/**
 * The number of the custom grid a path lies in ("Grids/Grid101" to "Grid170" and "Grid181" to
 * "Grid250"), or nothing.
 * @param {string} path
 */
export function customGridNumber(path) {
  const match = CUSTOM_GRID.exec(pathKey(path));
  if (!match) return undefined;
  const number = Number(match[1]);
  return (number >= 101 && number <= 170) || (number >= 181 && number <= 250) ? number : undefined;
}

/**
 * An arena's folder: "Grids/Grid" and the number in at least two digits.
 * @param {number} grid
 */
export function gridFolder(grid) {
  return `Grids/Grid${String(grid).padStart(2, '0')}`;
}
