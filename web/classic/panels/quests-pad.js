/**
 * The gamepad on the Classic quests panel, as the keys it stands for: the d-pad or the left
 * stick give the arrows, A is Enter, B Escape, LB and RB the previous and next tab, Y is R.
 * Only newly pressed buttons count; a stick counts once it is past 0.7 after a dead zone of
 * 0.5, and again after it came back.
 * @typedef {{ buttons: ArrayLike<{ pressed: boolean }>, axes: ArrayLike<number> }} PadState
 */

const BUTTON_KEYS = Object.freeze([[0, 'Enter'], [1, 'Escape'], [3, 'r'], [4, 'ArrowLeft'], [5, 'ArrowRight'], [12, 'ArrowUp'], [13, 'ArrowDown'], [14, 'ArrowLeft'], [15, 'ArrowRight']]);
const DEAD_ZONE = 0.5;
const PAST = 0.7;

/** @param {number} value */
function stick(value) {
  const size = Math.abs(value);
  if (!(size > DEAD_ZONE)) return 0;
  const past = (size - DEAD_ZONE) / (1 - DEAD_ZONE);
  return past > PAST ? Math.sign(value) : 0;
}

export class QuestsPad {
  /** @type {Set<string>} */
  #held = new Set();

  /**
   * The keys newly pressed since the last reading.
   * @param {PadState | null} pad
   * @returns {string[]}
   */
  keys(pad) {
    /** @type {Set<string>} */
    const now = new Set();
    if (pad) {
      for (const [button, key] of BUTTON_KEYS) if (pad.buttons[button]?.pressed) now.add(`${button}:${key}`);
      const x = stick(pad.axes[0] ?? 0);
      const y = stick(pad.axes[1] ?? 0);
      if (x) now.add(`x:${x > 0 ? 'ArrowRight' : 'ArrowLeft'}`);
      if (y) now.add(`y:${y > 0 ? 'ArrowDown' : 'ArrowUp'}`);
    }
    const fresh = [...now].filter((held) => !this.#held.has(held)).map((held) => held.slice(held.indexOf(':') + 1));
    this.#held = now;
    return fresh;
  }
}
