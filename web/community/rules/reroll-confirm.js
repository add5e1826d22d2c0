/**
 * The armed confirmation of a quest reroll, shared by the Modern row and the Classic box.
 * Times are milliseconds of the page clock, passed in. An arming lapses after 5 s; a
 * confirmation within 300 ms of arming is ignored.
 *
 * @typedef {{ index: number, label: string, free: boolean, at: number }} ArmedReroll
 * @typedef {{ changed: boolean, further: boolean, reroll: number | null }} KeyOutcome
 *   `changed`: the row or box must be redrawn; `further`: the panel handles the key as well;
 *   `reroll`: the daily to send a reroll for
 */

export const REROLL_LAPSE_MS = 5000;
export const REROLL_GUARD_MS = 300;

/** Keys the Modern row leaves alone while armed (they press buttons, move focus or close). */
const MODERN_PASSED = new Set(['Enter', ' ', 'Tab', 'q', 'Q']);

export class RerollConfirm {
  /** @type {ArmedReroll | null} */
  armed = null;
  /** @type {'cancel' | 'confirm'} */
  focus = 'cancel';

  /**
   * Arms a rerollable daily; anything else arms nothing.
   * @param {{ index: number, label: string, free: boolean, canReroll: boolean, weekly?: boolean }} row
   * @param {number} now
   */
  arm(row, now) {
    if (!row?.canReroll || row.weekly) return false;
    this.armed = { index: row.index, label: row.label, free: row.free, at: now };
    this.focus = 'cancel';
    return true;
  }

  /** Whether an arming stands at this moment (a lapsed one is dropped). @param {number} now */
  isArmed(now) {
    if (this.armed && now - this.armed.at >= REROLL_LAPSE_MS) this.disarm();
    return this.armed !== null;
  }

  /** When the standing arming lapses, or null. */
  lapsesAt() {
    return this.armed ? this.armed.at + REROLL_LAPSE_MS : null;
  }

  disarm() {
    const was = this.armed !== null;
    this.armed = null;
    this.focus = 'cancel';
    return was;
  }

  /**
   * Confirms: the daily's index to reroll, or null (nothing armed, lapsed, or too soon, which
   * keeps the arming).
   * @param {number} now
   */
  confirm(now) {
    if (!this.isArmed(now)) return null;
    const armed = /** @type {ArmedReroll} */ (this.armed);
    if (now - armed.at < REROLL_GUARD_MS) return null;
    this.disarm();
    return armed.index;
  }

  /** Presses the focused button. @param {number} now */
  press(now) {
    if (this.focus === 'cancel') {
      this.disarm();
      return null;
    }
    return this.confirm(now);
  }

  /** @param {-1 | 1} step */
  moveFocus(step) {
    this.focus = step > 0 ? 'confirm' : 'cancel';
  }

  /**
   * A key while armed, by the interface's rules.
   * @param {string} key `KeyboardEvent.key`
   * @param {'modern' | 'classic'} style
   * @param {number} now
   * @returns {KeyOutcome}
   */
  key(key, style, now) {
    if (!this.isArmed(now)) return { changed: false, further: true, reroll: null };
    if (key === 'ArrowLeft' || key === 'ArrowRight') {
      this.moveFocus(key === 'ArrowLeft' ? -1 : 1);
      return { changed: true, further: false, reroll: null };
    }
    if (key === 'Escape') return { changed: this.disarm(), further: false, reroll: null };
    if (style === 'modern') {
      if (MODERN_PASSED.has(key)) return { changed: false, further: true, reroll: null };
      return { changed: this.disarm(), further: false, reroll: null };
    }
    if (key === 'Enter') {
      const reroll = this.press(now);
      return { changed: true, further: false, reroll };
    }
    if (key === 'r' || key === 'R') return { changed: false, further: false, reroll: null };
    return { changed: this.disarm(), further: true, reroll: null };
  }
}
