import { stepSlot } from '../arena/index.js';
import { InputRecovery, LookKeys, WheelSpells, bindings, lookSettings, mouseLook, mouseSettings, onBindingsChange, spellSwitches } from '../input/index.js';
import { prefStore } from '../shell/pref-store.js';
import { boardKey } from './board-keys.js';

/**
 * The arena's keyboard and mouse: which handler sees a key first, bound actions pressed and
 * held, the fixed keys, mouse buttons, pointer lock and mouse look, the wheel, the look keys
 * and the readied slot. The screen it serves (`ArenaControls`) does what the actions ask.
 *
 * @typedef {import('../input/actions.js').Bindings} Bindings
 * @typedef {object} ArenaControls what the input asks of the screen
 * @property {HTMLCanvasElement} view the element the pointer locks on
 * @property {HTMLElement} root
 * @property {() => boolean} frozen the match is frozen at its start
 * @property {() => number[]} slots the usable slots' spell ids (0 for empty)
 * @property {() => { yaw: number, pitch: number }} facing
 * @property {(yaw: number) => void} turnBy
 * @property {(pitch: number) => void} setPitch within the look limit
 * @property {() => number} lookLimit radians
 * @property {(force: boolean) => void} refreshHud
 * @property {(text: string, cls?: string) => void} notice
 * @property {(action: string) => void} act cast, use, bias, stopSong, minimap
 * @property {() => void} openChat
 * @property {(direction: number) => string | null} cycleChat the new tab's name
 * @property {() => boolean} chatTyping the chat line has the focus
 * @property {() => void} toggleOptions
 * @property {() => void} toggleSheet
 * @property {() => boolean} sheetShown
 * @property {() => void} closePanels Escape: the menu, the sheet, the results
 * @property {() => boolean} menuOpen
 * @property {() => void} toggleHelp
 * @property {() => void} leaveKey
 * @property {() => void} cycleRoster
 * @property {() => void} cycleMatchInfo
 * @property {() => void} togglePerspective
 * @property {() => void} unlockSounds
 * @property {() => import('./board-keys.js').BoardTarget | null} scoreboard the scoreboard while it shows
 * @property {() => boolean | null} muted whether the sound engine is muted, null without one
 */

const HOLDABLE = new Set(['forward', 'back', 'strafeLeft', 'strafeRight', 'turnLeft', 'turnRight', 'run', 'crouch']);
const TOUCH_CODES = /** @type {Record<string, string>} */ ({
  forward: 'KeyW', back: 'KeyS', strafeLeft: 'KeyA', strafeRight: 'KeyD', run: 'ShiftLeft', jump: 'Space', crouch: 'KeyC', cast: 'TouchCast',
});
const ACTED = new Set(['cast', 'stopSong', 'use', 'bias', 'minimap']);
const PREVENTED = new Set(['Space', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);
const TORCH_GAP_MS = 1000;
const PITCH_LOCK_KEY = 'keys.pitchLock';
const INTERACTIVE = 'button, input, select, textarea, a, [contenteditable], .game-chat, .arena-buttons, .sheet';

/** @param {EventTarget | null} target */
function isTextField(target) {
  const element = /** @type {HTMLElement | null} */ (target);
  if (!element || typeof element.matches !== 'function') return false;
  return element.matches('input, textarea, select, [contenteditable=""], [contenteditable="true"]');
}

export class ArenaInput {
  /** @type {Set<string>} held codes */
  keys = new Set();
  /** @type {Set<string>} pseudo codes held by the touch controls */
  touchKeys = new Set();
  /** @type {any} the controller's state of this frame */
  pad = null;
  autoRun = false;
  selected = 0;
  torch = false;
  torchAt = -Infinity;
  everLocked = false;
  resumeFailed = false;
  adminOpen = false;
  fullscreenLost = false;
  wasFullscreen = Boolean(document.fullscreenElement);
  /** @type {Map<string, string>} code to action */
  #actionOf = new Map();
  /** @type {(() => void)[]} */
  #cleanups = [];

  /**
   * @param {ArenaControls} controls
   * @param {{ now?: () => number }} [options]
   */
  constructor(controls, { now = () => performance.now() } = {}) {
    this.controls = controls;
    this.now = now;
    this.wheel = new WheelSpells();
    this.look = new LookKeys(lookSettings());
    this.takeBindings(bindings());
    this.#cleanups.push(onBindingsChange((next) => {
      this.takeBindings(next ?? bindings());
      this.keys.clear();
      controls.refreshHud(true);
    }));
    this.recovery = new InputRecovery({
      window,
      document,
      clear: () => this.releaseAll(),
      release: (codes) => {
        for (const code of codes) this.release(code);
      },
      held: () => this.keys,
      lockTarget: () => controls.view,
    });
    this.#listen(window, 'keydown', (event) => this.#captureKey(/** @type {KeyboardEvent} */ (event)), true);
    this.#listen(window, 'keydown', (event) => this.#keyDown(/** @type {KeyboardEvent} */ (event)));
    this.#listen(window, 'keyup', (event) => this.#keyUp(/** @type {KeyboardEvent} */ (event)));
    this.#listen(document, 'mousedown', (event) => this.#mouseDown(/** @type {MouseEvent} */ (event)));
    this.#listen(window, 'mouseup', (event) => this.#mouseUp(/** @type {MouseEvent} */ (event)));
    this.#listen(document, 'mousemove', (event) => this.#mouseMove(/** @type {MouseEvent} */ (event)));
    this.#listen(document, 'contextmenu', (event) => this.#contextMenu(/** @type {MouseEvent} */ (event)));
    this.#listen(document, 'wheel', (event) => this.#wheel(/** @type {WheelEvent} */ (event)), { passive: false });
    this.#listen(document, 'pointerlockchange', () => this.#lockChanged());
    this.#listen(document, 'fullscreenchange', () => {
      const fullscreen = Boolean(document.fullscreenElement);
      this.fullscreenLost = !fullscreen && (this.fullscreenLost || this.wasFullscreen);
      this.wasFullscreen = fullscreen;
    });
    this.#listen(document, 'pointerlockerror', () => {
      this.resumeFailed = true;
    });
  }

  /**
   * @param {EventTarget} target @param {string} type @param {(event: Event) => void} handler
   * @param {boolean | AddEventListenerOptions} [options]
   */
  #listen(target, type, handler, options) {
    target.addEventListener(type, handler, options);
    this.#cleanups.push(() => target.removeEventListener(type, handler, options));
  }

  /** @param {Bindings} next */
  takeBindings(next) {
    this.binds = next;
    this.#actionOf.clear();
    for (const [action, codes] of Object.entries(next)) {
      for (const code of codes) if (!this.#actionOf.has(code)) this.#actionOf.set(code, action);
    }
  }

  /** @param {string} code */
  actionOf(code) {
    return this.#actionOf.get(code) ?? null;
  }

  locked() {
    return document.pointerLockElement === this.controls.view;
  }

  /** @param {KeyboardEvent} event */
  #captureKey(event) {
    if (event.code === 'F1') {
      event.preventDefault();
      if (this.adminOpen) return;
      event.stopImmediatePropagation();
      if (!event.repeat) this.controls.toggleOptions();
      return;
    }
    if (event.code === 'Escape' && document.pointerLockElement) document.exitPointerLock?.();
  }

  /** @param {KeyboardEvent} event */
  #keyDown(event) {
    const controls = this.controls;
    const { code } = event;
    controls.unlockSounds();
    if (controls.sheetShown()) {
      const focusInSheet = document.activeElement?.closest?.('.sheet');
      if (focusInSheet && (isTextField(document.activeElement) || code === 'Enter' || code === 'NumpadEnter' || code === 'Space')) return;
      if (code === 'Tab' && !this.locked()) return;
    }
    const inBox = /** @type {HTMLElement | null} */ (event.target)?.closest?.('.chat-settings');
    if (inBox) {
      if (code === 'Escape') controls.closePanels();
      return;
    }
    if ((code === 'Enter' || code === 'NumpadEnter' || code === 'Space')
      && /** @type {HTMLElement | null} */ (event.target)?.closest?.('.chat-tabs, .arena-menu, .arena-buttons')) return;
    if (controls.chatTyping()) return;
    if (isTextField(event.target)) return;

    const action = this.actionOf(code);
    if (action === 'chat') {
      event.preventDefault();
      this.press('chat', code, event.shiftKey);
      return;
    }
    if (action || PREVENTED.has(code)) event.preventDefault();
    if (action === 'scoreboard') {
      this.press('scoreboard', code, event.shiftKey);
      return;
    }
    if (boardKey(event, controls.scoreboard())) {
      event.preventDefault();
      return;
    }
    if (action === 'chatTab' || action === 'roster' || action === 'matchInfo') {
      if (!event.repeat) this.press(action, code, event.shiftKey);
      return;
    }
    if (event.repeat) {
      if (action && HOLDABLE.has(action)) this.keys.add(code);
      return;
    }
    this.press(action, code, event.shiftKey);
    switch (code) {
      case 'KeyR':
        this.autoRun = !this.autoRun;
        controls.notice(this.autoRun ? 'Always run' : 'Walk (hold Shift to run)');
        break;
      case 'KeyK':
        controls.toggleSheet();
        break;
      case 'KeyH':
        controls.toggleHelp();
        break;
      case 'KeyL':
        controls.leaveKey();
        break;
      case 'KeyV':
        controls.togglePerspective();
        break;
      case 'KeyM': {
        // The sound engine has switched muting on this key already.
        const muted = controls.muted();
        if (muted !== null) controls.notice(muted ? 'Sound off (M)' : 'Sound on');
        break;
      }
      case 'Escape':
        controls.closePanels();
        break;
      default:
    }
  }

  /** @param {KeyboardEvent} event */
  #keyUp(event) {
    this.release(event.code);
  }

  /** A code lets go: it leaves the held keys and ends the look key it holds. @param {string} code */
  release(code) {
    this.keys.delete(code);
    const action = this.actionOf(code);
    if (action === 'lookUp') this.look.release('up', this.now());
    else if (action === 'lookDown') this.look.release('down', this.now());
  }

  /**
   * Performs a bound action.
   * @param {string | null} action
   * @param {string} code
   * @param {boolean} [shift]
   */
  press(action, code, shift = false) {
    const controls = this.controls;
    switch (action) {
      case 'chat':
        this.keys.clear();
        if (document.pointerLockElement) document.exitPointerLock?.();
        controls.openChat();
        return;
      case 'scoreboard':
        this.keys.add(code);
        return;
      case 'chatTab': {
        const tab = controls.cycleChat(shift ? -1 : 1);
        if (tab) controls.notice(`Chat: ${tab}`);
        return;
      }
      case 'roster':
        controls.cycleRoster();
        return;
      case 'matchInfo':
        controls.cycleMatchInfo();
        return;
      default:
    }
    this.keys.add(code);
    if (!action) return;
    const slot = /^slot(\d+)$/.exec(action);
    if (slot) {
      const n = Number(slot[1]);
      if (n < controls.slots().length) {
        this.selected = n;
        controls.refreshHud(true);
      }
      return;
    }
    switch (action) {
      case 'torch':
        this.toggleTorch();
        break;
      case 'lookCenter':
        this.lookCenter();
        break;
      case 'lookUp':
        if (!this.adminOpen) this.look.press('up', this.now());
        break;
      case 'lookDown':
        if (!this.adminOpen) this.look.press('down', this.now());
        break;
      case 'pitchLock': {
        const locked = prefStore.get(PITCH_LOCK_KEY) !== '1';
        prefStore.set(PITCH_LOCK_KEY, locked ? '1' : '0');
        controls.notice(locked ? 'Mouse up/down locked (keys aim)' : 'Mouse up/down unlocked');
        break;
      }
      default:
        if (ACTED.has(action)) controls.act(action);
    }
  }

  /** @param {string} action */
  held(action) {
    if (this.adminOpen) return false;
    for (const code of this.binds[action] ?? []) if (this.keys.has(code)) return true;
    const touch = TOUCH_CODES[action];
    if (touch && this.touchKeys.has(touch)) return true;
    return Boolean(this.pad?.held?.[action]);
  }

  /** The movement keys of the walker step. */
  input() {
    if (this.controls.frozen()) return { forward: false, back: false, left: false, right: false, fast: false, crouch: false };
    return {
      forward: this.held('forward'),
      back: this.held('back'),
      left: this.held('strafeLeft'),
      right: this.held('strafeRight'),
      fast: this.held('run') !== this.autoRun,
      crouch: this.held('crouch'),
    };
  }

  /**
   * The keys of this frame's movement update, in a record the next call reuses.
   * @param {number} now
   */
  movementKeys(now) {
    const keys = this.#frameKeys;
    const frozen = this.controls.frozen();
    const moves = this.input();
    keys.forward = moves.forward;
    keys.back = moves.back;
    keys.left = moves.left;
    keys.right = moves.right;
    keys.run = moves.fast;
    keys.crouch = moves.crouch;
    keys.turnLeft = !frozen && this.held('turnLeft');
    keys.turnRight = !frozen && this.held('turnRight');
    keys.jump = !frozen && this.held('jump');
    keys.lookTurn = this.look.update(now);
    return keys;
  }

  #frameKeys = { forward: false, back: false, left: false, right: false, turnLeft: false, turnRight: false, run: false, jump: false, crouch: false, lookTurn: 0 };

  /** Readies the next (1) or previous (−1) slot that holds a spell. @param {number} direction */
  stepSlot(direction) {
    const next = stepSlot(this.selected, this.controls.slots(), direction);
    if (Number.isInteger(next)) this.selected = next;
  }

  /** Empties the held keys (the stuck-key guard, opening a menu, the chat). */
  releaseAll() {
    this.keys.clear();
  }

  /** Adds to the pitch within the look limit. @param {number} radians */
  lookBy(radians) {
    if (!Number.isFinite(radians)) return;
    const { pitch } = this.controls.facing();
    this.controls.setPitch(pitch + radians);
  }

  lookCenter() {
    this.look.level(this.controls.facing().pitch, this.now());
  }

  toggleTorch() {
    const now = this.now();
    if (now - this.torchAt < TORCH_GAP_MS) return;
    this.torchAt = now;
    this.torch = !this.torch;
    this.controls.notice(this.torch ? 'You carry a light' : 'Light put away');
  }

  /** @param {EventTarget | null} target */
  #onView(target) {
    const { view, root } = this.controls;
    if (target === view || target === root) return true;
    const element = /** @type {HTMLElement | null} */ (target);
    if (!element || typeof element.closest !== 'function' || !root.contains(element)) return false;
    return element.closest(INTERACTIVE) === null;
  }

  /** @param {MouseEvent} event */
  #mouseDown(event) {
    if (!this.#onView(event.target)) return;
    this.controls.unlockSounds();
    if (this.adminOpen) return;
    if (!this.locked()) {
      this.requestLock();
      return;
    }
    if (event.button < 0 || event.button > 4) return;
    event.preventDefault();
    const code = `Mouse${event.button}`;
    this.press(this.actionOf(code), code, event.shiftKey);
  }

  /** Asks for pointer lock on the view; a refusal only changes the resume prompt's words. */
  requestLock() {
    try {
      const asked = /** @type {any} */ (this.controls.view).requestPointerLock?.();
      if (asked && typeof asked.catch === 'function') {
        asked.catch(() => {
          this.resumeFailed = true;
        });
      }
    } catch {
      this.resumeFailed = true;
    }
  }

  /** @param {MouseEvent} event */
  #mouseUp(event) {
    const code = `Mouse${event.button}`;
    if ((event.button === 3 || event.button === 4) && this.actionOf(code) && this.locked()) event.preventDefault();
    if (this.keys.has(code)) this.release(code);
  }

  /** @param {MouseEvent} event */
  #mouseMove(event) {
    if (!this.locked()) return;
    const turn = mouseLook(event.movementX || 0, event.movementY || 0, mouseSettings(), prefStore.get(PITCH_LOCK_KEY) === '1');
    this.controls.turnBy(turn.yaw);
    this.lookBy(turn.pitch);
  }

  /** @param {MouseEvent} event */
  #contextMenu(event) {
    if (this.#onView(event.target) || (this.locked() && this.actionOf('Mouse2'))) event.preventDefault();
  }

  /** @param {WheelEvent} event */
  #wheel(event) {
    if (!this.#onView(event.target) && !this.locked()) return;
    // The Classic display scrolls its own board with the wheel.
    const board = this.controls.scoreboard();
    const modernBoard = board && !board.classic ? board : null;
    const answer = this.wheel.handle(event, { boardOpen: modernBoard !== null, locked: this.locked(), enabled: spellSwitches().wheelSpells, now: this.now() });
    if (!answer) return;
    event.preventDefault();
    if ('board' in answer) modernBoard?.scroll(answer.board);
    if ('step' in answer) {
      this.stepSlot(answer.step);
      this.controls.refreshHud(true);
    }
  }

  #lockChanged() {
    if (this.locked()) {
      this.everLocked = true;
      this.resumeFailed = false;
      return;
    }
    for (const code of [...this.keys]) if (code.startsWith('Mouse')) this.release(code);
  }

  /** The stuck-key guard's look at this frame. @param {number} now */
  poll(now) {
    this.recovery.poll(now);
  }

  dispose() {
    for (const cleanup of this.#cleanups.splice(0)) cleanup();
    this.recovery.dispose();
    this.keys.clear();
    this.touchKeys.clear();
    if (document.pointerLockElement === this.controls.view) document.exitPointerLock?.();
  }
}
