import {
  AimPress, HOLD_MS, TOUCH_CODES, TOUCH_CONTROLS, TOUCH_PRESETS, controlShown, edgePan, freshAim, readTouchLayout, readTouchPrefs,
  touchAim, touchHeldCodes, touchLayoutText, touchPlacement, touchStick,
} from '../arena/index.js';
import { clearChildren, makeElement } from '../shell/dom.js';
import { prefStore } from '../shell/pref-store.js';
import { vibrationRow } from './input-rows.js';
import { touchSettingsPanel } from './touch-settings.js';

/**
 * The on-screen controls of a touch screen: a movement stick under the left thumb, a look
 * area, CAST (which also aims), four quick spells, JUMP, DUCK, USE, RUN and a top row. Touches
 * become the keyboard's pseudo codes in the input's touch set and look turns; the rest calls
 * the arena.
 *
 * @typedef {object} TouchParts
 * @property {{ touchKeys: Set<string>, lookBy: (radians: number) => void }} input
 * @property {(yaw: number) => void} turnBy
 * @property {(action: string) => void} act cast, use, bias
 * @property {(slot: number) => boolean} readySlot readies a slot; false when it holds no spell
 * @property {(slot: number) => string | null} slotName the spell in a slot
 * @property {() => { enemyUnder: boolean, assist: boolean }} aim
 * @property {() => void} openChat
 * @property {(on: boolean) => void} showScoreboard shows or hides the scoreboard
 * @property {() => { label: string, run: () => void }[]} menuEntries the arena's own menu entries
 * @property {() => number} now milliseconds
 */

const LAYOUT_KEY = 'touch.layout';
const PREFS_KEY = 'touch.prefs';
const STICK_RADIUS = 68;
const KNOB_SHARE = 0.78;
const LABELS = { cast: 'CAST', castL: 'CAST', jump: 'JUMP', duck: 'DUCK', use: 'USE', run: 'RUN', ult: 'ULT' };
const AIM_BUTTONS = new Set(['cast', 'castL', 'q0', 'q1', 'q2', 'q3']);
const CUT = '…';
const RESERVES = ['--tc-reserve-l', '--tc-reserve-r', '--tc-mid-bottom', '--tc-cluster-h'];

export class TouchControls {
  visible = false;
  touched = false;
  editing = false;
  runOn = false;
  crouchOn = false;
  scoreboardOn = false;
  /** @type {Map<string, number>} code to the fingers holding it */
  #holds = new Map();
  /** @type {Set<string>} the codes this module put in the input's set */
  #added = new Set();
  stick = { pointer: -1, x0: 0, y0: 0, fast: false, moving: false };
  look = { pointer: -1, x: 0, y: 0 };
  aimMemory = freshAim();
  /** @type {Map<number, { id: string, press: AimPress, at: number, x: number, y: number, casting: boolean }>} */
  #presses = new Map();
  /** @type {HTMLElement | null} */
  editor = null;
  /** @type {HTMLElement | null} */
  settings = null;

  /** @param {TouchParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.layout = readTouchLayout(prefStore.get(LAYOUT_KEY));
    this.prefs = readTouchPrefs(prefStore.get(PREFS_KEY));
    this.moveZone = makeElement('div.tc-move');
    this.base = makeElement('div.tc-stick', { hidden: true }, makeElement('div.tc-knob'));
    this.lookArea = makeElement('div.tc-look');
    /** @type {Record<string, HTMLButtonElement>} */
    this.buttons = {};
    for (const { id, label } of TOUCH_CONTROLS) {
      if (id === 'stick' || id === 'top') continue;
      const text = LABELS[id] ?? '';
      this.buttons[id] = /** @type {HTMLButtonElement} */ (makeElement(`button.tc-button.tc-${id}`, { type: 'button', 'data-control': id, 'aria-label': label }, text));
    }
    this.menuList = makeElement('div.tc-menu', { hidden: true, role: 'menu' });
    this.top = makeElement('div.tc-top',
      makeElement('button.tc-bias', { type: 'button', title: 'How the shrine or pool here stands', onclick: () => parts.act('bias') }, 'B'),
      makeElement('button.tc-chat', { type: 'button', onclick: () => parts.openChat() }, 'CHAT'),
      makeElement('button.tc-tab', { type: 'button', title: 'Scoreboard (tap again to hide it)', onclick: () => this.toggleScoreboard() }, 'TAB'),
      makeElement('button.tc-menu-button', { type: 'button', 'aria-label': 'Menu', onclick: () => this.toggleMenu() }, '☰'));
    this.portrait = makeElement('div.tc-portrait', { hidden: true },
      makeElement('p', 'Turn your device sideways to play.'),
      makeElement('button', { type: 'button', onclick: () => this.portraitAnyway() }, 'Play in portrait anyway'));
    this.portraitDismissed = false;
    this.element = makeElement('div.touch-controls', { hidden: true }, this.lookArea, this.moveZone, this.base,
      ...Object.values(this.buttons), this.top, this.menuList, this.portrait);
    this.#wire();
    this.relayout();
  }

  get casting() {
    return this.visible && (this.#holds.get(TOUCH_CODES.cast) ?? 0) > 0;
  }

  get inHand() {
    return this.visible && this.touched;
  }

  /** @param {boolean} on */
  setVisible(on) {
    if (on === this.visible) return;
    this.visible = on;
    this.element.hidden = !on;
    document.documentElement.classList.toggle('touch-play', on);
    if (!on) this.release();
    else this.relayout();
  }

  /** Every held code and finger lets go. */
  release() {
    this.#holds.clear();
    this.#presses.clear();
    this.stick.pointer = -1;
    this.stick.fast = false;
    this.stick.moving = false;
    this.look.pointer = -1;
    this.crouchOn = false;
    if (this.scoreboardOn) this.toggleScoreboard();
    this.base.hidden = true;
    for (const button of Object.values(this.buttons)) button.classList.remove('held');
    this.apply(this.parts.input.touchKeys);
  }

  /**
   * Brings the input's touch set in line with what the controls hold; codes others added stay.
   * @param {Set<string>} keys
   */
  apply(keys) {
    const held = touchHeldCodes(this.#heldCodes(), {
      runToggle: this.prefs.runToggle, runOn: this.runOn, moving: this.stick.moving, fast: this.stick.fast,
    });
    for (const code of held) {
      if (keys.has(code)) continue;
      keys.add(code);
      this.#added.add(code);
    }
    for (const code of [...this.#added]) {
      if (held.has(code)) continue;
      keys.delete(code);
      this.#added.delete(code);
    }
  }

  #heldCodes() {
    const codes = [];
    for (const [code, count] of this.#holds) if (count > 0) codes.push(code);
    if (this.crouchOn) codes.push(TOUCH_CODES.crouch);
    return codes;
  }

  /**
   * Each animation frame: presses that waited long enough become holds (the touch set follows
   * at once), and an aiming finger near the edge pans.
   * @param {number} seconds
   */
  frame(seconds) {
    if (!this.visible || this.editing) return;
    const now = this.parts.now();
    for (const press of this.#presses.values()) {
      if (now - press.at >= HOLD_MS && press.press.timer()) this.#held(press);
      if (press.press.state !== 'aim') continue;
      const pan = edgePan({ x: press.x, y: press.y, x0: press.press.x0, y0: press.press.y0 }, innerWidth, innerHeight, seconds,
        this.prefs.sensX, this.prefs.sensY);
      if (pan.yaw) this.parts.turnBy(pan.yaw);
      if (pan.pitch) this.parts.input.lookBy(pan.pitch);
    }
  }

  /** The quick buttons' labels from the spell bar's entries. @param {({ name: string } | null)[]} [entries] */
  quick(entries = []) {
    this.prefs.quick.forEach((slot, index) => {
      const button = this.buttons[`q${index}`];
      const name = entries[slot]?.name ?? this.parts.slotName(slot) ?? null;
      button.textContent = name ? fitLabel(name, button) : '';
      button.setAttribute('aria-label', `Quick spell ${index + 1}: ${name ?? '—'}`);
      button.title = `Quick spell ${index + 1}: tap to ready it (Config: Tap a quick spell to cast); drag to aim and let go to cast it`;
    });
  }

  /** Places every control for the window's size and tells other panels what to keep clear of. */
  relayout() {
    const width = innerWidth || 1;
    const height = innerHeight || 1;
    const placed = touchPlacement(this.layout, width, height, this.prefs);
    for (const [id, button] of Object.entries(this.buttons)) {
      const box = placed.boxes[id];
      const control = this.layout[id];
      button.classList.toggle('tc-off', !controlShown(id, this.layout, this.prefs));
      button.style.width = `${box.size}px`;
      button.style.height = `${box.size}px`;
      button.style.left = `${box.x - box.size / 2}px`;
      button.style.top = `${box.y - box.size / 2}px`;
      button.style.opacity = String(control.opacity);
    }
    const top = placed.boxes.top;
    const topAnchor = this.layout.top.at;
    this.top.style.left = topAnchor.endsWith('l') ? `${top.x}px` : '';
    this.top.style.right = topAnchor.endsWith('r') ? `${width - top.x}px` : '';
    this.top.style.top = topAnchor.startsWith('t') ? `${top.y}px` : '';
    this.top.style.bottom = topAnchor.startsWith('b') ? `${height - top.y}px` : '';
    const stick = this.layout.stick;
    const zone = stick.x * width;
    this.moveZone.style.width = `${zone}px`;
    this.moveZone.style.left = stick.at === 'br' ? `${width - zone}px` : '0px';
    this.radius = STICK_RADIUS * stick.scale;
    this.base.style.width = `${this.radius * 2}px`;
    this.base.style.height = `${this.radius * 2}px`;
    const root = document.documentElement.style;
    root.setProperty('--tc-reserve-l', `${Math.round(placed.reserveLeft)}px`);
    root.setProperty('--tc-reserve-r', `${Math.round(placed.reserveRight)}px`);
    root.setProperty('--tc-mid-bottom', `${Math.round(placed.clusterHeight)}px`);
    root.setProperty('--tc-cluster-h', `${Math.round(placed.clusterHeight)}px`);
    this.portrait.hidden = this.portraitDismissed || !(height > width);
  }

  portraitAnyway() {
    this.portraitDismissed = true;
    this.portrait.hidden = true;
  }

  /**
   * @param {import('../arena/touch-layout.js').TouchLayout} layout
   * @param {boolean} store
   */
  setLayout(layout, store) {
    this.layout = readTouchLayout(touchLayoutText(layout));
    if (store) prefStore.set(LAYOUT_KEY, touchLayoutText(this.layout));
    this.relayout();
  }

  /** TAB: the scoreboard shows until it is tapped again. */
  toggleScoreboard() {
    this.scoreboardOn = !this.scoreboardOn;
    this.parts.showScoreboard(this.scoreboardOn);
  }

  toggleMenu() {
    if (!this.menuList.hidden) {
      this.#showMenu(false);
      return;
    }
    const entry = (/** @type {string} */ label, /** @type {() => void} */ run) => makeElement('button.tc-menu-entry', {
      type: 'button', role: 'menuitem', onclick: () => {
        this.#showMenu(false);
        run();
      },
    }, label);
    const phone = innerWidth <= 560 || innerHeight <= 560;
    clearChildren(this.menuList).append(
      ...(phone ? [
        entry('Write a message', () => this.parts.openChat()),
        entry('Scoreboard', () => this.toggleScoreboard()),
        entry('Shrine or pool', () => this.parts.act('bias')),
      ] : []),
      ...this.parts.menuEntries().map(({ label, run }) => entry(label, run)),
      entry('Edit touch layout', () => this.openEditor()),
      entry('Close', () => {}));
    this.#showMenu(true);
  }

  /** The open menu lies above the arena's panels (the player list shares its corner). @param {boolean} shown */
  #showMenu(shown) {
    this.menuList.hidden = !shown;
    this.element.classList.toggle('tc-menu-open', shown);
  }

  /** The layout editor: drag the controls; scale, opacity, hiding, quick slots and presets. */
  openEditor() {
    this.release();
    this.closeEditor();
    this.editing = true;
    this.before = readTouchLayout(touchLayoutText(this.layout));
    this.element.classList.add('tc-editing');
    const rows = TOUCH_CONTROLS.filter(({ id }) => id !== 'ult').map(({ id, label }) => {
      const control = this.layout[id];
      const range = (/** @type {string} */ name, /** @type {number} */ min, /** @type {number} */ max, /** @type {number} */ value) => {
        const input = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'range', name: `${id}-${name}`, min, max, step: 0.05, value }));
        input.addEventListener('input', () => this.#edit(id, { [name]: Number(input.value) }));
        return input;
      };
      const hidden = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox', name: `${id}-hidden`, checked: control.hidden }));
      hidden.addEventListener('change', () => this.#edit(id, { hidden: hidden.checked }));
      return makeElement('div.tc-edit-row', makeElement('span', label), range('scale', 0.8, 1.6, control.scale), range('opacity', 0.25, 1, control.opacity),
        makeElement('label', hidden, ' hidden'));
    });
    const quick = this.prefs.quick.map((slot, index) => {
      const select = /** @type {HTMLSelectElement} */ (makeElement('select', { name: `quick${index}` },
        ...Array.from({ length: 14 }, (_, option) => makeElement('option', { value: String(option), selected: option === slot }, `Slot ${option + 1}`))));
      select.addEventListener('change', () => {
        this.prefs.quick[index] = Number(select.value);
        prefStore.set(PREFS_KEY, JSON.stringify(this.prefs));
        this.quick();
      });
      return makeElement('label', `Quick spell ${index + 1} `, select);
    });
    const presets = TOUCH_PRESETS.map((preset) => makeElement('button.tc-preset', { type: 'button', onclick: () => this.setLayout(preset.apply(this.layout), false) }, preset.label));
    this.editor = makeElement('div.tc-editor', { role: 'dialog', 'aria-label': 'Edit touch layout' },
      makeElement('p', 'Drag a control to move it; it keeps to the nearest corner.'), ...rows, ...quick, makeElement('div', ...presets),
      makeElement('div.tc-editor-buttons',
        makeElement('button.tc-open-settings', { type: 'button', onclick: () => this.openSettings() }, 'Touch settings'),
        makeElement('button.tc-save', { type: 'button', onclick: () => this.closeEditor(true) }, 'Save'),
        makeElement('button.tc-cancel', { type: 'button', onclick: () => this.closeEditor(false) }, 'Cancel')));
    this.element.append(this.editor);
  }

  /** The touch preferences, over the editor; each change is stored and laid out at once. */
  openSettings() {
    this.settings?.remove();
    this.settings = makeElement('div.tc-settings-box',
      touchSettingsPanel(this.prefs, (changes) => this.setPrefs(changes), () => this.closeSettings()), vibrationRow());
    (this.editor ?? this.element).append(this.settings);
  }

  closeSettings() {
    this.settings?.remove();
    this.settings = null;
  }

  /** @param {Partial<import('../arena/touch-prefs.js').TouchPrefs>} changes */
  setPrefs(changes) {
    this.prefs = readTouchPrefs(JSON.stringify({ ...this.prefs, ...changes }));
    prefStore.set(PREFS_KEY, JSON.stringify(this.prefs));
    this.relayout();
    this.quick();
  }

  /** @param {boolean} [save] */
  closeEditor(save = false) {
    this.closeSettings();
    if (!this.editing) return;
    this.editing = false;
    this.element.classList.remove('tc-editing');
    this.editor?.remove();
    this.editor = null;
    if (save) this.setLayout(this.layout, true);
    else if (this.before) this.setLayout(this.before, false);
  }

  /** @param {string} id @param {Partial<import('../arena/touch-layout.js').ControlPlace>} change */
  #edit(id, change) {
    this.layout = { ...this.layout, [id]: { ...this.layout[id], ...change } };
    this.setLayout(this.layout, false);
  }

  /** A control dropped at (x, y) during editing: the nearest corner and its units. @param {string} id @param {number} x @param {number} y */
  #drop(id, x, y) {
    const width = innerWidth || 1;
    const height = innerHeight || 1;
    const { unit, margin } = touchPlacement(this.layout, width, height, this.prefs);
    const right = x > width / 2;
    const bottom = y > height / 2;
    const control = this.layout[id];
    if (id === 'stick') {
      const share = right ? (width - x) / width : x / width;
      this.#edit(id, { at: right ? 'br' : 'bl', x: Math.min(0.55, Math.max(0.3, share * 2)), y: 0 });
      return;
    }
    const low = bottom && id !== 'top';
    const at = /** @type {import('../arena/touch-layout.js').Anchor} */ (`${low ? 'b' : 't'}${right ? 'r' : 'l'}`);
    const ux = ((right ? width - x : x) - margin) / unit;
    const uy = ((low ? height - y : y) - margin) / unit;
    const clampUnits = (/** @type {number} */ value) => Math.round(Math.min(40, Math.max(-1, value)) * 100) / 100;
    this.#edit(id, { ...control, at, x: clampUnits(ux), y: clampUnits(uy) });
  }

  #wire() {
    const listen = (/** @type {HTMLElement} */ element, /** @type {string} */ type, /** @type {(event: PointerEvent) => void} */ handler) => {
      element.addEventListener(type, (event) => {
        try {
          handler(/** @type {PointerEvent} */ (event));
        } catch (error) {
          console.error('touch controls:', error);
        }
      });
    };
    this.element.addEventListener('contextmenu', (event) => event.preventDefault());
    this.element.addEventListener('dblclick', (event) => event.preventDefault());
    listen(this.moveZone, 'pointerdown', (event) => this.#stickDown(event));
    listen(this.moveZone, 'pointermove', (event) => this.#stickMove(event));
    for (const type of ['pointerup', 'pointercancel']) listen(this.moveZone, type, (event) => this.#stickUp(event));
    listen(this.lookArea, 'pointerdown', (event) => this.#lookDown(event));
    listen(this.lookArea, 'pointermove', (event) => this.#lookMove(event));
    for (const type of ['pointerup', 'pointercancel']) {
      listen(this.lookArea, type, (event) => {
        if (event.pointerId === this.look.pointer) this.look.pointer = -1;
      });
    }
    for (const [id, button] of Object.entries(this.buttons)) {
      listen(button, 'pointerdown', (event) => this.#buttonDown(id, button, event));
      listen(button, 'pointermove', (event) => this.#buttonMove(id, event));
      listen(button, 'pointerup', (event) => this.#buttonUp(id, button, event, false));
      listen(button, 'pointercancel', (event) => this.#buttonUp(id, button, event, true));
      button.addEventListener('click', (event) => {
        if (/** @type {MouseEvent} */ (event).detail === 0) this.#keyboardPress(id);
      });
    }
  }

  /** @param {PointerEvent} event */
  #capture(event) {
    this.touched = true;
    event.preventDefault();
    try {
      /** @type {HTMLElement} */ (event.currentTarget).setPointerCapture?.(event.pointerId);
    } catch {
      // A pointer that is already gone cannot be captured.
    }
  }

  /** @param {PointerEvent} event */
  #stickDown(event) {
    if (this.stick.pointer !== -1 || this.editing) return;
    this.#capture(event);
    this.stick.pointer = event.pointerId;
    this.stick.x0 = event.clientX;
    this.stick.y0 = event.clientY;
    this.base.hidden = false;
    this.base.style.left = `${event.clientX - this.radius}px`;
    this.base.style.top = `${event.clientY - this.radius}px`;
    this.#knob(0, 0);
  }

  /** @param {PointerEvent} event */
  #stickMove(event) {
    if (event.pointerId !== this.stick.pointer) return;
    const dx = event.clientX - this.stick.x0;
    const dy = event.clientY - this.stick.y0;
    const hold = touchStick(dx, dy, this.radius, this.prefs.runToggle);
    this.#set(TOUCH_CODES.forward, hold.forward);
    this.#set(TOUCH_CODES.back, hold.back);
    this.#set(TOUCH_CODES.left, hold.left);
    this.#set(TOUCH_CODES.right, hold.right);
    this.stick.fast = hold.fast;
    this.stick.moving = hold.forward || hold.back || hold.left || hold.right;
    const d = Math.hypot(dx, dy);
    const scale = d > this.radius ? this.radius / d : 1;
    this.#knob(dx * scale, dy * scale);
    this.apply(this.parts.input.touchKeys);
  }

  /** @param {PointerEvent} event */
  #stickUp(event) {
    if (event.pointerId !== this.stick.pointer) return;
    this.stick.pointer = -1;
    for (const code of [TOUCH_CODES.forward, TOUCH_CODES.back, TOUCH_CODES.left, TOUCH_CODES.right]) this.#set(code, false);
    this.stick.fast = false;
    this.stick.moving = false;
    this.base.hidden = true;
    this.apply(this.parts.input.touchKeys);
  }

  /** @param {number} x @param {number} y */
  #knob(x, y) {
    const knob = /** @type {HTMLElement} */ (this.base.firstElementChild);
    const size = this.radius * 2 * KNOB_SHARE;
    knob.style.width = `${size}px`;
    knob.style.height = `${size}px`;
    knob.style.transform = `translate(${x}px, ${y}px)`;
  }

  /** @param {string} code @param {boolean} on */
  #set(code, on) {
    if (on) this.#holds.set(code, 1);
    else this.#holds.delete(code);
  }

  /** @param {string} code @param {number} change */
  #count(code, change) {
    const count = Math.max(0, (this.#holds.get(code) ?? 0) + change);
    if (count === 0) this.#holds.delete(code);
    else this.#holds.set(code, count);
  }

  /** @param {PointerEvent} event */
  #lookDown(event) {
    if (this.look.pointer !== -1 || this.editing) return;
    this.#capture(event);
    this.look.pointer = event.pointerId;
    this.look.x = event.clientX;
    this.look.y = event.clientY;
    this.aimMemory = freshAim();
    this.#showMenu(false);
  }

  /** @param {PointerEvent} event */
  #lookMove(event) {
    if (event.pointerId !== this.look.pointer) return;
    const dx = event.clientX - this.look.x;
    const dy = event.clientY - this.look.y;
    this.look.x = event.clientX;
    this.look.y = event.clientY;
    this.#aim(dx, dy, false);
  }

  /** @param {number} dx @param {number} dy @param {boolean} fromButton */
  #aim(dx, dy, fromButton) {
    const { enemyUnder, assist } = this.parts.aim();
    const turn = touchAim(this.aimMemory, dx, dy, this.parts.now(), {
      enemyUnder, assist, accel: this.prefs.accel, sensX: this.prefs.sensX, sensY: this.prefs.sensY, fromButton,
    });
    if (turn.yaw) this.parts.turnBy(turn.yaw);
    if (turn.pitch) this.parts.input.lookBy(turn.pitch);
  }

  /** @param {string} id @param {HTMLButtonElement} button @param {PointerEvent} event */
  #buttonDown(id, button, event) {
    if (this.editing) {
      this.#capture(event);
      this.#presses.set(event.pointerId, { id, press: new AimPress(event.clientX, event.clientY), at: this.parts.now(), x: event.clientX, y: event.clientY, casting: false });
      return;
    }
    this.#capture(event);
    button.classList.add('held');
    if (AIM_BUTTONS.has(id)) {
      this.#presses.set(event.pointerId, { id, press: new AimPress(event.clientX, event.clientY), at: this.parts.now(), x: event.clientX, y: event.clientY, casting: false });
      return;
    }
    this.#press(id, true);
  }

  /** @param {string} id @param {PointerEvent} event */
  #buttonMove(id, event) {
    const press = this.#presses.get(event.pointerId);
    if (!press || press.id !== id) return;
    const dx = event.clientX - press.x;
    const dy = event.clientY - press.y;
    press.x = event.clientX;
    press.y = event.clientY;
    if (this.editing) return;
    if (press.press.move(event.clientX, event.clientY)) this.aimMemory = freshAim();
    if (press.press.state === 'aim') this.#aim(dx, dy, true);
  }

  /** @param {string} id @param {HTMLButtonElement} button @param {PointerEvent} event @param {boolean} cancelled */
  #buttonUp(id, button, event, cancelled) {
    button.classList.remove('held');
    const press = this.#presses.get(event.pointerId);
    if (this.editing) {
      this.#presses.delete(event.pointerId);
      if (press && !cancelled) this.#drop(id, event.clientX, event.clientY);
      return;
    }
    if (!AIM_BUTTONS.has(id)) {
      this.#press(id, false);
      return;
    }
    if (!press) return;
    this.#presses.delete(event.pointerId);
    const rect = button.getBoundingClientRect();
    const inside = event.clientX >= rect.left && event.clientX <= rect.right && event.clientY >= rect.top && event.clientY <= rect.bottom;
    const end = cancelled ? press.press.cancel() : press.press.release(inside);
    if (end) this.#ended(press, end);
    this.apply(this.parts.input.touchKeys);
  }

  /** The hold of an aim button begins. @param {{ id: string, casting: boolean }} press */
  #held(press) {
    if (press.id !== 'cast' && press.id !== 'castL') {
      const slot = this.#quickSlot(press.id);
      if (slot === null || !this.parts.readySlot(slot) || !this.prefs.tapCasts) return;
    }
    press.casting = true;
    this.#count(TOUCH_CODES.cast, 1);
    this.apply(this.parts.input.touchKeys);
    this.parts.act('cast');
  }

  /**
   * @param {{ id: string, casting: boolean }} press
   * @param {import('../arena/aim-press.js').PressEnd} end
   */
  #ended(press, end) {
    if (end === 'holdEnd') {
      if (press.casting) this.#count(TOUCH_CODES.cast, -1);
      return;
    }
    if (end === 'cancel') return;
    if (press.id === 'cast' || press.id === 'castL') {
      this.parts.act('cast');
      return;
    }
    const slot = this.#quickSlot(press.id);
    if (slot === null || !this.parts.readySlot(slot)) return;
    if (end === 'aimed' || this.prefs.tapCasts) this.parts.act('cast');
  }

  /** @param {string} id */
  #quickSlot(id) {
    const index = Number(id.slice(1));
    return Number.isInteger(this.prefs.quick[index]) ? this.prefs.quick[index] : null;
  }

  /** A plain button pressed (down) or let go. @param {string} id @param {boolean} down */
  #press(id, down) {
    if (id === 'jump') this.#count(TOUCH_CODES.jump, down ? 1 : -1);
    else if (down && id === 'duck') this.crouchOn = !this.crouchOn;
    else if (down && id === 'use') this.parts.act('use');
    else if (down && id === 'run') this.runOn = !this.runOn;
    this.apply(this.parts.input.touchKeys);
  }

  /** A button reached by keyboard or assistive click presses or taps. @param {string} id */
  #keyboardPress(id) {
    if (AIM_BUTTONS.has(id)) {
      this.#ended({ id, casting: false }, 'tap');
      return;
    }
    if (id === 'jump') return;
    this.#press(id, true);
  }

  dispose() {
    this.closeEditor(false);
    this.setVisible(false);
    this.element.remove();
    document.documentElement.classList.remove('touch-play');
    for (const name of RESERVES) document.documentElement.style.removeProperty(name);
  }
}

/**
 * A spell's name fitted into its button: the font's size, then one or two pixels smaller (not
 * below 7), else cut with an ellipsis.
 * @param {string} name
 * @param {HTMLElement} button
 */
function fitLabel(name, button) {
  const width = (button.offsetWidth || 48) * 0.84 - 4;
  const base = Number.parseFloat(getComputedStyle(button).fontSize) || 11;
  const measure = textMeasure();
  for (const size of [base, base - 1, base - 2]) {
    if (size < 7) break;
    if (measure(name, size) <= width) {
      button.style.fontSize = `${size}px`;
      return name;
    }
  }
  const size = Math.max(7, base - 2);
  button.style.fontSize = `${size}px`;
  let cut = name;
  while (cut.length > 1 && measure(`${cut}${CUT}`, size) > width) cut = cut.slice(0, -1);
  return `${cut}${CUT}`;
}

/** @type {((text: string, size: number) => number) | null} */
let measurer = null;

function textMeasure() {
  if (measurer) return measurer;
  const canvas = document.createElement('canvas');
  const context = typeof canvas.getContext === 'function' ? canvas.getContext('2d') : null;
  measurer = (text, size) => {
    if (!context) return text.length * size * 0.6;
    context.font = `${size}px system-ui, sans-serif`;
    return context.measureText(text).width;
  };
  return measurer;
}
