import { makeElement } from '../shell/dom.js';
import { LIVE_TEXTS, WAITING_TEXT, blankCountdownFrame, countdownFrame, countdownPhase, countdownSizes } from './countdown-frame.js';
import { CountdownLettering, FONT_FAMILY, countdownColours } from './countdown-text.js';
import { FrameTimer } from './frame-timer.js';
import { hudClock, prefersReducedMotion } from './page-clock.js';

/**
 * The match countdown over the arena: "Waiting for players...", the count to the start and
 * "NOW!", and the last seconds before the end, with a chime per new number and a live region
 * for screen readers. It asks for animation frames only while something shows.
 *
 * @typedef {{ listen: (kind: string, listener: (value: any) => void) => () => void, matchPhase: any, now: () => number }} CountdownSession
 * @typedef {{ play: (id: number, position?: unknown, volume?: number) => void }} SoundPlayer
 * @typedef {import('./countdown-text.js').GlyphPack} GlyphPack
 * @typedef {object} CountdownOptions
 * @property {import('./page-clock.js').HudClock} [clock] for the animation frames
 * @property {() => Promise<GlyphPack | null>} [fontPack] the "clibra13" glyphs; none gives the system font
 * @property {() => boolean} [reducedMotion]
 */

const FEAT_CHIME = 1000;
const DOTS = '...';
const END_GAP = 6;
const END_TOP = 64;

/** Until the Classic font pack exists, the countdown draws in the system font. */
const noFontPack = async () => null;

export class MatchCountdown {
  #frame = blankCountdownFrame();
  #lastKey = '';
  #liveText = '';
  #disposed = false;

  /**
   * @param {CountdownSession} session
   * @param {SoundPlayer | null} sound
   * @param {CountdownOptions} [options]
   */
  constructor(session, sound, options = {}) {
    this.session = session;
    this.sound = sound;
    this.clock = options.clock ?? hudClock;
    this.reducedMotion = options.reducedMotion ?? prefersReducedMotion;
    this.start = /** @type {HTMLCanvasElement} */ (makeElement('canvas.match-countdown.mc-start', { 'aria-hidden': 'true' }));
    this.end = /** @type {HTMLCanvasElement} */ (makeElement('canvas.match-countdown.mc-end', { 'aria-hidden': 'true' }));
    this.live = makeElement('div.match-countdown-live', { role: 'status', 'aria-live': 'polite', 'data-kind': 'none' });
    document.body.append(this.start, this.end, this.live);
    this.lettering = new CountdownLettering(countdownColours());
    this.timer = new FrameTimer(this.clock, () => this.#step());
    this.#loadFont(options.fontPack ?? noFontPack);
    this.unlisten = session.listen('MatchPhase', () => {
      this.lettering.recolour(countdownColours());
      this.#step();
    });
    this.#step();
  }

  dispose() {
    this.#disposed = true;
    this.unlisten();
    this.timer.cancel();
    this.start.remove();
    this.end.remove();
    this.live.remove();
  }

  /** @param {() => Promise<GlyphPack | null>} fontPack */
  async #loadFont(fontPack) {
    try {
      await globalThis.document.fonts?.load(`600 32px ${FONT_FAMILY}`, 'NOW!0123456789');
    } catch {
      // The system font stands in.
    }
    try {
      const pack = await fontPack();
      if (pack && !this.#disposed) this.lettering.usePack(pack);
    } catch {
      // The system font stands in.
    }
  }

  #step() {
    if (this.#disposed) return;
    const frame = countdownFrame(countdownPhase(this.session.matchPhase), this.session.now(), this.reducedMotion(), this.#frame);
    if (frame.key !== '' && frame.key !== this.#lastKey) this.sound?.play(FEAT_CHIME, undefined, frame.kind === 'now' ? 0.55 : 0.3);
    this.#lastKey = frame.key;
    const live = LIVE_TEXTS[frame.kind];
    if (live !== this.#liveText) {
      this.#liveText = live;
      this.live.textContent = live;
    }
    if (this.live.dataset.kind !== frame.kind) this.live.dataset.kind = frame.kind;
    this.#draw(frame);
    if (frame.kind === 'none') this.timer.cancel();
    else this.timer.request();
  }

  /** @param {import('./countdown-frame.js').CountdownFrame} frame */
  #draw(frame) {
    const sizes = countdownSizes(window.innerWidth, window.innerHeight);
    const ratio = window.devicePixelRatio || 1;
    const startOn = frame.kind === 'waiting' || frame.kind === 'count' || frame.kind === 'now';
    const endOn = frame.kind === 'end';
    this.start.classList.toggle('on', startOn);
    this.end.classList.toggle('on', endOn);
    if (startOn) {
      const width = Math.max(1, Math.min(window.innerWidth - 32, sizes.big * 4));
      const height = sizes.line1 * 1.4 + sizes.big * 1.5;
      const context = this.#prepare(this.start, width, height, ratio);
      if (!context) return;
      if (frame.kind === 'waiting') {
        // The line's width is kept for three dots, so it does not move as they come.
        const full = this.lettering.measure(WAITING_TEXT + DOTS, sizes.line1);
        const shown = this.lettering.measure(frame.line1, sizes.line1);
        this.lettering.stamp(context, frame.line1, sizes.line1, width / 2 - (full - shown) / 2, sizes.line1 * 0.7, frame.alpha1, 1);
      } else {
        this.lettering.stamp(context, frame.line1, sizes.line1, width / 2, sizes.line1 * 0.7, frame.alpha1, 1);
      }
      const bigTop = sizes.line1 * 1.4 + sizes.big * 0.25;
      this.lettering.stamp(context, frame.big, sizes.big, width / 2, bigTop + sizes.big / 2, frame.alpha, frame.scale);
    } else if (endOn) {
      const width = sizes.end * 2;
      const height = sizes.end * 1.5;
      const hud = document.querySelector('.match-hud');
      const box = hud && hud.getClientRects().length > 0 ? hud.getBoundingClientRect() : null;
      this.end.style.top = `${box ? box.bottom + END_GAP : END_TOP}px`;
      const context = this.#prepare(this.end, width, height, ratio);
      if (!context) return;
      this.lettering.stamp(context, frame.big, sizes.end, width / 2, sizes.end * 0.2 + sizes.end / 2, frame.alpha, frame.scale);
    }
  }

  /**
   * Sizes the canvas for the pixel ratio and clears it.
   * @param {HTMLCanvasElement} canvas
   * @param {number} width
   * @param {number} height
   * @param {number} ratio
   */
  #prepare(canvas, width, height, ratio) {
    const pixelsWide = Math.round(width * ratio);
    const pixelsHigh = Math.round(height * ratio);
    if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
    if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
    const cssWidth = `${width}px`;
    if (canvas.style.width !== cssWidth) canvas.style.width = cssWidth;
    const cssHeight = `${height}px`;
    if (canvas.style.height !== cssHeight) canvas.style.height = cssHeight;
    const context = canvas.getContext('2d');
    if (!context) return null;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, width, height);
    return context;
  }
}
