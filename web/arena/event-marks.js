import { emptyCell } from './grid-map.js';
import { CELL } from './grid-constants.js';
import { distanceToWall } from './door-set.js';
import { MOVE } from './movement-constants.js';
import { lineOfSight } from './spell-sight.js';

/**
 * The floor masks of the marks that arena events paint before they strike (and of the class
 * effects' floor art): which parts of the square around a mark lie on a floor the mark's
 * centre can see. A mask is kept per mark and built again only when the doors or lifts near
 * it changed, at most every 200 ms. Work per
 * frame stays bounded: radii are clamped to 2048, at most one mask is built or rebuilt in a
 * frame (a new mark is drawn once its mask exists), and at most 64 marks are drawn.
 *
 * A mask is 24 × 24 bytes, row by row from the square's low x and y corner, 1 where set; a
 * drawn mark carries it as the renderers' decal mask {n: 24, cells}.
 *
 * @typedef {{ kind: number, x: number, y: number, z: number, radius: number, endsAt: number, targetId?: number }} EventMark
 * @typedef {{ n: number, cells: Uint8Array }} DecalMask
 * @typedef {{ mark: EventMark, radius: number, mask: DecalMask }} DrawnMark
 */

export const MASK_SIZE = 24;
export const MOST_MARK_RADIUS = 2048;
export const MOST_MARKS = 64;
export const MARK_PAST_MS = 300;
export const PULSE_KIND = 2;
const REBUILD_MS = 200;
const FLOOR_BELOW = 20;
const STANDING_HEIGHTS = Object.freeze([32, 4, 60, 16, 28]);
const CROUCHING_HEIGHTS = Object.freeze([16, 28, 4]);
const ELEVATOR = 'elevator';

/** @param {{ radius: number }} mark */
export const markRadius = (mark) => Math.max(1, Math.min(MOST_MARK_RADIUS, Number.isFinite(mark.radius) ? mark.radius : 1));

/** The height above the mark its sight runs from. @param {number} kind */
export const maskHeight = (kind) => (kind === PULSE_KIND ? 16 : 32);

/** @param {{ kind: number, x: number, y: number, radius: number }} mark */
function keyOf(mark) {
  const kind = mark.kind & 255;
  const x = Math.round(mark.x) & 0xffff;
  const y = Math.round(mark.y) & 0xffff;
  return ((kind * 65536 + x) * 65536 + y) * 4096 + Math.round(markRadius(mark));
}

const surface = emptyCell();
const from = { x: 0, y: 0, z: 0 };
const to = { x: 0, y: 0, z: 0 };

/**
 * @param {import('./arena-world.js').Arena} arena
 * @param {{ kind: number, x: number, y: number, z: number, radius: number }} mark
 * @param {Uint8Array} [out]
 */
export function buildMask(arena, mark, out = new Uint8Array(MASK_SIZE * MASK_SIZE)) {
  out.fill(0);
  const { x, y, z } = mark;
  if (![x, y, z].every(Number.isFinite)) return out;
  const grid = arena.grid;
  const radius = markRadius(mark);
  const cell = (2 * radius) / MASK_SIZE;
  from.x = x;
  from.y = y;
  from.z = z + maskHeight(mark.kind);
  for (let j = 0; j < MASK_SIZE; j++) {
    const py = y - radius + (j + 0.5) * cell;
    for (let i = 0; i < MASK_SIZE; i++) {
      const px = x - radius + (i + 0.5) * cell;
      if (Math.hypot(px - x, py - y) > radius + cell) continue;
      const cx = Math.floor(px / CELL);
      const cy = Math.floor(py / CELL);
      if (!grid.inside(cx, cy) || grid.isVoid(cx, cy)) continue;
      const here = grid.surfaceAtHeight(px, py, from.z, 0, surface);
      const floor = here.floorH;
      const room = here.ceilH - floor;
      if (floor < z - FLOOR_BELOW || room < MOVE.crouchClearance) continue;
      const heights = room >= MOVE.clearance ? STANDING_HEIGHTS : CROUCHING_HEIGHTS;
      to.x = px;
      to.y = py;
      for (const rise of heights) {
        to.z = floor + rise;
        if (lineOfSight(arena, from, to)) {
          out[j * MASK_SIZE + i] = 1;
          break;
        }
      }
    }
  }
  return out;
}

/** Whether a point lies on a set cell of a drawn mark's mask. @param {DrawnMark} drawn @param {number} px @param {number} py */
export function maskedAt(drawn, px, py) {
  const cell = (2 * drawn.radius) / MASK_SIZE;
  const i = Math.floor((px - (drawn.mark.x - drawn.radius)) / cell);
  const j = Math.floor((py - (drawn.mark.y - drawn.radius)) / cell);
  return i >= 0 && j >= 0 && i < MASK_SIZE && j < MASK_SIZE && drawn.mask.cells[j * MASK_SIZE + i] === 1;
}

export class MarkMasks {
  /**
   * @param {{ arena: import('./arena-world.js').Arena, mechanics?: { states: Map<number, { type: string, height: number,
   *   area: { x1: number, y1: number, x2: number, y2: number } | null }> } | null }} parts
   */
  constructor({ arena, mechanics = null }) {
    this.arena = arena;
    this.mechanics = mechanics;
    /** @type {Map<number, { mask: DecalMask, signature: number, builtAt: number, usedIn: number }>} */
    this.masks = new Map();
    /** @type {DrawnMark[]} the marks to draw this frame */
    this.drawn = [];
    /** @type {DrawnMark[]} */
    this.spare = [];
    this.frameNumber = 0;
    this.built = 0;
  }

  /**
   * A number that changes when a door near the mark moves (in twentieths) or a lift near it changes height.
   * @param {number} x @param {number} y @param {number} radius
   */
  signature(x, y, radius) {
    let signature = 0;
    const doors = this.arena.doors?.doors;
    if (doors) {
      for (const [slot, door] of doors) {
        const thin = door.thin;
        const width = Math.hypot(thin.x2 - thin.x1, thin.y2 - thin.y1);
        if (distanceToWall(x, y, thin) > radius + 1.5 * width + 32) continue;
        signature = (Math.imul(signature, 31) + slot * 21 + Math.round(door.openness * 20)) | 0;
      }
    }
    const states = this.mechanics?.states;
    if (states) {
      for (const [id, state] of states) {
        const area = state.type === ELEVATOR ? state.area : null;
        if (!area) continue;
        const nx = Math.max(area.x1 * CELL, Math.min((area.x2 + 1) * CELL, x));
        const ny = Math.max(area.y1 * CELL, Math.min((area.y2 + 1) * CELL, y));
        if (Math.hypot(x - nx, y - ny) > radius + 64) continue;
        signature = (Math.imul(signature, 31) + id * 7919 + Math.round(state.height)) | 0;
      }
    }
    return signature;
  }

  /** Starts a frame: the masks unused in the last one go, and one mask may be built. */
  begin() {
    for (const [key, entry] of this.masks) if (entry.usedIn !== this.frameNumber) this.masks.delete(key);
    this.frameNumber += 1;
    this.built = 0;
  }

  /**
   * A mark's mask in this frame: built when it has none and no other was built in the frame,
   * rebuilt when the doors or lifts near it changed (at most every 200 ms); none until built.
   * @param {{ kind: number, x: number, y: number, z: number, radius: number }} mark @param {number} now
   * @returns {DecalMask | null}
   */
  maskOf(mark, now) {
    if (!Number.isFinite(mark.x) || !Number.isFinite(mark.y) || !Number.isFinite(mark.z)) return null;
    const key = keyOf(mark);
    const radius = markRadius(mark);
    let entry = this.masks.get(key);
    if (!entry) {
      if (this.built > 0) return null;
      this.built += 1;
      entry = { mask: { n: MASK_SIZE, cells: buildMask(this.arena, mark) }, signature: this.signature(mark.x, mark.y, radius), builtAt: now, usedIn: 0 };
      this.masks.set(key, entry);
    } else if (this.built === 0 && entry.usedIn !== this.frameNumber && !(now - entry.builtAt < REBUILD_MS && now >= entry.builtAt)) {
      const signature = this.signature(mark.x, mark.y, radius);
      if (signature !== entry.signature) {
        this.built += 1;
        buildMask(this.arena, mark, entry.mask.cells);
        entry.signature = signature;
        entry.builtAt = now;
      }
    }
    entry.usedIn = this.frameNumber;
    return entry.mask;
  }

  /**
   * Chooses this frame's marks and their masks, building at most one.
   * @param {number} now
   * @param {readonly EventMark[]} marks
   * @returns {readonly DrawnMark[]}
   */
  frame(now, marks) {
    this.begin();
    for (const drawn of this.drawn) this.spare.push(drawn);
    this.drawn.length = 0;
    for (const mark of marks) {
      if (this.drawn.length >= MOST_MARKS) break;
      if (!mark || !(now - mark.endsAt <= MARK_PAST_MS)) continue;
      if (this.masks.get(keyOf(mark))?.usedIn === this.frameNumber) continue;
      const mask = this.maskOf(mark, now);
      if (!mask) continue;
      const drawn = this.spare.pop() ?? { mark, radius: 0, mask };
      drawn.mark = mark;
      drawn.radius = markRadius(mark);
      drawn.mask = mask;
      this.drawn.push(drawn);
    }
    for (const [key, entry] of this.masks) if (entry.usedIn !== this.frameNumber) this.masks.delete(key);
    return this.drawn;
  }
}
