import { PadFrames, PadMemory, focusStep, menuEdges, padCalibration, readPad } from '../input/index.js';
import { PadKeyboard, takesText } from './pad-keyboard.js';

/**
 * The page's controller navigation in controller mode: the controller's fixed menu moves
 * (d-pad or left stick, A, B, LB and RB) walk the focus through the open panel's controls and
 * click them. Outside a match the panel is the topmost open dialog, else the page; during a
 * match the arena says which of its panels is open, and the navigation has the controller
 * only then (the arena's own polling is gated meanwhile). A on a text field opens the
 * on-screen keyboard, which then takes the moves (LB deletes, RB types a space) until B.
 *
 * @typedef {{ element: HTMLElement, back: (() => void) | null }} NavPanel
 * @typedef {object} NavParts
 * @property {() => ArrayLike<Gamepad | null> | null | undefined} getGamepads
 * @property {() => HTMLElement} root the page's own panel when no dialog is open
 * @property {(run: () => void) => number} [requestFrame]
 * @property {(id: number) => void} [cancelFrame]
 */

const CONTROLS = 'button, a[href], input, select, textarea, [tabindex]:not([tabindex="-1"])';
const TABS = '[role="tab"]';

/** @param {Element} element */
function usable(element) {
  const control = /** @type {HTMLElement & { disabled?: boolean }} */ (element);
  if (control.disabled || control.closest('[hidden], [inert], [aria-hidden="true"]')) return false;
  if (typeof control.checkVisibility === 'function') return control.checkVisibility();
  return true;
}

/** @param {HTMLElement} panel */
const controlsOf = (panel) => [...panel.querySelectorAll(CONTROLS)].filter(usable).map((element) => /** @type {HTMLElement} */ (element));

/** @param {Element} element @param {string} type */
const tell = (element, type) => element.dispatchEvent(new Event(type, { bubbles: true }));

export class PadNavigation {
  running = false;
  /** @type {number | null} */
  frameRequest = null;
  /** @type {(() => NavPanel | null) | null} the arena's open panel, while a match runs */
  #arenaPanel = null;
  /** @type {PadKeyboard | null} */
  keyboard = null;

  /** @param {NavParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.requestFrame = parts.requestFrame ?? ((run) => requestAnimationFrame(run));
    this.cancelFrame = parts.cancelFrame ?? ((id) => cancelAnimationFrame(id));
    this.memory = new PadMemory((id) => padCalibration(id));
    this.frames = new PadFrames();
  }

  start() {
    if (this.running) return;
    this.running = true;
    document.documentElement.classList.add('pad-nav');
    this.frameRequest = this.requestFrame(this.tick);
  }

  stop() {
    this.keyboard?.close();
    this.running = false;
    document.documentElement.classList.remove('pad-nav');
    if (this.frameRequest !== null) this.cancelFrame(this.frameRequest);
    this.frameRequest = null;
    this.frames.next(null, true);
  }

  tick = () => {
    this.frameRequest = null;
    if (!this.running) return;
    try {
      this.step();
    } catch (error) {
      console.error('controller navigation:', error);
    }
    if (this.running) this.frameRequest = this.requestFrame(this.tick);
  };

  /**
   * The arena hands in which of its panels is open; the returned function takes it back.
   * @param {() => NavPanel | null} panel
   */
  arenaPanels(panel) {
    this.#arenaPanel = panel;
    return () => {
      if (this.#arenaPanel === panel) this.#arenaPanel = null;
    };
  }

  /** The panel the controller moves in now, or null when the arena has the controller. */
  panel() {
    if (this.#arenaPanel) return this.#arenaPanel();
    const dialogs = [...document.querySelectorAll('[role="dialog"]')].filter(usable);
    const top = /** @type {HTMLElement | undefined} */ (dialogs.at(-1));
    return { element: top ?? this.parts.root(), back: null };
  }

  /** Whether the navigation has the controller in hand. */
  owns() {
    return this.running && (this.keyboard !== null || this.panel() !== null);
  }

  /** One reading: the menu moves that start now act on the open panel. */
  step() {
    if (this.keyboard && !usable(this.keyboard.field)) this.keyboard.close();
    const reading = readPad(this.parts.getGamepads, this.memory);
    const panel = reading && !this.keyboard ? this.panel() : null;
    const previous = this.frames.next(reading?.state ?? null, !this.keyboard && panel === null);
    if (!reading || previous === null) return;
    const edges = menuEdges(reading.state, previous);
    if (this.keyboard) {
      this.#type(this.keyboard, edges);
      return;
    }
    if (!panel) return;
    if (edges.back) this.#back(panel);
    else if (edges.press) this.#press(panel.element);
    else if (edges.nextTab || edges.prevTab) this.#tab(panel.element, edges.nextTab ? 1 : -1);
    else if (edges.left || edges.right) this.#sideways(panel.element, edges.right ? 1 : -1);
    else if (edges.up || edges.down) this.#move(panel.element, edges.down ? 1 : -1);
  }

  /** @param {HTMLElement} panel */
  #focused(panel) {
    const active = document.activeElement;
    return active instanceof HTMLElement && active !== panel && panel.contains(active) ? active : null;
  }

  /** @param {HTMLElement} panel @param {1 | -1} step */
  #move(panel, step) {
    const controls = controlsOf(panel);
    const focused = this.#focused(panel);
    const next = controls[focusStep(controls.length, focused ? controls.indexOf(focused) : -1, step)];
    if (!next) return;
    next.focus();
    next.scrollIntoView?.({ block: 'nearest' });
  }

  /** A list steps its choice, a range steps its value; anything else moves the focus. @param {HTMLElement} panel @param {1 | -1} step */
  #sideways(panel, step) {
    const focused = this.#focused(panel);
    if (focused?.tagName === 'SELECT') {
      const list = /** @type {HTMLSelectElement} */ (focused);
      const index = Math.min(list.options.length - 1, Math.max(0, list.selectedIndex + step));
      if (list.options.length > 0 && index !== list.selectedIndex) {
        list.selectedIndex = index;
        tell(list, 'input');
        tell(list, 'change');
      }
      return;
    }
    if (focused?.tagName === 'INPUT' && /** @type {HTMLInputElement} */ (focused).type === 'range') {
      const range = /** @type {HTMLInputElement} */ (focused);
      range.value = String(Number(range.value) + step * (Number(range.step) || 1));
      tell(range, 'input');
      tell(range, 'change');
      return;
    }
    this.#move(panel, step);
  }

  /** @param {HTMLElement} panel */
  #press(panel) {
    const focused = this.#focused(panel);
    if (focused && takesText(focused)) {
      const keyboard = new PadKeyboard(/** @type {HTMLInputElement} */ (focused), () => {
        if (this.keyboard === keyboard) this.keyboard = null;
      });
      this.keyboard = keyboard;
    } else if (focused) {
      focused.click();
    } else {
      this.#move(panel, 1);
    }
  }

  /** @param {PadKeyboard} keyboard @param {ReturnType<typeof menuEdges>} edges */
  #type(keyboard, edges) {
    if (edges.back) keyboard.close();
    else if (edges.press) keyboard.press();
    else if (edges.prevTab) keyboard.type('Delete');
    else if (edges.nextTab) keyboard.type('Space');
    else if (edges.left || edges.right) keyboard.move(edges.right ? 1 : -1, 0);
    else if (edges.up || edges.down) keyboard.move(0, edges.down ? 1 : -1);
  }

  /** @param {HTMLElement} panel @param {1 | -1} step */
  #tab(panel, step) {
    const tabs = [...panel.querySelectorAll(TABS)].filter(usable).map((element) => /** @type {HTMLElement} */ (element));
    const at = tabs.findIndex((tab) => tab.getAttribute('aria-selected') === 'true');
    const next = tabs[focusStep(tabs.length, at, step)];
    next?.click();
    next?.focus();
  }

  /** B: the panel's own way back, else Escape on the focused control. @param {NavPanel} panel */
  #back(panel) {
    if (panel.back) {
      panel.back();
      return;
    }
    const target = this.#focused(panel.element) ?? panel.element;
    target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true }));
  }
}
