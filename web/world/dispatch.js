import { accountHandlers } from './dispatch-account.js';
import { arenaHandlers, arenaOnlyArena } from './dispatch-arena.js';
import { chatHandlers } from './dispatch-chat.js';
import { arenaOnlyCombat, combatHandlers } from './dispatch-combat.js';
import { arenaOnlyMatch, matchHandlers } from './dispatch-match.js';
import { arenaOnlyPlayers, playerHandlers } from './dispatch-players.js';
import { selfHandlers } from './dispatch-self.js';
import { sessionHandlers } from './dispatch-session.js';

import { NONE } from './raised.js';

/**
 * @typedef {import('../wire/message-codec.js').Message} Message
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
 * @typedef {(mirror: Mirror, message: any, now: number) => Raised} Handler
 */

/**
 * Every server message the mirror keeps state for, by type.
 * @type {Readonly<Record<string, Handler>>}
 */
export const dispatchHandlers = Object.freeze({
  ...playerHandlers,
  ...selfHandlers,
  ...combatHandlers,
  ...arenaHandlers,
  ...matchHandlers,
  ...chatHandlers,
  ...accountHandlers,
  ...sessionHandlers,
});

const arenaOnly = new Set([...arenaOnlyPlayers, ...arenaOnlyCombat, ...arenaOnlyArena, ...arenaOnlyMatch]);

/**
 * Applies one message to the mirror at the time `now`.
 * @param {Mirror} mirror
 * @param {Message} message
 * @param {number} now
 * @returns {Raised} the callbacks to raise, in order
 */
export function track(mirror, message, now) {
  const handle = dispatchHandlers[message.type];
  if (!handle || (mirror.arenaId === 0 && arenaOnly.has(message.type))) return NONE;
  return handle(mirror, message, now);
}
