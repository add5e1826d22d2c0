/**
 * Parts of the sign-in screen that other parts of the page provide: each stays out of the
 * screen (or hidden, for the guide's "How to play") until the part that owns it registers.
 */
export const loginExtras = {
  /** @type {(() => Node) | null} the "How to play" button that opens the guide over the page */
  guideButton: null,
  /** @type {(() => Node) | null} the "What's new" button with its mark, in place of the link to the page */
  whatsNewButton: null,
  /** @type {(() => void) | null} opens the Hall of Honours */
  openHallOfHonours: null,
  /** @type {(() => Node) | null} the community pill */
  communityPill: null,
  /** @type {(() => Node | null) | null} the quit button, where the program has one */
  quitButton: null,
};
