/**
 * @typedef {object} MotionSample
 * @property {number} x
 * @property {number} y
 * @property {number} z
 * @property {number} stamp the server's time stamp word of the move
 * @property {number} cutDistance a jump further than this is a cut, not a movement
 * @property {number} at page time of arrival
 */

/** The latest reported positions of remote players, which the arena draws them from. */
export class MotionSamples {
  constructor() {
    /** @type {Map<number, MotionSample>} */
    this.latest = new Map();
  }

  /** @param {number} id @param {MotionSample} sample */
  push(id, sample) {
    this.latest.set(id, sample);
  }

  /** @param {number} id */
  forget(id) {
    this.latest.delete(id);
  }
}
