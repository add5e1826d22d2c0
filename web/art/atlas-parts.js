// The parts of a full-colour pack (images, skin parts, props) cut on first need: the part's
// atlas (and glow mask) decoded, each rectangle cut into a frame with its levels. A failure
// marks the part; once every part is cut or failed the compressed atlases are let go.
import { blankFrame, cutFrame, frameLevels } from './rgba-frame.js';

const YIELD_AFTER_MS = 6;

/**
 * @typedef {import('./blob-container.js').Blob} Blob
 * @typedef {import('./rgba-frame.js').RgbaFrame} RgbaFrame
 * @typedef {import('./rgba-frame.js').Atlas} Atlas
 * @typedef {(bytes: Uint8Array, codec: 'webp' | 'png') => Promise<Atlas>} ImageDecoder
 * @typedef {{ x: number, y: number, w: number, h: number, ox: number, oy: number }} Rect
 * @typedef {{ blob: number, emit?: number, rects: Rect[], cellW: number, cellH: number, brightness?: number, intensity?: number, shareEqual?: boolean }} PartSpec
 */

/**
 * Decodes a blob, checking that the picture has the size the index gives.
 * @param {Uint8Array} area
 * @param {Blob} blob
 * @param {ImageDecoder} decoder
 */
export async function decodeBlob(area, blob, decoder) {
  const atlas = await decoder(area.slice(blob.offset, blob.offset + blob.length), blob.codec);
  if (atlas.width !== blob.width || atlas.height !== blob.height) throw new Error('decoded size differs');
  return atlas;
}

/**
 * Cuts every rectangle of a part from its decoded atlas; with `pause`, yields to it after
 * every 6 milliseconds of work.
 * @param {Atlas} atlas
 * @param {Atlas | undefined} mask
 * @param {PartSpec} part
 * @param {number} scale
 * @param {() => Promise<void>} [pause]
 * @returns {Promise<RgbaFrame[]>}
 */
export async function cutPart(atlas, mask, part, scale, pause) {
  /** @type {Map<string, RgbaFrame>} */
  const shared = new Map();
  /** @type {RgbaFrame[]} */
  const frames = [];
  let since = performance.now();
  for (const rect of part.rects) {
    const key = part.shareEqual ? `${rect.x},${rect.y},${rect.w},${rect.h},${rect.ox},${rect.oy}` : '';
    let frame = part.shareEqual ? shared.get(key) : undefined;
    if (!frame) {
      frame = rect.w === 0 || rect.h === 0
        ? blankFrame(part.cellW, part.cellH, Boolean(mask))
        : cutFrame(atlas, rect.x, rect.y, rect.w, rect.h, part.cellW, part.cellH, rect.ox, rect.oy, part.brightness ?? 1, part.intensity ?? 1, mask);
      frame.levels = frameLevels(frame, scale).slice(1);
      if (part.shareEqual) shared.set(key, frame);
    }
    frames.push(frame);
    if (pause && performance.now() - since >= YIELD_AFTER_MS) {
      await pause();
      since = performance.now();
    }
  }
  return frames;
}

/**
 * Runs cutting tasks one at a time, in the order they come.
 */
export class CutQueue {
  constructor() {
    /** @type {Promise<void>} */
    this.tail = Promise.resolve();
  }

  /** @param {() => Promise<void>} task */
  run(task) {
    const next = this.tail.then(task, task);
    this.tail = next.catch(() => {});
    return next;
  }
}

/** Gives the browser a turn. */
export const toBrowser = () => new Promise((resolve) => setTimeout(resolve, 0));

/** @template {string | number} K */
export class AtlasParts {
  /**
   * @param {{ area: Uint8Array, blobs: Blob[], decoder: ImageDecoder, parts: Map<K, PartSpec>, scale: number,
   *   queue?: CutQueue, pause?: () => Promise<void> }} options one part at a time through `queue`, yielding to `pause`
   */
  constructor({ area, blobs, decoder, parts, scale, queue, pause }) {
    /** @type {Uint8Array | null} the blob area, let go once every part is cut or failed */
    this.area = area;
    this.blobs = blobs;
    this.decoder = decoder;
    this.specs = parts;
    this.scale = scale;
    this.queue = queue;
    this.pause = pause;
    /** @type {Map<K, RgbaFrame[]>} */
    this.cut = new Map();
    /** @type {Map<K, string>} */
    this.failed = new Map();
    /** @type {Map<K, Promise<void>>} */
    this.running = new Map();
    /** @type {string[]} */
    this.failures = [];
    /** @type {(key: K) => void} */
    this.onDecoded = () => {};
  }

  /** The frames of a part once cut; otherwise starts the cut and gives nothing. @param {K} key */
  frames(key) {
    const frames = this.cut.get(key);
    if (frames) return frames;
    if (!this.failed.has(key) && this.specs.has(key)) this.warm(key);
    return undefined;
  }

  /** Cuts a part once; never rejects (a failure is kept). @param {K} key */
  warm(key) {
    if (this.cut.has(key) || this.failed.has(key)) return Promise.resolve();
    const running = this.running.get(key);
    if (running) return running;
    const spec = this.specs.get(key);
    if (!spec) return Promise.resolve();
    const task = async () => {
      try {
        const area = /** @type {Uint8Array} */ (this.area);
        const [atlas, mask] = await Promise.all([
          decodeBlob(area, this.blobs[spec.blob], this.decoder),
          spec.emit === undefined ? undefined : decodeBlob(area, this.blobs[spec.emit], this.decoder),
        ]);
        this.cut.set(key, await cutPart(atlas, mask, spec, this.scale, this.pause));
      } catch (error) {
        const message = error instanceof Error ? error.message : String(error);
        this.failed.set(key, message);
        this.failures.push(`${key}: ${message}`);
      } finally {
        this.running.delete(key);
        if (this.cut.size + this.failed.size === this.specs.size) this.area = null;
      }
      this.onDecoded(key);
    };
    const job = this.queue ? this.queue.run(task) : task();
    this.running.set(key, job);
    return job;
  }

  /** Cuts every part. */
  settled() {
    return Promise.all([...this.specs.keys()].map((key) => this.warm(key))).then(() => undefined);
  }
}
