import { lookCatalogue } from '../../catalogue/index.js';
import { lookOf } from '../../menus/rules/index.js';
import { BodyPreview } from '../body-preview.js';
import { richBodyFrames } from '../rich-body-frames.js';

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

/** @type {import('../../catalogue/look-catalogue.js').LookCatalogue | null} */
let catalogue = null;

/**
 * The art key of a look by its id (a wardrobe row's) or its number on the wire (a
 * character's); '' for a look drawn with its model's own sprites.
 * @param {string | number | undefined} look
 */
export function lookArtKey(look) {
  catalogue ??= lookCatalogue();
  return (typeof look === 'string' ? catalogue.byId(look)?.art : catalogue.lookArt(Number(look) || 0)) ?? '';
}

export class LookPreviews {
  /**
   * @param {{ read: (path: string) => Promise<Uint8Array | undefined> }} store
   * @param {{ now?: () => number, onArt?: () => void, art?: import('../rich-body-frames.js').BodyArtSource | null }} [options]
   *   `onArt`: a body's art arrived (ask for a repaint: the body is ready by the next frame); `art`: the
   *   richer art with the looks' art and the experimental character sprites
   */
  constructor(store, { now = () => performance.now(), onArt = () => {}, art = null } = {}) {
    const frames = richBodyFrames(store, art);
    /** @type {import('../body-preview.js').BodyFrames} by the look's walk sprite number */
    this.frames = {
      art: (image, look, sprites) => frames.art(image, look, sprites).then((body) => {
        if (body) onArt();
        return body;
      }),
    };
    this.art = art;
    this.now = now;
    /** @type {Map<string, BodyPreview>} */
    this.previews = new Map();
  }

  /**
   * @param {number} model @param {number} characterClass @param {number} scale
   * @param {string} [lookArt] the art key of the look worn, when it has one
   */
  of(model, characterClass, scale, lookArt = '') {
    const look = lookOf(model, characterClass);
    const sprites = this.art?.spritesOn() ?? false;
    const key = `${look.walk}|${scale}|${lookArt}|${sprites ? 1 : 0}`;
    let preview = this.previews.get(key);
    if (!preview) {
      preview = new BodyPreview({ frames: this.frames, image: String(look.walk), look: lookArt, sprites, label: look.name, scale, walk: true, now: this.now });
      this.previews.set(key, preview);
    }
    return preview;
  }

  /**
   * Draws a look's walking body fitted into a box; false while it has no body.
   * @param {CanvasRenderingContext2D} ctx
   * @param {{ model: number, characterClass: number, scale: number, box: Box, turning?: boolean, lookArt?: string }} what
   */
  draw(ctx, { model, characterClass, scale, box, turning = false, lookArt = '' }) {
    const preview = this.of(model, characterClass, scale, lookArt);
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
