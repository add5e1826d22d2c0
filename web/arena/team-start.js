import { CELL } from './grid-constants.js';

/** Eye height above the floor at a start point. */
const EYE_HEIGHT = 56;

/**
 * Where a team starts: the centre of its start cell, on the floor, facing its start angle.
 * @param {{ world: import('./world-dat.js').World, grid: import('./grid-map.js').GridMap }} arena
 * @param {import('./world-dat.js').TeamName} [team]
 */
export function teamStart(arena, team = 'noteam') {
  const entry = arena.world.teams[team];
  if (!entry || entry.startX < 0) return undefined;
  const x = entry.startX * CELL + CELL / 2;
  const y = entry.startY * CELL + CELL / 2;
  return { x, y, z: arena.grid.surfaceAt(x, y).floorH + EYE_HEIGHT, yaw: ((Math.max(0, entry.startA) - 90) * Math.PI) / 180, pitch: 0 };
}
