import { matchInfoMenuLabel } from '../hud/index.js';
import { prefStore } from '../shell/pref-store.js';

/**
 * The arena's own entries of the touch controls' menu (☰): the character sheet, the look
 * projection and the match information (each naming its current state), the settings, hiding
 * the touch controls for good ("cv.touch" off) and leaving.
 *
 * @typedef {object} TouchMenuScreen what the entries ask of the arena screen
 * @property {() => void} toggleSheet the character sheet (key K)
 * @property {boolean} perspective the true perspective is on (else the horizon shift)
 * @property {() => void} togglePerspective the other projection, with its notice (key V)
 * @property {import('../hud/match-info.js').MatchInfoMode} matchInfo
 * @property {() => void} cycleMatchInfo the next mode, with its notice (key I)
 * @property {() => void} toggleOptions the settings (F1)
 * @property {() => void} hideTouch the touch controls go
 * @property {() => void} leave
 */

/** @param {TouchMenuScreen} screen @returns {{ label: string, run: () => void }[]} */
export function touchMenuEntries(screen) {
  return [
    { label: 'Character and spells', run: () => screen.toggleSheet() },
    { label: `Look projection: ${screen.perspective ? 'perspective' : 'retail'}`, run: () => screen.togglePerspective() },
    { label: matchInfoMenuLabel(screen.matchInfo), run: () => screen.cycleMatchInfo() },
    { label: 'Config', run: () => screen.toggleOptions() },
    {
      label: 'Hide touch controls',
      run: () => {
        prefStore.set('touch', 'off');
        screen.hideTouch();
      },
    },
    { label: 'Leave arena', run: () => screen.leave() },
  ];
}
