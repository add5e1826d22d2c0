/**
 * One finger on an aim button (CAST, left CAST, a quick spell): pending at the press, "aim"
 * once it moves more than 11 pixels, "hold" when 250 milliseconds pass while still pending.
 * @typedef {'pending' | 'aim' | 'hold'} PressState
 * @typedef {'tap' | 'aimed' | 'cancel' | 'holdEnd'} PressEnd
 */

export const HOLD_MS = 250;
const SLOP = 11;

export class AimPress {
  /** @type {PressState} */
  state = 'pending';

  /**
   * @param {number} x
   * @param {number} y
   */
  constructor(x, y) {
    this.x0 = x;
    this.y0 = y;
  }

  /**
   * @param {number} x
   * @param {number} y
   * @returns {boolean} whether the press became an aim just now
   */
  move(x, y) {
    if (this.state !== 'pending' || !(Math.hypot(x - this.x0, y - this.y0) > SLOP)) return false;
    this.state = 'aim';
    return true;
  }

  /** @returns {boolean} whether the press became a hold just now */
  timer() {
    if (this.state !== 'pending') return false;
    this.state = 'hold';
    return true;
  }

  /**
   * @param {boolean} inside the finger lifted over the button
   * @returns {PressEnd}
   */
  release(inside) {
    if (this.state === 'pending') return 'tap';
    if (this.state === 'hold') return 'holdEnd';
    return inside ? 'cancel' : 'aimed';
  }

  /** A cancelled pointer ends a hold and does nothing else. @returns {PressEnd | null} */
  cancel() {
    return this.state === 'hold' ? 'holdEnd' : null;
  }
}
