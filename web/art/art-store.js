import { isPassingFailure } from '../gamefiles/index.js';
import { cimFrame, readCim, spriteFrame } from './cim.js';
import { cimPath, frameAt } from './image-defs.js';

/**
 * The arena's sprites: each image's CIM loaded once (a failed one marked, one that failed for
 * want of a connection tried again after 15 s), its frames cut once per image and frame, and
 * the richer art providers asked first, in order.
 *
 * @typedef {ReturnType<typeof spriteFrame>} SpriteFrame
 * @typedef {{ frame: SpriteFrame, mirrored: boolean, colorTable: number, worldW: number, worldH: number }} Look
 * @typedef {{ look: (number: number, angle: number, step: number, dying: boolean, look?: unknown) => Look | undefined }} ArtProvider
 */

const RETRY_AFTER_MS = 15000;
const FAILED = Symbol('failed');

export class ArtStore {
  /**
   * @param {import('./image-defs.js').ImageDefs} images
   * @param {(path: string) => Promise<Uint8Array>} read fails for a file that is not there
   * @param {{ now?: () => number, providers?: ArtProvider[] }} [options]
   */
  constructor(images, read, { now = () => Date.now(), providers = [] } = {}) {
    this.images = images;
    this.read = read;
    this.now = now;
    /** @type {ArtProvider[]} richer art, asked before the game's own sprites */
    this.providers = providers;
    /** @type {Map<string, import('./cim.js').Cim | typeof FAILED>} by lower-case base name */
    this.cims = new Map();
    /** @type {Map<string, Promise<void>>} */
    this.loading = new Map();
    /** @type {Map<number, number>} image number to the time of its last connection failure */
    this.connectionFailures = new Map();
    /** @type {string[]} */
    this.missing = [];
    /** @type {Map<number, Map<number, SpriteFrame | null>>} */
    this.frames = new Map();
    /** @type {Map<number, Map<number, Look>>} */
    this.looks = new Map();
  }

  /** @param {number} number */
  #cim(number) {
    const def = this.images.byNumber(number);
    const cim = def ? this.cims.get(def.base.toLowerCase()) : undefined;
    return cim === FAILED ? undefined : cim;
  }

  /**
   * Loads an image's CIM once; never fails (a failure is marked, or timed for a retry).
   * @param {number} number
   */
  preload(number) {
    const def = this.images.byNumber(number);
    if (!def) return Promise.resolve();
    const key = def.base.toLowerCase();
    if (this.cims.has(key)) return Promise.resolve();
    const running = this.loading.get(key);
    if (running) return running;
    const failedAt = this.connectionFailures.get(number);
    if (failedAt !== undefined && this.now() - failedAt < RETRY_AFTER_MS) return Promise.resolve();
    const path = cimPath(def);
    const load = (async () => {
      try {
        this.cims.set(key, readCim(await this.read(path)));
      } catch (error) {
        if (isPassingFailure(error)) {
          this.connectionFailures.set(number, this.now());
        } else {
          this.cims.set(key, FAILED);
          this.missing.push(path);
        }
      } finally {
        this.loading.delete(key);
      }
    })();
    this.loading.set(key, load);
    return load;
  }

  /**
   * A frame of an image's CIM, cut once at the definition's width.
   * @param {number} number
   * @param {number} frame
   */
  #frame(number, frame) {
    const cim = this.#cim(number);
    const def = this.images.byNumber(number);
    if (!cim || !def || frame < 0 || frame >= cim.numFrames) return undefined;
    let byFrame = this.frames.get(number);
    if (!byFrame) {
      byFrame = new Map();
      this.frames.set(number, byFrame);
    }
    if (!byFrame.has(frame)) {
      let made = null;
      try {
        made = spriteFrame(cimFrame(cim, frame, def.wpixels));
      } catch {
        made = null;
      }
      byFrame.set(frame, made);
    }
    return byFrame.get(frame) ?? undefined;
  }

  /**
   * What to draw of an image seen from an angle at a step: richer art first, then the game's
   * sprite (whose CIM starts loading when it is not there yet).
   * @param {number} number
   * @param {number} angle
   * @param {number} step
   * @param {boolean} dying
   * @param {unknown} [look]
   * @returns {Look | undefined}
   */
  look(number, angle, step, dying, look) {
    for (const provider of this.providers) {
      const found = provider.look(number, angle, step, dying, look);
      if (found) return found;
    }
    const def = this.images.byNumber(number);
    if (!def) return undefined;
    const cim = this.#cim(number);
    if (!cim) {
      this.preload(number);
      return undefined;
    }
    const chosen = frameAt(def, angle, step, dying, { cols: cim.sheetCols, rows: cim.sheetRows });
    const frameNumber = def.numviews <= 1 || dying ? Math.min(chosen.frame, cim.numFrames - 1) : chosen.frame;
    const frame = this.#frame(number, frameNumber);
    if (!frame) return undefined;
    let byKey = this.looks.get(number);
    if (!byKey) {
      byKey = new Map();
      this.looks.set(number, byKey);
    }
    const key = frameNumber * 2 + (chosen.mirrored ? 1 : 0);
    let result = byKey.get(key);
    if (!result) {
      result = { frame, mirrored: chosen.mirrored, colorTable: def.colorTable, worldW: def.wbits || def.wpixels, worldH: def.hbits || def.hpixels };
      byKey.set(key, result);
    }
    return result;
  }

  /** A frame without view selection. @param {number} number @param {number} frame */
  overlayFrame(number, frame) {
    return this.#frame(number, frame);
  }

  /** @param {number} number */
  sheet(number) {
    const cim = this.#cim(number);
    return cim ? { cols: cim.sheetCols, rows: cim.sheetRows } : undefined;
  }

  /**
   * A spell skin's frame; the skins come with the richer art, so there is none yet.
   * @param {string} _skin @param {string} _part @param {number} _number @param {number} _step @param {number} [_steps]
   * @returns {Look | undefined}
   */
  skinLook(_skin, _part, _number, _step, _steps) {
    return undefined;
  }
}
