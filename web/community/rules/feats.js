import { grouped } from '../../menus/rules/levels.js';
import { dateText } from './time-texts.js';

/**
 * Feats prepared from a `feats` answer: the rows, the three tabs' lists (the "next" list keeps
 * one step of each ladder) and the remembered tab.
 *
 * @typedef {object} FeatRow
 * @property {string} id
 * @property {string} name
 * @property {string} description
 * @property {string} icon
 * @property {number} categoryNumber
 * @property {string} category
 * @property {string} categoryLabel
 * @property {number} tier 1 to 5
 * @property {string} tierName
 * @property {boolean} earned
 * @property {number} at Unix seconds earned, 0 when not
 * @property {boolean} backfilled earned before the feats existed
 * @property {boolean} hidden
 * @property {boolean} secret hidden and not earned
 * @property {boolean} account
 * @property {boolean} manual granted by an administrator
 * @property {boolean} off no longer offered
 * @property {number} class 255 for any
 * @property {number} value
 * @property {number} target
 * @property {number} progress 0 to 1
 */

const FLAG = Object.freeze({ earned: 1, backfilled: 2, hidden: 4, account: 8, manual: 16, off: 32 });
const OWNER_ARCH_MAGUS = 2;

export const FEAT_CATEGORIES = Object.freeze([
  ['kills', 'Kills'], ['victories', 'Victories'], ['battlegrounds', 'Battlegrounds'], ['levels', 'Levels'],
  ['mastery', 'Class mastery'], ['defeats', 'Defeats'], ['special', 'Special'], ['druid', 'Druid'], ['bard', 'Bard'],
].map(([id, label]) => Object.freeze({ id, label })));
const SPECIAL = 6;

export const TIER_NAMES = Object.freeze(['Bronze', 'Silver', 'Gold', 'Mithril', 'Arcane']);
export const FEAT_TABS = Object.freeze(['earned', 'next', 'all']);

/** The remembered tab: anything unknown is "earned". @param {string | null | undefined} text */
export const readFeatsTab = (text) => (FEAT_TABS.includes(String(text)) ? String(text) : 'earned');

/** @param {number} flags @param {number} bit */
const has = (flags, bit) => ((flags ?? 0) & bit) !== 0;

/**
 * @param {any} row a `feats` answer row
 * @returns {FeatRow}
 */
export function featRow(row) {
  const flags = row.flags ?? 0;
  const categoryNumber = FEAT_CATEGORIES[row.category] ? row.category : SPECIAL;
  const tier = Math.min(5, Math.max(1, Math.floor(row.tier) || 1));
  const earned = has(flags, FLAG.earned);
  const target = Math.max(0, row.target ?? 0);
  const value = Math.max(0, row.value ?? 0);
  return {
    id: String(row.id ?? ''),
    name: String(row.name ?? ''),
    description: String(row.description ?? ''),
    icon: String(row.icon ?? ''),
    categoryNumber,
    category: FEAT_CATEGORIES[categoryNumber].id,
    categoryLabel: FEAT_CATEGORIES[categoryNumber].label,
    tier,
    tierName: TIER_NAMES[tier - 1],
    earned,
    at: earned ? row.at ?? 0 : 0,
    backfilled: has(flags, FLAG.backfilled),
    hidden: has(flags, FLAG.hidden),
    secret: has(flags, FLAG.hidden) && !earned,
    account: has(flags, FLAG.account),
    manual: has(flags, FLAG.manual),
    off: has(flags, FLAG.off),
    class: row.class ?? 255,
    value,
    target,
    progress: earned ? 1 : target > 0 ? Math.min(1, Math.max(0, value / target)) : 0,
  };
}

/** @param {any} answer */
export const featRows = (answer) => (Array.isArray(answer?.rows) ? answer.rows.map(featRow) : []);

/** @param {any} answer */
export const ownerIsArchMagus = (answer) => has(answer?.flags, OWNER_ARCH_MAGUS);

/** @param {string} a @param {string} b */
const byName = (a, b) => a.localeCompare(b);

/** @param {FeatRow[]} rows */
export function earnedList(rows) {
  return rows.filter((row) => row.earned).sort((a, b) => Number(a.backfilled) - Number(b.backfilled)
    || b.at - a.at || b.tier - a.tier || byName(a.name, b.name));
}

/** One step of a ladder: the same feat with its numbers replaced. @param {FeatRow} row */
const ladderKey = (row) => [row.category, row.icon, row.class, row.description.replace(/[\d,]+/g, '#')].join('\u0000');

/**
 * The feats closest to being earned: one step of each ladder (the lowest target), by progress,
 * then target, then name; the secret ones last.
 * @param {FeatRow[]} rows
 */
export function nextList(rows) {
  const open = rows.filter((row) => !row.earned && !row.off);
  /** @type {Map<string, FeatRow>} */
  const steps = new Map();
  for (const row of open.filter((r) => !r.secret)) {
    const key = ladderKey(row);
    const kept = steps.get(key);
    if (!kept || row.target < kept.target) steps.set(key, row);
  }
  const visible = [...steps.values()].sort((a, b) => b.progress - a.progress || a.target - b.target || byName(a.name, b.name));
  return [...visible, ...open.filter((row) => row.secret)];
}

/**
 * Every feat offered or earned by category, each under its heading.
 * @param {FeatRow[]} rows
 * @returns {{ category: string, label: string, heading: string, earned: number, count: number, rows: FeatRow[] }[]}
 */
export function allByCategory(rows) {
  const shown = rows.filter((row) => row.earned || !row.off);
  return FEAT_CATEGORIES.map((category, number) => {
    const own = shown.filter((row) => row.categoryNumber === number)
      .sort((a, b) => Number(b.earned) - Number(a.earned) || a.target - b.target || a.tier - b.tier || byName(a.name, b.name));
    const earned = own.filter((row) => row.earned).length;
    return { category: category.id, label: category.label, heading: `${category.label} (${earned}/${own.length})`, earned, count: own.length, rows: own };
  }).filter((group) => group.count > 0);
}

/**
 * A feat row's texts for the Modern panel.
 * @param {FeatRow} row
 */
export function featTexts(row) {
  const name = row.secret ? '???' : row.name;
  const tier = `${row.tierName}${row.account ? ' · account' : ''}`;
  const description = row.secret ? 'Earn it to see what it is.' : row.description;
  let earnedText = '';
  if (row.earned) {
    earnedText = row.backfilled ? `Earned before ${dateText(row.at)}` : `Earned ${dateText(row.at)}`;
    if (row.manual) earnedText += ' · granted by an administrator';
    if (row.off) earnedText += ' · no longer offered';
  }
  const shownValue = Math.min(row.value, row.target);
  const progress = !row.earned && !row.secret ? `${grouped(shownValue)} / ${grouped(row.target)}` : '';
  return { name, tier, description, earnedText, progress };
}

/**
 * The panel's heading and subtitle.
 * @param {any} answer
 * @param {FeatRow[]} rows
 * @param {(id: number) => string} className
 */
export function featsHeading(answer, rows, className) {
  const heading = `Feats of ${answer.name}`;
  const level = `Level ${answer.level} ${className(answer.class)}`;
  if (ownerIsArchMagus(answer)) return { heading, subtitle: `${level} · no Feats` };
  const own = rows.filter((row) => !row.account);
  const earned = own.filter((row) => row.earned).length;
  const offered = own.filter((row) => !row.off || row.earned).length;
  let subtitle = `${level} · ${earned} of ${offered} Feats`;
  if (answer.accountTotal > 0) subtitle += ` (account: ${answer.accountEarned} of ${answer.accountTotal})`;
  return { heading, subtitle };
}

/** The empty texts of the tabs. */
export const FEATS_EMPTY = Object.freeze({
  earned: 'No Feats yet - win a match, level up or make your first kill.',
  next: 'Every Feat earned!',
  all: 'No Feats here.',
});
export const ARCH_MAGUS_FEATS = 'An Arch Magus earns no Feats: its matches and fights are not counted.';

/**
 * The line of an account's share card and its longer form, or null without a shared account.
 * @param {any} card the account's share card
 * @param {string} who the character's name
 */
export function shareCardLine(card, who) {
  if (!card?.account) return null;
  const others = Array.isArray(card.rows) ? card.rows.map((/** @type {any} */ row) => String(row.name ?? '')).filter(Boolean) : [];
  const list = others.length > 1 ? `${others.slice(0, -1).join(', ')} and ${others.at(-1)}` : others.join('');
  return {
    line: `Account ${card.account}${list ? ` · also plays ${list}` : ''}`,
    title: `${who} is played by ${card.account}${list ? `, who also plays ${list}` : ''}.`,
  };
}
