/**
 * How a protective spell marks its wearer: tint and flash colours (translucency tables of the
 * game's palette), whether it shows on the body, its flash image and its strength; and the
 * share of a hit that was resisted.
 *
 * @typedef {'resist' | 'armour' | 'target' | 'general'} ResistKind
 * @typedef {{ kind: ResistKind, colour: number, body: number, onBody: boolean, flashImage: number, strength: number }} ResistLook
 * @typedef {Record<string, number | string | undefined>} SpellRecord the spell file's fields; a missing one reads 0
 */

export const TABLES = Object.freeze({ white: 0, red: 2, green: 3, blue: 4, purple: 5, cold: 6, light: 7, heat: 8, earth: 11 });
export const IMAGES = Object.freeze({ shield: 48, cleric: 154, glint: 13, bigGlint: 14, ring: 8, bigRing: 9 });
export const FLASH_MS = 450;

const EFFECT_TYPE = 4;
const TARGET_TYPE = 7;
const BLESS = 3;
const RESIST = 4;
const PRAYER = 6;
const TARGET_RESIST = 19;
const ARMOUR_LEVEL = 40;

/** Element number to [colour table, body table]. */
const BY_ELEMENT = new Map([
  [1, [TABLES.heat, TABLES.red]],
  [2, [TABLES.cold, TABLES.cold]],
  [3, [TABLES.light, TABLES.white]],
  [4, [TABLES.purple, TABLES.purple]],
  [5, [TABLES.white, TABLES.white]],
  [6, [TABLES.earth, TABLES.earth]],
  [7, [TABLES.green, TABLES.green]],
  [8, [TABLES.blue, TABLES.blue]],
  [9, [TABLES.white, TABLES.blue]],
]);

/** @param {SpellRecord} record @param {string} field */
const num = (record, field) => {
  const value = Number(record[field] ?? 0);
  return Number.isFinite(value) ? value : 0;
};

/** @param {number} level */
export function resistStrength(level) {
  return Math.max(0.15, Math.min(1, level / 80));
}

/**
 * The spell's overlay colour table, when its overlay is a translucent one that lasts.
 * @param {SpellRecord} record
 */
function overlayColour(record) {
  const durType = num(record, 'overlay_dur_type');
  const counts = num(record, 'overlay_imagenum') > 0 && (durType === 1 || durType === 2)
    && num(record, 'overlay_opaque') === 0 && num(record, 'overlay_trans_color') >= 0;
  return counts ? num(record, 'overlay_trans_color') : null;
}

/**
 * @param {number} spellId
 * @param {(id: number) => SpellRecord | null | undefined} spellOf the spell book's records
 * @returns {ResistLook | null}
 */
export function resistLook(spellId, spellOf) {
  let record = spellOf(spellId);
  if (record && num(record, 'type') === TARGET_TYPE) record = spellOf(num(record, 'target_spell_effect'));
  if (!record || num(record, 'type') !== EFFECT_TYPE) return null;
  const level = num(record, 'level');
  if (level <= 0) return null;
  const strength = resistStrength(level);
  const effect = num(record, 'effect');
  const overlay = overlayColour(record);
  if (effect === RESIST) {
    const tables = BY_ELEMENT.get(num(record, 'element'));
    if (!tables) return null;
    return {
      kind: level >= ARMOUR_LEVEL ? 'armour' : 'resist',
      colour: overlay ?? tables[0],
      body: tables[1],
      onBody: true,
      flashImage: IMAGES.shield,
      strength,
    };
  }
  if (effect === TARGET_RESIST) {
    return { kind: 'target', colour: TABLES.purple, body: TABLES.purple, onBody: true, flashImage: IMAGES.bigRing, strength };
  }
  if (effect === PRAYER || effect === BLESS) {
    return {
      kind: 'general',
      colour: overlay ?? TABLES.purple,
      body: TABLES.purple,
      onBody: false,
      flashImage: overlay === null ? IMAGES.cleric : num(record, 'overlay_imagenum'),
      strength,
    };
  }
  return null;
}

/**
 * The resisted share of a hit: 1 when fully resisted, 0 when nothing was, else at least 1/3.
 * @param {number} resisted
 * @param {number} damage
 * @param {number} power drained spell points
 * @param {boolean} full
 */
export function resistedShare(resisted, damage, power, full) {
  if (full) return 1;
  if (!(resisted > 0)) return 0;
  return Math.max(1 / 3, Math.min(1, resisted / Math.max(1, resisted + damage + power)));
}

/**
 * A flash's strength at an age.
 * @param {number} share
 * @param {number} age milliseconds
 */
export function flashStrength(share, age) {
  if (age < 0 || age >= FLASH_MS) return 0;
  return Math.min(1, (0.45 + 0.55 * share) * (1 - age / FLASH_MS));
}
