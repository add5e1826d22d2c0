import { parseIni } from '../gamefiles/index.js';

/**
 * Color.dat (the game's top folder, and the arena's when present): [color_tables] ("marine"),
 * [alien_color_tables] ("alien") and [trans_tables], each an integer key naming a table file
 * under "Light". The arena's file replaces single entries of the first two; translucency
 * tables come from the top file only. A COL file holds 33 light levels × 256 colours in RGB565;
 * level 32 is the full-brightness palette.
 *
 * @typedef {{ levels: 33, entries: Uint16Array }} ColTable
 * @typedef {'marine' | 'alien'} Vision
 */

export const COL_SIZE = 16896;
const SECTIONS = { marine: 'color_tables', alien: 'alien_color_tables' };

/** @param {import('../gamefiles/ini.js').IniSection | undefined} section */
function entries(section) {
  /** @type {Map<number, string>} */
  const tables = new Map();
  for (const [key, value] of Object.entries(section ?? {})) {
    if (/^-?\d+$/.test(key) && value.trim() !== '') tables.set(Number(key), value.trim());
  }
  return tables;
}

export class ColorTables {
  /**
   * @param {string} topText
   * @param {string} [arenaText]
   * @param {string[]} [lightListing] the arena's "Light" folder, names with or without "Light/"
   */
  constructor(topText, arenaText = '', lightListing = []) {
    const top = parseIni(topText);
    const arena = parseIni(arenaText);
    /** @type {Record<Vision, Map<number, string>>} */
    this.tables = { marine: new Map(), alien: new Map() };
    for (const vision of /** @type {Vision[]} */ (['marine', 'alien'])) {
      const section = SECTIONS[vision];
      this.tables[vision] = new Map([...entries(top.sections.get(section)), ...entries(arena.sections.get(section))]);
    }
    this.trans = entries(top.sections.get('trans_tables'));
    /** @type {Set<string>} lower-case names of the arena's own ".col" files */
    this.packLocal = new Set(lightListing.map((name) => name.slice(name.lastIndexOf('/') + 1).toLowerCase()).filter((name) => name.endsWith('.col')));
  }

  /** @param {number} id @param {Vision} [kind] */
  name(id, kind = 'marine') {
    return this.tables[kind]?.get(id);
  }

  /** @param {number} id @param {Vision} [kind] */
  resolve(id, kind = 'marine') {
    const name = this.name(id, kind);
    if (name === undefined) return undefined;
    return { path: `LIGHT/${name.toUpperCase()}`, inPack: this.packLocal.has(name.toLowerCase()) };
  }

  /** @param {Vision} [kind] */
  ids(kind = 'marine') {
    return [...(this.tables[kind]?.keys() ?? [])].sort((a, b) => a - b);
  }
}

/** @param {Uint8Array} bytes @returns {ColTable} */
export function readCol(bytes) {
  if (bytes.length !== COL_SIZE) throw new Error(`COL: expected ${COL_SIZE} bytes, got ${bytes.length}`);
  const entries = new Uint16Array(33 * 256);
  for (let i = 0; i < entries.length; i++) entries[i] = bytes[i * 2] | (bytes[i * 2 + 1] << 8);
  return { levels: 33, entries };
}

/** @param {ColTable} table @param {number} level clamped to 0 to 32 @param {number} index */
export function colEntry(table, level, index) {
  const clamped = Math.max(0, Math.min(32, Math.trunc(level)));
  return table.entries[clamped * 256 + (index & 255)];
}

/** @param {number} rgb565 @returns {[number, number, number]} */
export function rgb565ToRgb(rgb565) {
  return [Math.round(((rgb565 >> 11) * 255) / 31), Math.round((((rgb565 >> 5) & 63) * 255) / 63), Math.round(((rgb565 & 31) * 255) / 31)];
}

/** @param {ColTable} table @param {number} [level] */
export function colPalette(table, level = 32) {
  const palette = new Uint8Array(768);
  for (let i = 0; i < 256; i++) palette.set(rgb565ToRgb(colEntry(table, level, i)), i * 3);
  return palette;
}
