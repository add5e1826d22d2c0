/**
 * Whether the tavern lays out wide: never in plain Classic; in Classic Wide and Hybrid by the
 * stored "1" or "0", unset on in Classic Wide and off in Hybrid; never on a small touch screen.
 * @param {string} mode @param {string} stored @param {boolean} smallTouch
 */
export function wideTavern(mode, stored, smallTouch) {
  if (smallTouch || (mode !== 'classic-wide' && mode !== 'hybrid')) return false;
  if (stored === '1') return true;
  if (stored === '0') return false;
  return mode === 'classic-wide';
}

/** Where the wide-tavern setting applies. @param {string} mode */
export const hasWideTavern = (mode) => mode === 'classic-wide' || mode === 'hybrid';
