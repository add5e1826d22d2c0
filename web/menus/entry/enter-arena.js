import { failureKind, failureText } from '../../gamefiles/index.js';
import { isArchMagus } from '../rules/index.js';

/**
 * Entering an arena: the loading panel, the parallel loads raced against its cancel, the join
 * or resume, and the hand-over to the arena screen. Every path out stops the art poll and
 * releases the busy count.
 *
 * @typedef {import('../../session/arena-list.js').ArenaListing} ArenaListing
 * @typedef {import('../../session/clock.js').Clock} Clock
 * @typedef {{ stage: 'map' | 'textures', done: number, total: number }} LoadProgress
 * @typedef {object} LoadingPanel what the entry drives of the loading panel
 * @property {(stage: any, fraction: number) => void} stage
 * @property {(stage: any, done: number, total: number) => void} files
 * @property {(state: any) => void} art
 * @property {() => void} retrying
 * @property {(set: boolean) => void} joining
 * @property {(finished?: boolean) => void} close
 * @property {() => boolean} isClosed
 *
 * @typedef {object} EntryParts
 * @property {any} client the session
 * @property {Clock} clock
 * @property {(map: number, options: { rotation: boolean, listener: (progress: LoadProgress) => void }) => Promise<any>} loadArenaFiles
 * @property {() => Promise<any>} spellBook
 * @property {() => Promise<any>} sounds
 * @property {(() => Promise<any>) | null} classicKit only in the Classic interface
 * @property {(options: { title: string, classic: boolean, onCancel: () => void }) => LoadingPanel} makePanel
 * @property {() => any} artState the enhanced-art state for the panel
 * @property {{ add: () => void, release: () => void }} busy background art waits while it is held
 * @property {(listener: () => void) => () => void} onRetry connection retries of the file layer
 * @property {(text: string) => Promise<boolean>} confirm
 * @property {() => { character: any, slot: number }} current the character entering
 * @property {(entry: ScreenHandOver) => void} openArenaScreen
 * @property {boolean} classic
 *
 * @typedef {object} ScreenHandOver
 * @property {ArenaListing} listing
 * @property {number} team
 * @property {any} arena the loaded files
 * @property {any} spellBook
 * @property {any} sounds
 * @property {any} classicKit
 * @property {any} spawn the join answer
 * @property {number} rotationId the round entered, 0 outside rotations
 * @property {() => void} firstFrame closes the panel
 */

const ART_POLL_MS = 250;
const CLOSE_AT_LATEST_MS = 4000;
const ROTATION_CLOSED = 3;
const EMPTY_FLAGS = 16 | 32;

export class EntryRefused extends Error {
  /** @param {string} message */
  constructor(message) {
    super(message);
    this.name = 'EntryRefused';
  }
}

/** @param {any} listing */
export const titleOf = (listing) => String(listing.title ?? listing.name ?? `Arena ${listing.id}`);

/**
 * The map to load: a rotating arena's current one while its rotation is open.
 * @param {any} listing @param {Map<number, any>} rotations
 */
export function entryMap(listing, rotations) {
  const rotation = listing.flags?.rotation ? rotations.get(listing.id) : undefined;
  if (rotation && rotation.phase !== ROTATION_CLOSED && rotation.currentGrid > 0) return rotation.currentGrid;
  return listing.grid ?? listing.gridId ?? 0;
}

/**
 * Whether the arena opens before the join ("opening") or is joined at once: opening when it does
 * not rotate and has no summary, or its summary's flags have bit 16 or 32, or no team has a
 * player or a bot.
 * @param {any} listing @param {any} summary
 */
export function opensFirst(listing, summary) {
  if (listing.flags?.rotation) return false;
  if (!summary) return true;
  if ((summary.flags & EMPTY_FLAGS) !== 0) return true;
  return (summary.teams ?? []).every((team) => !team.players && !team.bots);
}

/** The player's words for a failure of the game data download. @param {unknown} error */
function entryFailure(error) {
  if (error instanceof EntryRefused) return error;
  if (failureKind(error)) {
    console.error(`arena files: ${/** @type {Error} */ (error).message}`);
    return new EntryRefused(failureText(error));
  }
  return error;
}

/**
 * @param {EntryParts} parts
 * @returns {(listing: ArenaListing, team: number, options?: { resume?: boolean }) => Promise<void>}
 */
export function makeEnterArena(parts) {
  const { client, clock } = parts;
  return async function enterArena(listing, team, { resume = false } = {}) {
    const title = titleOf(listing);
    const map = entryMap(listing, client.rotations ?? new Map());
    const summary = client.arenaSummaries?.get(listing.id);
    const { character } = parts.current();

    if (!resume && summary && summary.godLevel > 0 && !isArchMagus(character.class) && character.level < summary.godMinLevel) {
      const yes = await parts.confirm(`Arch Magus testing: you'd be protected here — no damage taken, but no experience gained, because of the level difference.  Enter ${title} anyway?`);
      if (!yes) throw new EntryRefused(`Not entered: ${title} is an Arch Magus testing arena.`);
    }

    /** @type {() => void} */
    let cancelled = () => {};
    const cancel = new Promise((_, reject) => {
      cancelled = () => reject(new EntryRefused(`Not entered: loading ${title} was cancelled.`));
    });
    cancel.catch(() => {});
    const panel = parts.makePanel({ title, classic: parts.classic, onCancel: () => cancelled() });
    /** @type {unknown} */
    let poll = clock.setInterval(() => panel.art(parts.artState()), ART_POLL_MS);
    const stopPoll = () => {
      if (poll === null) return;
      clock.clearInterval(poll);
      poll = null;
    };
    panel.art(parts.artState());
    const stopRetries = parts.onRetry(() => panel.retrying());
    parts.busy.add();
    try {
      const files = parts.loadArenaFiles(map, {
        rotation: Boolean(listing.flags?.rotation),
        listener: (progress) => panel.files(progress.stage, progress.done, progress.total),
      });
      const book = parts.spellBook().then((value) => ({ value, error: null }), (error) => ({ value: null, error }));
      const sounds = parts.sounds().catch(() => null);
      const kit = parts.classicKit ? parts.classicKit() : Promise.resolve(null);
      const [arena, bookResult, soundTable, classicKit] = await Promise.race([Promise.all([files, book, sounds, kit]), cancel]);
      if (bookResult.error) throw bookResult.error;

      const stage = opensFirst(listing, summary) ? 'opening' : 'joining';
      panel.stage(stage, 0);
      panel.joining(true);
      const spawn = resume ? await client.resumeInto() : await client.joinArena(listing.id, team, character.name);
      if (!spawn) throw new EntryRefused(`Your place in ${title} was no longer held. Enter it again on the same team within a few minutes and your match goes on.`);
      const joinedTeam = spawn.team ?? team;
      panel.stage('joining', 0.4);
      stopPoll();
      const closeAtLatest = clock.setTimeout(() => panel.close(), CLOSE_AT_LATEST_MS);
      parts.openArenaScreen({
        listing,
        team: joinedTeam,
        arena,
        spellBook: bookResult.value,
        sounds: soundTable,
        classicKit,
        spawn,
        rotationId: client.rotations?.get(listing.id)?.mapIndex ?? 0,
        firstFrame: () => {
          clock.clearTimeout(closeAtLatest);
          panel.close();
        },
      });
      panel.stage('joining', 0.8);
    } catch (error) {
      panel.close(false);
      throw entryFailure(error);
    } finally {
      stopPoll();
      stopRetries();
      parts.busy.release();
    }
  };
}
