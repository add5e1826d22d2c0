// A clock for the heads-up display's tests and benchmarks: time, timers and animation frames
// that move only when told, and a count of what is pending.

export class HudTestClock {
  constructor(start = 10_000) {
    this.time = start;
    this.nextId = 1;
    /** @type {Map<number, { at: number, run: (time: number) => void, frame: boolean }>} */
    this.waiting = new Map();
  }

  now() {
    return this.time;
  }

  setTimeout(run, ms) {
    const id = this.nextId++;
    this.waiting.set(id, { at: this.time + Math.max(0, ms), run, frame: false });
    return id;
  }

  clearTimeout(id) {
    if (this.waiting.get(id)?.frame === false) this.waiting.delete(id);
  }

  requestAnimationFrame(run) {
    const id = this.nextId++;
    this.waiting.set(id, { at: this.time + 16, run, frame: true });
    return id;
  }

  cancelAnimationFrame(id) {
    if (this.waiting.get(id)?.frame === true) this.waiting.delete(id);
  }

  /** How many timers and frames are pending. */
  get pending() {
    return this.waiting.size;
  }

  /** Runs whatever falls due within `ms`, in time order. */
  advance(ms) {
    const end = this.time + ms;
    for (;;) {
      let due = null;
      for (const [id, entry] of this.waiting) {
        if (entry.at <= end && (!due || entry.at < due.entry.at)) due = { id, entry };
      }
      if (!due) break;
      this.waiting.delete(due.id);
      this.time = Math.max(this.time, due.entry.at);
      due.entry.run(this.time);
    }
    this.time = end;
  }
}
