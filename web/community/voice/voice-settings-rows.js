import { makeElement } from '../../shell/dom.js';
import { isVoiceHidden, setVoiceHidden } from './voice-setting.js';
import { INDICATOR_TITLE, buttonRowTitle } from './voice-rules.js';

/**
 * The settings rows "Voice button" (local) and "My voice indicator" (kept with the account:
 * sent as show or hide mark).
 */

/** The voice actions that show or hide the player's own voice mark to the others. */
export const VOICE_MARK = Object.freeze({ show: 2, hide: 3 });

/** @param {string} label @param {string} title @param {boolean} shown @param {(shown: boolean) => void} change */
function row(label, title, shown, change) {
  const select = /** @type {HTMLSelectElement} */ (makeElement('select', makeElement('option', { value: '1' }, 'Shown'), makeElement('option', { value: '0' }, 'Hidden')));
  select.value = shown ? '1' : '0';
  select.addEventListener('change', () => change(select.value === '1'));
  return makeElement('label.setting-row', { title }, makeElement('span', label), select);
}

/**
 * @param {{ voicePresence: any, voiceDo: (action?: number) => Promise<any> }} client
 * @param {string} team
 */
export function voiceSettingsRows(client, team) {
  return [
    row('Voice button', buttonRowTitle(team), !isVoiceHidden(), (shown) => setVoiceHidden(!shown)),
    row('My voice indicator', INDICATOR_TITLE, client.voicePresence?.hide !== 1, (shown) => { client.voiceDo(shown ? VOICE_MARK.show : VOICE_MARK.hide); }),
  ];
}
