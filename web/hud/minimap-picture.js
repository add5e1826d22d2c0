import { latin1 } from '../gamefiles/game-file-store.js';
import { gridFolder } from '../gamefiles/game-paths.js';
import { iniInt, parseIni } from '../gamefiles/ini.js';
import { decodePcx, pcxToRgba } from '../gamefiles/pcx.js';
import { CELL_PIXELS } from './minimap-plan.js';

/**
 * The arena's map picture: "map.pcx" of its grid folder, placed by the [map] offsets of its
 * "world.dat". A picture that is missing, fails to decode or decodes to nothing counts as
 * absent, and the minimap draws the plan from the grid instead.
 *
 * @typedef {import('./minimap-plan.js').MapPicture} MapPicture
 * @typedef {{ list: (folder: string) => Promise<string[]>, read: (path: string) => Promise<Uint8Array | undefined> }} MapFiles
 */

/**
 * The [map] section's offsets in cells (0 when absent).
 * @param {string} worldText
 */
export function mapOffset(worldText) {
  const document = parseIni(worldText);
  const name = document.order.find((section) => section.toLowerCase() === 'map');
  const section = name === undefined ? undefined : document.sections.get(name);
  return { x: iniInt(section, 'map_x_offset'), y: iniInt(section, 'map_y_offset') };
}

/**
 * @param {MapFiles} files
 * @param {number} grid
 * @returns {Promise<MapPicture | null>} null when the arena has no usable picture
 */
export async function loadMapPicture(files, grid) {
  const folder = gridFolder(grid);
  try {
    const names = await files.list(folder);
    const name = names.find((entry) => entry.toLowerCase() === 'map.pcx');
    if (!name) return null;
    const bytes = await files.read(`${folder}/${name}`);
    if (!bytes) return null;
    const image = decodePcx(bytes);
    if (!(image.width > 0 && image.height > 0)) return null;
    const rgba = pcxToRgba(image);
    const world = names.find((entry) => entry.toLowerCase() === 'world.dat');
    const worldBytes = world ? await files.read(`${folder}/${world}`) : undefined;
    const offset = worldBytes ? mapOffset(latin1(worldBytes)) : { x: 0, y: 0 };
    return {
      width: image.width,
      height: image.height,
      rgba: new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length),
      offsetX: offset.x * CELL_PIXELS,
      offsetY: offset.y * CELL_PIXELS,
    };
  } catch {
    return null;
  }
}
