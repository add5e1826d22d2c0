import { makeElement } from '../shell/dom.js';
import { setTitle } from './dom-writes.js';
import { greenHealth, magentaLey } from './vial-colours.js';
import { LEY_MAX } from './vitals-texts.js';

/**
 * Hybrid's Classic vials: the Classic control panel's four vials beside the spell bar, filled
 * pixel-exact from the bottom.
 * @typedef {CanvasImageSource & { width: number, height: number }} KitImage
 * @typedef {{ panel: KitImage, bars: { hp: KitImage, fat: KitImage, sp: KitImage, ley: KitImage } }} VialKit the Classic kit's control panel and bar pictures
 * @typedef {import('./vitals-texts.js').VitalsView} VitalsView
 */

const PIECE = { x: 11, y: 172, width: 91, height: 106 };
const VIAL_TOP = 181 - PIECE.y;
const VIAL_HEIGHT = 72;
const VIAL_WIDTH = 16;
const VIALS = /** @type {const} */ ([['hp', 13 - PIECE.x], ['fat', 37 - PIECE.x], ['sp', 61 - PIECE.x], ['ley', 83 - PIECE.x]]);

/** @param {number} pct */
const signed = (pct) => `${pct > 0 ? '+' : ''}${pct}%`;

/** @param {VitalsView} view */
export function vialsTitle(view) {
  const fatigue = `Fatigue ${Math.floor(view.fatigue / 100)}%${view.songFatiguePct ? ` (${signed(view.songFatiguePct)} refill)` : ''}`;
  const ley = `Ley ${view.ley > 0 ? `${40 - view.ley} s` : 'slow'}${view.songManaPct ? ` (${signed(view.songManaPct)} refill)` : ''}`;
  return `Health ${view.hp} / ${view.maxHp} - ${fatigue} - Spell points ${(view.sp / 100).toFixed(1)} / ${(view.maxSp / 100).toFixed(0)} - ${ley}`;
}

/**
 * @param {number} value
 * @param {number} max
 */
export const vialFill = (value, max) => (max > 0 ? Math.round((VIAL_HEIGHT * Math.min(Math.max(0, value), max)) / max) : 0);

export class ClassicVialsView {
  /** @type {VialKit | null} */
  kit = null;
  /** @type {Record<string, KitImage> | null} */
  #bars = null;
  #oldSchool = false;

  /** @param {import('./hud-settings.js').HudSettings} settings */
  constructor(settings) {
    this.settings = settings;
    this.canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas.classic-vials', { hidden: true }));
    this.unsubscribe = settings.subscribe((key) => {
      if (key === 'vials') this.#bars = null;
    });
  }

  /** @param {VialKit | null} kit */
  show(kit) {
    this.kit = kit;
    this.#bars = null;
    this.canvas.hidden = !kit;
  }

  /** @param {VitalsView} view */
  draw(view) {
    if (!this.kit) return;
    setTitle(this.canvas, vialsTitle(view));
    const ratio = Math.max(1, Math.round(window.devicePixelRatio || 1));
    const { canvas } = this;
    if (canvas.width !== PIECE.width * ratio) canvas.width = PIECE.width * ratio;
    if (canvas.height !== PIECE.height * ratio) canvas.height = PIECE.height * ratio;
    const context = canvas.getContext('2d');
    if (!context) return;
    context.imageSmoothingEnabled = false;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.drawImage(this.kit.panel, PIECE.x, PIECE.y, PIECE.width, PIECE.height, 0, 0, PIECE.width, PIECE.height);
    const bars = this.#barPictures();
    const values = { hp: [view.hp, view.maxHp], fat: [view.fatigue, view.maxFatigue], sp: [view.sp, view.maxSp], ley: [view.ley, LEY_MAX] };
    for (const [id, x] of VIALS) {
      const filled = vialFill(values[id][0], values[id][1]);
      if (filled > 0) {
        const bar = bars[id];
        context.drawImage(bar, 0, bar.height - filled, VIAL_WIDTH, filled, x, VIAL_TOP + VIAL_HEIGHT - filled, VIAL_WIDTH, filled);
      }
    }
    this.#songSign(context, VIALS[3][1], view.songManaPct);
    this.#songSign(context, VIALS[1][1], view.songFatiguePct);
  }

  dispose() {
    this.unsubscribe();
  }

  /**
   * @param {CanvasRenderingContext2D} context
   * @param {number} x
   * @param {number} pct
   */
  #songSign(context, x, pct) {
    if (!pct) return;
    context.fillStyle = '#152535';
    context.fillRect(x + 3, VIAL_TOP + 2, 10, 10);
    context.fillStyle = '#ffffff';
    context.fillRect(x + 5, VIAL_TOP + 6, 6, 2);
    if (pct > 0) context.fillRect(x + 7, VIAL_TOP + 4, 2, 6);
  }

  /** The bar pictures, recoloured once for the old-school look. */
  #barPictures() {
    const oldSchool = this.settings.choice('vials') === 'oldschool';
    if (this.#bars && this.#oldSchool === oldSchool) return this.#bars;
    const { bars } = /** @type {VialKit} */ (this.kit);
    this.#oldSchool = oldSchool;
    this.#bars = oldSchool ? { ...bars, hp: recoloured(bars.hp, greenHealth), ley: recoloured(bars.ley, magentaLey) } : { ...bars };
    return this.#bars;
  }
}

/**
 * @param {KitImage} image
 * @param {(rgba: Uint8ClampedArray) => unknown} change
 * @returns {KitImage}
 */
function recoloured(image, change) {
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext('2d');
  if (!context) return image;
  context.drawImage(image, 0, 0);
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
  change(pixels.data);
  context.putImageData(pixels, 0, 0);
  return canvas;
}
