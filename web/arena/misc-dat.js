import { allZero, fieldText, i32, u32 } from '../gamefiles/index.js';

/**
 * MISC.DAT, exactly 81850 bytes: 250 thin walls of 92 bytes, 250 textures of 104 bytes at
 * 23000, 100 relief tiles of 256 bytes at 49000, 5650 reserved bytes at 74600 and 100 slopes of
 * 16 bytes at 80250. Records that are all zero (textures: zero or blank) are left out; each
 * kept record knows its slot, and textures, tiles and slopes are numbered slot + 1.
 */

const SIZE = 81850;
const THINS = { at: 0, count: 250, size: 92 };
const TEXTURES = { at: 23000, count: 250, size: 104 };
const TILES = { at: 49000, count: 100, size: 256 };
const RESERVED = { at: 74600, size: 5650 };
const SLOPES = { at: 80250, count: 100, size: 16 };

const THIN_FIELDS = /** @type {const} */ ([
  ['x1', 20], ['y1', 24], ['x2', 28], ['y2', 32], ['texlength', 40], ['height', 44], ['unk48', 48], ['kind', 52],
  ['unk56', 56], ['unk60', 60], ['trigger', 64], ['angleDeg', 68], ['enabled', 72], ['z', 76], ['lightOffset', 80],
  ['unk84', 84], ['thickness', 88],
]);

/** A line wall between cells: a fence, pane, ladder or door. Its ends may move (doors, mechanics). */
export class ThinWall {
  /** @param {number} slot @param {Uint8Array} bytes @param {number} at */
  constructor(slot, bytes, at) {
    this.slot = slot;
    this.x1 = 0;
    this.y1 = 0;
    this.x2 = 0;
    this.y2 = 0;
    this.texlength = 0;
    this.height = 0;
    this.unk48 = 0;
    this.kind = 0;
    this.unk56 = 0;
    this.unk60 = 0;
    this.trigger = 0;
    this.angleDeg = 0;
    this.enabled = 0;
    this.z = 0;
    this.lightOffset = 0;
    this.unk84 = 0;
    this.thickness = 0;
    for (const [name, offset] of THIN_FIELDS) this[name] = i32(bytes, at + offset);
    this.texture = bytes[at + 36];
    this.texture2 = bytes[at + 37];
  }

  /** The distance between the ends, truncated. */
  length() {
    return Math.trunc(Math.hypot(this.x2 - this.x1, this.y2 - this.y1));
  }

  effectiveTexlength() {
    return this.texlength || this.length();
  }

  effectiveTrigger() {
    return this.kind === 1 || this.kind === 3 || this.kind === 4 ? this.trigger : 0;
  }

  effectiveThickness() {
    return this.kind === 1 && this.thickness === 0 ? 4 : this.thickness;
  }
}

export class MiscTexture {
  /** @param {number} slot @param {Uint8Array} bytes @param {number} at */
  constructor(slot, bytes, at) {
    this.slot = slot;
    this.engineId = slot + 1;
    this.name = fieldText(bytes, at, 20);
    /** @type {string[]} */
    this.frames = [0, 1, 2, 3].map((i) => fieldText(bytes, at + 20 + i * 10, 10));
    this.animMs = i32(bytes, at + 68);
    this.stepSound = i32(bytes, at + 72);
    this.animFrames = i32(bytes, at + 76);
    this.translucent = i32(bytes, at + 80);
    this.colorTable = i32(bytes, at + 88);
    this.randomChance = i32(bytes, at + 92);
    this.firstFrameByte = bytes[at + 20];
  }

  /** The first frame name begins with neither a blank nor a zero byte. */
  inUse() {
    return this.firstFrameByte !== 0 && this.firstFrameByte !== 0x20;
  }

  usedFrames() {
    return this.frames.filter((frame) => frame !== '' && frame !== '0');
  }

  frameCount() {
    return Math.max(1, this.animFrames);
  }
}

export class ReliefTile {
  /** @param {number} slot @param {Uint8Array} bytes @param {number} at */
  constructor(slot, bytes, at) {
    this.slot = slot;
    /** per 8-unit square, indexed by x × 8 + y */
    this.floorUp = new Uint16Array(64);
    this.ceilDown = new Uint16Array(64);
    for (let y = 0; y < 8; y++) {
      for (let x = 0; x < 8; x++) {
        const value = u32(bytes, at + (y * 8 + x) * 4);
        this.floorUp[x * 8 + y] = value & 0xffff;
        this.ceilDown[x * 8 + y] = value >>> 16;
      }
    }
  }

  maxFloorUp() {
    return Math.max(...this.floorUp);
  }

  maxCeilDown() {
    return Math.max(...this.ceilDown);
  }
}

export class Slope {
  /** @param {number} slot @param {Uint8Array} bytes @param {number} at */
  constructor(slot, bytes, at) {
    this.slot = slot;
    this.dx = i32(bytes, at);
    this.dy = i32(bytes, at + 4);
  }

  magnitude() {
    return (this.dx < 0 ? -this.dx : 0) + (this.dy < 0 ? -this.dy : 0);
  }
}

/**
 * @template T
 * @param {Uint8Array} bytes
 * @param {{ at: number, count: number, size: number }} table
 * @param {(slot: number, bytes: Uint8Array, at: number) => T} make
 * @param {(at: number, end: number) => boolean} empty
 * @returns {(T | undefined)[]} by slot
 */
function readTable(bytes, table, make, empty) {
  const bySlot = new Array(table.count);
  for (let slot = 0; slot < table.count; slot++) {
    const at = table.at + slot * table.size;
    if (!empty(at, at + table.size)) bySlot[slot] = make(slot, bytes, at);
  }
  return bySlot;
}

/** @param {number} n a record's number: slot n - 1, slot 0 for 0 and below */
function slotOf(n) {
  return n <= 0 ? 0 : n - 1;
}

export class MiscDat {
  /** @param {Uint8Array} bytes */
  constructor(bytes) {
    if (bytes.length !== SIZE) throw new Error(`MISC.DAT is ${bytes.length} bytes, expected ${SIZE}`);
    const zero = (at, end) => allZero(bytes, at, end);
    const blank = (at, end) => {
      for (let i = at; i < end; i++) if (bytes[i] !== 0 && bytes[i] !== 0x20) return false;
      return true;
    };
    this.thinsBySlot = readTable(bytes, THINS, (slot, b, at) => new ThinWall(slot, b, at), zero);
    this.texturesBySlot = readTable(bytes, TEXTURES, (slot, b, at) => new MiscTexture(slot, b, at), blank);
    this.tilesBySlot = readTable(bytes, TILES, (slot, b, at) => new ReliefTile(slot, b, at), zero);
    this.slopesBySlot = readTable(bytes, SLOPES, (slot, b, at) => new Slope(slot, b, at), zero);
    /** @type {ThinWall[]} */
    this.thins = this.thinsBySlot.filter(Boolean);
    /** @type {MiscTexture[]} */
    this.textures = this.texturesBySlot.filter(Boolean);
    /** @type {ReliefTile[]} */
    this.tiles = this.tilesBySlot.filter(Boolean);
    /** @type {Slope[]} */
    this.slopes = this.slopesBySlot.filter(Boolean);
    this.reservedIsZero = allZero(bytes, RESERVED.at, RESERVED.at + RESERVED.size);
  }

  /** @param {number} n */
  texture(n) {
    return this.texturesBySlot[slotOf(n)];
  }

  /** @param {number} n */
  tile(n) {
    return this.tilesBySlot[slotOf(n)];
  }

  /** @param {number} n */
  slope(n) {
    return this.slopesBySlot[slotOf(n)];
  }

  get enabledThins() {
    return this.thins.filter((thin) => thin.enabled !== 0);
  }
}
