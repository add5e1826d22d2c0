import { CELL } from './grid-constants.js';
import { lineOfSight } from './spell-sight.js';

/**
 * How near the body stands to a shrine: the gap between the body's edge and the nearest of
 * the shrine's cells that it can see and that lies within 64 of its height.
 *
 * @typedef {{ cx: number, cy: number }} CellPlace
 * @typedef {{ x: number, y: number, z: number, eyeHeight: number }} EyedBody
 */

export const SHRINE_REACH = 56;
const BODY_RADIUS = 28;
const HEIGHT_WINDOW = 64;
const EDGE_INSET = 2;
const SIGHT_RISE = 24;
const SHRINE_MARKS = [150, 179];

/** @param {number} value @param {number} low @param {number} high */
const clamp = (value, low, high) => Math.max(low, Math.min(high, value));

/**
 * @param {import('./arena-world.js').Arena} arena
 * @param {readonly CellPlace[]} cells the shrine's cells
 * @param {EyedBody} body
 * @param {number} reach
 * @returns {number | null} the smallest gap, none when no cell counts
 */
export function shrineGap(arena, cells, body, reach) {
  const { x, y, z } = body;
  if (![x, y, z, reach].every(Number.isFinite)) return null;
  const eye = z + (Number.isFinite(body.eyeHeight) ? body.eyeHeight : 0);
  const from = { x, y, z: eye };
  let best = null;
  for (const { cx, cy } of cells) {
    if (!arena.grid.inside(cx, cy)) continue;
    const left = cx * CELL;
    const top = cy * CELL;
    const nx = clamp(x, left, left + CELL);
    const ny = clamp(y, top, top + CELL);
    const gap = Math.max(0, Math.hypot(x - nx, y - ny) - BODY_RADIUS);
    if (gap > reach || (best !== null && gap >= best)) continue;
    const floor = arena.grid.fields(cx, cy)[3];
    if (Math.abs(floor - z) > HEIGHT_WINDOW) continue;
    if (nx !== x || ny !== y) {
      const px = clamp(x, left + EDGE_INSET, left + CELL - EDGE_INSET);
      const py = clamp(y, top + EDGE_INSET, top + CELL - EDGE_INSET);
      const low = { x: px, y: py, z: Math.max(floor, z) + SIGHT_RISE };
      if (!lineOfSight(arena, from, low) && !lineOfSight(arena, from, { x: px, y: py, z: eye })) continue;
    }
    best = gap;
  }
  return best;
}

/**
 * The cells of every shrine in the grid, by shrine id (the cell mark less 150).
 * @param {import('./grid-map.js').GridMap} grid
 * @returns {Map<number, CellPlace[]>}
 */
export function shrineCells(grid) {
  /** @type {Map<number, CellPlace[]>} */
  const byId = new Map();
  for (let cy = 0; cy < grid.height; cy++) {
    for (let cx = 0; cx < grid.width; cx++) {
      const mark = grid.fields(cx, cy)[8] & 0xffff;
      if (mark < SHRINE_MARKS[0] || mark > SHRINE_MARKS[1]) continue;
      const id = mark - SHRINE_MARKS[0];
      const list = byId.get(id) ?? [];
      list.push({ cx, cy });
      byId.set(id, list);
    }
  }
  return byId;
}

/**
 * The shrine with the smallest gap within reach, or none.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Map<number, readonly CellPlace[]>} cellsById
 * @param {EyedBody} body
 * @param {number} reach
 * @returns {{ id: number, gap: number } | null}
 */
export function nearestShrine(arena, cellsById, body, reach) {
  /** @type {{ id: number, gap: number } | null} */
  let best = null;
  for (const [id, cells] of cellsById) {
    const gap = shrineGap(arena, cells, body, reach);
    if (gap !== null && (best === null || gap < best.gap)) best = { id, gap };
  }
  return best;
}
