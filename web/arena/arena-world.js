import { physicsOf } from './movement-modifiers.js';

/**
 * What the movement code queries: the grid, the door set (thin walls and doors), the walls
 * raised by spells, and the arena's physics. Absent doors or spell walls mean none.
 *
 * @typedef {object} SpellWalls the walls raised by spells, as movement sees them
 * @property {(x0: number, y0: number, x1: number, y1: number, z: number, height: number) => boolean} blocks
 * @property {(x0: number, y0: number, x1: number, y1: number, z: number) => number} crossCap the slowest crossing speed on a segment (Infinity for none)
 * @property {(x: number, y: number, z: number, reach: number) => ({ nx: number, ny: number } | null)} slideNormal the nearest wall's outward normal
 * @property {(x: number, y: number, z: number, radius: number, height: number) => ({ nx: number, ny: number, overlap: number } | null)} outOf the push out of a wall a body stands in
 * @typedef {{ grid: import('./grid-map.js').GridMap, doors: import('./door-set.js').DoorSet | null,
 *   spellWalls: SpellWalls | null, physics: import('./movement-modifiers.js').Physics }} Arena
 */

/**
 * @param {{ grid: import('./grid-map.js').GridMap, doors?: import('./door-set.js').DoorSet | null, spellWalls?: SpellWalls | null,
 *   physics?: Partial<import('./movement-modifiers.js').Physics> | null }} parts
 * @returns {Arena}
 */
export function makeArena({ grid, doors = null, spellWalls = null, physics = null }) {
  return { grid, doors: doors ?? null, spellWalls: spellWalls ?? null, physics: physicsOf(physics) };
}
