import { makeElement } from '../shell/dom.js';
import { openModal } from './modal-dialog.js';
import {
  className, hasResearch, isArchMagus, researchResetLines, resetWordTyped, resetsLeft, resetsLeftText, statResetDoneText,
  statResetLines, statResetRefusal,
} from './rules/index.js';

/**
 * The spellbook's two resets: stats back to 80 (stats tab) and research back to level 1
 * (lists tab). Each asks in a modal dialog, sends its request, and reloads the page with the
 * outcome; a refusal shows in the dialog and changes nothing.
 *
 * @typedef {object} ResetParts
 * @property {any} client
 * @property {any} character
 * @property {number} slot
 * @property {import('./spellbook-state.js').SpellbookState} state
 * @property {any} book the spell lists, or null while they load
 * @property {() => boolean} unsaved
 * @property {<T>(request: () => Promise<T>) => Promise<T>} own runs a change of the page's own
 * @property {(text: string, ok: boolean) => void} reload shows the page again with a note
 */

/** @param {unknown} error */
const text = (error) => (error instanceof Error ? error.message : String(error));

/**
 * The dialog's shared frame: the lines, a place for the refusal, Cancel and the reset button.
 * @param {{ title: string, lines: string[], extra?: Node[], action: string, run: () => Promise<void>, ready?: () => boolean }} parts
 */
function resetDialog({ title, lines, extra = [], action, run, ready = () => true }) {
  let running = false;
  const refusal = makeElement('p.reset-refusal.error', { role: 'alert', hidden: true });
  const go = makeElement('button.primary.reset-go', { type: 'button', disabled: !ready() }, action);
  const cancel = makeElement('button.reset-cancel', { type: 'button' }, 'Cancel');
  const modal = openModal({
    title,
    busy: () => running,
    body: [...lines.map((line) => makeElement('p.reset-line', line)), ...extra, refusal, makeElement('div.reset-buttons', cancel, go)],
  });
  const start = async () => {
    if (running || !ready()) return;
    running = true;
    go.setAttribute('disabled', '');
    go.textContent = 'Resetting...';
    try {
      await run();
      modal.close();
    } catch (error) {
      running = false;
      go.textContent = action;
      go.toggleAttribute('disabled', !ready());
      refusal.hidden = false;
      refusal.textContent = text(error);
    }
  };
  go.addEventListener('click', start);
  cancel.addEventListener('click', () => {
    if (!running) modal.close();
  });
  return { start, refresh: () => go.toggleAttribute('disabled', running || !ready()) };
}

/** The stat reset box of the stats tab; none for an Arch Magus. @param {ResetParts} parts */
export function statResetBox({ client, character, slot, state, unsaved, own, reload }) {
  if (isArchMagus(character.class)) return null;
  const left = resetsLeft(character.statResets);
  const refusal = statResetRefusal(character.class, state.stored.stats, left);
  const open = () => resetDialog({
    title: `Reset ${character.name}'s stats?`,
    lines: statResetLines({ name: character.name, left, unsaved: unsaved() }),
    action: 'Reset stats',
    run: async () => {
      const fresh = await own(() => client.resetStats(slot));
      reload(statResetDoneText(fresh?.statPoints ?? 0, resetsLeft(fresh?.statResets)), true);
    },
  });
  return makeElement('div.reset-box.stat-reset',
    makeElement('button.reset-open', { type: 'button', disabled: refusal !== null, title: refusal ?? undefined, onclick: open }, 'Reset stats...'),
    makeElement('span.tag.free', 'Free'),
    left !== null && makeElement('span.reset-left', resetsLeftText(left)),
    refusal && makeElement('p.reset-reason', refusal));
}

/** The research reset of the lists tab, when the server allows it; none for an Arch Magus. @param {ResetParts} parts */
export function researchResetBox({ client, character, slot, state, book, unsaved, own, reload }) {
  const rules = client.respecRules;
  if (!rules?.enabled || isArchMagus(character.class)) return null;
  const lists = Array.from(character.lists ?? []);
  const researched = hasResearch(lists, state.stored.listLevels);
  const open = () => {
    const learned = { class: character.class, level: character.level, lists, listLevels: lists.map(() => 1) };
    const dropped = state.stored.keys.filter((key) => key > 0 && book && !book.canCast(key, learned)).map((key) => book.get(key)?.name ?? `#${key}`);
    const word = makeElement('input.reset-word', { type: 'text', 'aria-label': 'Type RESET to confirm', placeholder: 'RESET', autocomplete: 'off' });
    const dialog = resetDialog({
      title: `Reset ${character.name}'s research?`,
      lines: researchResetLines({
        level: character.level,
        className: className(character.class),
        lists,
        listLevels: state.stored.listLevels,
        picks: character.spellPicks ?? 0,
        listName: (list) => book?.listName(list) ?? `List ${list}`,
        dropped,
        unsaved: unsaved(),
      }),
      extra: [makeElement('label.reset-word-label', 'Type RESET to confirm: ', word)],
      action: 'Reset research',
      ready: () => resetWordTyped(/** @type {HTMLInputElement} */ (word).value),
      run: async () => {
        const done = await own(() => client.respec(slot));
        reload(done?.note ?? '', true);
      },
    });
    word.addEventListener('input', dialog.refresh);
    word.addEventListener('keydown', (event) => {
      if (/** @type {KeyboardEvent} */ (event).key === 'Enter') dialog.start();
    });
    word.focus();
  };
  return makeElement('div.reset-box.research-reset',
    makeElement('button.reset-open', {
      type: 'button',
      disabled: !researched,
      title: researched ? undefined : 'There is no research to reset: every spell list is at level 1.',
      onclick: open,
    }, 'Reset research...'),
    rules.free && makeElement('span.tag.free', 'Free'),
    makeElement('p.reset-reason', !researched
      ? 'There is no research to reset: every spell list is at level 1.'
      : rules.free
        ? 'Free during early access — reset all your research and spend your points again.'
        : 'Every spell list goes back to level 1 and every pick you spent comes back.'));
}
