import { rgb565ToRgb } from '../art/color-tables.js';
import { BODY_TINTS, tintAbgr } from './body-tints.js';
import { gradedAbgr, moodGrade, moodKey } from './mood-grade.js';

/**
 * Shade tables: for a colour table, 33 rows of 256 ABGR colours (row L is light level L),
 * graded by the mood. At most 8 moods are kept per table; tinted tables are kept per table,
 * mood and kind.
 *
 * @typedef {import('../art/color-tables.js').ColTable} ColTable
 * @typedef {{ shades: Uint32Array, tints: Map<string, Uint32Array>, gains: Float32Array | null }} Variant
 */

const MOST_MOODS = 8;

export class ShadeTables {
  constructor() {
    /** @type {WeakMap<ColTable, Map<number, Variant>>} */
    this.byTable = new WeakMap();
    this.grade = new Float64Array(3);
    /** Colours of ColTable entries, 65536 RGB565 values as r, g, b. */
    this.rgb = null;
  }

  /** @param {ColTable} table @param {number} mood */
  #variant(table, mood) {
    const key = moodKey(mood);
    let moods = this.byTable.get(table);
    if (!moods) {
      moods = new Map();
      this.byTable.set(table, moods);
    }
    let variant = moods.get(key);
    if (variant) return variant;
    if (moods.size >= MOST_MOODS) moods.delete(/** @type {number} */ (moods.keys().next().value));
    const grade = moodGrade(key, this.grade);
    const shades = new Uint32Array(33 * 256);
    for (let i = 0; i < shades.length; i++) {
      const [r, g, b] = rgb565ToRgb(table.entries[i]);
      shades[i] = gradedAbgr(r, g, b, grade);
    }
    variant = { shades, tints: new Map(), gains: null };
    moods.set(key, variant);
    return variant;
  }

  /** @param {ColTable} table @param {number} mood */
  shades(table, mood) {
    return this.#variant(table, mood).shades;
  }

  /**
   * The light gains of a table for full-colour art: per level and channel (red, green, blue),
   * the channel's sum over entries 1 to 255 at that level over the sum at full light.
   * @param {ColTable} table @param {number} mood
   */
  gains(table, mood) {
    const variant = this.#variant(table, mood);
    if (!variant.gains) variant.gains = lightGains(variant.shades);
    return variant.gains;
  }

  /** @param {ColTable} table @param {number} mood @param {string | undefined} kind */
  tinted(table, mood, kind) {
    const variant = this.#variant(table, mood);
    if (!kind || !BODY_TINTS.has(kind)) return variant.shades;
    let tinted = variant.tints.get(kind);
    if (!tinted) {
      tinted = variant.shades.map((abgr) => tintAbgr(abgr, kind));
      variant.tints.set(kind, tinted);
    }
    return tinted;
  }
}

/** @param {Uint32Array} shades 33 rows of 256 ABGR colours */
function lightGains(shades) {
  const sums = new Float64Array(33 * 3);
  for (let level = 0; level < 33; level++) {
    for (let i = 1; i < 256; i++) {
      const abgr = shades[level * 256 + i];
      sums[level * 3] += abgr & 255;
      sums[level * 3 + 1] += (abgr >>> 8) & 255;
      sums[level * 3 + 2] += (abgr >>> 16) & 255;
    }
  }
  const gains = new Float32Array(33 * 3);
  for (let level = 0; level < 33; level++) {
    for (let c = 0; c < 3; c++) {
      const full = sums[32 * 3 + c];
      gains[level * 3 + c] = full > 0 ? sums[level * 3 + c] / full : 0;
    }
  }
  return gains;
}
