import {
  CALIBRATION_RESET, PAD_ACTIONS, PAD_RESET_DONE, PAD_RESET_QUESTION, PadCalibration, PadCapture, PadMemory, controllerMode, deadZones, mouseSettings,
  padBindings, padButtonName, padCalibration, padInvertNotice, padInvertY, padKind, padLayoutLine, readPad, resetPadBindings,
  saveControllerMode, savePadBindings, savePadCalibration, savePadInvertY,
} from '../input/index.js';
import { clearChildren, makeElement } from '../shell/dom.js';
import { deadZoneRows, vibrationRow } from './input-rows.js';

/**
 * The gamepad side of the Controls panel: two boxes per action that take the next button
 * pressed, the look inversion, the layout line, and the right stick's calibration. It reads
 * the controller once per animation frame through `frame`, while the arena's own polling of
 * the controller is gated.
 * @typedef {() => ArrayLike<Gamepad | null> | null | undefined} GetGamepads
 */

export class PadControlsPanel {
  /** @type {PadCapture | null} */
  capture = null;
  /** @type {import('../input/read-pad.js').PadState | null} */
  previous = null;
  /** @type {string | null} the controller id last seen */
  seen = null;
  layoutText = '';

  /**
   * @param {{ getGamepads: GetGamepads, now: () => number }} parts
   */
  constructor(parts) {
    this.parts = parts;
    this.memory = new PadMemory((id) => padCalibration(id));
    this.calibration = new PadCalibration();
    this.layoutLine = makeElement('p.pad-layout', 'No gamepad found.');
    this.message = makeElement('p.pad-message', { 'aria-live': 'polite' });
    this.rows = makeElement('div.pad-rows');
    this.question = makeElement('div.pad-question', { hidden: true });
    this.invert = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox', name: 'pad-invert' }));
    this.invert.addEventListener('change', () => {
      savePadInvertY(this.invert.checked);
      this.#say(padInvertNotice(this.invert.checked));
    });
    this.padMode = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox', name: 'pad-mode' }));
    this.padMode.addEventListener('change', () => {
      saveControllerMode({ chosen: this.padMode.checked });
      this.#say(this.padMode.checked ? 'Controller mode on: the gamepad moves through menus and panels.' : 'Controller mode off.');
    });
    this.rumble = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox', name: 'pad-rumble' }));
    this.rumble.addEventListener('change', () => {
      saveControllerMode({ rumble: this.rumble.checked });
      this.#say(this.rumble.checked ? 'The gamepad vibrates in controller mode.' : 'No gamepad vibration.');
    });
    const button = (/** @type {string} */ label, /** @type {() => void} */ run) => makeElement('button.pad-action', { type: 'button', onclick: run }, label);
    this.element = makeElement('div.pad-controls', { hidden: true, role: 'dialog', 'aria-label': 'Gamepad' },
      makeElement('div.pad-head', makeElement('h2', 'Gamepad'), makeElement('button.pad-close', { type: 'button', onclick: () => this.close() }, '×')),
      this.layoutLine, this.rows,
      makeElement('label', this.invert, ' Invert look (push up to look down)'),
      makeElement('label', this.padMode, ' Controller mode (menus and panels with the gamepad)'),
      makeElement('label', this.rumble, ' Vibrate the gamepad (controller mode)'),
      makeElement('div.pad-feel', vibrationRow(), ...deadZoneRows()),
      makeElement('div.pad-buttons',
        button('Calibrate right stick', () => this.#say(this.calibration.start(this.#read(), this.parts.now()).message)),
        button('Reset calibration', () => this.#resetCalibration()),
        button('Reset gamepad to defaults', () => this.#askReset())),
      this.question, this.message);
    this.element.addEventListener('keydown', (event) => this.#key(event));
  }

  isOpen() {
    return !this.element.hidden;
  }

  open() {
    this.element.hidden = false;
    this.invert.checked = padInvertY(mouseSettings().invertY);
    const mode = controllerMode();
    this.padMode.checked = mode.chosen;
    this.padMode.disabled = !mode.allowed;
    this.padMode.title = mode.allowed ? '' : 'Not offered by the server at the moment';
    this.rumble.checked = mode.rumble;
    this.#rows();
    this.previous = null;
  }

  close() {
    this.element.hidden = true;
    this.capture = null;
    if (this.calibration.running) this.calibration.cancel();
    this.question.hidden = true;
  }

  /** One animation frame while open: a waiting box or the calibration reads the controller. */
  frame() {
    if (!this.isOpen()) return;
    const now = this.parts.now();
    const reading = this.#read();
    const layout = reading ? padLayoutLine(reading) : 'No gamepad found.';
    if (layout !== this.layoutText) {
      this.layoutText = layout;
      this.layoutLine.textContent = layout;
      if (reading?.id !== this.seen) this.#rows();
    }
    this.seen = reading?.id ?? null;
    if (this.calibration.running) {
      const step = this.calibration.frame(reading, now);
      if (step) {
        if (step.saved && reading) savePadCalibration(reading.id, step.saved);
        this.#say(step.message);
      }
    } else if (this.capture) {
      const step = this.capture.frame(reading?.state ?? null, this.previous, now, padBindings(), padKind(reading?.id), deadZones().trigger);
      if (step) this.#finish(step);
    }
    this.previous = reading?.state ?? null;
  }

  #read() {
    return readPad(this.parts.getGamepads, this.memory);
  }

  #rows() {
    const bindings = padBindings();
    const kind = padKind(this.seen);
    clearChildren(this.rows).append(...PAD_ACTIONS.map(({ id, label }) => makeElement('div.pad-row',
      makeElement('span.pad-label', label),
      ...[0, 1].map((position) => makeElement('button.pad-box', {
        type: 'button', 'data-action': id, 'data-position': String(position),
        onclick: () => this.#wait(id, position),
      }, bindings[id]?.[position] === undefined ? '-' : padButtonName(bindings[id][position], kind))))));
  }

  /** @param {string} action @param {number} position */
  #wait(action, position) {
    this.capture = new PadCapture(action, position, this.parts.now());
    this.#say(this.capture.message);
  }

  /** @param {import('../input/pad-capture.js').CaptureStep} step */
  #finish(step) {
    this.capture = null;
    if (step.bindings) savePadBindings(step.bindings);
    this.#say(step.message);
    this.#rows();
  }

  #resetCalibration() {
    if (this.seen !== null) savePadCalibration(this.seen, null);
    this.#say(CALIBRATION_RESET);
  }

  #askReset() {
    const yes = makeElement('button', {
      type: 'button',
      onclick: () => {
        this.question.hidden = true;
        resetPadBindings();
        this.#rows();
        this.#say(PAD_RESET_DONE);
      },
    }, 'Yes');
    clearChildren(this.question).append(makeElement('p', PAD_RESET_QUESTION), yes,
      makeElement('button', { type: 'button', onclick: () => { this.question.hidden = true; } }, 'Cancel'));
    this.question.hidden = false;
  }

  /** @param {string} text */
  #say(text) {
    this.message.textContent = text;
  }

  /** @param {KeyboardEvent} event */
  #key(event) {
    event.stopPropagation();
    if (this.capture) {
      const step = this.capture.key(event.code, padBindings());
      if (step) {
        event.preventDefault();
        this.#finish(step);
      }
      return;
    }
    if (event.code !== 'Escape') return;
    event.preventDefault();
    if (this.calibration.running) this.#say(this.calibration.cancel().message);
    else this.close();
  }

  dispose() {
    this.close();
    this.element.remove();
  }
}
