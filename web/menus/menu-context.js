/**
 * What the menus need from the page around them, set once by the page: leaving for the sign-in
 * screen, signing out, the error reporter, and the community panels the menus open (quests,
 * guild, tournaments, leaderboard, a character's feats and Chronicle, Create match); a panel
 * not given is not offered.
 * @typedef {object} Panels
 * @property {() => void} [quests]
 * @property {() => void} [guild]
 * @property {() => void} [tournaments]
 * @property {(tab?: string, chronicle?: (slot: number, back: () => void) => void) => void} [leaderboard] on a tab, a
 *   character's Chronicle opened by `chronicle` when given
 * @property {(character: any, slot: number) => void} [feats]
 * @property {(character: any, slot: number) => void} [chronicle]
 * @property {(name: string, join?: { view: () => import('../community/rules/join-card.js').JoinCard, join: (choice: any, teamByte: number) => void }) => void} [playerFeats]
 *   another player's feats, by name, with where they are and how to join them
 * @property {(character: any) => void} [createMatch] hosting or joining a player-made match
 * @property {() => { elements: HTMLElement[], dispose: () => void } | null} [tavernExtras] the
 *   tavern's voice button and invitation cards, while the tavern shows
 */
export const menuContext = {
  /** @type {(message: string) => void} */
  goToSignIn: () => {},
  /** @type {() => void} */
  signOut: () => {},
  /** @type {(message: string) => void} */
  reportError: () => {},
  /** @type {Panels} */
  panels: {},
};

/** @param {Partial<typeof menuContext>} parts */
export function setMenuContext(parts) {
  Object.assign(menuContext, parts);
}
