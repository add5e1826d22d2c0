import { imageState, markStableCanvas, recorderOf, registerRecorder } from '../recorder/index.js';

/**
 * Image draws at a scale that is not whole: the source is first enlarged by a whole factor
 * with nearest-neighbour sampling, then drawn smoothly, so pixel art stays crisp without
 * uneven pixel widths. Copies of stable images are kept per image, piece and factors.
 */

const MOST_PER_IMAGE = 768;
const TOLERANCE = 0.0001;

/** @param {number} magnification */
function needsCopy(magnification) {
  if (magnification < 1) return false;
  const whole = Math.round(magnification);
  return Math.abs(magnification - whole) > TOLERANCE * magnification;
}

/** @param {number} magnification */
const factor = (magnification) => (magnification < 2 ? 2 : Math.floor(magnification));

export class CrispImages {
  /** @param {{ unstable?: (reason: string) => void, recording?: () => boolean }} [options] */
  constructor({ unstable = () => {}, recording = () => false } = {}) {
    this.unstable = unstable;
    this.recording = recording;
    /** @type {WeakMap<object, Map<string, HTMLCanvasElement>>} */
    this.copies = new WeakMap();
    /** @type {Set<Map<string, HTMLCanvasElement>>} */
    this.copyMaps = new Set();
    /** @type {HTMLCanvasElement | null} */
    this.scratch = null;
    /** @type {WeakMap<object, CanvasRenderingContext2D>} */
    this.wrapped = new WeakMap();
  }

  /** Forgets every kept copy (the layout changed). */
  clear() {
    for (const map of this.copyMaps) map.clear();
    this.copyMaps.clear();
    this.copies = new WeakMap();
  }

  /**
   * The context with its image draws routed through the copies.
   * @param {CanvasRenderingContext2D} ctx
   * @returns {CanvasRenderingContext2D}
   */
  wrap(ctx) {
    let wrapped = this.wrapped.get(ctx);
    if (wrapped) return wrapped;
    /** @type {Map<PropertyKey, Function>} */
    const bound = new Map();
    const drawImage = (...args) => this.#draw(ctx, args);
    wrapped = new Proxy(ctx, {
      get(target, key) {
        if (key === 'drawImage') return drawImage;
        const value = Reflect.get(target, key, target);
        if (typeof value !== 'function') return value;
        let fn = bound.get(key);
        if (!fn) {
          fn = value.bind(target);
          bound.set(key, fn);
        }
        return fn;
      },
      set(target, key, value) {
        return Reflect.set(target, key, value, target);
      },
    });
    this.wrapped.set(ctx, wrapped);
    // Painters memoise through the wrapper as through the recording context itself.
    const recorder = recorderOf(ctx);
    if (recorder) registerRecorder(wrapped, recorder);
    return wrapped;
  }

  /** @param {CanvasRenderingContext2D} ctx @param {any[]} args */
  #draw(ctx, args) {
    const image = args[0];
    const m = ctx.getTransform();
    const width = image?.naturalWidth ?? image?.width ?? 0;
    const height = image?.naturalHeight ?? image?.height ?? 0;
    let [sx, sy, sw, sh, dx, dy, dw, dh] = [0, 0, width, height, args[1], args[2], width, height];
    if (args.length >= 9) [sx, sy, sw, sh, dx, dy, dw, dh] = args.slice(1, 9);
    else if (args.length >= 5) [dx, dy, dw, dh] = args.slice(1, 5);
    const straight = () => /** @type {any} */ (ctx.drawImage)(...args);
    if (m.b !== 0 || m.c !== 0 || ctx.imageSmoothingEnabled || !(sw > 0 && sh > 0)) return straight();
    const mx = Math.abs(m.a * dw / sw);
    const my = Math.abs(m.d * dh / sh);
    if (!needsCopy(mx) && !needsCopy(my)) return straight();
    const kx = needsCopy(mx) ? factor(mx) : 1;
    const ky = needsCopy(my) ? factor(my) : 1;
    const copy = this.#copy(image, sx, sy, sw, sh, kx, ky);
    ctx.save();
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    ctx.drawImage(copy, 0, 0, sw * kx, sh * ky, dx, dy, dw, dh);
    ctx.restore();
    return undefined;
  }

  /** @param {any} image @param {number} sx @param {number} sy @param {number} sw @param {number} sh @param {number} kx @param {number} ky */
  #copy(image, sx, sy, sw, sh, kx, ky) {
    const state = imageState(image);
    const stable = state.reason === null && state.generation === 0;
    if (stable) {
      let map = this.copies.get(image);
      if (!map) {
        map = new Map();
        this.copies.set(image, map);
        this.copyMaps.add(map);
      }
      const key = `${sx},${sy},${sw},${sh},${kx},${ky}`;
      let copy = map.get(key);
      if (!copy) {
        if (map.size >= MOST_PER_IMAGE) map.clear();
        copy = markStableCanvas(enlarge(document.createElement('canvas'), image, sx, sy, sw, sh, kx, ky));
        map.set(key, copy);
      }
      return copy;
    }
    if (state.reason) this.unstable(state.reason);
    // A recorded frame is drawn after it is painted: each draw needs a copy of its own.
    if (this.recording()) return enlarge(document.createElement('canvas'), image, sx, sy, sw, sh, kx, ky);
    this.scratch ??= document.createElement('canvas');
    return enlarge(this.scratch, image, sx, sy, sw, sh, kx, ky);
  }
}

/**
 * @param {HTMLCanvasElement} canvas @param {CanvasImageSource} image
 * @param {number} sx @param {number} sy @param {number} sw @param {number} sh @param {number} kx @param {number} ky
 */
function enlarge(canvas, image, sx, sy, sw, sh, kx, ky) {
  const w = Math.ceil(sw * kx);
  const h = Math.ceil(sh * ky);
  if (canvas.width < w || canvas.height < h) {
    canvas.width = Math.max(canvas.width, w);
    canvas.height = Math.max(canvas.height, h);
  }
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  ctx.imageSmoothingEnabled = false;
  ctx.clearRect(0, 0, w, h);
  ctx.drawImage(image, sx, sy, sw, sh, 0, 0, w, h);
  return canvas;
}
