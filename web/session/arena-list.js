import { sleep } from './clock.js';
import { ConnectionClosed, Timeout } from './socket-errors.js';

/**
 * The arena list with each arena's live status. The server answers in three kinds of message
 * that may come in any order; the list is ready when every listed arena has a status.
 * @typedef {import('./game-client.js').GameClient} GameClient
 *
 * @typedef {object} ArenaListing
 * @property {number} id
 * @property {string} name
 * @property {number} mode
 * @property {string} gridName
 * @property {number | null} grid the number in the grid name
 * @property {string} shortName
 * @property {number} players
 * @property {number} maxPlayers
 * @property {{ chaos: number, order: number, balance: number }} teams
 * @property {number} timeLimit
 * @property {number} elapsed
 * @property {boolean} botsOff
 * @property {{ variant: boolean, custom: boolean, rotation: boolean, modeRotation: boolean, eventsArena: boolean, godArena: boolean }} flags
 * @property {string} about
 * @property {number} rules the arena's rule bits (32: free for all)
 * @property {{ min: number, max: number }} levels fixed levels; max 0 means no upper limit
 */

const CHECK_MS = 20;
const FIRST_WAIT_MS = 6000;
const AFTER_PROGRESS_MS = 3000;
const THROTTLED_GAP_MS = 250;

/**
 * @param {GameClient} client
 * @returns {Promise<ArenaListing[]>}
 */
export async function listArenas(client) {
  const conn = client.conn;
  const clock = client.clock;
  /** @type {Map<number, any>} */
  const entries = new Map();
  /** @type {Map<number, any>} */
  const status = new Map();
  /** @type {any[] | null} */
  let modes = null;
  let sawEntries = false;
  let progressAt = clock.now();
  let ownModeAnswers = 0;

  const listed = () => {
    if (!modes) return [...entries.keys()];
    return modes.filter((mode) => entries.has(mode.arenaId)).map((mode) => mode.arenaId);
  };
  const ask = () => {
    if (!conn.open) throw new ConnectionClosed(conn.closedWhy || 'not connected');
    ownModeAnswers += 1;
    conn.sendAll([{ type: 'requestAllArenas' }, { type: 'requestArenaStatus' }]);
  };
  const stopListening = conn.on((message) => {
    if (message.type === 'worldEnterLarge') {
      sawEntries = true;
      for (const arena of /** @type {any[]} */ (message.arenas)) entries.set(arena.arenaId, arena);
    } else if (message.type === 'arenaModes') {
      modes = /** @type {any[]} */ (message.arenas);
      if (ownModeAnswers > 0) ownModeAnswers -= 1;
      else if (listed().some((id) => !status.has(id)) && conn.open) conn.send({ type: 'requestArenaStatus' });
    } else if (message.type === 'arenaState') {
      status.set(/** @type {number} */ (message.arenaId), message);
    } else {
      return;
    }
    progressAt = clock.now();
  });

  try {
    const sockets = conn.sockets;
    ask();
    let deadline = clock.now() + FIRST_WAIT_MS;
    let lastCheck = clock.now();
    let askedAgain = false;
    for (;;) {
      await sleep(clock, CHECK_MS);
      const now = clock.now();
      // A page in the background is checked late: that time does not count against the list.
      if (now - lastCheck > THROTTLED_GAP_MS) deadline += now - lastCheck;
      lastCheck = now;
      deadline = Math.max(deadline, progressAt + AFTER_PROGRESS_MS);
      if (conn.closedWhy || conn.sockets !== sockets || !conn.open) {
        throw new ConnectionClosed(conn.closedWhy || 'the connection was replaced');
      }
      if (sawEntries && listed().every((id) => status.has(id))) break;
      if (now >= deadline) {
        if (askedAgain) throw new Timeout('waiting for the arena list');
        askedAgain = true;
        ask();
        deadline = now + FIRST_WAIT_MS;
      }
    }
  } finally {
    stopListening();
  }
  return arenaListings(entries, modes ?? [], status);
}

/**
 * @param {Map<number, any>} entries
 * @param {any[]} modes
 * @param {Map<number, any>} status
 * @returns {ArenaListing[]}
 */
function arenaListings(entries, modes, status) {
  const byMode = new Map(modes.map((mode) => [mode.arenaId, mode]));
  const order = [
    ...modes.filter((mode) => entries.has(mode.arenaId)).map((mode) => mode.arenaId),
    ...[...entries.keys()].filter((id) => !byMode.has(id)),
  ];
  return order.map((id) => {
    const entry = entries.get(id);
    const mode = byMode.get(id);
    const state = status.get(id);
    const flags = mode?.flags ?? 0;
    const grid = /\d+/.exec(entry.gridName);
    return {
      id,
      name: mode?.name || entry.gameName,
      mode: mode?.mode ?? 0,
      gridName: entry.gridName,
      grid: grid ? Number(grid[0]) : null,
      shortName: entry.shortName,
      players: state?.playerCount ?? 0,
      maxPlayers: state?.maxPlayers ?? 0,
      teams: { chaos: state?.chaos ?? 0, order: state?.order ?? 0, balance: state?.balance ?? 0 },
      timeLimit: state?.timeLimit ?? 0,
      elapsed: state?.elapsed ?? 0,
      botsOff: (state?.botsOff ?? 0) !== 0,
      flags: {
        variant: (flags & 1) !== 0,
        custom: (flags & 2) !== 0,
        rotation: (flags & 4) !== 0,
        modeRotation: (flags & 12) === 12,
        eventsArena: (flags & 20) === 20,
        godArena: (flags & 32) !== 0,
      },
      about: mode?.about ?? '',
      rules: mode?.rules ?? 0,
      levels: { min: mode?.minLevel ?? 0, max: mode?.maxLevel ?? 0 },
    };
  });
}
