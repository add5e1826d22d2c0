import { lookOf } from '../../menus/rules/index.js';
import { BodyPreview } from '../body-preview.js';
import { gameImageFrames } from '../game-image-frames.js';

/**
 * Walking bodies of a character's looks for the Classic panels: one preview per look, class and
 * scale, drawn into the Classic picture fitted into a box (bottom-aligned, centred, never larger
 * than its scale, without smoothing). A look whose body cannot be had draws nothing, and the
 * caller draws its portrait instead.
 *
 * @typedef {{ x: number, y: number, w: number, h: number }} Box
 */

/** What a body of w by h at a scale takes in a box: the factor and its place. @param {number} w @param {number} h @param {Box} box @param {number} scale */
export function fittedBody(w, h, box, scale) {
  const factor = Math.min(scale, box.w / w, box.h / h);
  const drawnW = w * factor;
  const drawnH = h * factor;
  return { factor, x: box.x + (box.w - drawnW) / 2, y: box.y + box.h - drawnH };
}

export class LookPreviews {
  /**
   * @param {{ read: (path: string) => Promise<Uint8Array | undefined> }} store
   * @param {{ now?: () => number, onArt?: () => void }} [options] `onArt`: a body's art arrived (ask
   *   for a repaint: the body is ready by the next frame)
   */
  constructor(store, { now = () => performance.now(), onArt = () => {} } = {}) {
    const frames = gameImageFrames(store);
    /** @type {import('../body-preview.js').BodyFrames} by the look's walk sprite number */
    this.frames = {
      art: (key) => frames.artOfNumber(Number(key)).then((art) => {
        if (art) onArt();
        return art;
      }),
    };
    this.now = now;
    /** @type {Map<string, BodyPreview>} */
    this.previews = new Map();
  }

  /** @param {number} model @param {number} characterClass @param {number} scale */
  of(model, characterClass, scale) {
    const look = lookOf(model, characterClass);
    const key = `${look.walk}|${scale}`;
    let preview = this.previews.get(key);
    if (!preview) {
      preview = new BodyPreview({ frames: this.frames, image: String(look.walk), label: look.name, scale, walk: true, now: this.now });
      this.previews.set(key, preview);
    }
    return preview;
  }

  /**
   * Draws a look's walking body fitted into a box; false while it has no body.
   * @param {CanvasRenderingContext2D} ctx @param {{ model: number, characterClass: number, scale: number, box: Box, turning?: boolean }} what
   */
  draw(ctx, { model, characterClass, scale, box, turning = false }) {
    const preview = this.of(model, characterClass, scale);
    const body = preview.body;
    if (!body) return false;
    preview.setTurning(turning);
    const first = body.art.frame(0, 0);
    const density = Math.max(1, first && body.art.declaredHeight > 0 ? first.h / body.art.declaredHeight : 1);
    const w = body.box.x1 - body.box.x0;
    const h = body.box.y1 - body.box.y0;
    const place = fittedBody(w, h, box, scale / density);
    ctx.save();
    ctx.imageSmoothingEnabled = false;
    preview.drawInto(ctx, place.x, place.y, this.now(), place.factor);
    ctx.restore();
    return true;
  }

  dispose() {
    for (const preview of this.previews.values()) preview.dispose();
    this.previews.clear();
  }
}
