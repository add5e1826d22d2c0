import { switchText } from './stored-values.js';

/**
 * Controller mode: the player's choice ("cv.controllerMode"), whether the server allows it
 * ("cv.controllerBetaAllowed", anything but "0" allows) and the controller's vibration switch
 * ("cv.padRumble", off unless "1").
 * @typedef {{ chosen: boolean, allowed: boolean, rumble: boolean }} ControllerMode
 */

/** @type {import('./stored-setting.js').SettingCodec<ControllerMode>} */
export const controllerModeCodec = {
  read: (prefs) => ({
    chosen: prefs.get('controllerMode') === '1',
    allowed: prefs.get('controllerBetaAllowed') !== '0',
    rumble: prefs.get('padRumble') === '1',
  }),
  write(prefs, { chosen, allowed, rumble }) {
    prefs.set('controllerMode', switchText(chosen));
    prefs.set('controllerBetaAllowed', switchText(allowed));
    prefs.set('padRumble', switchText(rumble));
  },
};

/**
 * @param {ControllerMode} before
 * @param {Partial<ControllerMode>} changes
 * @returns {ControllerMode}
 */
export function changedControllerMode(before, changes) {
  const pick = (/** @type {keyof ControllerMode} */ key) => (typeof changes[key] === 'boolean' ? changes[key] : before[key]);
  return { chosen: pick('chosen'), allowed: pick('allowed'), rumble: pick('rumble') };
}

/** Whether controller mode is on: chosen and allowed. @param {ControllerMode} mode */
export const controllerModeOn = (mode) => mode.chosen && mode.allowed;
