import { NONE } from './raised.js';

/**
 * Where chat lines go: to the screen that listens, to a short buffer while an arena screen is
 * not yet listening, and, outside an arena, into the kept tavern chat.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
 *
 * @typedef {object} ChatLine
 * @property {number} from the sender's id, 0 for the system
 * @property {string} name
 * @property {number} chatType 0 open, 2 team, 3 private and system lines
 * @property {string} text
 * @property {number} at
 */

export const SYSTEM_CHAT = 3;
const EARLY_LINES = 20;
const TAVERN_LINES = 500;

/**
 * @param {Mirror} mirror
 * @param {ChatLine & Record<string, unknown>} line
 * @returns {Raised}
 */
export function showLine(mirror, line) {
  if (mirror.listening.chat) return [['chat', line]];
  if (mirror.arenaId !== 0) keepLast(mirror.earlyChat, line, EARLY_LINES);
  return NONE;
}

/**
 * @param {Mirror} mirror
 * @param {Record<string, unknown>} line
 * @returns {Raised}
 */
export function keepTavernLine(mirror, line) {
  keepLast(mirror.tavernChat, line, TAVERN_LINES);
  return [['TavernLine', line]];
}

/**
 * A line of the page's own, shown as the system's.
 * @param {Mirror} mirror
 * @param {string} text
 * @param {number} now
 * @returns {Raised}
 */
export function systemLine(mirror, text, now) {
  const line = { from: 0, name: 'System', chatType: SYSTEM_CHAT, text, at: now, local: true };
  const shown = showLine(mirror, line);
  return mirror.arenaId === 0 ? [...shown, ...keepTavernLine(mirror, line)] : shown;
}

/**
 * @template T
 * @param {T[]} list
 * @param {T} item
 * @param {number} most
 */
export function keepLast(list, item, most) {
  list.push(item);
  if (list.length > most) list.splice(0, list.length - most);
}
