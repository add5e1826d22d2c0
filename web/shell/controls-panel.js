import {
  ACTIONS, FIXED_KEYS, KEYBOARD_LOCK_NOTE, PRESETS, bindKey, bindings, choosePreset, conflicts, keyName, keyPreset, lookSettings,
  mouseSettings, onBindingsChange, resetBindings, saveBindings, saveLookSettings, saveMouseSettings, unbindKey,
} from '../input/index.js';
import { openOverlay } from '../pages/overlay.js';
import { clearChildren, makeElement } from './dom.js';

/**
 * The keyboard and mouse controls: the preset, two keys for every action with the preset's
 * notes beside them (a click on a key waits for the next key or mouse button; Delete takes the
 * key off; Escape stops waiting), the look keys and the mouse. Opens over the page as the
 * guide does.
 */

const LOOK_RATES = [15, 20, 30, 45, 60, 90, 120];
const LOOK_STEPS = [[1, '1°'], [2, '2°'], [3, '3°'], [5, '5°'], [0, 'Smooth']];
const WAITING = 'Press a key…';

/** @type {{ close: () => void } | null} */
let shown = null;

/** Whether the panel is open; the arena counts it as an open menu and keeps the controller out. */
export const isControlsPanelOpen = () => shown !== null;

const labelOf = (/** @type {string} */ id) => ACTIONS.find((action) => action.id === id)?.label ?? id;

/**
 * @param {string} label
 * @param {{ value: string, label: string, title?: string }[]} choices
 * @param {string} chosen
 * @param {(value: string) => void} changed
 */
function selectRow(label, choices, chosen, changed) {
  const select = /** @type {HTMLSelectElement} */ (makeElement('select', {},
    ...choices.map((choice) => makeElement('option', { value: choice.value, title: choice.title }, choice.label))));
  select.value = chosen;
  select.addEventListener('change', () => changed(select.value));
  return makeElement('label.controls-row', makeElement('span', label), select);
}

/** @param {string} label @param {boolean} on @param {(on: boolean) => void} changed */
function switchRow(label, on, changed) {
  const box = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox' }));
  box.checked = on;
  box.addEventListener('change', () => changed(box.checked));
  return makeElement('label.controls-row', makeElement('span', label), box);
}

/**
 * @param {string} label @param {number} value @param {{ min: number, max: number, step: number }} range
 * @param {(value: number) => void} changed
 */
function numberRow(label, value, range, changed) {
  const input = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'number', ...range }));
  input.value = String(value);
  input.addEventListener('change', () => {
    if (Number.isFinite(input.valueAsNumber)) changed(input.valueAsNumber);
  });
  return makeElement('label.controls-row', makeElement('span', label), input);
}

/**
 * Opens the panel unless it is open.
 * @param {{ classic?: boolean }} [options]
 */
export function openControlsPanel({ classic = false } = {}) {
  if (shown) return;
  const note = makeElement('p.controls-note', { role: 'status' });
  const table = makeElement('div.controls-keys');
  const clash = makeElement('p.controls-clash');
  /** @type {{ action: string, position: number, button: HTMLElement } | null} */
  let waiting = null;

  const bind = (/** @type {string} */ code) => {
    if (!waiting) return;
    const { action, position } = waiting;
    waiting = null;
    const result = bindKey(bindings(), action, position, code);
    if (!result.ok) {
      note.textContent = result.reason;
      draw();
      return;
    }
    saveBindings(result.bindings);
    note.textContent = result.takenFrom ? `${keyName(code)} was taken from "${labelOf(result.takenFrom)}".` : '';
  };

  const draw = () => {
    const now = bindings();
    const notes = PRESETS.find((preset) => preset.id === keyPreset())?.notes ?? {};
    clearChildren(table);
    for (const action of ACTIONS) {
      const keys = now[action.id] ?? [];
      const button = (/** @type {number} */ position) => makeElement('button.controls-key', {
        type: 'button',
        'data-action': action.id,
        'data-position': position,
        title: 'Click, then press a key or a mouse button (Delete takes the key off)',
        onclick: (/** @type {MouseEvent} */ event) => {
          if (waiting) return;
          const target = /** @type {HTMLElement} */ (event.currentTarget);
          waiting = { action: action.id, position, button: target };
          target.textContent = WAITING;
          note.textContent = '';
        },
      }, keys[position] ? keyName(keys[position]) : '-');
      const note = /** @type {Record<string, string>} */ (notes)[action.id];
      const label = makeElement('span.controls-label', action.label, ...(note ? [' ', makeElement('small.controls-preset-note', note)] : []));
      table.append(makeElement('div.controls-action', label, button(0), button(1)));
    }
    const clashes = conflicts(now);
    clash.textContent = clashes.length
      ? `On more than one action: ${clashes.map(({ code, actions }) => `${keyName(code)} (${actions.map(labelOf).join(', ')})`).join('; ')}`
      : '';
  };

  /** @param {KeyboardEvent} event the next key while waiting: registered first, so it comes before the overlay's */
  const keyWhileWaiting = (event) => {
    if (!waiting) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.repeat) return;
    if (event.code === 'Escape') {
      waiting = null;
      draw();
    } else if (event.code === 'Delete' || event.code === 'Backspace') {
      const { action, position } = waiting;
      waiting = null;
      saveBindings(unbindKey(bindings(), action, position));
    } else {
      bind(event.code);
    }
  };
  // A mouse button pressed while waiting is the key; the click that ends that press does nothing.
  let swallowClick = false;
  /** @param {MouseEvent} event */
  const buttonWhileWaiting = (event) => {
    swallowClick = false;
    if (!waiting) return;
    event.preventDefault();
    event.stopPropagation();
    swallowClick = true;
    bind(`Mouse${event.button}`);
  };
  /** @param {MouseEvent} event */
  const clickAfterBinding = (event) => {
    if (!swallowClick) return;
    swallowClick = false;
    event.stopPropagation();
    event.preventDefault();
  };
  globalThis.addEventListener('keydown', keyWhileWaiting, { capture: true });
  const unsubscribe = onBindingsChange(() => draw());

  const look = lookSettings();
  const mouse = mouseSettings();
  const closeButton = makeElement('button.controls-close', { type: 'button' }, 'Close');
  const panel = makeElement(classic ? 'div.panel.controls-panel.classic' : 'div.panel.controls-panel',
    { role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Controls' },
    makeElement('div.g-head', makeElement('h2', 'Controls'), closeButton),
    makeElement('div.g-body',
      selectRow('Keys', PRESETS.map((preset) => ({ value: preset.id, label: preset.label, title: preset.title })), keyPreset(),
        (value) => choosePreset(/** @type {any} */ (value))),
      note, table, clash,
      makeElement('button.controls-reset', { type: 'button', onclick: () => resetBindings() }, 'Reset keys'),
      makeElement('p.controls-fixed', `Fixed: ${FIXED_KEYS.map(({ code, meaning }) => `${keyName(code)} ${meaning}`).join(', ')}.`),
      selectRow('Look speed with keys', LOOK_RATES.map((rate) => ({ value: String(rate), label: `${rate}° a second` })), String(look.rate),
        (value) => saveLookSettings({ rate: Number(value) })),
      selectRow('Look up / down step', LOOK_STEPS.map(([step, label]) => ({ value: String(step), label })), String(look.step),
        (value) => saveLookSettings({ step: Number(value) })),
      switchRow('Mouse up/down lock', look.pitchLock, (on) => saveLookSettings({ pitchLock: on })),
      numberRow('Mouse sensitivity', mouse.sensitivity, { min: 0.2, max: 4, step: 0.05 }, (value) => saveMouseSettings({ sensitivity: value })),
      switchRow('Invert mouse Y', mouse.invertY, (on) => saveMouseSettings({ invertY: on })),
      makeElement('p.controls-lock-note', KEYBOARD_LOCK_NOTE)));
  panel.addEventListener('mousedown', buttonWhileWaiting, true);
  panel.addEventListener('click', clickAfterBinding, true);
  panel.addEventListener('contextmenu', (event) => {
    if (waiting) event.preventDefault();
  });
  draw();
  shown = openOverlay({
    panel,
    closeButton,
    classic,
    onClose: () => {
      globalThis.removeEventListener('keydown', keyWhileWaiting, { capture: true });
      unsubscribe();
      shown = null;
    },
  });
}
