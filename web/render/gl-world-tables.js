import { rowAverage } from './abgr.js';
import { gradedAbgr, moodGrade } from './mood-grade.js';

/**
 * The GPU renderer's tables on the chip, with the copies they are made from so that a
 * restored context gets them again: the texture array (one layer per texture frame, palette
 * indices at the texture's own resolution), the id table (per texture id its layer, colour
 * table row, see-through flag and size), the mood-graded colour tables, the light map, the
 * see-through lookups, the sky and the sprite frames.
 *
 * @typedef {import('../art/texture-frame.js').TextureFrame} TextureFrame
 * @typedef {import('../art/color-tables.js').ColTable} ColTable
 */

export const IDS = 512;
/** Ids from here on are the frame's spell-wall art. */
export const SPELL_WALL_IDS = 256;
/** The unit the tables are bound on while they are written, never used for drawing. */
export const UPLOAD_UNIT = 15;
const SEE_THROUGH = 1;

/** @param {number} n */
const nextPow2 = (n) => 2 ** Math.ceil(Math.log2(Math.max(1, n)));

export class GlWorldTables {
  /**
   * @param {import('./shade-tables.js').ShadeTables} shadeTables
   * @param {number} mostSide largest layer side
   */
  constructor(shadeTables, mostSide) {
    this.shadeTables = shadeTables;
    this.mostSide = mostSide;
    /** @type {WebGL2RenderingContext | null} */
    this.gl = null;
    /** @type {Map<TextureFrame, number>} */
    this.layers = new Map();
    this.side = 1;
    this.layerCount = 0;
    this.capacity = 0;
    /** @type {Uint8Array} */
    this.layerData = new Uint8Array(0);
    this.ids = new Int32Array(IDS * 4);
    this.idsDirty = true;
    /** @type {Map<ColTable, number>} */
    this.tableRows = new Map();
    this.tableCapacity = 16;
    this.mood = -1;
    /** @type {Map<number, number>} see-through table id to its block */
    this.seeBlocks = new Map();
    /** @type {Record<string, WebGLTexture | null>} */
    this.textures = { array: null, ids: null, shades: null, light: null, tra: null, see: null, sky: null };
    /** @type {WeakMap<object, WebGLTexture>} */
    this.spriteTextures = new WeakMap();
    /** @type {WeakMap<object, { colours: WebGLTexture, planes: WebGLTexture }>} */
    this.rgbaFrames = new WeakMap();
    /** @type {WeakMap<object, WebGLTexture>} decal masks by their cells */
    this.masks = new WeakMap();
    /** @type {WebGLTexture[]} */
    this.spriteList = [];
    this.bytes = 0;
    /** @type {{ levels: Int32Array, width: number, height: number } | null} */
    this.lightTable = null;
    /** @type {{ abgr: Uint32Array, width: number, height: number } | null} */
    this.skyPicture = null;
    this.skyMood = -1;
    /** the graded sky's top and bottom rows' average colours, 0..1 */
    this.skyTop = [0, 0, 0];
    this.skyBottom = [0, 0, 0];
    this.tra = /** @type {Uint8Array | null} */ (null);
    /** @type {Uint32Array | null} */
    this.seeData = null;
  }

  /** @param {WebGL2RenderingContext} gl a new or restored context */
  attach(gl) {
    this.gl = gl;
    this.textures = { array: null, ids: null, shades: null, light: null, tra: null, see: null, sky: null };
    this.spriteTextures = new WeakMap();
    this.rgbaFrames = new WeakMap();
    this.masks = new WeakMap();
    this.spriteList = [];
    this.idsDirty = true;
    this.mood = -1;
    this.skyMood = -1;
    this.bytes = 0;
    if (this.layerCount) this.#uploadArray();
    if (this.lightTable) this.#uploadLight();
    if (this.tra) this.#uploadSee();
  }

  /** @param {number} format @param {number} width @param {number} height */
  #texture(width, height, format, type, kind, data, bytesPer) {
    const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
    const texture = gl.createTexture();
    gl.activeTexture(gl.TEXTURE0 + UPLOAD_UNIT);
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.texImage2D(gl.TEXTURE_2D, 0, format, width, height, 0, kind, type, data);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    this.bytes += width * height * bytesPer;
    return texture;
  }

  /**
   * Every frame of the bank gets a layer.
   * @param {import('../art/texture-set.js').TextureSet} textures
   * @param {TextureFrame[]} extra frames not in the bank (spell walls, the missing texture)
   */
  setTextures(textures, extra) {
    /** @type {TextureFrame[]} */
    const frames = [];
    for (const slot of textures.slots) for (const frame of slot?.frames ?? []) frames.push(frame);
    frames.push(...extra);
    this.layers.clear();
    let side = 1;
    for (const frame of frames) side = Math.max(side, nextPow2(Math.max(frame.width, frame.height)));
    this.side = Math.min(this.mostSide, side);
    this.layerCount = 0;
    this.capacity = Math.max(32, frames.length + 16);
    this.layerData = new Uint8Array(this.side * this.side * this.capacity);
    for (const frame of frames) this.#place(frame);
    if (this.gl) this.#uploadArray();
    this.idsDirty = true;
  }

  /** Writes a frame into the next layer. @param {TextureFrame} frame */
  #place(frame) {
    const layer = this.layerCount++;
    this.layers.set(frame, layer);
    const { w, h } = this.fitted(frame);
    const base = layer * this.side * this.side;
    for (let v = 0; v < h; v++) {
      const sv = Math.floor((v * frame.height) / h);
      for (let u = 0; u < w; u++) this.layerData[base + v * this.side + u] = frame.columns[Math.floor((u * frame.width) / w) * frame.height + sv];
    }
    return layer;
  }

  /**
   * A frame's layer, given one when it has none (spell-wall art): the array grows by half again
   * when it is full, and is then uploaded whole.
   * @param {TextureFrame} frame
   */
  layerOf(frame) {
    const known = this.layers.get(frame);
    if (known !== undefined) return known;
    if (this.layerCount >= this.capacity) {
      this.capacity = Math.max(this.capacity + 32, Math.floor(this.capacity * 1.5));
      const grown = new Uint8Array(this.side * this.side * this.capacity);
      grown.set(this.layerData);
      this.layerData = grown;
      const layer = this.#place(frame);
      if (this.gl) this.#uploadArray();
      return layer;
    }
    const layer = this.#place(frame);
    const gl = this.gl;
    if (gl && this.textures.array) {
      gl.activeTexture(gl.TEXTURE0 + UPLOAD_UNIT);
      gl.bindTexture(gl.TEXTURE_2D_ARRAY, this.textures.array);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      const size = this.side * this.side;
      gl.texSubImage3D(gl.TEXTURE_2D_ARRAY, 0, 0, 0, layer, this.side, this.side, 1, gl.RED_INTEGER, gl.UNSIGNED_BYTE, this.layerData.subarray(layer * size, (layer + 1) * size));
    }
    return layer;
  }

  /** A frame's size on its layer: its own, or fitted into the largest layer. @param {TextureFrame} frame */
  fitted(frame) {
    return { w: Math.min(frame.width, this.side), h: Math.min(frame.height, this.side) };
  }

  #uploadArray() {
    const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
    if (this.textures.array) gl.deleteTexture(this.textures.array);
    const texture = gl.createTexture();
    gl.activeTexture(gl.TEXTURE0 + UPLOAD_UNIT);
    gl.bindTexture(gl.TEXTURE_2D_ARRAY, texture);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.texImage3D(gl.TEXTURE_2D_ARRAY, 0, gl.R8UI, this.side, this.side, this.capacity, 0, gl.RED_INTEGER, gl.UNSIGNED_BYTE, this.layerData);
    gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    this.textures.array = texture;
    this.bytes += this.layerData.length;
  }

  /** The colour table's row block, registered on first use. @param {ColTable} table */
  tableRow(table) {
    let row = this.tableRows.get(table);
    if (row === undefined) {
      row = this.tableRows.size;
      this.tableRows.set(table, row);
      if (row >= this.tableCapacity) this.tableCapacity *= 2;
      this.mood = -1;
    }
    return row;
  }

  /**
   * @param {number} id
   * @param {TextureFrame} frame
   * @param {ColTable | undefined} table
   * @param {boolean} seeThrough
   */
  setId(id, frame, table, seeThrough) {
    const layer = this.layerOf(frame);
    const row = table ? this.tableRow(table) : 0;
    const { w, h } = this.fitted(frame);
    const at = id * 4;
    const size = w | (h << 16);
    const flags = seeThrough ? SEE_THROUGH : 0;
    if (this.ids[at] === layer && this.ids[at + 1] === row && this.ids[at + 2] === flags && this.ids[at + 3] === size) return;
    this.ids[at] = layer;
    this.ids[at + 1] = row;
    this.ids[at + 2] = flags;
    this.ids[at + 3] = size;
    this.idsDirty = true;
  }

  /** Uploads what changed: the id table, the colour tables for the mood. @param {number} mood */
  sync(mood) {
    const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
    if (this.idsDirty) {
      if (!this.textures.ids) this.textures.ids = this.#texture(IDS, 1, gl.RGBA32I, gl.INT, gl.RGBA_INTEGER, this.ids, 16);
      else {
        gl.activeTexture(gl.TEXTURE0 + UPLOAD_UNIT);
        gl.bindTexture(gl.TEXTURE_2D, this.textures.ids);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, IDS, 1, gl.RGBA_INTEGER, gl.INT, this.ids);
      }
      this.idsDirty = false;
    }
    if (mood !== this.mood) {
      const rows = 33 * this.tableCapacity;
      const data = new Uint32Array(256 * rows);
      for (const [table, row] of this.tableRows) data.set(this.shadeTables.shades(table, mood), row * 33 * 256);
      if (this.textures.shades) gl.deleteTexture(this.textures.shades);
      this.textures.shades = this.#texture(256, rows, gl.RGBA8, gl.UNSIGNED_BYTE, gl.RGBA, new Uint8Array(data.buffer), 4);
      this.mood = mood;
    }
  }

  /** @param {{ levels: Int32Array, width: number, height: number } | null} table */
  setLight(table) {
    this.lightTable = table;
    if (this.gl && table) this.#uploadLight();
  }

  #uploadLight() {
    const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
    const table = /** @type {{ levels: Int32Array, width: number, height: number }} */ (this.lightTable);
    if (this.textures.light) gl.deleteTexture(this.textures.light);
    this.textures.light = this.#texture(table.width, table.height, gl.R32I, gl.INT, gl.RED_INTEGER, table.levels, 4);
  }

  /**
   * Uploads the light map's changed rectangles, or all of it when they are many or large.
   * @param {[number, number, number, number][]} rects
   */
  patchLight(rects) {
    const gl = this.gl;
    const table = this.lightTable;
    if (!gl || !table || !this.textures.light || rects.length === 0) return;
    let area = 0;
    for (const r of rects) area += (r[2] - r[0] + 1) * (r[3] - r[1] + 1);
    gl.activeTexture(gl.TEXTURE0 + UPLOAD_UNIT);
    gl.bindTexture(gl.TEXTURE_2D, this.textures.light);
    if (rects.length > 48 || area > (table.width * table.height) / 2) {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, table.width, table.height, gl.RED_INTEGER, gl.INT, table.levels);
      return;
    }
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, table.width);
    for (const [x0, y0, x1, y1] of rects) {
      gl.pixelStorei(gl.UNPACK_SKIP_PIXELS, x0);
      gl.pixelStorei(gl.UNPACK_SKIP_ROWS, y0);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, x0, y0, x1 - x0 + 1, y1 - y0 + 1, gl.RED_INTEGER, gl.INT, table.levels);
    }
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 0);
    gl.pixelStorei(gl.UNPACK_SKIP_PIXELS, 0);
    gl.pixelStorei(gl.UNPACK_SKIP_ROWS, 0);
  }

  /** @param {import('../art/translucency.js').Translucency | null} translucency */
  setTranslucency(translucency) {
    this.seeBlocks.clear();
    if (!translucency) {
      this.tra = null;
      this.seeData = null;
      return;
    }
    this.tra = translucency.indices;
    const ids = [...translucency.tables.keys()].sort((a, b) => a - b);
    this.seeData = new Uint32Array(256 * 33 * Math.max(1, ids.length));
    ids.forEach((id, block) => {
      this.seeBlocks.set(id, block);
      this.seeData?.set(/** @type {Uint32Array} */ (translucency.tables.get(id)), block * 33 * 256);
    });
    if (this.gl) this.#uploadSee();
  }

  #uploadSee() {
    const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
    const data = /** @type {Uint32Array} */ (this.seeData);
    this.textures.tra = this.#texture(256, 256, gl.R8UI, gl.UNSIGNED_BYTE, gl.RED_INTEGER, this.tra, 1);
    this.textures.see = this.#texture(256, data.length / 256, gl.RGBA8, gl.UNSIGNED_BYTE, gl.RGBA, new Uint8Array(data.buffer), 4);
  }

  /** The graded sky picture for the mood. @param {{ abgr: Uint32Array, width: number, height: number } | null} sky @param {number} mood */
  syncSky(sky, mood) {
    const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
    if (sky === this.skyPicture && mood === this.skyMood && (this.textures.sky || !sky)) return;
    this.skyPicture = sky;
    this.skyMood = mood;
    if (this.textures.sky) gl.deleteTexture(this.textures.sky);
    this.textures.sky = null;
    if (!sky) return;
    const grade = moodGrade(mood);
    const graded = new Uint32Array(sky.width * sky.height);
    for (let i = 0; i < graded.length; i++) {
      const c = sky.abgr[i];
      graded[i] = gradedAbgr(c & 255, (c >>> 8) & 255, (c >>> 16) & 255, grade);
    }
    this.textures.sky = this.#texture(sky.width, sky.height, gl.RGBA8, gl.UNSIGNED_BYTE, gl.RGBA, new Uint8Array(graded.buffer), 4);
    this.skyTop = rowAverage(graded, sky.width, 0);
    this.skyBottom = rowAverage(graded, sky.width, sky.height - 1);
  }

  /** A sprite frame's texture (indices turned by a quarter turn, as the frame keeps them). @param {{ width: number, height: number, columns: Uint8Array }} frame */
  spriteTexture(frame) {
    let texture = this.spriteTextures.get(frame);
    if (!texture) {
      const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
      texture = /** @type {WebGLTexture} */ (this.#texture(frame.height, frame.width, gl.R8UI, gl.UNSIGNED_BYTE, gl.RED_INTEGER, frame.columns, 1));
      this.spriteTextures.set(frame, texture);
      this.spriteList.push(texture);
    }
    return texture;
  }

  /**
   * A full-colour frame's crop as two textures turned by a quarter turn: its colours with
   * alpha, and its planes (red the glow, green the intensity).
   * @param {import('../art/rgba-frame.js').RgbaFrame} frame
   */
  rgbaTextures(frame) {
    let textures = this.rgbaFrames.get(frame);
    if (!textures) {
      const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
      const n = frame.cw * frame.ch;
      const planes = new Uint8Array(n * 2);
      for (let i = 0; i < n; i++) {
        planes[i * 2] = frame.emit ? frame.emit[i] : 0;
        planes[i * 2 + 1] = frame.inten[i];
      }
      const colours = new Uint8Array(frame.rgba.buffer, frame.rgba.byteOffset, n * 4);
      textures = {
        colours: /** @type {WebGLTexture} */ (this.#texture(frame.ch, frame.cw, gl.RGBA8UI, gl.UNSIGNED_BYTE, gl.RGBA_INTEGER, colours, 4)),
        planes: /** @type {WebGLTexture} */ (this.#texture(frame.ch, frame.cw, gl.RG8UI, gl.UNSIGNED_BYTE, gl.RG_INTEGER, planes, 2)),
      };
      this.rgbaFrames.set(frame, textures);
      this.spriteList.push(textures.colours, textures.planes);
    }
    return textures;
  }

  /**
   * A decal's mask of n × n cells (cell x, y at x, y), kept while its cells are.
   * @param {{ n: number, cells: ArrayLike<number> }} mask
   */
  maskTexture(mask) {
    let texture = this.masks.get(/** @type {object} */ (mask.cells));
    if (!texture) {
      const gl = /** @type {WebGL2RenderingContext} */ (this.gl);
      const n = mask.n;
      const data = new Uint8Array(n * n);
      for (let i = 0; i < n * n; i++) data[i] = mask.cells[i] ? 1 : 0;
      texture = /** @type {WebGLTexture} */ (this.#texture(n, n, gl.R8UI, gl.UNSIGNED_BYTE, gl.RED_INTEGER, data, 1));
      this.masks.set(/** @type {object} */ (mask.cells), texture);
      this.spriteList.push(texture);
    }
    return texture;
  }

  release() {
    const gl = this.gl;
    if (!gl) return;
    for (const texture of Object.values(this.textures)) if (texture) gl.deleteTexture(texture);
    for (const texture of this.spriteList) gl.deleteTexture(texture);
    this.spriteList = [];
    this.gl = null;
  }
}
