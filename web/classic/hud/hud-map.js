import { decodePcx, gridFolder, pcxToRgba, readArchive } from '../../gamefiles/index.js';
import { CELL_PIXELS, gridPlan } from '../../hud/minimap-plan.js';
import { loadMapPicture } from '../../hud/minimap-picture.js';
import { rgbaCanvas, stableCanvas } from '../kit/canvas-tools.js';

/**
 * The map tab's picture, in the order the arena has one: its grid's "map.pcx", the plan of
 * its grid (for grid 7 the drawn plan of the art when it loads and fits), the small map of
 * its "Preview.dat", else none.
 *
 * @typedef {import('../../hud/minimap-plan.js').PlanGrid} PlanGrid
 * @typedef {import('../../hud/minimap-picture.js').MapFiles} MapFiles
 * @typedef {{ kind: 'grid' | 'plan' | 'small' | 'none', canvas: HTMLCanvasElement | null, offsetX: number, offsetY: number, grid: number | null }} ClassicMap
 */

export const PLAN_FLOOR = /** @type {const} */ ([196, 174, 134]);
export const PLAN_EDGE = /** @type {const} */ ([78, 60, 40]);
export const PLAN_BACKGROUND = 'rgb(148,128,98)';
const GRID7_ART = '/art/classic-map-grid07-v1.png';
const NO_MAP = /** @type {ClassicMap} */ ({ kind: 'none', canvas: null, offsetX: 0, offsetY: 0, grid: null });


/** @param {string} url @returns {Promise<HTMLImageElement | null>} */
function loadImage(url) {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => resolve(null);
    image.src = url;
  });
}

/** @param {PlanGrid} grid @param {number} number */
async function planOf(grid, number) {
  if (number === 7) {
    const image = await loadImage(GRID7_ART);
    if (image && image.width <= grid.width * CELL_PIXELS && image.height <= grid.height * CELL_PIXELS) {
      const canvas = stableCanvas(image.width, image.height);
      canvas.getContext('2d')?.drawImage(image, 0, 0);
      return canvas;
    }
  }
  const plan = gridPlan(grid, PLAN_FLOOR, PLAN_EDGE);
  return plan.width > 0 && plan.height > 0 ? rgbaCanvas(plan.rgba, plan.width, plan.height) : null;
}

/** @param {MapFiles} files @param {number} grid */
async function smallMapOf(files, grid) {
  const bytes = await files.read(`${gridFolder(grid)}/Preview.dat`);
  if (!bytes) return null;
  const entry = readArchive(bytes).entries.find((candidate) => candidate.name.toLowerCase() === 'smallmap.pcx');
  if (!entry) return null;
  const image = decodePcx(entry.data);
  if (!(image.width > 0 && image.height > 0)) return null;
  const rgba = pcxToRgba(image);
  return rgbaCanvas(rgba, image.width, image.height);
}

/**
 * @param {MapFiles} files
 * @param {number | null} grid the arena's grid number, none when it is not known
 * @param {PlanGrid | null} plan the arena's cells, none when not loaded
 * @returns {Promise<ClassicMap>}
 */
export async function loadClassicMap(files, grid, plan) {
  if (grid !== null) {
    const picture = await loadMapPicture(files, grid);
    if (picture) return { kind: 'grid', canvas: rgbaCanvas(picture.rgba, picture.width, picture.height), offsetX: picture.offsetX, offsetY: picture.offsetY, grid };
  }
  if (plan && grid !== null) {
    const canvas = await planOf(plan, grid);
    if (canvas) return { kind: 'plan', canvas, offsetX: 0, offsetY: 0, grid };
  }
  if (grid !== null) {
    const canvas = await smallMapOf(files, grid).catch(() => null);
    if (canvas) return { kind: 'small', canvas, offsetX: 0, offsetY: 0, grid };
  }
  return NO_MAP;
}

/** Where a world position lies on a grid map, in map pixels. @param {number} world @param {number} offset in pixels */
export const mapPixel = (world, offset) => Math.floor((world * CELL_PIXELS) / 64) - offset;
