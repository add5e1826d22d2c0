import { page } from '../shell/page-state.js';
import { prefStore } from '../shell/pref-store.js';
import { menuContext } from './menu-context.js';
import { storedTeam } from './rules/index.js';
import { showStudy } from './study-screen.js';
import { showTavern } from './tavern.js';

/**
 * From the study into the tavern with a character: enter the tavern on the stored team, show
 * the lobby, and try once more when showing it fails. A closed connection ends the attempts
 * quietly: the reconnection takes over.
 */

/** @param {unknown} error */
const closed = (error) => /** @type {Error} */ (error)?.name === 'ConnectionClosed';
/** @param {unknown} error */
const text = (error) => (error instanceof Error ? error.message : String(error));

/** @param {any} character @param {number} slot */
export async function playCharacter(character, slot) {
  const client = page.currentClient;
  if (!client) return;
  page.character = character;
  page.slot = slot;
  try {
    await client.enterTavern(character.name, storedTeam(prefStore.get('team')));
  } catch (error) {
    if (!closed(error)) showStudy(text(error));
    return;
  }
  try {
    await showTavern();
  } catch (error) {
    if (closed(error)) return;
    menuContext.reportError(`showLobby (handled): ${text(error)}`);
    try {
      await showTavern();
    } catch (again) {
      if (!closed(again)) showStudy(`The tavern did not answer in time (${text(again)}). Press Play to try again.`);
    }
  }
}
