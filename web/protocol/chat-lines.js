/**
 * Where chat lines go: to the screen that listens, to a short buffer while an arena screen is
 * not yet listening, and, outside an arena, into the kept tavern chat.
 * @typedef {import('./game-client.js').GameClient} GameClient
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
 * @param {GameClient} client
 * @param {ChatLine & Record<string, unknown>} line
 */
export function showLine(client, line) {
  if (client.events.chat) client.events.chat(line);
  else if (client.arenaId !== 0) keepLast(client.earlyChat, line, EARLY_LINES);
}

/**
 * @param {GameClient} client
 * @param {Record<string, unknown>} line
 */
export function keepTavernLine(client, line) {
  keepLast(client.tavernChat, line, TAVERN_LINES);
  client.notify('TavernLine', line);
}

/**
 * @param {GameClient} client
 * @param {string} text
 */
export function systemLine(client, text) {
  const line = { from: 0, name: 'System', chatType: SYSTEM_CHAT, text, at: client.now(), local: true };
  showLine(client, line);
  if (client.arenaId === 0) keepTavernLine(client, line);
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
