/**
 * Where the page is: one record that the shell's modules share.
 *
 * @typedef {'study' | 'tavern' | 'arena'} Place
 * @typedef {object} ArenaScreen what the reconnection needs of a showing arena screen
 * @property {() => boolean} playing a match is being played
 * @property {() => void} suspend
 * @property {(message: string) => void} end
 * @property {(text: string) => void} [announce] shows a server announcement in the arena
 */

export const page = {
  /** @type {Place} */
  place: 'study',
  /** @type {import('../session/game-client.js').GameClient | null} */
  currentClient: null,
  /** @type {Record<string, any> | null} the character chosen on the study screen */
  character: null,
  slot: 0,
  /** Redraws the current screen after a change of interface or state. */
  rerender: () => {},
  /** @type {ArenaScreen | null} */
  arena: null,
};

/** A match is running: the body has the class "playing". */
export function isPlaying() {
  return document.body.classList.contains('playing');
}
