import { cimFrame, readCim } from '../art/cim.js';
import { ColorTables, colPalette, readCol } from '../art/color-tables.js';
import { ImageDefs, cimPath, frameAt } from '../art/image-defs.js';
import { isPassingFailure, readGameText } from '../gamefiles/index.js';
import { stableCanvas } from './kit/canvas-tools.js';

/**
 * Pictures of entries of the game's image list ("Image.dat") in each entry's own colour
 * table: the first frame, for the feat icons (`frame`), and the walk frames in every facing,
 * for the body previews (`art`). `frame` gives a canvas; null when the list has no such entry
 * or its picture is missing (kept so); undefined while the picture cannot be read yet (ask
 * again). A colour table that failed is not read again for 20 seconds; until then its
 * pictures fail.
 *
 * @typedef {import('./body-preview.js').BodyArt} BodyArt
 */

const RETRY_MS = 20000;

/** @type {WeakMap<object, GameImageFrames>} */
const byStore = new WeakMap();

/**
 * The store's one image frames.
 * @param {{ read: (path: string) => Promise<Uint8Array | undefined> }} store
 * @param {{ now?: () => number }} [options]
 */
export function gameImageFrames(store, options = {}) {
  let frames = byStore.get(store);
  if (!frames) {
    frames = new GameImageFrames(store, options);
    byStore.set(store, frames);
  }
  return frames;
}

/**
 * A canvas of palette indices, index 0 clear, optionally mirrored, with the box of its ink.
 * @param {{ width: number, height: number, indices: Uint8Array }} frame @param {Uint8Array} palette @param {boolean} [mirrored]
 */
function indexedCanvas({ width, height, indices }, palette, mirrored = false) {
  const rgba = new Uint8ClampedArray(width * height * 4);
  const ink = { x0: width, y0: height, x1: -1, y1: -1 };
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const index = indices[y * width + x];
      if (index === 0) continue;
      const to = mirrored ? width - 1 - x : x;
      rgba.set([palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255], (y * width + to) * 4);
      Object.assign(ink, { x0: Math.min(ink.x0, to), y0: Math.min(ink.y0, y), x1: Math.max(ink.x1, to), y1: Math.max(ink.y1, y) });
    }
  }
  const canvas = stableCanvas(width, height);
  /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).putImageData(new ImageData(rgba, width, height), 0, 0);
  return { canvas, ink };
}

export class GameImageFrames {
  /**
   * @param {{ read: (path: string) => Promise<Uint8Array | undefined> }} store
   * @param {{ now?: () => number }} [options]
   */
  constructor(store, { now = () => performance.now() } = {}) {
    this.store = store;
    this.now = now;
    /** @type {Promise<{ images: ImageDefs, colours: ColorTables }> | null} */
    this.lists = null;
    /** @type {Map<number, Promise<Uint8Array>>} */
    this.palettes = new Map();
    /** @type {Map<number, number>} when a failed colour table may be read again */
    this.paletteRetry = new Map();
  }

  /**
   * An entry with its sprite file and palette: null when there is none, undefined while its
   * picture cannot be read yet.
   * @param {string} name
   */
  async #entry(name) {
    const { images, colours } = await this.#lists();
    const def = images.byName(name);
    if (!def) return null;
    let bytes;
    try {
      bytes = await this.store.read(cimPath(def));
    } catch (error) {
      if (isPassingFailure(error)) return undefined;
      throw error;
    }
    if (!bytes) return null;
    const cim = readCim(bytes);
    if (cim.numFrames === 0) return null;
    return { def, cim, palette: await this.#palette(colours, def.colorTable) };
  }

  /** The entry's first frame. @param {string} name the entry's name, with or without its extension */
  async frame(name) {
    const entry = await this.#entry(name);
    if (!entry) return entry;
    const frame = cimFrame(entry.cim, 0);
    if (frame.width === 0 || frame.height === 0) return null;
    return indexedCanvas(frame, entry.palette).canvas;
  }

  /**
   * The entry's walk frames in the twelve facings, each placed by its ink from the foot of the
   * picture's centre. Look art and the experimental character sprites are not drawn here: a
   * preview of them takes art that offers them.
   * @param {string} image the entry's name
   * @returns {Promise<BodyArt | null>}
   */
  async art(image) {
    const entry = await this.#entry(image);
    if (!entry) return null;
    const { def, cim, palette } = entry;
    const sequence = def.imageseq.length ? def.imageseq : [0];
    const walkFrames = def.numinseq > 0 ? Math.min(def.numinseq, sequence.length) : sequence.length;
    const width = def.wpixels > 0 ? def.wpixels : 0;
    /** @type {Map<string, import('./body-preview.js').BodyFrame | null>} */
    const cut = new Map();
    return {
      walkFrames,
      declaredHeight: def.hpixels,
      frame: (direction, index) => {
        const key = `${direction}|${index}`;
        if (!cut.has(key)) {
          const chosen = frameAt(def, (direction * 4096) / 12, index, false, { cols: cim.sheetCols, rows: cim.sheetRows });
          let made = null;
          if (chosen.frame < cim.numFrames) {
            const frame = cimFrame(cim, chosen.frame, width);
            const { canvas, ink } = indexedCanvas(frame, palette, chosen.mirrored);
            if (ink.x1 >= 0) {
              const w = ink.x1 - ink.x0 + 1;
              const h = ink.y1 - ink.y0 + 1;
              const piece = stableCanvas(w, h);
              /** @type {CanvasRenderingContext2D} */ (piece.getContext('2d')).drawImage(canvas, ink.x0, ink.y0, w, h, 0, 0, w, h);
              made = { image: piece, x: ink.x0 - Math.floor(frame.width / 2), y: ink.y0 - frame.height, w, h };
            }
          }
          cut.set(key, made);
        }
        return cut.get(key) ?? null;
      },
    };
  }

  /**
   * The walk frames of the entry with a number in the image list (a look's sprite), as `art`.
   * @param {number} number
   * @returns {Promise<BodyArt | null>}
   */
  async artOfNumber(number) {
    const { images } = await this.#lists();
    const def = images.byNumber(number);
    return def ? this.art(def.base) : null;
  }

  /**
   * A colour table's palette (256 RGB triples), as the entries' pictures use it.
   * @param {number} id
   */
  async paletteOf(id) {
    const { colours } = await this.#lists();
    return this.#palette(colours, id);
  }

  /** The image list and the colour tables' names, read once; a failed read is tried again. */
  #lists() {
    this.lists ??= (async () => {
      const [imageText, colourText] = await Promise.all([readGameText(this.store, 'Image.dat'), readGameText(this.store, 'Color.dat')]);
      return { images: ImageDefs.parse(imageText ?? ''), colours: new ColorTables(colourText ?? '') };
    })();
    this.lists.catch(() => {
      this.lists = null;
    });
    return this.lists;
  }

  /** @param {ColorTables} colours @param {number} id */
  #palette(colours, id) {
    if ((this.paletteRetry.get(id) ?? 0) > this.now()) return Promise.reject(new Error(`colour table ${id} failed a moment ago`));
    let palette = this.palettes.get(id);
    if (!palette) {
      palette = (async () => {
        const table = colours.resolve(id);
        if (!table) throw new Error(`no colour table ${id}`);
        const bytes = await this.store.read(table.path);
        if (!bytes) throw new Error(`missing colour table ${table.path}`);
        return colPalette(readCol(bytes));
      })();
      palette.catch(() => {
        this.palettes.delete(id);
        this.paletteRetry.set(id, this.now() + RETRY_MS);
      });
      this.palettes.set(id, palette);
    }
    return palette;
  }
}
