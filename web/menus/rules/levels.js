import { ARCH_MAGUS } from './classes.js';
import { LEVEL_CAP_MOST } from './stats.js';

/**
 * Levels, experience, Ascension past the cap, and level sync.
 * @typedef {{ start: number, next: number, into: number, span: number, fraction: number, max: boolean }} LevelProgress
 * @typedef {{ ascension: number, above: number, into: number, span: number, fraction: number, max: boolean }} Ascension
 */

const TABLE = [
  0, 5, 50, 150, 300, 500, 800, 1200, 1700, 2300, 3000, 3800, 4700, 5700, 6800, 8000, 9300, 10700,
  12200, 13800, 15500, 17300, 19200, 21200, 23300, 25500, 27800, 30200, 32700, 35300,
];
const TABLE_TOP = 30;
const ASCENSION_MOST = 50;

/** Thousands separators, as the menus show numbers. @param {number} n */
export const grouped = (n) => Math.floor(n).toString().replace(/\B(?=(\d{3})+(?!\d))/g, ',');

/** The experience at which a level starts. @param {number} level */
export function experienceForLevel(level) {
  if (!(level > 1)) return 0;
  const l = Math.min(LEVEL_CAP_MOST, Math.floor(level));
  if (l <= TABLE_TOP) return 100 * TABLE[l - 1];
  return 20000 + 5000 * (l - 4) * (l - 3);
}

/** @param {number} cap */
const topLevel = (cap) => Math.min(cap, LEVEL_CAP_MOST);

/**
 * The level that an amount of experience reaches from the stored level.
 * @param {number} experience @param {number} level @param {number} cap
 */
export function levelFrom(experience, level, cap) {
  let l = Math.max(1, level);
  while (l < topLevel(cap) && experience >= experienceForLevel(l + 1)) l += 1;
  return l;
}

/**
 * @param {number} experience @param {number} level @param {number} cap
 * @returns {LevelProgress}
 */
export function levelProgress(experience, level, cap) {
  const start = experienceForLevel(level);
  const max = level >= topLevel(cap);
  const next = max ? start : experienceForLevel(level + 1);
  const span = Math.max(1, next - start);
  const into = Math.max(0, experience - start);
  return { start, next, into, span, fraction: max ? 1 : Math.min(1, into / span), max };
}

/** The slot card's progress text. @param {LevelProgress} progress @param {number} level */
export function progressText(progress, level) {
  if (progress.max) return 'Max level';
  return `${grouped(progress.into)} / ${grouped(progress.span)} to level ${level + 1}`;
}

/** @param {number} cap @param {number} k */
const stepCost = (cap, k) => 10000 * Math.max(1, cap + k - 4);

/**
 * @param {{ class: number, level: number, experience: number }} character
 * @param {number} cap
 * @returns {Ascension}
 */
export function ascensionOf(character, cap) {
  const none = { ascension: 0, above: 0, into: 0, span: 1, fraction: 0, max: false };
  if (character.class === ARCH_MAGUS || cap < 1 || character.level < cap) return none;
  const above = Math.max(0, Math.floor(character.experience) - experienceForLevel(cap));
  let left = above;
  let ascension = 0;
  while (ascension < ASCENSION_MOST && left >= stepCost(cap, ascension + 1)) {
    left -= stepCost(cap, ascension + 1);
    ascension += 1;
  }
  const max = ascension === ASCENSION_MOST;
  const span = max ? 1 : stepCost(cap, ascension + 1);
  return { ascension, above, into: max ? 0 : left, span, fraction: max ? 1 : Math.min(1, left / span), max };
}

/** @param {Ascension} a */
export function ascensionText(a) {
  if (a.max) return `Ascension ${a.ascension} (the highest)`;
  return `Ascension ${a.ascension} · ${grouped(a.into)} / ${grouped(a.span)} to Ascension ${a.ascension + 1}`;
}

/** The mark after the level, "" without Ascension. @param {Ascension} a @param {boolean} [plain] */
export const ascensionMark = (a, plain = false) => (a.ascension > 0 ? `${plain ? '*' : '✦'}${a.ascension}` : '');

/**
 * The level a character plays as, or 0 for none: 1 to its level − 1, never for an Arch Magus.
 * @param {{ class: number, level: number, syncLevel?: number }} character
 */
export function syncLevelOf(character) {
  const sync = character.syncLevel ?? 0;
  if (character.class === ARCH_MAGUS) return 0;
  return Number.isInteger(sync) && sync >= 1 && sync < character.level ? sync : 0;
}

/** Whether a character may play as a lower level. @param {{ class: number, level: number }} character */
export const maySync = (character) => character.class !== ARCH_MAGUS && character.level > 1;

/** The chat command that sets level sync. @param {number} level 0 for off @param {number} [slot] */
export const syncCommand = (level, slot) => `/sync ${level > 0 ? level : 'off'}${slot === undefined ? '' : ` ${slot}`}`;

const SYNC_PREFIX = '[Level sync] ';
const SYNC_ERRORS = ['Not changed', 'Choose a character', 'Use /sync', 'An Arch Magus', 'No answer'];

/**
 * The server's answer to a level sync command, or null for any other line.
 * @param {string} line
 * @returns {{ text: string, error: boolean } | null}
 */
export function syncAnswer(line) {
  if (typeof line !== 'string' || !line.startsWith(SYNC_PREFIX)) return null;
  const text = line.slice(SYNC_PREFIX.length);
  return { text, error: SYNC_ERRORS.some((start) => text.startsWith(start)) };
}
