import { forgetArena } from './session-state.js';

/**
 * The session's own messages: the held arena place, the server's build and resume tokens.
 * @typedef {import('./game-client.js').GameClient} GameClient
 */

/** @type {Record<string, (client: GameClient, message: any) => void>} */
export const sessionHandlers = {
  heldPlace(client, message) {
    client.heldPlace = { arenaId: message.arenaId, team: message.team, name: message.name };
  },
  serverHello(client, message) {
    client.serverBuild = message.build;
    client.onServerBuild?.(message.build);
  },
  resumeToken(client, message) {
    if ((message.flags & 1) === 0) return;
    client.resumeTok = message.token
      ? { token: message.token, ttlMs: message.ttl * 1000, at: client.now(), lostAt: 0 }
      : null;
  },
  resumed(client, message) {
    if (message.result === 1) {
      client.arenaId = message.arenaId;
      client.arenaPlayerId = message.arenaPlayerId;
      client.playerId = message.playerId;
      // Only a new full table may stand for the match now; deltas wait for it.
      client.match = null;
    } else if (client.resuming) {
      forgetArena(client, true);
    }
  },
};
