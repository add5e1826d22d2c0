import { cimFrame, readCim } from '../art/cim.js';
import { ColorTables, colPalette, readCol } from '../art/color-tables.js';
import { ImageDefs, cimPath } from '../art/image-defs.js';
import { isPassingFailure, readGameText } from '../gamefiles/index.js';
import { stableCanvas } from './kit/canvas-tools.js';

/**
 * The first frame of an entry of the game's image list ("Image.dat"), in the entry's own
 * colour table, for the feat icons: a canvas; null when the list has no such entry or its
 * picture is missing (kept so); undefined while the picture cannot be read yet (ask again).
 * A colour table that failed is not read again for 20 seconds; until then its pictures fail.
 */

const RETRY_MS = 20000;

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

  /** @param {string} name the entry's name, with or without its extension */
  async frame(name) {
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
    const frame = cimFrame(cim, 0);
    if (frame.width === 0 || frame.height === 0) return null;
    const palette = await this.#palette(colours, def.colorTable);
    const rgba = new Uint8ClampedArray(frame.width * frame.height * 4);
    for (let p = 0; p < frame.indices.length; p++) {
      const index = frame.indices[p];
      if (index !== 0) rgba.set([palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255], p * 4);
    }
    const canvas = stableCanvas(frame.width, frame.height);
    /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).putImageData(new ImageData(rgba, frame.width, frame.height), 0, 0);
    return canvas;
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
