import { systemClock } from '../../session/clock.js';
import { ActivityGate } from './activity-gate.js';
import { IdleWarning } from './idle-warning.js';

/**
 * Tells the server of the player's activity without flooding it, and shows its inactivity
 * warning. Only what the user did counts: events the browser marks as trusted, and changes
 * of a game controller's buttons and sticks.
 *
 * @typedef {object} IdleClient the bound `GameClient`'s part in it
 * @property {() => void} activity
 * @property {((notice: { warning: boolean, seconds: number }) => void) | null} onIdleNotice
 *
 * @typedef {{ index: number, buttons: readonly { pressed: boolean }[], axes: readonly number[] }} Pad
 *
 * @typedef {object} WatchOptions
 * @property {Pick<Window, 'addEventListener'>} [view] where the user's input is heard
 * @property {import('../../session/clock.js').Clock} [clock]
 * @property {() => Iterable<Pad | null>} [pads] the connected game controllers
 */

const TICK_MS = 500;
const INPUT_EVENTS = ['pointerdown', 'pointermove', 'keydown', 'wheel', 'touchstart'];
const DEFLECTED = 0.5;

/** @param {number} value */
const axisSign = (value) => (value > DEFLECTED ? 1 : value < -DEFLECTED ? -1 : 0);

function connectedPads() {
  try {
    return globalThis.navigator?.getGamepads?.() ?? [];
  } catch {
    return [];
  }
}

export class IdleWatch {
  /** @type {IdleClient | null} */
  #client = null;
  #gate = new ActivityGate();
  #pads = '';

  /** @param {WatchOptions} [options] */
  constructor({ view = globalThis, clock = systemClock, pads = connectedPads } = {}) {
    this.clock = clock;
    this.readPads = pads;
    this.warning = new IdleWarning(clock);
    const heard = (/** @type {Event} */ event) => {
      if (event.isTrusted) this.input();
    };
    for (const type of INPUT_EVENTS) view.addEventListener(type, heard, { capture: true, passive: true });
    clock.setInterval(() => {
      this.#pollPads();
      this.#flush();
    }, TICK_MS);
  }

  /** @param {IdleClient} client */
  bind(client) {
    this.#client = client;
    this.#gate.reset();
    this.warning.hide();
    client.onIdleNotice = (notice) => {
      if (this.#client !== client) return;
      this.#gate.warned = notice.warning;
      if (notice.warning) this.warning.show(notice.seconds);
      else this.warning.hide();
    };
  }

  unbind() {
    this.#client = null;
    this.#gate.reset();
    this.warning.hide();
  }

  /** The player did something. */
  input() {
    if (!this.#client) return;
    this.warning.hide();
    if (this.#gate.input(this.clock.now())) this.#client.activity();
  }

  #flush() {
    if (this.#client && this.#gate.due(this.clock.now())) this.#client.activity();
  }

  #pollPads() {
    let signature = '';
    let active = false;
    for (const pad of this.readPads()) {
      if (!pad) continue;
      const buttons = pad.buttons.map((button) => (button.pressed ? 1 : 0));
      const axes = pad.axes.map(axisSign);
      active ||= buttons.includes(1) || axes.some((sign) => sign !== 0);
      signature += `${pad.index}:${buttons.join('')}:${axes.join(',')};`;
    }
    const changed = signature !== this.#pads;
    this.#pads = signature;
    if (changed && active) this.input();
  }
}
