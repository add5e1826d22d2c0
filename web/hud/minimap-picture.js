/**
 * The arena's map picture: "map.pcx" of its grid folder, placed by the [map] offsets of its
 * "world.dat". A picture that is missing, fails to decode or decodes to nothing counts as
 * absent, and the minimap draws the plan from the grid instead.
 *
 * @typedef {import('./minimap-plan.js').MapPicture} MapPicture
 * @typedef {{ list: (folder: string) => Promise<string[]>, read: (path: string) => Promise<Uint8Array | undefined> }} MapFiles
 * @typedef {object} MapReaders
 * @property {(bytes: Uint8Array) => { width: number, height: number, rgba: Uint8ClampedArray | Uint8Array }} decodePicture throws on a bad file
 * @property {(worldText: string) => { x: number, y: number }} mapOffset the [map] section's offsets in cells
 */

import { CELL_PIXELS } from './minimap-plan.js';

/** @param {number} grid */
export const gridFolderOf = (grid) => `Grids/Grid${String(grid).padStart(2, '0')}`;

/** @param {Uint8Array} bytes */
function latin1(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 8192) text += String.fromCharCode(...bytes.subarray(at, at + 8192));
  return text;
}

/**
 * @param {MapFiles} files
 * @param {number} grid
 * @param {MapReaders} readers
 * @returns {Promise<MapPicture | null>} null when the arena has no usable picture
 */
export async function loadMapPicture(files, grid, readers) {
  const folder = gridFolderOf(grid);
  try {
    const names = await files.list(folder);
    const name = names.find((entry) => entry.toLowerCase() === 'map.pcx');
    if (!name) return null;
    const bytes = await files.read(`${folder}/${name}`);
    if (!bytes) return null;
    const image = readers.decodePicture(bytes);
    if (!(image.width > 0 && image.height > 0) || image.rgba.length !== image.width * image.height * 4) return null;
    const world = names.find((entry) => entry.toLowerCase() === 'world.dat');
    const worldBytes = world ? await files.read(`${folder}/${world}`) : undefined;
    const offset = worldBytes ? readers.mapOffset(latin1(worldBytes)) : { x: 0, y: 0 };
    return {
      width: image.width,
      height: image.height,
      rgba: image.rgba instanceof Uint8ClampedArray ? image.rgba : new Uint8ClampedArray(image.rgba.buffer, image.rgba.byteOffset, image.rgba.length),
      offsetX: (Number.isFinite(offset.x) ? offset.x : 0) * CELL_PIXELS,
      offsetY: (Number.isFinite(offset.y) ? offset.y : 0) * CELL_PIXELS,
    };
  } catch {
    return null;
  }
}
