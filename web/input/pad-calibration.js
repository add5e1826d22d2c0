import { menuEdges } from './pad-input.js';

/**
 * Finding the right stick's axes by asking the player to push it right, then up. One reading
 * per animation frame; time is passed in.
 * @typedef {import('./read-pad.js').PadReading} PadReading
 * @typedef {{ message: string, done: boolean, saved: import('./stored-pad.js').Calibration | null }} CalibrationStep
 */

const STEP_MS = 10000;
const HOLD_MS = 400;
const PUSHED = 0.6;
const RELEASED = 0.25;
const FIRST_AXIS = 2;

export const CALIBRATION_RESET = 'Calibration reset: the right stick is found by itself again.';

export class PadCalibration {
  /** @type {{ id: string, rest: number[], step: 'right' | 'up', deadline: number, waiting: boolean,
   *   held: { axis: number, since: number } | null, right: { axis: number, negative: boolean } | null,
   *   previous: PadReading['state'] } | null} */
  #run = null;

  get running() {
    return this.#run !== null;
  }

  /**
   * @param {PadReading | null} reading
   * @param {number} now milliseconds
   * @returns {CalibrationStep}
   */
  start(reading, now) {
    if (!reading) return this.#end('No gamepad found.');
    this.#run = {
      id: reading.id,
      rest: [...reading.axes],
      step: 'right',
      deadline: now + STEP_MS,
      waiting: false,
      held: null,
      right: null,
      previous: reading.state,
    };
    return this.#going('Calibrating: push the right stick fully RIGHT and hold it.');
  }

  /** Escape: stops a running calibration. */
  cancel() {
    return this.#end('Calibration cancelled.');
  }

  /**
   * @param {PadReading | null} reading
   * @param {number} now milliseconds
   * @returns {CalibrationStep | null} null while nothing changed
   */
  frame(reading, now) {
    const run = this.#run;
    if (!run) return null;
    if (!reading) return this.#end('No gamepad found - calibration cancelled.');
    if (menuEdges(reading.state, run.previous).back) return this.#end('Calibration cancelled.');
    run.previous = reading.state;
    if (reading.id !== run.id) return this.#end('The gamepad changed - calibration cancelled.');
    const offsets = reading.axes.map((value, axis) => value - (run.rest[axis] ?? 0));
    if (run.waiting) {
      if (offsets.some((offset, axis) => axis >= FIRST_AXIS && Math.abs(offset) > RELEASED)) return null;
      run.waiting = false;
      run.deadline = now + STEP_MS;
    }
    if (now > run.deadline) return this.#end('No push on the right stick - calibration cancelled.');
    const axis = this.#candidate(offsets, run.right?.axis ?? -1);
    if (axis < 0) {
      run.held = null;
      return null;
    }
    if (run.held?.axis !== axis) run.held = { axis, since: now };
    if (now - run.held.since < HOLD_MS) return null;
    return this.#found(axis, offsets[axis] < 0);
  }

  /**
   * The axis from 2 on that is pushed furthest, preferring one other than the right push's.
   * @param {number[]} offsets
   * @param {number} rightAxis
   */
  #candidate(offsets, rightAxis) {
    let best = -1;
    for (let axis = FIRST_AXIS; axis < offsets.length; axis += 1) {
      if (axis === rightAxis || Math.abs(offsets[axis]) < PUSHED) continue;
      if (best < 0 || Math.abs(offsets[axis]) > Math.abs(offsets[best])) best = axis;
    }
    if (best < 0 && rightAxis >= 0 && Math.abs(offsets[rightAxis] ?? 0) >= PUSHED) return rightAxis;
    return best;
  }

  /**
   * @param {number} axis
   * @param {boolean} negative
   */
  #found(axis, negative) {
    const run = /** @type {NonNullable<typeof this.#run>} */ (this.#run);
    if (run.step === 'right') {
      run.step = 'up';
      run.right = { axis, negative };
      run.waiting = true;
      run.held = null;
      return this.#going(`Right: axis ${axis}. Let go, then push the right stick fully UP and hold it.`);
    }
    const right = /** @type {{ axis: number, negative: boolean }} */ (run.right);
    if (axis === right.axis) return this.#end('The same axis moved both times - try again, pushing straight right, then straight up.');
    const saved = Object.freeze({ x: right.axis, y: axis, flipX: right.negative, flipY: !negative });
    const reversed = saved.flipX || saved.flipY ? ' (reversed where needed)' : '';
    return this.#end(`Saved for this pad in this browser: right stick on axes ${saved.x} and ${saved.y}${reversed}.`, saved);
  }

  /** @param {string} message */
  #going(message) {
    return { message, done: false, saved: null };
  }

  /**
   * @param {string} message
   * @param {import('./stored-pad.js').Calibration | null} [saved]
   */
  #end(message, saved = null) {
    this.#run = null;
    return { message, done: true, saved };
  }
}
