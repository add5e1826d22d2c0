import { directionVector } from './facing.js';
import { emptyCell } from './grid-map.js';
import { CELL, NO_CEILING } from './grid-constants.js';
import { MOVE } from './movement-constants.js';
import { MOST_DISTANCE, clamp, spellDistance, spellField } from './spell-numbers.js';
import { lineOfSight } from './spell-sight.js';
import { MOST_WALL_LENGTH, reachInGrid, trimWall } from './wall-shape.js';

/**
 * Where a wall or rune spell would stand in front of its caster, and what stops it: the
 * path from the caster forward in steps of 8 (never beyond the grid's edge), the room over
 * the wall's base and the doors and thin walls on the way.
 *
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {{ x: number, y: number, feet: number, direction: number }} Place
 * @typedef {{ x: number, y: number, z: number, direction: number, length: number, thick: number, startHeight: number,
 *   maxHeight: number, cv: number, seeThrough: boolean, cut: import('./spell-wall-set.js').Cut | null }} WallShape
 * @typedef {'solid' | 'step' | 'door' | 'thin'} PathBlock
 */

const PATH_STEP = 8;
const STEP_RISE = 16;
const HUG_REACH = 32;
const DEFAULT_ROOF = 768;
const KIND_DOOR = 1;
const surface = emptyCell();

/** @param {number} value */
const finite = (value) => (Number.isFinite(value) ? value : 0);

let doorMet = false;
let thinMet = false;
/** @param {import('./misc-dat.js').ThinWall} thin */
function noteCrossed(thin) {
  if (thin.kind === KIND_DOOR) doorMet = true;
  else thinMet = true;
}

/**
 * "door" or "thin" when a door leaf or another thin wall crosses a short segment at a height
 * (or up to `pad` above it), else nothing.
 * @param {import('./arena-world.js').Arena} arena
 * @returns {'door' | 'thin' | null}
 */
function crossedThin(arena, x0, y0, x1, y1, z, pad) {
  if (!arena.doors) return null;
  doorMet = false;
  thinMet = false;
  arena.doors.blocksSegment(x0, y0, x1, y1, z, pad, z, false, noteCrossed);
  return doorMet ? 'door' : thinMet ? 'thin' : null;
}

/**
 * The first thing that blocks the path from the caster forward at 0, 8, 16 ... below
 * `reach`, for a body whose feet are at `feet`.
 * @param {import('./arena-world.js').Arena} arena
 * @returns {PathBlock | null}
 */
function pathBlock(arena, x, y, feet, fx, fy, reach) {
  const grid = arena.grid;
  const inside = reachInGrid(grid, x, y, fx, fy, reach);
  for (let d = 0; d < reach && d <= inside; d += PATH_STEP) {
    const px = x + fx * d;
    const py = y + fy * d;
    const cx = Math.floor(px / CELL);
    const cy = Math.floor(py / CELL);
    if (!grid.inside(cx, cy) || grid.isVoid(cx, cy)) return 'solid';
    const raw = grid.fields(cx, cy);
    const here = grid.surfaceAt(px, py, surface);
    const roof = raw[5] === NO_CEILING ? DEFAULT_ROOF : raw[5];
    if (feet < roof && feet >= here.ceilH) return 'solid';
    const level = feet >= roof ? roof : here.floorH - grid.waterDepth(cx, cy);
    if (level > feet + STEP_RISE) return 'step';
    const crossed = crossedThin(arena, px, py, px + fx * PATH_STEP, py + fy * PATH_STEP, feet, MOVE.height);
    if (crossed) return crossed;
  }
  return null;
}

/** The ceiling over a point for a wall whose base is at z (none: the roof's 768). */
function roomOver(arena, x, y, z) {
  const grid = arena.grid;
  if (!grid.inside(Math.floor(x / CELL), Math.floor(y / CELL))) return -Infinity;
  const here = grid.surfaceAtHeight(x, y, z, 0, surface);
  const ceil = here.ceilH === NO_CEILING ? DEFAULT_ROOF : here.ceilH;
  return ceil - z;
}

/**
 * Where a wall spell stands when cast from a place, or why it cannot.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Place} place
 * @param {Spell} spell
 * @returns {{ shape: WallShape } | { block: 'room' | PathBlock }}
 */
export function wallPlacement(arena, place, spell) {
  const x = finite(place.x);
  const y = finite(place.y);
  const feet = finite(place.feet);
  const direction = finite(place.direction) & 4095;
  const f = directionVector(direction, 0);
  const reach = spellDistance(spell, 'cast_distance');
  const thick = clamp(spellField(spell, 'thick'), 0, MOST_WALL_LENGTH);
  const length = clamp(spellField(spell, 'length'), 0, MOST_WALL_LENGTH);
  const ahead = Math.min(reach + thick / 2, reachInGrid(arena.grid, x, y, f.x, f.y, MOST_DISTANCE));
  const cx = x + f.x * ahead;
  const cy = y + f.y * ahead;
  let base = feet;
  if (spellField(spell, 'hug_floor') !== 0 && arena.grid.inside(Math.floor(cx / CELL), Math.floor(cy / CELL))) {
    const floor = arena.grid.surfaceAtHeight(cx, cy, feet, HUG_REACH, surface).floorH;
    if (Math.abs(floor - feet) <= HUG_REACH) base = floor;
  }
  const ux = f.y;
  const uy = -f.x;
  let rise = -Infinity;
  for (const [along, across] of [[0, 0], [-1, 0], [1, 0], [-1, -1], [-1, 1], [1, -1], [1, 1]]) {
    const px = cx + ux * (length / 2) * along + f.x * (thick / 2) * across;
    const py = cy + uy * (length / 2) * along + f.y * (thick / 2) * across;
    rise = Math.max(rise, roomOver(arena, px, py, base));
  }
  const startHeight = Math.min(rise, spellField(spell, 'wallheight'));
  const maxHeight = Math.min(rise, spellField(spell, 'max_wallheight'));
  if (!(maxHeight > 0)) return { block: 'room' };
  const blocked = pathBlock(arena, x, y, feet, f.x, f.y, reach);
  if (blocked && !lineOfSight(arena, { x, y, z: feet + 32 }, { x: cx, y: cy, z: base + maxHeight }, true)) return { block: blocked };
  const wall = trimWall(arena, {
    id: 0, x: cx, y: cy, z: base, direction, length, thick, startHeight: Math.max(0, startHeight), maxHeight, bornAt: 0,
    cv: spellField(spell, 'collision_velocity'), seeThrough: spellField(spell, 'transparent') !== 0, cut: null,
  });
  return {
    shape: {
      x: wall.x, y: wall.y, z: wall.z, direction, length: wall.length, thick: wall.thick, startHeight: wall.startHeight,
      maxHeight: wall.maxHeight, cv: wall.cv, seeThrough: wall.seeThrough, cut: wall.cut ?? null,
    },
  };
}

/**
 * Why a rune cannot be laid in front of a place, or nothing when it can.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Place} place
 * @param {Spell} spell
 * @returns {PathBlock | 'wall' | null}
 */
export function runePlacementCheck(arena, place, spell) {
  const grid = arena.grid;
  const x = finite(place.x);
  const y = finite(place.y);
  const f = directionVector(finite(place.direction) & 4095, 0);
  const height = finite(place.feet) + clamp(spellField(spell, 'elevation'), -MOST_DISTANCE, MOST_DISTANCE);
  const reach = spellDistance(spell, 'cast_distance');
  const inside = reachInGrid(grid, x, y, f.x, f.y, reach);
  const walls = arena.spellWalls;
  for (let d = 0; d <= reach && d <= inside; d += PATH_STEP) {
    const px = x + f.x * d;
    const py = y + f.y * d;
    const cx = Math.floor(px / CELL);
    const cy = Math.floor(py / CELL);
    if (!grid.inside(cx, cy) || grid.isVoid(cx, cy)) return 'solid';
    const here = grid.surfaceAtHeight(px, py, height, 0, surface);
    if (here.ceilH <= here.floorH || height >= here.ceilH) return 'solid';
    if (here.floorH - grid.waterDepth(cx, cy) > height + STEP_RISE) return 'step';
    if (d === 0) continue;
    const qx = px - f.x * PATH_STEP;
    const qy = py - f.y * PATH_STEP;
    const crossed = crossedThin(arena, qx, qy, px, py, height, 0);
    if (crossed) return crossed;
    if (walls && typeof walls.across === 'function' && walls.across(qx, qy, height, px, py, height, 'solid')) return 'wall';
  }
  return null;
}

/**
 * Where a rune lies and its box.
 * @param {Spell} spell
 * @param {Place} place
 * @returns {{ x: number, y: number, z: number, half: number, tall: number }}
 */
export function runeShape(spell, place) {
  const f = directionVector(finite(place.direction) & 4095, 0);
  const reach = spellDistance(spell, 'cast_distance');
  const tall = Math.max(1, clamp(spellField(spell, 'tall'), 0, MOST_DISTANCE));
  return {
    x: finite(place.x) + f.x * reach,
    y: finite(place.y) + f.y * reach,
    z: finite(place.feet) + clamp(spellField(spell, 'elevation'), -MOST_DISTANCE, MOST_DISTANCE) - tall / 4,
    half: Math.max(1, clamp(spellField(spell, 'width'), 0, MOST_DISTANCE)) / 2,
    tall,
  };
}
