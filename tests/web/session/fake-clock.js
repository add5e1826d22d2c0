// A clock and timers that move only when the test says so.

export class FakeClock {
  constructor(start = 1_700_000_000_000) {
    this.time = start;
    this.timers = new Map();
    this.nextId = 1;
  }

  now() {
    return this.time;
  }

  setTimeout(run, ms) {
    const id = this.nextId++;
    this.timers.set(id, { at: this.time + Math.max(0, ms), run, every: 0 });
    return id;
  }

  setInterval(run, ms) {
    const id = this.nextId++;
    this.timers.set(id, { at: this.time + ms, run, every: ms });
    return id;
  }

  clearTimeout(id) {
    this.timers.delete(id);
  }

  clearInterval(id) {
    this.timers.delete(id);
  }

  /** Runs every timer that falls due within `ms`, in time order, letting promises settle. */
  async advance(ms) {
    const end = this.time + ms;
    for (;;) {
      await settle();
      let due = null;
      for (const [id, timer] of this.timers) {
        if (timer.at <= end && (!due || timer.at < due.timer.at)) due = { id, timer };
      }
      if (!due) break;
      this.time = Math.max(this.time, due.timer.at);
      if (due.timer.every) due.timer.at += due.timer.every;
      else this.timers.delete(due.id);
      due.timer.run();
    }
    this.time = end;
    await settle();
  }
}

/** Lets every pending promise callback run. */
export function settle() {
  return new Promise((resolve) => setImmediate(resolve));
}
