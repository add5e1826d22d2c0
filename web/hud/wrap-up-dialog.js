import { makeElement } from '../shell/dom.js';
import {
  GOD_MODE_NOTE, WRAP_UP_COLUMNS, WRAP_UP_FOOTNOTE, godModeWasOn, wrapUpRows, wrapUpSections,
  wrapUpStayLine, wrapUpTeamLine, wrapUpWho,
} from './wrap-up.js';
import { teamClass } from './teams.js';

/**
 * The modal "Arena wrap-up". Its buttons are the arena screen's; the last is the default.
 * @typedef {import('./wrap-up.js').WrapUpRecord} WrapUpRecord
 * @typedef {{ label: string, primary?: boolean, action: () => void }} WrapUpButton
 */

/** The close function of the wrap-up that shows, one per page. */
let closeOpen = /** @type {(() => void) | null} */ (null);

const POINTER_EVENTS = ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'dblclick', 'wheel', 'contextmenu', 'touchstart'];
const KEY_EVENTS = ['keydown', 'keyup', 'keypress'];

/**
 * @param {WrapUpRecord} stay
 * @param {{ title?: string, buttons: WrapUpButton[], classic?: boolean }} options
 * @returns {() => void} closes it
 */
export function openWrapUp(stay, { title = 'Arena wrap-up', buttons, classic = false }) {
  closeOpen?.();
  const rows = wrapUpRows(stay);
  const teams = wrapUpTeamLine(stay);
  const sections = wrapUpSections(stay).map((section) => makeElement('table.wu-section',
    makeElement('caption', section.title),
    makeElement('tbody', ...section.rows.map((row) => makeElement('tr', row.sub ? { class: 'sub' } : {},
      makeElement('th', row.label), makeElement('td', row.value))))));
  const table = rows.every((row) => row.mine) ? makeElement('div.wu-nobody', 'Nobody else was here.') : makeElement('table.wu-players',
    makeElement('thead', makeElement('tr', ...WRAP_UP_COLUMNS.map((column) => makeElement('th', column)))),
    makeElement('tbody', ...rows.map((row) => {
      const classes = [row.mine && 'mine', row.left && 'left', row.bot && 'bot'].filter(Boolean).join(' ');
      return makeElement('tr', classes ? { class: classes } : {},
        makeElement('td', makeElement(`span.${teamClass(row.player.team)}`, row.name),
          row.bot && makeElement('span.wu-tag', 'bot'), row.left && makeElement('span.wu-tag', 'left')),
        ...row.cells.map((cell) => makeElement('td', cell)));
    })));
  const buttonElements = buttons.map((button) => makeElement(button.primary ? 'button.primary' : 'button',
    { type: 'button', onclick: () => run(button) }, button.label));
  const dialog = makeElement(classic ? 'div.wrapup.panel.classic' : 'div.wrapup.panel', { role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Wrap-up' },
    makeElement('h2.wu-title', title),
    makeElement('div.wu-who', wrapUpWho(stay)),
    makeElement('div.wu-stay', wrapUpStayLine(stay)),
    makeElement('div.wu-sections', ...sections),
    godModeWasOn(stay) && makeElement('div.wu-god', GOD_MODE_NOTE),
    makeElement('h3.wu-everyone', 'Everyone who played while you were there'),
    table,
    teams && makeElement('div.wu-teams', teams),
    makeElement('div.wu-note', WRAP_UP_FOOTNOTE),
    makeElement('div.wu-buttons', ...buttonElements));
  const overlay = makeElement('div.wrapup-overlay', dialog);
  const keep = (/** @type {Event} */ event) => event.stopPropagation();
  for (const type of POINTER_EVENTS) overlay.addEventListener(type, keep);

  const last = buttons[buttons.length - 1];
  /** Enter on one of the dialog's buttons runs that one; elsewhere, and Escape, the last. */
  const key = (/** @type {KeyboardEvent} */ event) => {
    event.stopPropagation();
    if (event.type !== 'keydown') return;
    const enter = event.key === 'Enter' || event.code === 'NumpadEnter';
    if (!enter && event.key !== 'Escape') return;
    event.preventDefault();
    const focused = enter ? buttonElements.indexOf(/** @type {HTMLElement} */ (document.activeElement)) : -1;
    const chosen = focused >= 0 ? buttons[focused] : last;
    if (chosen) run(chosen);
    else close();
  };
  for (const type of KEY_EVENTS) globalThis.addEventListener(type, key, true);

  let open = true;
  function close() {
    if (!open) return;
    open = false;
    for (const type of KEY_EVENTS) globalThis.removeEventListener(type, key, true);
    overlay.remove();
    if (closeOpen === close) closeOpen = null;
  }
  /** @param {WrapUpButton} button */
  function run(button) {
    close();
    button.action();
  }

  closeOpen = close;
  document.exitPointerLock?.();
  document.body.appendChild(overlay);
  buttonElements[buttonElements.length - 1]?.focus();
  return close;
}
