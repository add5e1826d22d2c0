import { decodePcx, gameFiles, gridFolder, isPassingFailure, pcxToRgba, readArchive } from '../gamefiles/index.js';
import { byId } from './dom.js';

/**
 * The start screen's backdrop: the screenshot of a random arena (from its folder's
 * "Preview.dat"), painted at its own size into the canvas "backdrop". Each arena's picture is
 * kept; a failure for want of a connection or a sign-in is forgotten, so a later start tries
 * again.
 *
 * @typedef {{ width: number, height: number, rgba: Uint8Array }} Picture
 */

const ARENAS = 13;
const SCREENSHOT = 'scrshot.pcx';

export class StartBackdrop {
  /**
   * @param {{ store?: import('../gamefiles/index.js').GameFileStore, random?: () => number,
   *   canvas?: () => HTMLCanvasElement | null }} [options]
   */
  constructor({ store = gameFiles, random = Math.random, canvas = () => /** @type {HTMLCanvasElement | null} */ (byId('backdrop')) } = {}) {
    this.store = store;
    this.random = random;
    this.canvas = canvas;
    /** @type {Map<number, Promise<Picture | null>>} */
    this.pictures = new Map();
  }

  /** @param {number} grid */
  picture(grid) {
    let kept = this.pictures.get(grid);
    if (!kept) {
      kept = this.#load(grid).catch((error) => {
        if (isPassingFailure(error)) this.pictures.delete(grid);
        return null;
      });
      this.pictures.set(grid, kept);
    }
    return kept;
  }

  /** @param {number} grid @returns {Promise<Picture | null>} */
  async #load(grid) {
    const bytes = await this.store.read(`${gridFolder(grid)}/Preview.dat`);
    if (!bytes) return null;
    const entry = readArchive(bytes).entries.find((candidate) => candidate.name.toLowerCase() === SCREENSHOT);
    if (!entry) return null;
    const image = decodePcx(entry.data);
    return { width: image.width, height: image.height, rgba: pcxToRgba(image) };
  }

  /** Paints a random arena's picture; a picture that cannot be had leaves the canvas as it is. */
  async show() {
    const picture = await this.picture(Math.floor(this.random() * ARENAS));
    const canvas = this.canvas();
    const context = canvas?.getContext('2d');
    if (!picture || !canvas || !context) return;
    canvas.width = picture.width;
    canvas.height = picture.height;
    context.putImageData(new ImageData(new Uint8ClampedArray(picture.rgba.buffer, picture.rgba.byteOffset, picture.rgba.length), picture.width, picture.height), 0, 0);
  }
}
