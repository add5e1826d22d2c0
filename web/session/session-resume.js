import { sleep } from './clock.js';
import { removePlayer } from '../world/dispatch-players.js';
import { ofType } from './game-socket.js';
import { forgetArena } from '../world/session-state.js';

/**
 * Taking an arena place back after a dropped connection.
 * @typedef {import('./game-client.js').GameClient} GameClient
 * @typedef {import('../wire/message-codec.js').Message} Message
 *
 * @typedef {object} ResumeRun
 * @property {Promise<boolean>} result whether the place came back
 * @property {() => void} cancel
 */

const RESUMED_WAIT_MS = 8000;
const LISTING_QUIET_MS = 400;
const LISTING_MOST_MS = 2000;
const PLAYERS_WAIT_MS = 1000;
const PLAYERS_SETTLE_MS = 100;

/**
 * Notes the players known before a fresh listing; a player the listing leaves out has gone.
 * The listing is complete when it names this player, or when it has been quiet for 400 ms.
 * @param {GameClient} client
 */
export function watchListing(client) {
  const unlisted = new Set(client.players.keys());
  let complete = false;
  /** @type {unknown} */
  let quietTimer = null;
  /** @type {(() => void) | null} */
  let wake = null;
  const finish = () => {
    complete = true;
    wake?.();
  };
  const stopListening = client.conn.on((message) => {
    if (message.type !== 'playerEnterLarge') return;
    for (const entry of /** @type {any[]} */ (message.players)) {
      if (entry.worldId !== client.arenaId) continue;
      unlisted.delete(entry.playerId);
      if (client.arenaPlayerId !== 0 && entry.playerId === client.arenaPlayerId) complete = true;
    }
    if (quietTimer !== null) client.clock.clearTimeout(quietTimer);
    quietTimer = client.clock.setTimeout(finish, LISTING_QUIET_MS);
    if (complete) finish();
  });
  return {
    /** @param {number} mostMs */
    until(mostMs) {
      if (complete) return Promise.resolve();
      return new Promise((resolve) => {
        const timer = client.clock.setTimeout(resolve, mostMs);
        wake = () => {
          client.clock.clearTimeout(timer);
          resolve(undefined);
        };
      });
    },
    removeUnlisted() {
      for (const id of unlisted) if (client.players.has(id)) client.raiseAll(removePlayer(client.mirror, id));
    },
    stop() {
      stopListening();
      if (quietTimer !== null) client.clock.clearTimeout(quietTimer);
      wake = null;
    },
  };
}

/** @type {ThisType<GameClient> & Record<string, Function>} */
export const resumeOperations = {
  /**
   * Adds the resume messages to a sign-in batch and starts waiting for the answer; the
   * waits are in place before the batch goes out.
   * @param {Message[]} batch
   * @returns {ResumeRun}
   */
  startResume(batch) {
    const place = this.resumePlace?.();
    if (place) {
      batch.push({
        type: 'resumeAt',
        status: place.status,
        speed: place.speed,
        z: Math.round(place.z),
        x: place.x,
        y: place.y,
        direction: place.direction & 4095,
        unknown: 0,
      });
    }
    batch.push({ type: 'resumeSession' }, { type: 'requestAllPlayers' });
    const listing = watchListing(this);
    const resumed = this.conn.wait(ofType('resumed', null), RESUMED_WAIT_MS, 'resumed');
    this.resuming = true;
    let cancelled = false;
    const result = (async () => {
      try {
        const answer = await resumed.answer;
        if (answer.result !== 1) {
          forgetArena(this.mirror, true);
          return false;
        }
        await listing.until(LISTING_MOST_MS);
        if (cancelled) return false;
        listing.removeUnlisted();
        return true;
      } catch (error) {
        if (cancelled || /** @type {Error} */ (error).name === 'Timeout') return false;
        throw error;
      } finally {
        listing.stop();
        this.resuming = false;
      }
    })();
    result.catch(() => {});
    return {
      result,
      cancel: () => {
        cancelled = true;
        resumed.drop();
        listing.stop();
        this.resuming = false;
      },
    };
  },

  /**
   * Takes the arena place back on a connection that signed in without asking for it.
   * @returns {Promise<boolean>}
   */
  async resume() {
    this.resuming = true;
    try {
      const answer = await this.conn.request('resumed', () => this.conn.send({ type: 'resumeSession' }), null, RESUMED_WAIT_MS);
      if (answer.result !== 1) {
        forgetArena(this.mirror, true);
        return false;
      }
      const listing = watchListing(this);
      try {
        await this.conn
          .request('playerEnterLarge', () => this.conn.send({ type: 'requestAllPlayers' }), null, PLAYERS_WAIT_MS)
          .catch((/** @type {Error} */ error) => {
            if (error.name !== 'Timeout') throw error;
          });
        await sleep(this.clock, PLAYERS_SETTLE_MS);
        listing.removeUnlisted();
      } finally {
        listing.stop();
      }
      return true;
    } finally {
      this.resuming = false;
    }
  },
};
