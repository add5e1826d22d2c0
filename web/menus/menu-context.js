/**
 * What the menus need from the page around them, set once by the page: leaving for the sign-in
 * screen, signing out, and the error reporter.
 */
export const menuContext = {
  /** @type {(message: string) => void} */
  goToSignIn: () => {},
  /** @type {() => void} */
  signOut: () => {},
  /** @type {(message: string) => void} */
  reportError: () => {},
};

/** @param {Partial<typeof menuContext>} parts */
export function setMenuContext(parts) {
  Object.assign(menuContext, parts);
}
