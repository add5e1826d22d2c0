import {
  PadFrames, PadMemory, boardScroll, buttonCounts, deadZones, mouseSettings, padBindings, padCalibration, padConnectedLine, padInput,
  padInvertY, padKind, readPad, tipCardButton,
} from '../input/index.js';

/**
 * The controller in the arena, polled once per frame: its sticks move and look, its buttons'
 * edges act, and its held flags join the keys' (the input's `pad.held`). While the
 * administrator panel or a Controls panel is open it is gated: nothing it holds counts, and
 * a button held across the gate fires nothing when the gate lifts. In controller mode (with a
 * standard pad) the page's controller navigation gates it too, the menu button may open the
 * options, a free stick button presses a tip card's main button, and low health vibrates.
 *
 * @typedef {object} PadParts
 * @property {import('./arena-input.js').ArenaInput} input
 * @property {(controllerMode: boolean) => boolean} gated
 * @property {() => boolean} controllerMode whether the player has controller mode on
 * @property {() => boolean} resultsShown whether the results panel hides the view
 * @property {(pixels: number) => void} scrollBoard
 * @property {() => HTMLElement | null} tipButton a shown tip card's main button
 * @property {() => boolean} lowHealth
 * @property {(kind: string) => void} rumble
 * @property {(yaw: number) => void} turnBy
 * @property {(action: string) => void} act cast, use, bias, minimap
 * @property {() => void} refreshHud
 * @property {(slot: number) => void} selectSlot
 * @property {(controllerMode: boolean) => void} openMenu
 * @property {() => void} togglePerspective
 * @property {(text: string, cls?: string) => void} notice
 * @property {(text: string) => void} connected the chat line when a controller arrives
 * @property {() => ArrayLike<Gamepad | null> | null | undefined} [getGamepads]
 */

const HELD = Object.freeze(['forward', 'back', 'strafeLeft', 'strafeRight', 'run', 'jump', 'crouch', 'cast', 'scoreboard']);
const STANDARD = 'standard';
const RIGHT_Y = 3;

export class PadPolling {
  /** Whether the controller has been active once; until then it does nothing. */
  awake = false;
  /** @type {string | null} */
  seenId = null;
  held = Object.fromEntries(HELD.map((action) => [action, false]));
  state = { held: this.held };

  /** @param {PadParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.memory = new PadMemory((id) => padCalibration(id));
    this.frames = new PadFrames();
    this.getGamepads = parts.getGamepads ?? (() => (typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : null));
  }

  /**
   * @param {number} seconds the frame's length
   */
  frame(seconds) {
    const { parts } = this;
    const reading = readPad(this.getGamepads, this.memory);
    if (!reading) {
      this.#clear();
      this.frames.next(null, true);
      this.seenId = null;
      return;
    }
    const kind = padKind(reading.id);
    const bindings = padBindings();
    if (reading.id !== this.seenId) {
      this.seenId = reading.id;
      parts.connected(padConnectedLine(reading.id, bindings, kind));
    }
    const controllerMode = parts.controllerMode() && reading.mapping === STANDARD;
    const previous = this.frames.next(reading.state, parts.gated(controllerMode));
    if (previous === null) {
      this.#clear();
      return;
    }
    const mouse = mouseSettings();
    const zones = deadZones();
    const pad = padInput(reading.state, previous, seconds, mouse.sensitivity, padInvertY(mouse.invertY), bindings, zones);
    if (pad.active) this.awake = true;
    if (!this.awake) return;
    if (pad.scoreboard) {
      const pixels = boardScroll(reading.state.axes[RIGHT_Y], seconds);
      if (pixels !== 0) parts.scrollBoard(pixels);
    } else if (!parts.resultsShown()) {
      parts.turnBy(pad.yaw);
      parts.input.lookBy(pad.pitch);
    }
    if (pad.cast) parts.act('cast');
    if (pad.use) parts.act('use');
    if (pad.bias) parts.act('bias');
    if (pad.minimap) parts.act('minimap');
    if (pad.nextSlot || pad.prevSlot) {
      parts.input.stepSlot(pad.nextSlot ? 1 : -1);
      parts.refreshHud();
    }
    if (pad.slot !== null) parts.selectSlot(pad.slot);
    if (pad.autoRun) {
      parts.input.autoRun = !parts.input.autoRun;
      parts.notice(parts.input.autoRun ? 'Always run' : 'Walk (push the stick to the edge to run)');
    }
    if (pad.torch) parts.input.toggleTorch();
    if (pad.view) parts.togglePerspective();
    if (pad.menu) parts.openMenu(controllerMode);
    if (controllerMode) this.#controllerMode(reading.state, previous, bindings, zones.trigger);
    const held = this.held;
    held.forward = pad.forward;
    held.back = pad.back;
    held.strafeLeft = pad.left;
    held.strafeRight = pad.right;
    held.run = pad.run;
    held.jump = pad.jump;
    held.crouch = pad.crouch;
    held.cast = pad.castHeld;
    held.scoreboard = pad.scoreboard;
    parts.input.pad = this.state;
  }

  /**
   * @param {import('../input/read-pad.js').PadState} state
   * @param {import('../input/read-pad.js').PadState} previous
   * @param {import('../input/pad-actions.js').PadBindings} bindings
   * @param {number} triggerZone
   */
  #controllerMode(state, previous, bindings, triggerZone) {
    const { parts } = this;
    const tip = tipCardButton(bindings);
    if (tip !== null && buttonCounts(state, tip, triggerZone) && !buttonCounts(previous, tip, triggerZone)) parts.tipButton()?.click();
    if (parts.lowHealth()) parts.rumble('lowHealth');
  }

  #clear() {
    for (const action of HELD) this.held[action] = false;
    this.parts.input.pad = null;
  }

  dispose() {
    this.#clear();
  }
}
