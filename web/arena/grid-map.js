import { i16, i32, u16 } from '../gamefiles/index.js';
import { CELL, FIELDS, NO_CEILING } from './grid-constants.js';
import { repairPlaceholders } from './placeholder-repair.js';
import { reliefAt, reliefMax } from './relief-patterns.js';

/**
 * GRID.DAT, the arena's shape: width and height in cells (64 world units a side), then 19
 * signed 16-bit fields per cell, row by row, then 1000 (layout "ao") or 997 (layout "cv997")
 * object slots of type, x, y, z (signed 32-bit). `GridMap` answers what surface lies under a
 * point, whether a point or segment is open and where an object stands; tiles and slopes come
 * from the arena's MISC.DAT once `setMisc` gives it.
 *
 * @typedef {object} CellRecord
 * @property {number} wallTex
 * @property {number} floorTex
 * @property {number} ceilTex
 * @property {number} floorH
 * @property {number} ceilH 32767: open sky
 * @property {number} roofH 32767: no roof
 * @property {number} tileId
 * @property {Int16Array} raw the cell's 19 fields
 * @typedef {{ slot: number, type: number, x: number, y: number, z: number }} PlacedObject
 */

// A cell without a roof or ceiling counts as this high for objects and the roof test.
const DEFAULT_ROOF = 768;
const LAYOUTS = new Map([[1000, 'ao'], [997, 'cv997']]);
const ZERO_FIELDS = new Int16Array(FIELDS);

const BUILT_IN_SLOPES = [[0, 0], [32, 0], [-32, 0], [0, 32], [0, -32], [16, 0], [-16, 0], [0, 16], [0, -16]];

/** @returns {CellRecord} */
export function emptyCell() {
  return { wallTex: 0, floorTex: 0, ceilTex: 0, floorH: 0, ceilH: 0, roofH: 0, tileId: 0, raw: ZERO_FIELDS };
}

/** The low byte as a signed 8-bit value. @param {number} value */
function signed8(value) {
  return ((value & 255) << 24) >> 24;
}

/** @param {number} dx @param {number} dy the highest rise a slope adds anywhere in a cell */
function slopeBound(dx, dy) {
  return Math.max(0, Math.floor((dx * 63) / 64)) + Math.max(0, Math.floor((dy * 63) / 64)) + Math.max(0, -dx) + Math.max(0, -dy);
}

export class GridMap {
  #scratch = emptyCell();

  /** @param {Uint8Array} bytes */
  constructor(bytes) {
    if (bytes.length < 4) throw new Error(`GRID.DAT: ${bytes.length} bytes is too short for its size`);
    const width = u16(bytes, 0);
    const height = u16(bytes, 2);
    if (width === 0 || height === 0) throw new Error(`GRID.DAT: ${width}x${height} has no cells`);
    const cellsEnd = 4 + width * height * FIELDS * 2;
    const rest = bytes.length - cellsEnd;
    const variant = rest >= 0 && rest % 16 === 0 ? LAYOUTS.get(rest / 16) : undefined;
    if (!variant) throw new Error(`GRID.DAT: ${bytes.length} bytes fits no known layout for ${width}x${height}`);
    this.width = width;
    this.height = height;
    this.variant = variant;
    this.slots = rest / 16;
    this.cells = new Int16Array(width * height * FIELDS);
    this.voids = new Uint8Array(width * height);
    for (let cell = 0; cell < width * height; cell++) {
      let any = 0;
      for (let f = 0; f < FIELDS; f++) {
        const value = i16(bytes, 4 + (cell * FIELDS + f) * 2);
        this.cells[cell * FIELDS + f] = value;
        any |= value;
      }
      this.voids[cell] = any === 0 ? 1 : 0;
      this.#moveSlopeShapes(cell);
    }
    /** @type {PlacedObject[]} */
    this.objects = [];
    for (let slot = 0; slot < this.slots; slot++) {
      const at = cellsEnd + slot * 16;
      const type = i32(bytes, at);
      if (type !== 0) this.objects.push({ slot, type, x: i32(bytes, at + 4), y: i32(bytes, at + 8), z: i32(bytes, at + 12) });
    }
    /** @type {import('./misc-dat.js').MiscDat | null} */
    this.misc = null;
    this.slopeDx = new Int8Array(256);
    this.slopeDy = new Int8Array(256);
    this.#setSlopes();
    /** @type {(Int16Array | undefined)[]} */
    this.fieldViews = new Array(width * height);
    // Per cell: the highest floor rise and the deepest ceiling drop; -1 until computed.
    this.bands = new Int32Array(width * height * 2).fill(-1);
  }

  /** Floor or ceiling shapes 33 to 40 are slopes 1 to 8 written as relief. @param {number} cell */
  #moveSlopeShapes(cell) {
    const at = cell * FIELDS;
    for (const [shape, slope] of [[9, 16], [10, 17]]) {
      const value = this.cells[at + shape] & 255;
      if (value >= 33 && value <= 40) {
        this.cells[at + slope] = value - 32;
        this.cells[at + shape] = 0;
      }
    }
  }

  #setSlopes() {
    for (let n = 1; n < 256; n++) {
      let dx = 0;
      let dy = 0;
      if (n < BUILT_IN_SLOPES.length) [dx, dy] = BUILT_IN_SLOPES[n];
      else if (this.misc) {
        const slope = this.misc.slope(n);
        if (slope) {
          dx = signed8(slope.dx);
          dy = signed8(slope.dy);
        }
      }
      this.slopeDx[n] = dx;
      this.slopeDy[n] = dy;
    }
  }

  /** @param {import('./misc-dat.js').MiscDat} misc */
  setMisc(misc) {
    this.misc = misc;
    this.#setSlopes();
    this.bands.fill(-1);
  }

  /** Replaces placeholder ("rocka") textures by their neighbours' (after `setMisc`). */
  repairPlaceholders() {
    if (this.misc) repairPlaceholders(this, this.misc);
  }

  /** @param {number} cx @param {number} cy */
  inside(cx, cy) {
    return cx >= 0 && cy >= 0 && cx < this.width && cy < this.height;
  }

  /** The 19 fields of a cell (all 0 outside). @param {number} cx @param {number} cy */
  fields(cx, cy) {
    if (!this.inside(cx, cy)) return ZERO_FIELDS;
    const cell = cy * this.width + cx;
    let view = this.fieldViews[cell];
    if (!view) {
      view = this.cells.subarray(cell * FIELDS, cell * FIELDS + FIELDS);
      this.fieldViews[cell] = view;
    }
    return view;
  }

  /**
   * @param {number} cx
   * @param {number} cy
   * @param {CellRecord} [out]
   * @returns {CellRecord}
   */
  cell(cx, cy, out = emptyCell()) {
    const raw = this.fields(cx, cy);
    out.wallTex = raw[0] & 0xffff;
    out.floorTex = raw[1] & 0xffff;
    out.ceilTex = raw[2] & 0xffff;
    out.floorH = raw[3];
    out.ceilH = raw[4];
    out.roofH = raw[5];
    out.tileId = raw[6] & 0xffff;
    out.raw = raw;
    return out;
  }

  /**
   * The surface under a point: the cell's floor and ceiling raised and lowered by its tile,
   * its relief shapes and (unless `slopes` is false) its slopes.
   * @param {number} x
   * @param {number} y
   * @param {CellRecord} [out]
   * @param {boolean} [slopes]
   */
  surfaceAt(x, y, out = emptyCell(), slopes = true) {
    const record = this.cell(Math.floor(x / CELL), Math.floor(y / CELL), out);
    const raw = record.raw;
    const sky = raw[4] === NO_CEILING;
    const tile = record.tileId && this.misc ? this.misc.tile(record.tileId) : undefined;
    if (tile) {
      const a = ((Math.floor(x / 8) & 7) << 3) | (Math.floor(y / 8) & 7);
      record.floorH += tile.floorUp[a];
      if (!sky) record.ceilH -= tile.ceilDown[a];
    }
    const px = Math.floor(x) & 63;
    const py = Math.floor(y) & 63;
    record.floorH += reliefAt(raw[9] & 255, px, py);
    if (!sky) record.ceilH -= reliefAt(raw[10] & 255, px, py);
    if (slopes) {
      record.floorH += this.#rise(raw[16] & 255, px, py);
      if (!sky) record.ceilH -= this.#rise(raw[17] & 255, px, py);
    }
    return record;
  }

  /** @param {number} slope @param {number} fx @param {number} fy */
  #rise(slope, fx, fy) {
    if (!slope) return 0;
    const dx = this.slopeDx[slope];
    const dy = this.slopeDy[slope];
    const rise = Math.floor((dx * fx) / 64) + Math.floor((dy * fy) / 64) + Math.max(0, -dx) + Math.max(0, -dy);
    return rise >= 0 ? rise : 0;
  }

  /**
   * As `surfaceAt`, with the slopes' fractions that the rounding drops put back.
   * @param {number} x
   * @param {number} y
   * @param {CellRecord} [out]
   */
  renderSurfaceAt(x, y, out) {
    const record = this.surfaceAt(x, y, out);
    const raw = record.raw;
    const cx = x - Math.floor(x / CELL) * CELL;
    const cy = y - Math.floor(y / CELL) * CELL;
    const fraction = (slope) => {
      if (!slope) return 0;
      const dx = this.slopeDx[slope];
      const dy = this.slopeDy[slope];
      return (dx * cx) / 64 + (dy * cy) / 64 - Math.floor((dx * Math.floor(cx)) / 64) - Math.floor((dy * Math.floor(cy)) / 64);
    };
    record.floorH += fraction(raw[16] & 255);
    if (raw[4] !== NO_CEILING) record.ceilH -= fraction(raw[17] & 255);
    return record;
  }

  /**
   * The surface of the level a height is on: the roof when the body reaches it, else the ground.
   * @param {number} x
   * @param {number} y
   * @param {number} z
   * @param {number} [bodyHeight]
   * @param {CellRecord} [out]
   */
  surfaceAtHeight(x, y, z, bodyHeight = 0, out = emptyCell()) {
    const raw = this.fields(Math.floor(x / CELL), Math.floor(y / CELL));
    const roof = raw[5];
    if (roof !== NO_CEILING && roof >= raw[4] && z + bodyHeight >= roof) {
      this.cell(Math.floor(x / CELL), Math.floor(y / CELL), out);
      out.floorH = roof;
      out.ceilH = upperCeil(raw);
      out.wallTex = raw[11] & 255 || raw[0] & 0xffff;
      out.floorTex = roofTex(raw);
      out.ceilTex = upperCeilTex(raw);
      return out;
    }
    return this.surfaceAt(x, y, out);
  }

  /** @param {number} cx @param {number} cy the cell's highest floor rise and deepest ceiling drop */
  #band(cx, cy) {
    const cell = cy * this.width + cx;
    if (this.bands[cell * 2] < 0) {
      const raw = this.fields(cx, cy);
      const kept = raw[6] && this.misc ? this.misc.tile(raw[6] & 0xffff) : undefined;
      const slope = (n) => (n ? slopeBound(this.slopeDx[n], this.slopeDy[n]) : 0);
      this.bands[cell * 2] = (kept ? kept.maxFloorUp() : 0) + reliefMax(raw[9] & 255) + slope(raw[16] & 255);
      this.bands[cell * 2 + 1] = (kept ? kept.maxCeilDown() : 0) + reliefMax(raw[10] & 255) + slope(raw[17] & 255);
    }
    return cell * 2;
  }

  /**
   * Whether a height is open everywhere the cell's relief may reach.
   * @param {number} x @param {number} y @param {number} z
   */
  openAt(x, y, z) {
    const cx = Math.floor(x / CELL);
    const cy = Math.floor(y / CELL);
    if (!this.inside(cx, cy)) return false;
    const raw = this.fields(cx, cy);
    const band = this.#band(cx, cy);
    if (z < raw[3] + this.bands[band]) return false;
    return raw[4] === NO_CEILING || z < raw[4] - this.bands[band + 1];
  }

  /**
   * Whether a straight segment stays in open space, checked every 4 units.
   * @param {number} ax @param {number} ay @param {number} az
   * @param {number} bx @param {number} by @param {number} bz
   */
  segmentOpen(ax, ay, az, bx, by, bz) {
    const length = Math.hypot(bx - ax, by - ay, bz - az);
    const steps = Math.max(1, Math.ceil(length / 4));
    for (let i = 0; i <= steps; i++) {
      const t = i / steps;
      const x = ax + (bx - ax) * t;
      const y = ay + (by - ay) * t;
      const z = az + (bz - az) * t;
      if (this.isVoid(Math.floor(x / CELL), Math.floor(y / CELL))) return false;
      const surface = this.surfaceAtHeight(x, y, z, 0, this.#scratch);
      if (z < surface.floorH || z >= surface.ceilH) return false;
    }
    return true;
  }

  /** @param {number} x @param {number} y @param {number} z */
  floorAtHeight(x, y, z) {
    const raw = this.fields(Math.floor(x / CELL), Math.floor(y / CELL));
    const roof = raw[5] === NO_CEILING ? DEFAULT_ROOF : raw[5];
    return z >= roof ? roof : this.surfaceAt(x, y, this.#scratch).floorH;
  }

  /** @param {number} cx @param {number} cy */
  waterDepth(cx, cy) {
    return this.fields(cx, cy)[18] & 255;
  }

  /** @param {number} x @param {number} y */
  waterDepthAt(x, y) {
    return this.waterDepth(Math.floor(x / CELL), Math.floor(y / CELL));
  }

  /** @param {number} cx @param {number} cy */
  isVoid(cx, cy) {
    return !this.inside(cx, cy) || this.voids[cy * this.width + cx] === 1;
  }

  /** @param {number} cx @param {number} cy */
  isOpen(cx, cy) {
    const raw = this.fields(cx, cy);
    return raw[3] < raw[4];
  }

  /** @param {number} cx @param {number} cy */
  isSolid(cx, cy) {
    const raw = this.fields(cx, cy);
    return raw[3] === raw[4] && !this.isVoid(cx, cy);
  }

  /** @param {number} cx @param {number} cy */
  isBodyWall(cx, cy) {
    const mark = this.fields(cx, cy)[8] & 255;
    return mark === 110 || mark >= 250;
  }

  /** Where objects stand: the floor less the water. @param {number} x @param {number} y */
  objectFloor(x, y) {
    return this.surfaceAt(x, y, this.#scratch).floorH - this.waterDepthAt(x, y);
  }

  /** @param {PlacedObject} object */
  objectWorldZ(object) {
    const inGrid = this.inside(Math.floor(object.x / CELL), Math.floor(object.y / CELL));
    return inGrid ? this.objectFloor(object.x, object.y) + object.z : object.z;
  }

  /**
   * Whether an object of a height stands where it can be seen: on a roof, or between the floor
   * (less the water) and the ceiling.
   * @param {PlacedObject} object
   * @param {number} [height]
   */
  objectPlaced(object, height = 0) {
    const { x, y } = object;
    if (x < 0 || y < 0 || x > 8191 || y > 8191) return false;
    const cx = Math.floor(x / CELL);
    const cy = Math.floor(y / CELL);
    if (!this.inside(cx, cy)) return false;
    const z = this.objectWorldZ(object);
    const raw = this.fields(cx, cy);
    const roof = raw[5] === NO_CEILING ? DEFAULT_ROOF : raw[5];
    if (z >= roof) return true;
    const surface = this.surfaceAt(x, y, this.#scratch);
    if (z < surface.floorH - this.waterDepth(cx, cy)) return false;
    return z + height <= (raw[4] === NO_CEILING ? DEFAULT_ROOF : surface.ceilH);
  }

  /** @param {ArrayLike<number>} raw */
  roofTex(raw) {
    return roofTex(raw);
  }

  /** @param {ArrayLike<number>} raw */
  upperCeil(raw) {
    return upperCeil(raw);
  }

  /** @param {ArrayLike<number>} raw */
  upperCeilTex(raw) {
    return upperCeilTex(raw);
  }

  stats() {
    const counts = { open: 0, solid: 0, void: 0, tiled: 0, objects: this.objects.length };
    for (let cy = 0; cy < this.height; cy++) {
      for (let cx = 0; cx < this.width; cx++) {
        if (this.isVoid(cx, cy)) counts.void += 1;
        else if (this.isOpen(cx, cy)) counts.open += 1;
        else if (this.isSolid(cx, cy)) counts.solid += 1;
        if (this.fields(cx, cy)[6]) counts.tiled += 1;
      }
    }
    return counts;
  }

  /** The smallest rectangle of cells that are not void (the whole grid when all are). */
  bounds() {
    let x0 = this.width;
    let y0 = this.height;
    let x1 = -1;
    let y1 = -1;
    for (let cy = 0; cy < this.height; cy++) {
      for (let cx = 0; cx < this.width; cx++) {
        if (this.isVoid(cx, cy)) continue;
        x0 = Math.min(x0, cx);
        y0 = Math.min(y0, cy);
        x1 = Math.max(x1, cx);
        y1 = Math.max(y1, cy);
      }
    }
    return x1 < 0 ? { x0: 0, y0: 0, x1: this.width - 1, y1: this.height - 1 } : { x0, y0, x1, y1 };
  }
}

/** The roof's texture: field 12, else the ceiling's. @param {ArrayLike<number>} raw */
export function roofTex(raw) {
  return raw[12] & 255 || raw[2] & 0xffff;
}

/** The ceiling above a roof: field 14 unless it is 0, 32767 or 768 and more. @param {ArrayLike<number>} raw */
export function upperCeil(raw) {
  const value = raw[14];
  return value === 0 || value === NO_CEILING || value >= DEFAULT_ROOF ? NO_CEILING : value;
}

/** @param {ArrayLike<number>} raw */
export function upperCeilTex(raw) {
  return raw[13] & 255 || raw[2] & 0xffff;
}
