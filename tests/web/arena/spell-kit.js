// Generated arenas and spell files for the spell tests: a text map of cells with thin walls
// and doors, spell walls standing in it, spells built from a few records, bodies as flights
// and picks see them, and a seeded generator whose seed every failure names.
import { DoorSet, GridMap, MiscDat, SpellWallSet, makeArena } from '../../../web/arena/index.js';
import { SpellLists } from '../../../web/spells/index.js';
import { encodeGridMap } from '../../fixtures/gamefiles/grid.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';
import { SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { makeRandom } from '../wire/prng.js';

/** The frame time of every table. */
export const DT = 1 / 60;
export const open = (floorH = 0, ceilH = 256, extra = {}) => ({ wallTex: 1, floorTex: 1, ceilTex: 1, floorH, ceilH, roofH: 32767, ...extra });
export const cellMiddle = (n) => n * 64 + 32;

/**
 * An arena from a text map; its spell walls are a `SpellWallSet` on a clock the test moves.
 * @param {string[]} lines
 * @param {Record<string, object | null>} [legend]
 * @param {{ thins?: object[], physics?: object }} [rest] thin walls enabled and 256 high unless said
 */
export function spellArena(lines, legend = {}, { thins = [], physics } = {}) {
  const grid = new GridMap(encodeGridMap(lines, { '.': open(), ...legend }));
  const misc = new MiscDat(encodeMisc({ thins: thins.map((thin, slot) => ({ slot, enabled: 1, height: 256, ...thin })) }));
  grid.setMisc(misc);
  const doors = new DoorSet();
  doors.load(misc.thins, grid.width, grid.height);
  const clock = { now: 0 };
  const walls = new SpellWallSet({ now: () => clock.now });
  return { grid, doors, walls, clock, arena: makeArena({ grid, doors, spellWalls: walls, physics }) };
}

/** A room of open cells inside a solid border. */
export function room(width, height, legend = {}, rest = {}) {
  const lines = Array.from({ length: height }, (_, y) => Array.from({ length: width }, (_, x) => (
    x === 0 || y === 0 || x === width - 1 || y === height - 1 ? '#' : '.')).join(''));
  return spellArena(lines, legend, rest);
}

/**
 * Spells from records: [id, name, type, fields] (the builder's record fields are 0 unless set);
 * `lists` places spells in lists ({list: {position: id}}) and `classes` names class tables.
 */
export function spellsOf(records, { lists = {}, classes = {} } = {}) {
  const count = Math.max(1, ...records.map(([id]) => id));
  const builder = new SpellFileBuilder(count, Math.max(1, ...Object.keys(lists).map(Number)));
  for (const [id, name, type, fields] of records) builder.record(id, name, type, fields);
  for (const [list, places] of Object.entries(lists)) builder.list(Number(list), `List ${list}`, places);
  for (const [key, tables] of Object.entries(classes)) builder.classTable(key, tables);
  return new SpellLists(builder.build());
}

/** A body as flights and picks see it: feet at z, 22 across, 54 high unless said. */
export function bodyAt(id, x, y, z = 0, extra = {}) {
  return { id, x, y, z, half: 11, height: 54, dead: false, team: 0, ...extra };
}

/**
 * Runs `check` with a generator seeded by `seed`; a failure names the seed.
 * @param {number} seed @param {(random: ReturnType<typeof makeRandom>) => void} check
 */
export function seeded(seed, check) {
  try {
    check(makeRandom(seed));
  } catch (error) {
    error.message = `seed ${seed}: ${error.message}`;
    throw error;
  }
}

export const near = (actual, expected, epsilon, label = '') => {
  if (!(Math.abs(actual - expected) <= epsilon)) throw new Error(`${label}: ${actual} is not ${expected} ± ${epsilon}`);
};
