import { CELL } from './grid-constants.js';

/**
 * The mana pools in the floor: the sites the world data declares with their cells and the
 * point their label stands at, and which pool a body stands in or near. Pool cells of pools
 * the world does not declare are decoration.
 *
 * @typedef {{ cx: number, cy: number }} CellPlace
 * @typedef {{ id: number, cells: CellPlace[], point: { x: number, y: number, z: number } }} PoolSite
 */

const FIRST_MARK = 120;
const POOL_IDS = 29;
const HEIGHT_WINDOW = 96;
const NEAR = 97;
const LABEL_RISE = 40;

/** The pool id of a cell, or −1. @param {import('./grid-map.js').GridMap} grid @param {number} cx @param {number} cy */
export function poolIdAt(grid, cx, cy) {
  if (!grid.inside(cx, cy)) return -1;
  const id = (grid.fields(cx, cy)[8] & 0xffff) - FIRST_MARK;
  return id >= 0 && id < POOL_IDS ? id : -1;
}

/**
 * @param {import('./grid-map.js').GridMap} grid
 * @param {{ pools: readonly { index: number }[] }} world
 * @returns {PoolSite[]}
 */
export function poolSites(grid, world) {
  const declared = new Set(world.pools.map((pool) => pool.index));
  /** @type {Map<number, CellPlace[]>} */
  const cells = new Map();
  for (let cy = 0; cy < grid.height; cy++) {
    for (let cx = 0; cx < grid.width; cx++) {
      const id = poolIdAt(grid, cx, cy);
      if (id < 0 || !declared.has(id)) continue;
      const list = cells.get(id) ?? [];
      list.push({ cx, cy });
      cells.set(id, list);
    }
  }
  return [...cells].sort(([a], [b]) => a - b).map(([id, list]) => {
    const mx = list.reduce((sum, cell) => sum + cell.cx, 0) / list.length;
    const my = list.reduce((sum, cell) => sum + cell.cy, 0) / list.length;
    let middle = list[0];
    for (const cell of list) {
      if (Math.hypot(cell.cx - mx, cell.cy - my) < Math.hypot(middle.cx - mx, middle.cy - my)) middle = cell;
    }
    const floor = grid.fields(middle.cx, middle.cy)[3];
    return { id, cells: list, point: { x: (middle.cx + 0.5) * CELL, y: (middle.cy + 0.5) * CELL, z: floor + LABEL_RISE } };
  });
}

/**
 * The pool whose cell the body stands in (within 96 above its floor), or none.
 * @param {import('./grid-map.js').GridMap} grid
 * @param {ReadonlySet<number>} declared the ids of the declared pools
 * @param {{ x: number, y: number, z: number }} body
 * @returns {{ id: number, inert: boolean } | null}
 */
export function poolUnder(grid, declared, body) {
  if (![body.x, body.y, body.z].every(Number.isFinite)) return null;
  const cx = Math.floor(body.x / CELL);
  const cy = Math.floor(body.y / CELL);
  const id = poolIdAt(grid, cx, cy);
  if (id < 0) return null;
  const above = body.z - grid.fields(cx, cy)[3];
  if (above < 0 || above > HEIGHT_WINDOW) return null;
  return { id, inert: !declared.has(id) };
}

/**
 * The nearest pool cell within 97 of the body in the plane and 96 in height, or none.
 * @param {import('./grid-map.js').GridMap} grid
 * @param {ReadonlySet<number>} declared
 * @param {{ x: number, y: number, z: number }} body
 * @returns {{ id: number, inert: boolean, gap: number } | null}
 */
export function nearestPoolCell(grid, declared, body) {
  if (![body.x, body.y, body.z].every(Number.isFinite)) return null;
  const reach = Math.ceil(NEAR / CELL);
  const bx = Math.floor(body.x / CELL);
  const by = Math.floor(body.y / CELL);
  /** @type {{ id: number, inert: boolean, gap: number } | null} */
  let best = null;
  for (let cy = by - reach; cy <= by + reach; cy++) {
    for (let cx = bx - reach; cx <= bx + reach; cx++) {
      const id = poolIdAt(grid, cx, cy);
      if (id < 0 || Math.abs(body.z - grid.fields(cx, cy)[3]) > HEIGHT_WINDOW) continue;
      const nx = Math.max(cx * CELL, Math.min(cx * CELL + CELL, body.x));
      const ny = Math.max(cy * CELL, Math.min(cy * CELL + CELL, body.y));
      const gap = Math.hypot(body.x - nx, body.y - ny);
      if (gap <= NEAR && (best === null || gap < best.gap)) best = { id, inert: !declared.has(id), gap };
    }
  }
  return best;
}
