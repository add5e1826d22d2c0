/**
 * The hand-over to the arena screen, the way back to the tavern, and a rotating arena's move
 * to its next map.
 *
 * The arena screen is built by a function given to the page (`ArenaScreenBuilder`): it fills
 * the root it is handed, calls `firstFrame` when it has drawn, and calls `leave` when the
 * player goes (with the parting message and the wrap-up still to show, if any).
 *
 * @typedef {import('./enter-arena.js').ScreenHandOver} ScreenHandOver
 * @typedef {object} ArenaScreenContext
 * @property {HTMLElement} root
 * @property {any} session
 * @property {any} character
 * @property {number} slot
 * @property {any} listing
 * @property {number} team
 * @property {any} arena
 * @property {any} spellBook
 * @property {any} sounds
 * @property {import('../../audio/audio-engine.js').AudioEngine} [audio] the page's sound engine
 * @property {any} classicKit
 * @property {any} spawn
 * @property {number} rotationId
 * @property {() => void} firstFrame
 * @property {(message: string, after?: { wrapUp?: any }) => void} leave
 * @typedef {object} ArenaScreen
 * @property {() => boolean} playing
 * @property {() => void} suspend
 * @property {(message: string) => void} end ends the match and leaves with the message
 * @property {() => void} handOff gives the screen up without leaving the arena
 * @typedef {(context: ArenaScreenContext) => ArenaScreen} ArenaScreenBuilder
 *
 * @typedef {object} HandOverParts
 * @property {any} client
 * @property {() => { character: any, slot: number }} current
 * @property {() => ArenaScreenBuilder | null} builder
 * @property {() => import('../../audio/audio-engine.js').AudioEngine} [audio] the page's one sound engine
 * @property {(...nodes: Node[]) => void} mount
 * @property {(place: string, arena: ArenaScreen | null) => void} setPlace
 * @property {(message: string) => void} showTavern
 * @property {(message: string) => void} goToSignIn
 * @property {(stay: any) => void} showWrapUp
 * @property {(map: number) => void} prefetchMap background load of a map's files
 * @property {(text: string) => { close: () => void }} showNotice
 * @property {(listing: any, team: number) => Promise<void>} enterArena
 */

const COOL_DOWN = 1;
const ROTATED = 2;
const CLOSED = 3;
const GOD_EVENT_OVER = 'The Arch Magus Arena event has ended: back in the tavern. Your Arch Magus is kept, locked until the next event (unless you hold the Arch Magus tester permission).';

/** The rotation's words for the next round. @param {any} rotation */
export function nextRoundText(rotation) {
  const name = rotation.name || 'Battlegrounds';
  const what = rotation.modeRotation && rotation.nextModeName
    ? `Next round: ${rotation.nextModeName} on ${rotation.next}`
    : `Next map: ${rotation.next}`;
  const size = rotation.nextTeamSize > 0 ? ` (${rotation.nextTeamSize})` : '';
  return `${name} ${what}${size} - loading…`;
}

/**
 * @param {HandOverParts} parts
 * @returns {(handOver: ScreenHandOver) => ArenaScreen}
 */
export function makeOpenArenaScreen(parts) {
  return function openArenaScreen(handOver) {
    const build = parts.builder();
    if (!build) throw new Error('The arena screen is not part of this build yet.');
    const { client } = parts;
    const { character, slot } = parts.current();
    const root = document.createElement('div');
    root.className = 'arena-screen';
    parts.mount(root);
    let gone = false;
    /** @type {() => void} */
    let stopRotation = () => {};
    /** @param {string} message @param {{ wrapUp?: any }} [after] */
    const leave = (message, after = {}) => {
      if (gone) return;
      gone = true;
      stopRotation();
      if (!client.conn?.open) {
        parts.goToSignIn(message || 'Disconnected.');
        return;
      }
      parts.showTavern(message);
      if (after.wrapUp) parts.showWrapUp(after.wrapUp);
    };
    const screen = build({
      root, session: client, character, slot, listing: handOver.listing, team: handOver.team, arena: handOver.arena,
      spellBook: handOver.spellBook, sounds: handOver.sounds, audio: parts.audio?.(), classicKit: handOver.classicKit, spawn: handOver.spawn,
      rotationId: handOver.rotationId, firstFrame: handOver.firstFrame, leave,
    });
    parts.setPlace('arena', screen);
    if (handOver.listing.flags?.rotation) {
      stopRotation = followRotation(parts, handOver, screen, () => {
        gone = true;
        stopRotation();
      });
    }
    return screen;
  };
}

/**
 * @param {HandOverParts} parts
 * @param {ScreenHandOver} handOver
 * @param {ArenaScreen} screen
 * @param {() => void} handedOff
 */
function followRotation(parts, handOver, screen, handedOff) {
  const { client } = parts;
  const { listing } = handOver;
  let prefetched = -1;
  return client.onRotation((/** @type {Map<number, any>} */ rotations) => {
    const rotation = rotations.get(listing.id);
    if (!rotation) return;
    if (rotation.phase === CLOSED) {
      screen.end(listing.flags?.godArena ? GOD_EVENT_OVER : `The ${rotation.name || 'Battlegrounds'} closed.`);
      return;
    }
    if (rotation.phase === COOL_DOWN && rotation.nextGrid > 0 && rotation.nextGrid !== rotation.currentGrid && prefetched !== rotation.nextGrid) {
      prefetched = rotation.nextGrid;
      parts.prefetchMap(rotation.nextGrid);
    }
    if (rotation.phase === ROTATED || rotation.mapIndex !== handOver.rotationId) {
      handedOff();
      screen.handOff();
      const notice = parts.showNotice(nextRoundText({ ...rotation, modeRotation: listing.flags?.modeRotation }));
      const next = { ...listing, grid: rotation.currentGrid > 0 ? rotation.currentGrid : listing.grid, mode: listing.flags?.modeRotation ? rotation.mode : listing.mode };
      const team = handOver.team === 0 ? 0 : rotation.team || handOver.team || 1;
      parts.enterArena(next, team).then(() => notice.close(), (error) => {
        notice.close();
        parts.showTavern(`Could not enter the next map: ${error instanceof Error ? error.message : String(error)}`);
      });
    }
  });
}
