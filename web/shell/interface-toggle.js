import { makeElement } from './dom.js';
import { INTERFACE_MODES, modeEntry, toggleTarget } from './interface-modes.js';
import { showNotice } from './notice.js';
import { cleanUpWithScreen } from './screens.js';
import { altInterfaceMode, interfaceMode, onInterfaceModeChange, setInterfaceMode } from './settings.js';

/**
 * Calls `draw` with the mode now and at every change while the current screen shows.
 * @param {(mode: import('./interface-modes.js').Mode) => void} draw
 */
export function followInterfaceMode(draw) {
  draw(interfaceMode());
  cleanUpWithScreen(onInterfaceModeChange(draw));
}

/** The row of mode buttons on the sign-in screen. */
export function interfaceToggle() {
  const buttons = INTERFACE_MODES.map((entry) => makeElement('button', {
    type: 'button',
    title: entry.description,
    'data-mode': entry.mode,
    onclick: () => setInterfaceMode(entry.mode),
  }, entry.toggleLabel));
  followInterfaceMode((mode) => {
    for (const button of buttons) {
      const on = button.dataset.mode === mode;
      button.classList.toggle('on', on);
      button.setAttribute('aria-pressed', String(on));
    }
  });
  return makeElement('div.ui-toggle', { role: 'group', 'aria-label': 'Interface' },
    makeElement('span.ui-toggle-label', 'Interface'),
    ...buttons);
}

/**
 * The text F10 shows after switching to `target`.
 * @param {import('./interface-modes.js').Mode} target
 * @param {import('./interface-modes.js').Mode} alt the stored alt mode after the switch
 */
export function switchNotice(target, alt) {
  const back = target === 'modern' ? modeEntry(alt).label : 'Modern';
  return `Interface: ${modeEntry(target).description} (F10: ${back})`;
}

/** F10 switches between Modern and the last other mode, for the whole life of the page. */
export function installF10Switch() {
  globalThis.addEventListener('keydown', (event) => {
    if (event.key !== 'F10') return;
    event.preventDefault();
    event.stopPropagation();
    if (event.repeat) return;
    const target = toggleTarget(interfaceMode(), altInterfaceMode());
    setInterfaceMode(target);
    showNotice(switchNotice(target, altInterfaceMode()));
  }, { capture: true });
}
