import { PAGE_BACKOFF } from './backoff.js';
import { connectionText } from './connection-report.js';
import { page } from './page-state.js';
import { prefStore } from './pref-store.js';
import { ReconnectMachine } from './reconnect-machine.js';

/**
 * The page's use of the retry engine: a dropped connection signs in again in the background
 * with a fresh ticket and puts the player back where they were.
 *
 * @typedef {import('../session/game-client.js').GameClient} GameClient
 *
 * @typedef {object} ReconnectionOptions
 * @property {import('../session/clock.js').Clock} clock
 * @property {() => import('./sign-in-flow.js').TicketFunction | null} ticketFunction
 * @property {import('./reconnect-machine.js').MachineOverlay} overlay
 * @property {import('./lateness-monitor.js').LatenessMonitor} lateness
 * @property {(text: string, account: string | null) => boolean} sendReport
 * @property {(build: string) => void} onServerBuild
 * @property {(text: string) => void} notify
 * @property {() => number} [random]
 */

const AWAY_TOO_LONG = 'You were away too long: your place in the arena was given up.';
const REPLAY_BEFORE_MS = 30000;
const REPLAY_BEFORE_DATA_MS = 5000;
const PAGE_BACKOFF_OPTIONS = { backoff: PAGE_BACKOFF, maxAttempts: 12, quietMs: 2500 };

/** @param {unknown} error */
function fatalUnlessFull(error) {
  if (error instanceof Error && error.name === 'LoginFailed' && /** @type {any} */ (error).code !== 8) {
    return Object.assign(new Error(error.message), { fatal: true });
  }
  return error;
}

/**
 * The team kept in "cv.team": 0 to 3 as stored, 1 when unset or unreadable.
 * @param {string} text
 */
export function storedTeam(text) {
  return /^[0-3]$/.test(text) ? Number(text) : 1;
}

/** @param {GameClient} client */
export const accountOf = (client) => (client?.playerId ? `session:${client.playerId}` : null);

export class PageReconnection {
  /** @param {ReconnectionOptions} options */
  constructor(options) {
    this.options = options;
    /** @type {ReconnectMachine | null} */
    this.machine = null;
  }

  get state() {
    return this.machine?.state ?? 'idle';
  }

  /**
   * The client's `onLost`: true when the reconnection takes over.
   * @param {GameClient} client
   * @param {string} reason
   * @param {number} code
   */
  lost(client, reason, code) {
    if (client !== page.currentClient) return false;
    if (this.machine) return true;
    const ticketFunction = this.options.ticketFunction();
    if (code === 4000 || reason === 'signed in elsewhere' || !ticketFunction) return false;

    const { clock, overlay, lateness, random } = this.options;
    client.conn.quiet = true;
    page.arena?.suspend();
    const rerender = page.rerender;
    const place = page.place;
    const close = client.conn.lastClose ?? {};
    const facts = {
      code,
      // The server's own reason, not the socket's "closed (1006)" stand-in for none.
      reason: typeof close.reason === 'string' ? close.reason : '',
      clean: Boolean(close.clean),
      sinceDataMs: typeof close.sinceDataMs === 'number' ? close.sinceDataMs : -1,
      byPage: close.byPage || undefined,
      hidden: document.visibilityState === 'hidden',
      online: globalThis.navigator?.onLine !== false,
      worstLateMs: lateness.worst(),
    };
    const now = clock.now();
    const lastData = client.conn.lastDataAt || now;
    const replayFrom = Math.min(now - REPLAY_BEFORE_MS, lastData - REPLAY_BEFORE_DATA_MS);
    const run = { outcome: 'back' };

    const attempt = async () => {
      const resume = place === 'arena' && client.arenaId !== 0;
      let answer;
      try {
        answer = await client.signInAgain(ticketFunction, { resume });
      } catch (error) {
        throw fatalUnlessFull(error);
      }
      const team = storedTeam(prefStore.get('team'));
      if (resume) {
        if (answer.resumed) {
          run.outcome = `back in the arena (${answer.via})`;
          this.awake(client);
          return;
        }
        run.outcome = 'arena place given up';
        if (page.character) await client.enterTavern(page.character.name, team);
        this.awake(client);
        page.arena?.end(AWAY_TOO_LONG);
        return;
      }
      if (place === 'tavern' && page.character) await client.rejoinTavern(page.character.name, team, replayFrom);
      this.awake(client);
      rerender();
    };

    this.machine = new ReconnectMachine({
      ...PAGE_BACKOFF_OPTIONS,
      clock,
      random,
      overlay,
      attempt,
      onResumed: ({ attempts, elapsedMs }) => {
        this.report(client, facts, run.outcome, elapsedMs, attempts);
        this.machine = null;
        client.conn.quiet = false;
        if (client.serverBuild) this.options.onServerBuild(client.serverBuild);
        this.options.notify('Reconnected.');
      },
      onGiveUp: (why, { attempts, elapsedMs }) => this.report(client, facts, `gave up (${why})`, elapsedMs, attempts),
    });
    this.machine.lost();
    return true;
  }

  /** @param {GameClient} client */
  awake(client) {
    client.conn.quiet = false;
    client.flushHeld();
  }

  /**
   * @param {GameClient} client
   * @param {import('./connection-report.js').LossFacts} facts
   * @param {string} outcome
   * @param {number} elapsedMs
   * @param {number} attempts
   */
  report(client, facts, outcome, elapsedMs, attempts) {
    try {
      this.options.sendReport(connectionText(facts, outcome, elapsedMs, attempts), accountOf(client));
    } catch {
      // A report that cannot be sent is lost.
    }
  }

  cancel() {
    this.machine?.cancel();
    this.machine = null;
  }
}
