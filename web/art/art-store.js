import { skinFrameIndex } from '../catalogue/skin-targets.js';
import { isPassingFailure } from '../gamefiles/index.js';
import { cimFrame, readCim, spriteFrame } from './cim.js';
import { cimPath, frameAt } from './image-defs.js';
import { propMismatch } from './prop-match.js';

/**
 * The arena's sprites: each image's CIM loaded once (a failed one marked, one that failed for
 * want of a connection tried again after 15 s), its frames cut once per image and frame, and
 * the richer art providers asked first, in order.
 *
 * @typedef {ReturnType<typeof spriteFrame>} SpriteFrame
 * @typedef {{ frame: SpriteFrame, mirrored: boolean, colorTable: number, worldW: number, worldH: number, rgba?: true }} Look
 *   `rgba`: the frame is a full-colour one (web/art/rgba-frame.js)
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
    /** @type {import('./prop-pack.js').PropPack | undefined} HD props, drawn where they fit the game's sprite */
    this.props = undefined;
    /** @type {Map<string, string>} per image name, why its HD prop is not drawn ("" when it fits) */
    this.propReasons = new Map();
    /** @type {Map<object, Map<number, Look>>} HD prop and skin looks, by frame and image */
    this.richLooks = new Map();
    /** @type {WeakMap<object, Look>} looks of skin art standing on its own, by frame */
    this.artLooks = new WeakMap();
    /** @type {import('./skin-art.js').SkinArt | undefined} */
    this.skins = undefined;
    /** @type {import('./spell-fx-pack.js').SpellFxPack | undefined} the spell-effect art, drawn where it has a role */
    this.spellFx = undefined;
  }

  /**
   * Uses a prop pack (or none) and starts cutting the images of the names given.
   * @param {import('./prop-pack.js').PropPack | undefined} pack
   * @param {string[]} names lower-case base names of the images that placed objects show
   * @returns {number} how many of them the pack has
   */
  setProps(pack, names) {
    this.props = pack;
    this.propReasons.clear();
    if (!pack) return 0;
    const wanted = names.filter((name) => pack.image(name));
    pack.warm(wanted);
    return wanted.length;
  }

  /**
   * A look made once per frame and image.
   * @param {object} frame
   * @param {number} number
   * @param {() => Look} make
   */
  #richLook(frame, number, make) {
    let byImage = this.richLooks.get(frame);
    if (!byImage) {
      byImage = new Map();
      this.richLooks.set(frame, byImage);
    }
    let look = byImage.get(number);
    if (!look) {
      look = make();
      byImage.set(number, look);
    }
    return look;
  }

  /**
   * The HD prop of an image when the pack has one made from this very sprite.
   * @param {import('./image-defs.js').ImageDef} def
   * @param {import('./cim.js').Cim} cim
   * @param {number} angle @param {number} step @param {boolean} dying
   * @returns {Look | undefined}
   */
  #propLook(def, cim, angle, step, dying) {
    const name = def.base.toLowerCase();
    const image = this.props?.image(name);
    if (!image) return undefined;
    let reason = this.propReasons.get(name);
    if (reason === undefined) {
      reason = propMismatch(image, def, cim) ?? '';
      this.propReasons.set(name, reason);
    }
    const frames = reason ? undefined : this.props?.frames(name);
    if (!frames) return undefined;
    const chosen = frameAt(def, angle, step, dying, { cols: image.sheetCols, rows: image.sheetRows });
    const frame = frames[def.numviews <= 1 || dying ? Math.min(chosen.frame, frames.length - 1) : chosen.frame];
    if (!frame) return undefined;
    return this.#richLook(frame, def.index * 2 + (chosen.mirrored ? 1 : 0), () => ({
      frame: /** @type {any} */ (frame), mirrored: chosen.mirrored, colorTable: def.colorTable, worldW: def.wbits || def.wpixels, worldH: def.hbits || def.hpixels, rgba: true,
    }));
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
    const prop = this.#propLook(def, cim, angle, step, dying);
    if (prop) return prop;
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

  /**
   * The spell-effect art's frame of a spell's image field; nothing without the pack, without a
   * role for the field, or while its frames are cut (the game's sprite is drawn meanwhile).
   * @param {number} spellId @param {string} field @param {number} number @param {number} angle @param {number} step @param {boolean} dying
   * @returns {Look | undefined}
   */
  fxLook(spellId, field, number, angle, step, dying) {
    const def = this.spellFx ? this.images.byNumber(number) : undefined;
    if (!def) return undefined;
    return /** @type {Look | undefined} */ (this.spellFx?.look(def, spellId, field, number, angle, step, dying));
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
   * A spell skin's frame drawn at the world size of the image it stands for; while the skin's
   * part has no frames, the skin is asked for and nothing is given.
   * @param {string} key @param {string} part @param {number} number @param {number} step
   * @param {number} [steps] the image's steps: its death sequence, else its image sequence, else the part's frames
   * @returns {Look | undefined}
   */
  skinLook(key, part, number, step, steps) {
    const def = this.images.byNumber(number);
    if (!this.skins || !def) return undefined;
    const count = this.skins.count(key, part);
    if (count === 0) {
      this.skins.want(key);
      return undefined;
    }
    const n = steps ?? Math.max(1, def.deathseq.length || def.imageseq.length || count);
    const frame = this.skins.frame(key, part, skinFrameIndex(part, count, step, n));
    if (!frame) return undefined;
    return this.#richLook(frame, number * 2, () => ({
      frame: /** @type {any} */ (frame), mirrored: false, colorTable: def.colorTable, worldW: def.wbits || def.wpixels, worldH: def.hbits || def.hpixels, rgba: true,
    }));
  }

  /**
   * Frame n of a piece of skin art standing on its own, at the frame's own size (a billboard
   * gives its height); nothing while the part has no frames.
   * @param {string} key @param {string} part @param {number} n
   * @returns {Look | undefined}
   */
  artLook(key, part, n) {
    const frame = this.skinFrame(key, part, n);
    if (!frame) return undefined;
    let look = this.artLooks.get(frame);
    if (!look) {
      look = { frame: /** @type {any} */ (frame), mirrored: false, colorTable: 0, worldW: frame.w, worldH: frame.h, rgba: true };
      this.artLooks.set(frame, look);
    }
    return look;
  }

  /**
   * Frame n of a spell skin's part, as a floor decal shows it at its own size; while the part
   * has no frames, the skin is asked for and nothing is given.
   * @param {string} key @param {string} part @param {number} n
   * @returns {import('./rgba-frame.js').RgbaFrame | undefined}
   */
  skinFrame(key, part, n) {
    if (!this.skins) return undefined;
    const count = this.skins.count(key, part);
    if (count === 0) {
      this.skins.want(key);
      return undefined;
    }
    return /** @type {any} */ (this.skins.frame(key, part, skinFrameIndex(part, count, n, count)));
  }
}
