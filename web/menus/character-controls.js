import { makeElement } from '../shell/dom.js';
import { COMPANION_FORMS, companionOf, syncAnswer, syncCommand, syncLevelOf } from './rules/index.js';

/**
 * The two chat-command controls of a character, shared by the spellbook and the tavern's join
 * bar: "Play as" (level sync) and the Spirit Companion's form.
 */

const SYNC_WAIT_MS = 9000;
const SYNC_TITLE = 'Play as a lower level: experience earned while synced is 75 % and goes to the real level.';
export const COMPANION_SPELL = 406;

/**
 * "Play as": sends "/sync" and waits for the server's "[Level sync]" line; 9 s without one is
 * "No answer". An error puts the selector back on the stored value.
 * @param {object} parts
 * @param {any} parts.client
 * @param {any} parts.character
 * @param {number} [parts.slot] sent after the level (the spellbook names the slot)
 * @param {() => boolean} [parts.mayChange] asked before sending
 * @param {(text: string, ok: boolean) => void} parts.say
 * @returns {{ element: HTMLElement, dispose: () => void }}
 */
export function levelSyncControl({ client, character, slot, mayChange = () => true, say }) {
  const sync = syncLevelOf(character);
  const select = /** @type {HTMLSelectElement} */ (makeElement('select.level-sync', { title: SYNC_TITLE },
    makeElement('option', { value: 0 }, `My level (${character.level})`),
    ...Array.from({ length: character.level - 1 }, (_, i) => character.level - 1 - i)
      .map((level) => makeElement('option', { value: level }, `Level ${level}`))));
  select.value = String(sync);
  /** @type {ReturnType<typeof setTimeout> | null} */
  let timer = null;
  /** @type {(() => void) | null} */
  let stopListening = null;
  const settle = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    stopListening?.();
    stopListening = null;
  };
  /** @param {{ text: string, error: boolean }} answer */
  const answered = (answer) => {
    settle();
    if (answer.error) select.value = String(sync);
    say(answer.text, !answer.error);
  };
  select.addEventListener('change', () => {
    if (!mayChange()) {
      select.value = String(sync);
      return;
    }
    settle();
    say('Asking the server...', true);
    stopListening = client.onTavernLine((/** @type {any} */ line) => {
      const answer = syncAnswer(String(line?.text ?? ''));
      if (answer) answered(answer);
    });
    timer = setTimeout(() => answered({ text: 'No answer', error: true }), SYNC_WAIT_MS);
    client.chat(syncCommand(Number(select.value), slot));
  });
  return { element: makeElement('label.level-sync-label', 'Play as ', select), dispose: settle };
}

/**
 * "Spirit Companion calls:" for a character with open forms; null without any.
 * @param {{ client: any, character: any, slot?: number }} parts
 */
export function companionControl({ client, character, slot }) {
  const companion = companionOf(character.companion ?? 0);
  if (companion.open === 0) return null;
  const forms = COMPANION_FORMS.slice(0, companion.open);
  const select = /** @type {HTMLSelectElement} */ (makeElement('select.companion',
    makeElement('option', { value: 'best' }, `Strongest (${forms[forms.length - 1].name})`),
    ...forms.map((form) => makeElement('option', { value: form.key }, form.name))));
  select.value = companion.strongest ? 'best' : forms[companion.chosen - 1].key;
  select.addEventListener('change', () => {
    client.chat(`/companion ${select.value}${slot === undefined ? '' : ` ${slot}`}`);
  });
  return makeElement('label.companion-label', 'Spirit Companion calls: ', select);
}
