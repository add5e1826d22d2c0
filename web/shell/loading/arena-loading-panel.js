import { systemClock } from '../../session/clock.js';
import { makeElement } from '../dom.js';
import { dispatchLoading } from './loading-event.js';
import { LoadingModel } from './loading-model.js';

/**
 * The panel over the page while an arena loads: the stage and its percentage on one bar, the
 * enhanced-art line, and after a stall a way back to the tavern while it can still be
 * cancelled.
 * @typedef {import('./loading-model.js').Stage} Stage
 * @typedef {import('./loading-model.js').ArtState} ArtState
 * @typedef {import('../../session/clock.js').Clock} Clock
 */

const CHECK_MS = 500;
const STALL_MS = 12000;
const FADE_MS = 220;

export class ArenaLoadingPanel {
  /**
   * @param {{ title: string, classic?: boolean, onCancel?: (() => void) | null, stallMs?: number, clock?: Clock }} options
   */
  constructor({ title, classic = false, onCancel = null, stallMs = STALL_MS, clock = systemClock }) {
    this.clock = clock;
    this.onCancel = onCancel;
    this.stallMs = stallMs;
    this.model = new LoadingModel(clock.now());
    this.cancellable = true;
    this.closed = false;
    this.wasRetrying = false;
    this.stageLine = makeElement('span.al-stage');
    this.percent = makeElement('span.al-percent');
    this.fill = makeElement('div.al-fill');
    this.bar = makeElement('div.al-bar', { role: 'progressbar', 'aria-valuemin': 0, 'aria-valuemax': 100, 'aria-label': 'Loading the arena' }, this.fill);
    this.artLine = makeElement('p.al-art', { hidden: true });
    this.back = onCancel
      ? makeElement('button.al-back', { type: 'button', onclick: () => this.cancel() }, 'Back to the tavern')
      : null;
    this.stallLine = makeElement('p.al-stall', { hidden: true }, 'This is taking a while - a slow connection?', this.back ? ' ' : null, this.back);
    const panel = makeElement(`div.al-panel.${classic ? 'classic' : 'panel'}`, { role: 'status', 'aria-live': 'polite' },
      makeElement('h2.al-title', classic ? `Entering ${title}` : title),
      makeElement('p.al-line', this.stageLine, ' ', this.percent),
      this.bar,
      this.artLine,
      this.stallLine);
    this.root = makeElement(`div.arena-loading${classic ? '.classic' : ''}`, panel);
    document.body.append(this.root);
    this.timer = clock.setInterval(() => this.check(), CHECK_MS);
    this.render();
  }

  /** @param {Stage} stage @param {number} fraction */
  stage(stage, fraction) {
    if (this.model.set(stage, fraction, this.clock.now())) this.render();
  }

  /** @param {Stage} stage @param {number} done @param {number} total */
  files(stage, done, total) {
    if (this.model.files(stage, done, total, this.clock.now())) this.render();
  }

  /** @param {ArtState | null} state */
  art(state) {
    if (!this.closed && this.model.setArt(state, this.clock.now())) this.render();
  }

  retrying() {
    if (this.closed) return;
    if (this.model.retrying(this.clock.now())) this.render();
  }

  /** @param {boolean} set true: no longer cancellable */
  joining(set) {
    this.cancellable = !set;
    this.check();
  }

  cancel() {
    if (this.cancellable && !this.closed) this.onCancel?.();
  }

  /** @param {boolean} [finished] */
  close(finished = true) {
    if (this.closed) return;
    this.closed = true;
    this.clock.clearInterval(this.timer);
    if (finished) {
      this.model.finish();
      this.render();
    }
    this.root.classList.add('al-out');
    if (finished) {
      this.removal = this.clock.setTimeout(() => this.root.remove(), FADE_MS);
    } else {
      this.root.remove();
    }
    dispatchLoading({ ...this.model.snapshot(this.clock.now()), closed: true });
  }

  isClosed() {
    return this.closed;
  }

  check() {
    if (this.closed) return;
    const now = this.clock.now();
    const stalled = this.cancellable && this.onCancel !== null && now - this.model.changedAt > this.stallMs;
    this.stallLine.hidden = !stalled;
    const retrying = this.model.isRetrying(now);
    if (this.wasRetrying && !retrying) this.render();
    this.wasRetrying = retrying;
  }

  render() {
    const snapshot = this.model.snapshot(this.clock.now());
    const percent = Math.round(snapshot.progress * 100);
    const text = snapshot.finished ? 'Ready' : snapshot.label;
    this.stageLine.textContent = text;
    this.percent.textContent = `${percent}%`;
    this.fill.style.width = `${percent}%`;
    this.bar.setAttribute('aria-valuenow', String(percent));
    this.bar.setAttribute('aria-valuetext', `${text} ${percent}%`);
    this.artLine.hidden = snapshot.art === null;
    if (snapshot.art) this.artLine.textContent = artText(snapshot.art);
    this.wasRetrying = Boolean(snapshot.retrying);
    dispatchLoading(snapshot);
  }
}

/** @param {ArtState} art */
export function artText(art) {
  if (art.done) return 'Enhanced art ready';
  if (art.failed) return 'Enhanced art unavailable - the original art is used';
  const known = art.progress === null ? '' : ` ${Math.round(art.progress * 100)}%`;
  return `Loading enhanced art…${known} (optional: the original art shows until it is ready)`;
}
