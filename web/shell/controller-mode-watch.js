import { controllerMode, controllerModeOn, onControllerModeChange, saveControllerMode } from '../input/index.js';
import { controllerBeta, fetchClientConfig } from './client-config.js';
import { PadNavigation } from './pad-navigation.js';
import { appRoot } from './screens.js';

/**
 * The page's controller navigation runs exactly while controller mode is on; whether the
 * server allows the mode is asked at start and every 5 minutes while the player has it on.
 */

const ASK_EVERY_MS = 300000;

/** The browser's controllers; none where it has no Gamepad interface. */
const gamepads = () => (typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : null);

export const padNavigation = new PadNavigation({ getGamepads: gamepads, root: () => appRoot ?? document.body });

async function askAllowance() {
  await fetchClientConfig();
  const allowed = controllerBeta();
  if (allowed !== null && allowed !== controllerMode().allowed) saveControllerMode({ allowed });
}

export function watchControllerMode() {
  const sync = () => {
    if (controllerModeOn(controllerMode())) padNavigation.start();
    else padNavigation.stop();
  };
  onControllerModeChange(sync);
  sync();
  askAllowance();
  setInterval(() => {
    if (controllerMode().chosen) askAllowance();
  }, ASK_EVERY_MS);
}
