/**
 * The limits on what plays at once: at most 24 effects, the quietest giving way to a louder
 * one, and a cap on death cries, the farthest giving way to a nearer one.
 *
 * @typedef {{ level: number, stop: () => void }} PlayingEffect
 * @typedef {{ distance: number, stop: () => void }} PlayingScream
 */

export const MAX_EFFECTS = 24;

export class EffectPool {
  constructor(max = MAX_EFFECTS) {
    this.max = max;
    /** @type {Set<PlayingEffect>} */
    this.playing = new Set();
  }

  /** Makes room for an effect of `level`: false when it is dropped. */
  admit(level) {
    if (this.playing.size < this.max) return true;
    let quietest = null;
    for (const effect of this.playing) if (!quietest || effect.level < quietest.level) quietest = effect;
    if (!quietest || quietest.level >= level) return false;
    this.playing.delete(quietest);
    quietest.stop();
    return true;
  }

  /** @param {PlayingEffect} effect */
  add(effect) {
    this.playing.add(effect);
  }

  /** @param {PlayingEffect} effect */
  remove(effect) {
    this.playing.delete(effect);
  }
}

export class ScreamPool {
  constructor() {
    /** @type {Set<PlayingScream>} */
    this.playing = new Set();
  }

  /** Makes room for a scream at `distance` under `cap` (0: no limit): false when refused. */
  admit(distance, cap) {
    if (cap === 0 || this.playing.size < cap) return true;
    let farthest = null;
    for (const scream of this.playing) if (!farthest || scream.distance > farthest.distance) farthest = scream;
    if (!farthest || farthest.distance <= distance) return false;
    this.playing.delete(farthest);
    farthest.stop();
    return true;
  }

  /** @param {PlayingScream} scream */
  add(scream) {
    this.playing.add(scream);
  }

  /** @param {PlayingScream} scream */
  remove(scream) {
    this.playing.delete(scream);
  }
}
