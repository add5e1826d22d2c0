/**
 * The limits on what plays at once: at most 24 effects, the quietest giving way to a louder
 * one, and a cap on death cries, the farthest giving way to a nearer one.
 *
 * @typedef {{ measure: number, stop: () => void }} Playing
 */

export const MAX_EFFECTS = 24;

export class YieldingPool {
  /** @param {(playing: number, incoming: number) => boolean} yields whether a playing one gives way to a new one */
  constructor(yields) {
    this.yields = yields;
    /** @type {Set<Playing>} */
    this.playing = new Set();
  }

  /** Makes room for a new one under `cap` (0: no limit): false when it is refused. */
  admit(measure, cap) {
    if (cap === 0 || this.playing.size < cap) return true;
    let weakest = null;
    for (const entry of this.playing) if (!weakest || this.yields(entry.measure, weakest.measure)) weakest = entry;
    if (!weakest || !this.yields(weakest.measure, measure)) return false;
    this.playing.delete(weakest);
    weakest.stop();
    return true;
  }

  /** @param {Playing} entry */
  add(entry) {
    this.playing.add(entry);
  }

  /** @param {Playing} entry */
  remove(entry) {
    this.playing.delete(entry);
  }
}

/** Effects by level: the quietest gives way to a louder one. */
export const effectPool = () => new YieldingPool((playing, incoming) => playing < incoming);

/** Screams by distance: the farthest gives way to a nearer one. */
export const screamPool = () => new YieldingPool((playing, incoming) => playing > incoming);
