/**
 * The arena's plan drawn from its grid, for arenas without a map picture: 3 × 3 pixels per
 * open cell in the floor colour, the sides that border a closed or void cell in the edge colour.
 *
 * @typedef {{ width: number, height: number, isOpen: (x: number, y: number) => boolean, isVoid: (x: number, y: number) => boolean }} PlanGrid
 * @typedef {{ width: number, height: number, rgba: Uint8ClampedArray, offsetX: number, offsetY: number }} MapPicture
 * @typedef {readonly [number, number, number]} Rgb
 */

export const CELL_PIXELS = 3;

/**
 * "#rgb" or "#rrggbb" (blanks around it allowed), else the fallback.
 * @param {string} text
 * @param {Rgb} fallback
 * @returns {Rgb}
 */
export function parseColour(text, fallback) {
  const match = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(String(text).trim());
  if (!match) return fallback;
  const hex = match[1].length === 3 ? [...match[1]].map((digit) => digit + digit).join('') : match[1];
  return [parseInt(hex.slice(0, 2), 16), parseInt(hex.slice(2, 4), 16), parseInt(hex.slice(4, 6), 16)];
}

/**
 * @param {PlanGrid} grid
 * @param {Rgb} floor
 * @param {Rgb} edge
 * @returns {MapPicture}
 */
export function gridPlan(grid, floor, edge) {
  const width = Math.max(0, grid.width) * CELL_PIXELS;
  const height = Math.max(0, grid.height) * CELL_PIXELS;
  const rgba = new Uint8ClampedArray(width * height * 4);
  const walkable = (x, y) => x >= 0 && y >= 0 && x < grid.width && y < grid.height && !grid.isVoid(x, y) && grid.isOpen(x, y);
  const put = (px, py, [r, g, b]) => {
    const at = (py * width + px) * 4;
    rgba[at] = r;
    rgba[at + 1] = g;
    rgba[at + 2] = b;
    rgba[at + 3] = 255;
  };
  for (let y = 0; y < grid.height; y++) {
    for (let x = 0; x < grid.width; x++) {
      if (!walkable(x, y)) continue;
      const west = !walkable(x - 1, y);
      const east = !walkable(x + 1, y);
      const north = !walkable(x, y - 1);
      const south = !walkable(x, y + 1);
      for (let dy = 0; dy < CELL_PIXELS; dy++) {
        for (let dx = 0; dx < CELL_PIXELS; dx++) {
          const onEdge = (dx === 0 && west) || (dx === CELL_PIXELS - 1 && east) || (dy === 0 && north) || (dy === CELL_PIXELS - 1 && south);
          put(x * CELL_PIXELS + dx, y * CELL_PIXELS + dy, onEdge ? edge : floor);
        }
      }
    }
  }
  return { width, height, rgba, offsetX: 0, offsetY: 0 };
}
