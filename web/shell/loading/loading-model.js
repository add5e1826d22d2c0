/**
 * The arena loading's progress: four stages on one bar that never goes back, the optional
 * enhanced art, and connection trouble shown until a deadline. Time is passed in.
 *
 * @typedef {'map' | 'textures' | 'opening' | 'joining'} Stage
 * @typedef {{ done: boolean, failed: boolean, progress: number | null }} ArtState
 * @typedef {object} LoadingSnapshot
 * @property {Stage} stage
 * @property {string} label
 * @property {true} [retrying]
 * @property {number} progress 0 to 1
 * @property {ArtState | null} art
 * @property {boolean} finished
 */

export const STAGES = Object.freeze([
  { stage: 'map', from: 0, to: 0.1, label: 'Loading map…' },
  { stage: 'textures', from: 0.1, to: 0.7, label: 'Loading textures…' },
  { stage: 'opening', from: 0.7, to: 0.85, label: 'Opening arena…' },
  { stage: 'joining', from: 0.85, to: 1, label: 'Joining…' },
]);

const RETRY_MS = 3500;

/** @param {string} stage */
const indexOf = (stage) => STAGES.findIndex((entry) => entry.stage === stage);

export class LoadingModel {
  /** @param {number} now */
  constructor(now) {
    this.stageIndex = 0;
    this.fraction = 0;
    this.progress = 0;
    /** @type {ArtState | null} */
    this.art = null;
    this.retryUntil = 0;
    this.finished = false;
    this.changedAt = now;
  }

  get stage() {
    return /** @type {Stage} */ (STAGES[this.stageIndex].stage);
  }

  /**
   * @param {Stage} stage @param {number} fraction @param {number} now
   * @returns {boolean} whether it was taken
   */
  set(stage, fraction, now) {
    const index = indexOf(stage);
    if (this.finished || index < 0 || index < this.stageIndex) return false;
    const value = Math.min(1, Math.max(0, Number.isFinite(fraction) ? fraction : 0));
    if (index === this.stageIndex && value <= this.fraction) return false;
    this.stageIndex = index;
    this.fraction = value;
    const { from, to } = STAGES[index];
    this.progress = Math.max(this.progress, from + (to - from) * value);
    this.changedAt = now;
    return true;
  }

  /** @param {Stage} stage @param {number} done @param {number} total @param {number} now */
  files(stage, done, total, now) {
    return this.set(stage, total > 0 ? done / total : 0, now);
  }

  /**
   * @param {number} now @param {number} [duration]
   * @returns {boolean} whether this starts a new period of trouble
   */
  retrying(now, duration = RETRY_MS) {
    if (this.finished) return false;
    const fresh = this.retryUntil <= now;
    this.retryUntil = now + duration;
    return fresh;
  }

  /** @param {ArtState | null} art @param {number} now */
  setArt(art, now) {
    const same = JSON.stringify(art) === JSON.stringify(this.art);
    if (same) return false;
    this.art = art ? { ...art } : null;
    this.changedAt = now;
    return true;
  }

  finish() {
    this.finished = true;
    this.progress = 1;
  }

  /** @param {number} now */
  isRetrying(now) {
    return this.retryUntil > now;
  }

  /** @param {number} now @returns {LoadingSnapshot} */
  snapshot(now) {
    const retrying = this.isRetrying(now);
    const label = STAGES[this.stageIndex].label + (retrying ? ' (connection trouble, trying again)' : '');
    /** @type {LoadingSnapshot} */
    const snapshot = { stage: this.stage, label, progress: this.progress, art: this.art ? { ...this.art } : null, finished: this.finished };
    if (retrying) snapshot.retrying = true;
    return snapshot;
  }
}

/**
 * The enhanced-art line's state from the background art status: none when neither art is
 * wanted; done when every wanted one is ready; failed when not all are and one failed; the
 * progress the mean of their fractions, unknown when any is unknown.
 * @param {import('./art-prefetch.js').ArtStatus} status
 * @param {{ spellEffects: boolean, characters: boolean }} wanted
 * @returns {ArtState | null}
 */
export function enhancedArtState(status, wanted) {
  /** @type {{ state: string, fraction: number | null }[]} */
  const parts = [];
  if (wanted.spellEffects) {
    const { spellEffects: state, received, total } = status;
    parts.push({ state, fraction: state === 'ready' ? 1 : state === 'loading' && total > 0 ? Math.min(1, received / total) : state === 'loading' ? null : 0 });
  }
  if (wanted.characters) {
    const { characters: state, packsDone, packsTotal } = status;
    parts.push({ state, fraction: state === 'ready' ? 1 : state === 'loading' && packsTotal > 0 ? Math.min(1, packsDone / packsTotal) : state === 'loading' ? null : 0 });
  }
  if (parts.length === 0) return null;
  const done = parts.every((part) => part.state === 'ready');
  const failed = !done && parts.some((part) => part.state === 'failed');
  const known = parts.every((part) => part.fraction !== null);
  const progress = known ? parts.reduce((sum, part) => sum + /** @type {number} */ (part.fraction), 0) / parts.length : null;
  return { done, failed, progress };
}
