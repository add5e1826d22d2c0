/**
 * How late the page's timers ran lately: a tick every second notes how much later than one
 * second after the previous tick it came, and keeps those notes for 30 seconds. A throttled
 * background tab or a long task shows up here, which helps read a lost connection.
 */

const TICK_MS = 1000;
const KEEP_MS = 30000;

export class LatenessMonitor {
  /** @param {import('../session/clock.js').Clock} clock */
  constructor(clock) {
    this.clock = clock;
    this.lastTick = clock.now();
    /** @type {{ at: number, lateMs: number }[]} */
    this.records = [];
    this.timer = clock.setInterval(() => this.tick(), TICK_MS);
  }

  tick() {
    const now = this.clock.now();
    const lateMs = now - this.lastTick - TICK_MS;
    this.lastTick = now;
    if (lateMs > 0) this.records.push({ at: now, lateMs });
    this.forgetOld(now);
  }

  /** @param {number} now */
  forgetOld(now) {
    while (this.records.length > 0 && now - this.records[0].at > KEEP_MS) this.records.shift();
  }

  /** The worst lateness kept, or of the tick that is due now, in milliseconds. */
  worst() {
    const now = this.clock.now();
    this.forgetOld(now);
    let worst = Math.max(0, now - this.lastTick - TICK_MS);
    for (const record of this.records) worst = Math.max(worst, record.lateMs);
    return worst;
  }

  stop() {
    this.clock.clearInterval(this.timer);
  }
}
