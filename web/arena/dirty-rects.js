/**
 * Rectangles of changed light squares (x0, y0, x1, y1 inclusive), kept per watcher so that each
 * render copy takes only what changed since it last looked.
 * @typedef {[number, number, number, number]} Rect
 */

const MOST_RECTS = 64;
const RECENT = 4;

export class DirtyRects {
  /** @param {number} width @param {number} height */
  constructor(width, height) {
    this.width = width;
    this.height = height;
    /** @type {Set<{ rects: Rect[], whole: boolean }>} */
    this.watchers = new Set();
  }

  /** @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1 */
  add(x0, y0, x1, y1) {
    const rx0 = Math.max(0, x0);
    const ry0 = Math.max(0, y0);
    const rx1 = Math.min(this.width - 1, x1);
    const ry1 = Math.min(this.height - 1, y1);
    if (rx0 > rx1 || ry0 > ry1) return;
    const whole = rx0 === 0 && ry0 === 0 && rx1 === this.width - 1 && ry1 === this.height - 1;
    for (const watcher of this.watchers) {
      if (watcher.whole) continue;
      if (whole || watcher.rects.length + 1 >= MOST_RECTS) {
        this.#wholeFor(watcher);
        continue;
      }
      const recent = watcher.rects.slice(-RECENT);
      if (recent.some((r) => r[0] === rx0 && r[1] === ry0 && r[2] === rx1 && r[3] === ry1)) continue;
      watcher.rects.push([rx0, ry0, rx1, ry1]);
    }
  }

  all() {
    this.add(0, 0, this.width - 1, this.height - 1);
  }

  /** @param {{ rects: Rect[], whole: boolean }} watcher */
  #wholeFor(watcher) {
    watcher.whole = true;
    watcher.rects = [[0, 0, this.width - 1, this.height - 1]];
  }

  watch() {
    const watcher = { rects: /** @type {Rect[]} */ ([]), whole: false };
    this.watchers.add(watcher);
    return {
      get rects() {
        return watcher.rects;
      },
      /** The rectangles changed since the last take. */
      take: () => {
        const taken = watcher.rects;
        watcher.rects = [];
        watcher.whole = false;
        return taken;
      },
      close: () => {
        this.watchers.delete(watcher);
      },
    };
  }
}
