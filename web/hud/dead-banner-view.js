import { makeElement } from '../shell/dom.js';
import { OneTimer } from './one-timer.js';

/**
 * The banner shown when the player dies: in full at first, "settled" 3 s later. Its picture is
 * the art file when it loads, else the game's own banner frame drawn on a canvas, else nothing.
 * @typedef {import('./art-pictures.js').PictureLoader} PictureLoader
 * @typedef {(image: number, step: number) => (CanvasImageSource & { width: number, height: number }) | null | undefined} FrameSource
 */

const SETTLE_MS = 3000;
const BANNER_FRAME = 68;

/** The picture's size for the window: the small one on small screens. */
export function deadBannerUrl() {
  const small = Math.min(window.innerWidth, window.innerHeight) < 600;
  return small ? '/art/dead-banner-128.png' : '/art/dead-banner-512.png';
}

export class DeadBannerView {
  showing = false;
  #shownAt = 0;

  /**
   * @param {import('./page-clock.js').HudClock} clock
   * @param {PictureLoader} loadPicture
   * @param {() => FrameSource | null} frames the art frame source, once the arena screen set it
   */
  constructor(clock, loadPicture, frames) {
    this.clock = clock;
    this.loadPicture = loadPicture;
    this.frames = frames;
    this.element = makeElement('div.dead-banner', { hidden: true });
    this.timer = new OneTimer(clock);
    this.settle = () => this.element.classList.add('settled');
  }

  /** The player died: show it in full, settled after 3 s. */
  show() {
    this.showing = true;
    const shownAt = (this.#shownAt = this.clock.now());
    this.element.hidden = false;
    this.element.classList.remove('settled');
    this.element.replaceChildren();
    this.timer.start(SETTLE_MS, this.settle);
    this.loadPicture(deadBannerUrl()).then((picture) => {
      if (!this.showing || this.#shownAt !== shownAt) return;
      const shown = picture ? makeElement('img.db-picture', { src: picture.src, alt: '' }) : this.#frameCanvas();
      if (shown) this.element.replaceChildren(shown);
    });
  }

  /** The player rose. */
  hide() {
    this.showing = false;
    this.timer.cancel();
    this.element.hidden = true;
    this.element.classList.remove('settled');
    this.element.replaceChildren();
  }

  dispose() {
    this.hide();
  }

  #frameCanvas() {
    const frame = this.frames()?.(BANNER_FRAME, 0);
    if (!frame) return null;
    const canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas.db-frame', { width: frame.width, height: frame.height, 'aria-hidden': 'true' }));
    canvas.getContext('2d')?.drawImage(frame, 0, 0);
    return canvas;
  }
}
