import { effectPicture } from '../arena/index.js';
import { DRUID_RECORDS, DRUID_SPELLS, isDruidRecord, isDruidRoot } from '../spells/index.js';

/**
 * The effects list's rows made of the player's effects (the listed ones and those passing
 * before the server lists them): druid marks and companions by their own names and icons, the
 * roots in one "Rooted" row, and one row per druid spell.
 *
 * @typedef {{ spellId: number, remainingMs: number, passing?: boolean }} OwnEffect
 * @typedef {{ name: string, remainingMs: number, image?: number, own?: number, hp?: number }} EffectRow
 * @typedef {object} EffectRowFacts
 * @property {(spellId: number) => { name: string, rec?: Record<string, unknown> } | undefined} spell
 * @property {(image: number) => boolean} listedImage whether the game's image list has an image
 * @property {number} [companionHp] the companion's health in percent, when known
 */

const MARKS = new Map([[405, 'Grove'], [426, 'Overgrowth'], [442, 'Sacred Grove'], [417, 'Regrowth'], [412, 'Living Wall']]);
const COMPANIONS = new Map([
  [406, 'Spirit Wolf'], [434, 'Spirit Bear'], [414, 'Ancient Guardian'], [462, 'Heartwood Colossus'], [452, 'Stag Spirit'], [445, 'Wolf Pack'],
]);
// A grove's Regrowth pulse and the mote it leaves.
const PULSES = new Set([418, 419]);
const SPIRIT_WOLF = 429;
const ROOTED = 'Rooted';

const spellByName = new Map(DRUID_SPELLS.map((spell) => [spell.name, spell.id]));
/** The druid spell each druid record belongs to. */
const druidSpellOf = new Map(DRUID_RECORDS.filter((record) => spellByName.has(record.name)).map((record) => [record.id, spellByName.get(record.name)]));

/**
 * @param {readonly OwnEffect[]} effects
 * @param {EffectRowFacts} facts
 * @returns {EffectRow[]}
 */
export function prepareEffectRows(effects, facts) {
  const listed = effects.filter((effect) => !effect.passing);
  const marked = listed.some((effect) => MARKS.has(effect.spellId));
  const accompanied = listed.some((effect) => COMPANIONS.has(effect.spellId));
  /** @type {{ row: EffectRow, spellId: number }[]} */
  const kept = [];
  /** @type {{ row: EffectRow, spellId: number } | null} */
  let rooted = null;
  for (const effect of effects) {
    const { spellId, passing } = effect;
    if (passing && ((marked && PULSES.has(spellId)) || (accompanied && spellId === SPIRIT_WOLF))) continue;
    const row = rowOf(effect, facts);
    if (isDruidRoot(spellId)) {
      if (!rooted || row.remainingMs > rooted.row.remainingMs) rooted = { row: { ...row, name: ROOTED }, spellId };
      continue;
    }
    kept.push({ row, spellId });
  }
  const rows = onePerDruidSpell(kept);
  return rooted ? [rooted.row, ...rows] : rows;
}

/** @param {OwnEffect} effect @param {EffectRowFacts} facts @returns {EffectRow} */
function rowOf({ spellId, remainingMs, passing }, facts) {
  const spell = facts.spell(spellId);
  const image = effectPicture(spell?.rec, facts.listedImage);
  /** @type {EffectRow} */
  const row = { name: spell?.name ?? `#${spellId}`, remainingMs: Math.max(0, remainingMs), ...(image === undefined ? {} : { image }) };
  if (passing) return row;
  const mark = MARKS.get(spellId);
  if (mark) return { ...row, name: mark, own: spellId };
  const companion = COMPANIONS.get(spellId);
  if (!companion) return row;
  const hp = facts.companionHp;
  if (hp === undefined || !Number.isFinite(hp) || hp < 1 || hp > 100) return { ...row, name: companion, own: spellId };
  const pct = Math.round(hp);
  return { ...row, name: `${companion} ${pct}%`, own: spellId, hp: pct };
}

/**
 * Keeps one row per druid spell where the spot of its first row was: the one with the game's
 * own icon, then a sub-effect over the base spell, then the longer time left, then the higher
 * id; it takes another's image when it has none.
 * @param {{ row: EffectRow, spellId: number }[]} entries
 */
function onePerDruidSpell(entries) {
  /** @type {Map<number, { row: EffectRow, spellId: number }>} */
  const bySpell = new Map();
  /** @type {(EffectRow | number)[]} */
  const order = [];
  for (const entry of entries) {
    const spell = isDruidRecord(entry.spellId) ? druidSpellOf.get(entry.spellId) : undefined;
    if (spell === undefined) {
      order.push(entry.row);
      continue;
    }
    const held = bySpell.get(spell);
    if (!held) {
      bySpell.set(spell, entry);
      order.push(spell);
      continue;
    }
    const [winner, loser] = better(entry, held, spell) ? [entry, held] : [held, entry];
    const row = winner.row.image === undefined && loser.row.image !== undefined ? { ...winner.row, image: loser.row.image } : winner.row;
    bySpell.set(spell, { row, spellId: winner.spellId });
  }
  return order.map((item) => (typeof item === 'number' ? /** @type {{ row: EffectRow }} */ (bySpell.get(item)).row : item));
}

/**
 * @param {{ row: EffectRow, spellId: number }} a
 * @param {{ row: EffectRow, spellId: number }} b
 * @param {number} spell the druid spell both belong to
 */
function better(a, b, spell) {
  const own = Number(a.row.own !== undefined) - Number(b.row.own !== undefined);
  if (own !== 0) return own > 0;
  const sub = Number(a.spellId !== spell) - Number(b.spellId !== spell);
  if (sub !== 0) return sub > 0;
  if (a.row.remainingMs !== b.row.remainingMs) return a.row.remainingMs > b.row.remainingMs;
  return a.spellId > b.spellId;
}
