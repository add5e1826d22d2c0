import { NONE } from './raised.js';
import { forgetArena } from './session-state.js';

/**
 * The session's own messages: the held arena place, the server's build and resume tokens.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
 */

/** @type {Record<string, (mirror: Mirror, message: any, now: number) => Raised>} */
export const sessionHandlers = {
  heldPlace(mirror, message) {
    mirror.heldPlace = { arenaId: message.arenaId, team: message.team, name: message.name };
    return NONE;
  },
  serverHello(mirror, message) {
    mirror.serverBuild = message.build;
    return [['serverBuild', message.build]];
  },
  resumeToken(mirror, message, now) {
    if ((message.flags & 1) === 0) return NONE;
    mirror.resumeTok = message.token ? { token: message.token, ttlMs: message.ttl * 1000, at: now, lostAt: 0 } : null;
    return NONE;
  },
  resumed(mirror, message) {
    if (message.result === 1) {
      mirror.arenaId = message.arenaId;
      mirror.arenaPlayerId = message.arenaPlayerId;
      mirror.playerId = message.playerId;
      // Only a new full table may stand for the match now; deltas wait for it.
      mirror.match = null;
    } else if (mirror.resuming) {
      forgetArena(mirror, true);
    }
    return NONE;
  },
};
