import { modelOfImage } from '../art/character-models.js';
import { figurePixels } from '../menus/figure-art.js';
import { gameImageFrames } from './game-image-frames.js';
import { rgbaCanvas } from './kit/canvas-tools.js';

/**
 * Body frames for the previews from the richer art where it offers the body: a look's art by
 * its key, then the experimental character sprites while they are on, as the arena asks them;
 * the game's own walk frames otherwise. The richer art loads on demand, so a body waits for it
 * (asking again every 100 ms, for at most 10 s) and takes the game's frames when it has gone
 * missing or never came.
 *
 * @typedef {import('./body-preview.js').BodyArt} BodyArt
 * @typedef {import('./body-preview.js').BodyFrame} BodyFrame
 * @typedef {import('../art/art-store.js').Look} Look
 * @typedef {object} BodyArtSource the page's richer art
 * @property {import('../art/look-art.js').LookArt} [looks]
 * @property {() => Promise<import('../art/character-art.js').CharacterArt | undefined>} [characters] the experimental
 *   character sprites, active
 * @property {() => boolean} spritesOn whether the experimental character sprites are on
 */

const ASK_EVERY_MS = 100;
const WAIT_MS = 10000;
const TURN = 4096;
const DIRECTIONS = 12;

/**
 * A look's frame as a picture placed from the foot of its cell's centre, cropped to its ink.
 * @param {Look} look @param {Uint8Array | null} palette for a palette frame
 * @returns {BodyFrame | null}
 */
export function lookPicture(look, palette) {
  const frame = /** @type {any} */ (look.frame);
  let width;
  let height;
  let rgba;
  let cellX = 0;
  let cellY = 0;
  let cellW;
  let cellH;
  if (look.rgba) {
    ({ cw: width, ch: height, w: cellW, h: cellH } = frame);
    cellX = look.mirrored ? frame.w - frame.ox - frame.cw : frame.ox;
    cellY = frame.oy;
    rgba = new Uint8ClampedArray(width * height * 4);
    for (let x = 0; x < width; x++) {
      const to = look.mirrored ? width - 1 - x : x;
      for (let y = 0; y < height; y++) {
        const value = frame.rgba[x * height + y];
        if (value >>> 24 === 0) continue;
        rgba.set([value & 255, (value >>> 8) & 255, (value >>> 16) & 255, value >>> 24], (y * width + to) * 4);
      }
    }
  } else {
    if (!palette) return null;
    ({ width, height, rgba } = figurePixels(/** @type {any} */ (look), palette));
    cellW = width;
    cellH = height;
  }
  const ink = { x0: width, y0: height, x1: -1, y1: -1 };
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (rgba[(y * width + x) * 4 + 3] === 0) continue;
      ink.x0 = Math.min(ink.x0, x);
      ink.y0 = Math.min(ink.y0, y);
      ink.x1 = Math.max(ink.x1, x);
      ink.y1 = Math.max(ink.y1, y);
    }
  }
  if (ink.x1 < 0) return null;
  const w = ink.x1 - ink.x0 + 1;
  const h = ink.y1 - ink.y0 + 1;
  const cut = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < h; y++) cut.set(rgba.subarray(((ink.y0 + y) * width + ink.x0) * 4, ((ink.y0 + y) * width + ink.x0 + w) * 4), y * w * 4);
  return { image: rgbaCanvas(cut, w, h), x: cellX + ink.x0 - Math.floor(cellW / 2), y: cellY + ink.y0 - cellH, w, h };
}

/**
 * @param {{ read: (path: string) => Promise<Uint8Array | undefined> }} store the game's files
 * @param {BodyArtSource | null} source
 * @returns {import('./body-preview.js').BodyFrames} by the body's image number
 */
export function richBodyFrames(store, source) {
  const game = gameImageFrames(store);
  return {
    art: async (image, look, sprites) => {
      const number = Number(image);
      const own = await game.artOfNumber(number);
      const characters = sprites && source?.characters ? await source.characters() : undefined;
      const looks = look ? source?.looks : undefined;
      if (!looks && !characters) return own;
      /** @param {number} angle @param {number} step @returns {Look | undefined} */
      const ask = (angle, step) => looks?.provide(number, angle, step, false, look) ?? characters?.look(number, angle, step, false);
      const model = modelOfImage(number)?.model ?? -1;
      const spritesGone = () => !characters?.active || !characters.entries.has(model) || characters.state.failed.includes(model);
      // The look's art comes first: the character sprites wait until it has gone missing.
      const lookGone = () => !looks || looks.missing(look);
      const gone = () => lookGone() && spritesGone();
      const first = await offered(() => (lookGone() ? ask(0, 0) : looks?.provide(number, 0, 0, false, look)), gone);
      if (!first) return own;
      const palette = first.rgba ? null : await game.paletteOf(first.colorTable).catch(() => null);
      if (!first.rgba && !palette) return own;
      /** @type {WeakMap<object, BodyFrame | null>[]} by mirroring */
      const cut = [new WeakMap(), new WeakMap()];
      return {
        walkFrames: own?.walkFrames ?? 1,
        declaredHeight: own?.declaredHeight ?? 0,
        frame: (direction, index) => {
          const found = ask((direction * TURN) / DIRECTIONS, index);
          if (!found) return null;
          const byFrame = cut[found.mirrored ? 1 : 0];
          if (!byFrame.has(found.frame)) byFrame.set(found.frame, lookPicture(found, palette));
          return byFrame.get(found.frame) ?? null;
        },
      };
    },
  };
}

/**
 * The first look the art gives, asked again while it loads; undefined once it is gone or the
 * wait is over.
 * @param {() => Look | undefined} ask @param {() => boolean} gone
 * @returns {Promise<Look | undefined>}
 */
function offered(ask, gone) {
  const until = Date.now() + WAIT_MS;
  return new Promise((resolve) => {
    const tryNow = () => {
      const found = ask();
      if (found || gone() || Date.now() > until) resolve(found);
      else setTimeout(tryNow, ASK_EVERY_MS);
    };
    tryNow();
  });
}
