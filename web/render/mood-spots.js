import { CELL_SIZE } from './render-constants.js';

/**
 * The arena's mood spots, the same on the page and in the render workers so their light
 * flicker matches: the centres of pool cells (a pool byte of 120 to 148, pools the arena
 * declares), none within 128 units of one already taken for that pool, and every shrine
 * object; the seed from the grid id and size.
 *
 * @param {import('../arena/load-arena.js').ArenaRecord} arena
 * @returns {{ spots: { x: number, y: number, kind: 'pool' | 'shrine' }[], seed: number }}
 */
export function arenaMoodSpots(arena) {
  const { grid, world } = arena;
  const declared = new Set(world.pools.map((pool) => pool.index));
  /** @type {{ x: number, y: number, kind: 'pool' | 'shrine' }[]} */
  const spots = [];
  /** @type {Map<number, { x: number, y: number }[]>} */
  const taken = new Map();
  for (let cy = 0; cy < grid.height; cy++) {
    for (let cx = 0; cx < grid.width; cx++) {
      const pool = (grid.fields(cx, cy)[8] & 255) - 120;
      if (pool < 0 || pool > 28 || !declared.has(pool)) continue;
      const x = cx * CELL_SIZE + CELL_SIZE / 2;
      const y = cy * CELL_SIZE + CELL_SIZE / 2;
      const mine = taken.get(pool) ?? [];
      if (mine.some((spot) => Math.hypot(spot.x - x, spot.y - y) < 128)) continue;
      mine.push({ x, y });
      taken.set(pool, mine);
      spots.push({ x, y, kind: 'pool' });
    }
  }
  for (const index of arena.shrineObjects.keys()) {
    const object = grid.objects[index];
    if (object) spots.push({ x: object.x, y: object.y, kind: 'shrine' });
  }
  return { spots, seed: arena.gridId * 7919 + grid.width * 31 + grid.height };
}
