/**
 * The mouse wheel readies the next or previous spell, one step per notch of a classic wheel and
 * one per 100 pixels of a smooth-scrolling touchpad, never two within 60 milliseconds. With the
 * scoreboard open the wheel scrolls it instead.
 * @typedef {{ deltaX?: number, deltaY: number, deltaMode?: number }} WheelLike
 * @typedef {{ boardOpen: boolean, locked: boolean, enabled: boolean, now: number }} WheelFacts
 * @typedef {{ board: number } | { step: 1 | -1 } | null} WheelAnswer
 */

const LINE = 1;
const PAGE = 2;
const NOTCH = 100;
/** A classic wheel notch as some browsers report it in pixels. */
const PIXEL_NOTCH = 4.000244140625;
const BOARD_PIXELS_PER_LINE = 20;
const QUIET_MS = 250;
const STEP_GAP_MS = 60;

const NEXT = Object.freeze({ step: /** @type {const} */ (1) });
const PREVIOUS = Object.freeze({ step: /** @type {const} */ (-1) });

export class WheelSpells {
  accumulated = 0;
  lastEvent = -Infinity;
  lastStep = -Infinity;

  /**
   * @param {WheelLike} event
   * @param {WheelFacts} facts
   * @returns {WheelAnswer}
   */
  handle(event, { boardOpen, locked, enabled, now }) {
    const dy = event.deltaY;
    if (boardOpen) {
      this.accumulated = 0;
      if (!Number.isFinite(dy)) return null;
      return { board: event.deltaMode === LINE ? dy * BOARD_PIXELS_PER_LINE : dy };
    }
    if (!locked || !enabled) {
      this.accumulated = 0;
      return null;
    }
    if (!Number.isFinite(dy) || dy === 0) return null;
    const dx = typeof event.deltaX === 'number' ? event.deltaX : 0;
    if (!(Math.abs(dy) > Math.abs(dx))) return null;

    let pixels = dy;
    if (event.deltaMode === LINE) pixels = (dy * NOTCH) / 3;
    else if (event.deltaMode === PAGE) pixels = dy * 800;
    const pixelMode = event.deltaMode !== LINE && event.deltaMode !== PAGE;
    if (Math.abs(pixels) >= 30 || (pixelMode && Number.isInteger(dy / PIXEL_NOTCH))) pixels = Math.sign(pixels) * NOTCH;

    if (now - this.lastEvent > QUIET_MS || Math.sign(pixels) !== Math.sign(this.accumulated)) this.accumulated = 0;
    this.lastEvent = now;
    this.accumulated = Math.min(NOTCH, Math.max(-NOTCH, this.accumulated + pixels));

    if (Math.abs(this.accumulated) < NOTCH || now - this.lastStep < STEP_GAP_MS) return null;
    const answer = this.accumulated > 0 ? NEXT : PREVIOUS;
    this.accumulated = 0;
    this.lastStep = now;
    return answer;
  }

  reset() {
    this.accumulated = 0;
    this.lastEvent = -Infinity;
    this.lastStep = -Infinity;
  }
}
