import { lookAccessText, lookCatalogue } from '../../catalogue/look-catalogue.js';
import { skinAccessText, skinCatalogue } from '../../catalogue/skin-catalogue.js';

/**
 * The looks and spell skins a character may wear: the flags of the server's rows, each row's
 * tag, and the status lines of the spellbook's Appearance and Spell skin tabs.
 * @typedef {'look' | 'skin'} WardrobeKind
 * @typedef {{ id: string, name: string, flags: number, rank: number, season?: number, model?: number, wire?: number }} WardrobeRow
 */

export const WARDROBE_FLAG = Object.freeze({ wearable: 1, worn: 2, adminOnly: 16, pastSeason: 32, nextSeason: 64 });
const IN_PLAY = 2;

/** @param {WardrobeRow} row @param {number} flag */
const has = (row, flag) => (row.flags & flag) !== 0;

/** @type {{ look: import('../../catalogue/look-catalogue.js').LookCatalogue, skin: import('../../catalogue/skin-catalogue.js').SkinCatalogue } | null} */
let catalogues = null;

/** What the catalogue says of how a row is won: '' for rows it does not know or that are no reward. @param {WardrobeRow} row @param {WardrobeKind} kind */
function accessText(row, kind) {
  catalogues ??= { look: lookCatalogue(), skin: skinCatalogue() };
  const catalogue = catalogues[kind];
  const entry = catalogue.byId(row.id) ?? catalogue.byWire(Number(row.wire) || 0);
  if (!entry) return '';
  const rank = row.rank > 0 ? row.rank : undefined;
  return kind === 'look' ? lookAccessText(/** @type {any} */ (entry), rank) : skinAccessText(/** @type {any} */ (entry), rank);
}

/**
 * The tag beside a row: worn, why it cannot be worn, or what kind of reward it is.
 * @param {WardrobeRow} row @param {WardrobeKind} kind
 */
export function wardrobeTag(row, kind) {
  const season = row.season ?? 0;
  if (has(row, WARDROBE_FLAG.worn)) return kind === 'look' ? 'Wearing' : 'Equipped';
  if (!has(row, WARDROBE_FLAG.wearable)) {
    if (has(row, WARDROBE_FLAG.pastSeason)) return season > 0 ? `Season ${season} - retired` : 'Past season - retired';
    if (has(row, WARDROBE_FLAG.nextSeason)) {
      if (season === 0) return 'Next season';
      return row.rank > 0 ? `Season ${season}: rank ${row.rank}` : `Season ${season} reward`;
    }
    return accessText(row, kind) || (row.rank > 0 ? `Unlocked at season rank ${row.rank}` : 'Locked');
  }
  if (has(row, WARDROBE_FLAG.adminOnly)) return 'admin';
  if (has(row, WARDROBE_FLAG.pastSeason) && season > 0) return `Season ${season}`;
  return '';
}

/** Whether a row can be put on now. @param {WardrobeRow} row */
export const mayWear = (row) => has(row, WARDROBE_FLAG.wearable) && !has(row, WARDROBE_FLAG.worn);

/** Whether the answer says the character is in a match now. @param {{ flags: number }} answer */
export const inPlay = (answer) => (answer.flags & IN_PLAY) !== 0;

/**
 * The status line of an answer: its note, else what a change does now.
 * @param {{ flags: number, note?: string }} answer @param {WardrobeKind} kind @param {string} name
 */
export function wardrobeStatus(answer, kind, name) {
  if (answer.note) return answer.note;
  const what = kind === 'look' ? 'the look' : 'the spell skin';
  if (inPlay(answer)) return `${name} is in play: ${what} is changed in the study.`;
  return kind === 'look' ? 'A new look takes effect the next time you enter an arena.' : 'Your flying spells as everyone sees them, from your next arena.';
}

/** The line of a failure: the refusal's own text, else what could not be had. @param {unknown} error @param {WardrobeKind} kind */
export function wardrobeFailure(error, kind) {
  const message = error instanceof Error ? error.message : String(error);
  if (error instanceof Error && error.name === 'Refused') return message;
  return `${kind === 'look' ? 'Looks' : 'Spell skins'} are unavailable: ${message}`;
}
