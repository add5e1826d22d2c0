import { accountHandlers } from './dispatch-account.js';
import { arenaHandlers, arenaOnlyArena } from './dispatch-arena.js';
import { chatHandlers } from './dispatch-chat.js';
import { arenaOnlyCombat, combatHandlers } from './dispatch-combat.js';
import { arenaOnlyMatch, matchHandlers } from './dispatch-match.js';
import { arenaOnlyPlayers, playerHandlers } from './dispatch-players.js';
import { selfHandlers } from './dispatch-self.js';
import { sessionHandlers } from './dispatch-session.js';

/**
 * @typedef {import('./game-client.js').GameClient} GameClient
 * @typedef {import('./message-codec.js').Message} Message
 */

/** Every server message the session keeps state for, by type. */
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
 * Updates the session's mirror for one message; runs before any waiter of the message resumes.
 * @param {GameClient} client
 * @param {Message} message
 */
export function track(client, message) {
  const handle = /** @type {Record<string, (client: GameClient, message: Message) => void>} */ (dispatchHandlers)[
    message.type
  ];
  if (!handle) return;
  if (client.arenaId === 0 && arenaOnly.has(message.type)) return;
  handle(client, message);
}
