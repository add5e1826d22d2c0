/**
 * Releases held keys when the page loses the keyboard and their key-up events are lost: the
 * window loses the focus, the tab is hidden, pointer lock or fullscreen ends, the document has
 * no focus for 400 milliseconds, or a modifier reads as up on two key events in a row while the
 * game still holds it. One per arena.
 * @typedef {object} RecoveryParts
 * @property {Pick<Window, 'addEventListener' | 'removeEventListener'>} window
 * @property {Pick<Document, 'addEventListener' | 'removeEventListener' | 'hasFocus' | 'visibilityState' | 'pointerLockElement' | 'fullscreenElement'>} document
 * @property {(reason: string) => void} clear releases every held key
 * @property {(codes: string[]) => void} release releases these modifier codes
 * @property {() => Iterable<string>} held the held codes
 * @property {() => unknown} lockTarget the element the pointer is locked on (the canvas)
 */

/** Modifier codes watched, with the modifier names that report them. */
const MODIFIERS = new Map([
  ['ShiftLeft', ['Shift']],
  ['ShiftRight', ['Shift']],
  ['ControlLeft', ['Control']],
  ['ControlRight', ['Control']],
  ['AltLeft', ['Alt']],
  ['AltRight', ['Alt', 'AltGraph']],
  ['MetaLeft', ['Meta', 'OS']],
  ['MetaRight', ['Meta', 'OS']],
]);

const STRIKES_TO_RELEASE = 2;
const FOCUS_LOSS_MS = 400;
const LOG_SIZE = 20;

/**
 * @param {KeyboardEvent} event
 * @param {string[]} names
 * @returns {boolean | null} whether the event reports the modifier down, or null when it cannot tell
 */
function modifierDown(event, names) {
  if (typeof event.getModifierState !== 'function') return null;
  try {
    return names.some((name) => event.getModifierState(name));
  } catch {
    return null;
  }
}

export class InputRecovery {
  /** @type {string[]} the last release reasons, oldest first */
  log = [];
  /** @type {Map<string, number>} */
  #strikes = new Map([...MODIFIERS.keys()].map((code) => [code, 0]));
  #hadFocus = true;
  /** @type {number | null} */
  #lostAt = null;
  #lossCleared = false;

  /** @param {RecoveryParts} parts */
  constructor({ window, document, clear, release, held, lockTarget }) {
    this.window = window;
    this.document = document;
    this.clearHeld = clear;
    this.releaseCodes = release;
    this.held = held;
    this.lockTarget = lockTarget;
    this.wasLocked = this.#locked();
    this.wasFullscreen = this.#fullscreen();

    this.onBlur = () => this.#clear('blur');
    this.onVisibility = () => {
      if (this.#read(() => this.document.visibilityState, 'visible') === 'hidden') this.#clear('hidden');
    };
    this.onPointerLock = () => {
      const locked = this.#locked();
      if (this.wasLocked && !locked) this.#clear('pointer-lock-lost');
      this.wasLocked = locked;
    };
    this.onFullscreen = () => {
      const fullscreen = this.#fullscreen();
      if (this.wasFullscreen && !fullscreen) this.#clear('fullscreen-exit');
      this.wasFullscreen = fullscreen;
    };
    this.onKey = (/** @type {KeyboardEvent} */ event) => this.#key(event);

    window.addEventListener('blur', this.onBlur);
    window.addEventListener('keydown', this.onKey, true);
    window.addEventListener('keyup', this.onKey, true);
    document.addEventListener('visibilitychange', this.onVisibility);
    document.addEventListener('pointerlockchange', this.onPointerLock);
    document.addEventListener('fullscreenchange', this.onFullscreen);
  }

  /**
   * @template T
   * @param {() => T} read
   * @param {T} fallback
   */
  #read(read, fallback) {
    try {
      return read();
    } catch {
      return fallback;
    }
  }

  #locked() {
    return this.#read(() => {
      const element = this.document.pointerLockElement;
      return element != null && element === this.lockTarget();
    }, false);
  }

  #fullscreen() {
    return this.#read(() => this.document.fullscreenElement != null, false);
  }

  /** @param {KeyboardEvent} event */
  #key(event) {
    const own = event.code;
    if (this.#strikes.has(own)) this.#strikes.set(own, 0);
    if (event.repeat) return;
    /** @type {string[] | null} */
    let released = null;
    for (const code of this.held()) {
      const names = code === own ? undefined : MODIFIERS.get(code);
      if (!names) continue;
      const down = modifierDown(event, names);
      if (down === null) return;
      if (down) {
        this.#strikes.set(code, 0);
        continue;
      }
      const strikes = this.#strikes.get(code) + 1;
      if (strikes < STRIKES_TO_RELEASE) {
        this.#strikes.set(code, strikes);
        continue;
      }
      this.#strikes.set(code, 0);
      (released ??= []).push(code);
    }
    if (released) this.releaseCodes(released);
  }

  /** @param {number} now */
  poll(now) {
    const focused = this.#read(() => this.document.hasFocus(), true) !== false;
    if (focused) {
      this.#lostAt = null;
      this.#lossCleared = false;
    } else {
      if (this.#hadFocus) this.#lostAt = now;
      if (this.#lostAt !== null && !this.#lossCleared && now - this.#lostAt >= FOCUS_LOSS_MS) {
        this.#lossCleared = true;
        this.#clear('focus-lost');
      }
    }
    this.#hadFocus = focused;
  }

  /** @param {string} reason */
  #clear(reason) {
    for (const code of this.#strikes.keys()) this.#strikes.set(code, 0);
    this.log.push(reason);
    if (this.log.length > LOG_SIZE) this.log.shift();
    this.clearHeld(reason);
  }

  dispose() {
    this.window.removeEventListener('blur', this.onBlur);
    this.window.removeEventListener('keydown', this.onKey, true);
    this.window.removeEventListener('keyup', this.onKey, true);
    this.document.removeEventListener('visibilitychange', this.onVisibility);
    this.document.removeEventListener('pointerlockchange', this.onPointerLock);
    this.document.removeEventListener('fullscreenchange', this.onFullscreen);
  }
}
