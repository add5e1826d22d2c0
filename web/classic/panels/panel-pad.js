import { PadFrames, PadMemory, menuEdges, padCalibration, readPad } from '../../input/index.js';

/**
 * The gamepad on an open Classic panel, as the keys it stands for: B is Escape, A is Enter,
 * the d-pad or the left stick the arrows. Only moves that start at a reading count, and none
 * on the first reading after the panel took the controller, so a button held while the panel
 * opened does nothing.
 *
 * @typedef {() => ArrayLike<Gamepad | null> | null | undefined} GetGamepads
 */

/** @type {[keyof ReturnType<typeof menuEdges>, string][]} */
const EDGE_KEYS = [['back', 'Escape'], ['press', 'Enter'], ['up', 'ArrowUp'], ['down', 'ArrowDown'], ['left', 'ArrowLeft'], ['right', 'ArrowRight']];

/** The keys of the menu moves that start now. @param {ReturnType<typeof menuEdges>} edges */
export function panelPadKeys(edges) {
  return EDGE_KEYS.filter(([edge]) => edges[edge]).map(([, key]) => key);
}

/** The browser's controllers; none where it has no Gamepad interface. */
const browserPads = () => (typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : null);

export class PanelPad {
  /** @param {GetGamepads} [getGamepads] */
  constructor(getGamepads = browserPads) {
    this.getGamepads = getGamepads;
    this.memory = new PadMemory((id) => padCalibration(id));
    this.frames = new PadFrames();
  }

  /**
   * The keys newly given since the last reading; nothing while the panel does not hold the
   * controller (`holding` false).
   * @param {boolean} holding
   * @returns {string[]}
   */
  keys(holding) {
    const reading = holding ? readPad(this.getGamepads, this.memory) : null;
    const previous = this.frames.next(reading?.state ?? null, !holding);
    if (!reading || previous === null) return [];
    return panelPadKeys(menuEdges(reading.state, previous));
  }
}
