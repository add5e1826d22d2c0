import { ACTIONS } from './actions.js';
import { isMouseCode } from './key-codes.js';

/**
 * While the page is in fullscreen and a match is played, the browser's keyboard lock (where it
 * exists) keeps keys that browser shortcuts use (Ctrl+W, Ctrl+T, Ctrl+Tab and others) in the
 * game.
 */

export const KEYBOARD_LOCK_NOTE = 'Some browsers use Ctrl+Tab to switch tabs; play in fullscreen to keep those keys in the game.';

const ALWAYS_LOCKED = [
  'KeyW', 'KeyT', 'KeyN', 'KeyQ', 'KeyR', 'Tab',
  'Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7', 'Digit8', 'Digit9',
];
const NEVER_LOCKED = new Set(['Escape', 'F11', 'MetaLeft', 'MetaRight', 'OSLeft', 'OSRight']);
const REFRESH_MS = 500;

/**
 * The codes to lock for a set of bindings.
 * @param {import('./actions.js').Bindings} bindings
 * @returns {string[]}
 */
export function keyboardLockCodes(bindings) {
  const codes = new Set(ALWAYS_LOCKED);
  for (const { id } of ACTIONS) {
    const bound = Object.hasOwn(bindings, id) && Array.isArray(bindings[id]) ? bindings[id] : [];
    for (const code of bound) {
      if (typeof code === 'string' && !isMouseCode(code) && !NEVER_LOCKED.has(code)) codes.add(code);
    }
  }
  return [...codes];
}

/**
 * @typedef {object} KeyboardLockParts
 * @property {Pick<Window, 'setInterval' | 'clearInterval'>} window
 * @property {Pick<Document, 'addEventListener' | 'removeEventListener' | 'fullscreenElement'>} document
 * @property {{ lock?: (codes: string[]) => Promise<void>, unlock?: () => void } | undefined} keyboard the browser's `navigator.keyboard`
 * @property {() => import('./actions.js').Bindings} bindings
 * @property {() => boolean} playing a match is being played
 * @property {(listener: () => void) => () => void} onBindingsChange
 */

/**
 * Keeps the lock right: every 500 milliseconds, on fullscreen changes, when the bindings change
 * and when the page says the screen changed (`refresh`). Does nothing where the browser has no
 * keyboard lock.
 */
export class KeyboardLock {
  /** @type {string | null} the codes locked, as one text */
  #locked = null;
  #timer = null;
  #unsubscribe = () => {};

  /** @param {KeyboardLockParts} parts */
  constructor({ window, document, keyboard, bindings, playing, onBindingsChange }) {
    this.window = window;
    this.document = document;
    this.keyboard = keyboard;
    this.bindings = bindings;
    this.playing = playing;
    this.supported = typeof keyboard?.lock === 'function' && typeof keyboard?.unlock === 'function';
    this.onFullscreenChange = () => this.#apply(true);
    if (!this.supported) return;
    this.#timer = window.setInterval(() => this.refresh(), REFRESH_MS);
    document.addEventListener('fullscreenchange', this.onFullscreenChange);
    this.#unsubscribe = onBindingsChange(() => this.refresh());
    this.refresh();
  }

  refresh() {
    this.#apply(false);
  }

  /** @param {boolean} fullscreenChanged */
  #apply(fullscreenChanged) {
    if (!this.supported) return;
    if (!this.#fullscreen() || !this.playing()) {
      this.#unlock();
      return;
    }
    const codes = keyboardLockCodes(this.bindings());
    const signature = codes.join(' ');
    if (signature === this.#locked && !fullscreenChanged) return;
    this.#locked = signature;
    try {
      Promise.resolve(this.keyboard.lock(codes)).catch(() => {
        if (this.#locked === signature) this.#locked = null;
      });
    } catch {
      this.#locked = null;
    }
  }

  #fullscreen() {
    try {
      return Boolean(this.document.fullscreenElement);
    } catch {
      return false;
    }
  }

  #unlock() {
    if (this.#locked === null) return;
    this.#locked = null;
    try {
      this.keyboard.unlock();
    } catch {
      // Nothing was locked after all.
    }
  }

  dispose() {
    if (!this.supported) return;
    this.window.clearInterval(this.#timer);
    this.document.removeEventListener('fullscreenchange', this.onFullscreenChange);
    this.#unsubscribe();
    this.#unlock();
    this.supported = false;
  }
}
