// Generated arenas for the movement tests: a text map of cells, thin walls of MISC.DAT and
// the door set over them; a walker run frame by frame at a fixed 1/60 s.
import { DoorSet, GridMap, MiscDat, makeArena, walkerStep } from '../../../web/arena/index.js';
import { encodeGridMap } from '../../fixtures/gamefiles/grid.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';

export const DT = 1 / 60;

/**
 * @param {string[]} lines
 * @param {Record<string, object | null>} [legend]
 * @param {{ thins?: object[], physics?: object, spellWalls?: object }} [rest] thin walls enabled and 128 high unless said
 */
export function course(lines, legend = {}, { thins = [], physics, spellWalls } = {}) {
  const grid = new GridMap(encodeGridMap(lines, legend));
  const misc = new MiscDat(encodeMisc({ thins: thins.map((thin, slot) => ({ slot, enabled: 1, height: 128, ...thin })) }));
  grid.setMisc(misc);
  const doors = new DoorSet();
  doors.load(misc.thins, grid.width, grid.height);
  return { grid, misc, doors, arena: makeArena({ grid, doors, physics, spellWalls }) };
}

/** A body standing (or, above its floor, about to fall) at a place. */
export function bodyAt(x, y, z = 0, extra = {}) {
  return { x, y, z, vz: 0, grounded: true, peak: z, air: false, ladder: null, ...extra };
}

export function walkerAt(x, y, z = 0, extra = {}, crouching = false) {
  return { body: bodyAt(x, y, z, extra), gait: { forward: 0 }, crouching };
}

/**
 * Runs frames; `input` and `yaw` may be functions of the frame number (from 1).
 * @returns {{ walker: object, frames: object[] }} every frame's answer
 */
export function run(arena, walker, count, input, yaw = 0, options = {}) {
  const frames = [];
  let current = walker;
  for (let frame = 1; frame <= count; frame++) {
    const keys = typeof input === 'function' ? input(frame) : input;
    const facing = typeof yaw === 'function' ? yaw(frame) : yaw;
    const answer = walkerStep(arena, current, keys, facing, DT, options);
    frames.push(answer);
    current = answer.walker;
  }
  return { walker: current, frames };
}
