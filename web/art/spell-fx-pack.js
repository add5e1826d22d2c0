// The spell-effect pack ("CVFX", at most 48 MiB): full-colour sheets for the game's spell
// images (assets, and the roles that tie a spell's image field to one) and animated textures
// for spell walls. A blob's frames are cut all at once on first need, on the decode worker
// when there is one.
import { artLender } from '../spells/art-lenders.js';
import { blobClaims, readBlobs, readContainer } from './blob-container.js';
import { frameAt } from './image-defs.js';
import { messageOf } from './load-states.js';
import { MIB, failer, isObject, whole } from './pack-fields.js';
import { cutFrame, frameLevels } from './rgba-frame.js';
import { decodeBlob } from './atlas-parts.js';

export const SPELL_FX_LIMIT = 48 * MIB;
const FIELDS = ['imagenum', 'death_imagenum', 'effect_imagenum', 'leading_edge_imagenum', 'overlay_imagenum'];
const ASSET_KEY = /^[a-z0-9-]{1,64}$/;
const TABLES = ['batches', 'blobs', 'roles', 'walls', 'none'];

const fail = failer('spell fx pack: ');

/**
 * @typedef {import('./rgba-frame.js').RgbaFrame} RgbaFrame
 * @typedef {{ n: number, x: number, y: number, w: number, h: number, ox: number, oy: number }} SheetRect
 * @typedef {{ key: string, imageIds: number[], cellW: number, cellH: number, sheetCols: number, sheetRows: number, sheetFrames: number,
 *   blob: number, frames: SheetRect[], intensity: number, light: number }} Asset
 * @typedef {{ spellId: number, field: string, imageId: number, asset: string, frameMs: number }} Role
 * @typedef {{ spellId: number, textureId: number, mainId: number, timer: number, cellW: number, cellH: number, blob: number,
 *   frames: { x: number, y: number }[], intensity: number, light: number, asset: string }} Wall
 * @typedef {{ x: number, y: number, cw: number, ch: number, w: number, h: number, ox: number, oy: number, light: number, intensity: number, scale: number }} CutJob
 * @typedef {{ cut: (job: { atlas: object, mask?: object, jobs: CutJob[], low: boolean }) => Promise<RgbaFrame[]> }} WorkerClient
 */

/** @param {number} spellId @param {string} field */
const roleKey = (spellId, field) => spellId * 8 + FIELDS.indexOf(field);

/** @param {number} spellId @param {number} mainId */
const wallKey = (spellId, mainId) => spellId * 65536 + mainId;

/** An optional gain of 0.1 to 4, 1 when absent. @param {unknown} value */
function gain(value) {
  if (value === undefined) return 1;
  return typeof value === 'number' && value >= 0.1 && value <= 4 ? value : undefined;
}

/**
 * @param {string} key @param {any} entry @param {number} scale
 * @param {import('./blob-container.js').Blob[]} blobs
 * @returns {Asset}
 */
function readAsset(key, entry, scale, blobs) {
  if (!ASSET_KEY.test(key) || !isObject(entry)) throw fail(`asset ${key}`);
  const { imageIds, cellW, cellH, sheetCols, sheetRows, sheetFrames, blob, frames } = entry;
  if (!Array.isArray(imageIds) || imageIds.length < 1 || imageIds.length > 16 || !imageIds.every((id) => whole(id, 1, 65535))
    || !whole(cellW, 1, 1024) || !whole(cellH, 1, 1024) || !whole(blob, 0, blobs.length - 1)) throw fail(`asset ${key}`);
  if (!whole(sheetCols, 1, 256) || !whole(sheetRows, 1, 256) || !whole(sheetFrames, 1, sheetCols * sheetRows)) throw fail(`asset ${key} sheet`);
  if (!Array.isArray(frames) || frames.length < 1 || frames.length > 4096) throw fail(`asset ${key} frames`);
  const seen = new Set();
  const atlas = blobs[blob];
  const rects = frames.map((rect) => {
    if (!isObject(rect) || !whole(rect.n, 0, sheetFrames - 1) || seen.has(rect.n)) throw fail(`asset ${key} frame index`);
    seen.add(rect.n);
    const { n, x, y, w, h, ox, oy } = rect;
    const cw = cellW * scale;
    const ch = cellH * scale;
    if (!whole(x, 0, 1 << 20) || !whole(y, 0, 1 << 20) || !whole(w, 1, cw) || !whole(h, 1, ch) || !whole(ox, 0, cw - w) || !whole(oy, 0, ch - h)) {
      throw fail(`asset ${key} frame ${n} rectangle`);
    }
    if (x + w > atlas.width || y + h > atlas.height) throw fail(`asset ${key} frame ${n} outside its blob`);
    return { n, x, y, w, h, ox, oy };
  });
  const intensity = gain(entry.intensity);
  const light = gain(entry.light);
  if (intensity === undefined || light === undefined) throw fail(`asset ${key} gains`);
  return { key, imageIds, cellW, cellH, sheetCols, sheetRows, sheetFrames, blob, frames: rects, intensity, light };
}

/**
 * @param {any} entry @param {number} scale
 * @param {import('./blob-container.js').Blob[]} blobs
 * @returns {Wall}
 */
function readWall(entry, scale, blobs) {
  if (!isObject(entry) || !whole(entry.spellId, 0, 65535)) throw fail('bad wall');
  const { spellId, textureId, mainId, timer, cellW, cellH, blob, frames, asset } = entry;
  if (!whole(textureId, 901, 65535) || mainId !== textureId - 900 || !whole(timer, 0, 60000) || !whole(cellW, 1, 1024) || !whole(cellH, 1, 1024)
    || !whole(blob, 0, blobs.length - 1) || !Array.isArray(frames) || frames.length < 1 || frames.length > 64 || typeof asset !== 'string'
    || !frames.every((at) => isObject(at) && whole(at.x, 0, 1 << 20) && whole(at.y, 0, 1 << 20))) throw fail(`wall ${spellId}`);
  const intensity = gain(entry.intensity);
  const light = gain(entry.light);
  if (intensity === undefined || light === undefined) throw fail(`wall ${spellId} gains`);
  const atlas = blobs[blob];
  if (frames.some((at) => at.x + cellW * scale > atlas.width || at.y + cellH * scale > atlas.height)) throw fail(`wall ${spellId} frame outside its blob`);
  return { spellId, textureId, mainId, timer, cellW, cellH, blob, frames: frames.map(({ x, y }) => ({ x, y })), intensity, light, asset };
}

/**
 * Reads a spell-effect pack; every failure begins "spell fx pack: ".
 * @param {Uint8Array} bytes
 * @param {import('./atlas-parts.js').ImageDecoder} decoder
 * @param {WorkerClient} [worker]
 */
export function readSpellFxPack(bytes, decoder, worker) {
  const { index, area } = readContainer(bytes, { magic: 'CVFX', versions: [1], maxSize: SPELL_FX_LIMIT, indexMin: 2, indexMax: 4 * MIB, fail });
  if (index.version !== 1) throw fail('unsupported index');
  if (!whole(index.scale, 1, 8)) throw fail('bad scale');
  if (!TABLES.every((table) => Array.isArray(index[table])) || !isObject(index.assets)) throw fail('missing tables');
  if (index.blobs.length > 4096 || index.roles.length > 8192 || Object.keys(index.assets).length > 2048) throw fail('too many entries');
  const scale = index.scale;
  const blobs = readBlobs(index.blobs, area.length, 8192, fail);
  /** @type {Map<string, Asset>} */
  const assets = new Map(Object.entries(index.assets).map(([key, entry]) => [key, readAsset(key, entry, scale, blobs)]));
  /** @type {Map<number, Role>} */
  const roles = new Map();
  for (const entry of index.roles) {
    if (!isObject(entry) || !whole(entry.spellId, 0, 65535) || !FIELDS.includes(entry.field) || !whole(entry.imageId, 1, 65535)
      || typeof entry.asset !== 'string' || !whole(entry.frameMs, 1, 60000)) throw fail('bad role');
    const { spellId, field, imageId, asset, frameMs } = entry;
    if (!assets.get(asset)?.imageIds.includes(imageId)) throw fail(`role ${spellId}:${field} names a missing asset or another image`);
    const key = roleKey(spellId, field);
    if (roles.has(key)) throw fail(`role ${spellId}:${field} twice`);
    roles.set(key, { spellId, field, imageId, asset, frameMs });
  }
  /** @type {Map<number, Wall>} */
  const walls = new Map();
  for (const entry of index.walls) {
    const wall = readWall(entry, scale, blobs);
    const key = wallKey(wall.spellId, wall.mainId);
    if (walls.has(key)) throw fail(`wall ${wall.spellId}:${wall.mainId} twice`);
    walls.set(key, wall);
  }
  if (!index.none.every((id) => whole(id, 0, 65535) && !roles.has(roleKey(id, 'imagenum')))) throw fail('bad no-visual list');
  const claim = blobClaims();
  for (const asset of assets.values()) if (!claim(asset.blob, `asset ${asset.key}`)) throw fail('a blob shared by two owners');
  for (const wall of walls.values()) {
    if (!claim(wall.blob, `walls ${wall.asset} ${wall.cellW}x${wall.cellH} ${JSON.stringify(wall.frames)}`)) throw fail('a blob shared by two owners');
  }
  return new SpellFxPack({ scale, area, blobs, assets, roles, walls, none: new Set(index.none), decoder, worker });
}

export class SpellFxPack {
  /**
   * @param {{ scale: number, area: Uint8Array, blobs: import('./blob-container.js').Blob[], assets: Map<string, Asset>, roles: Map<number, Role>,
   *   walls: Map<number, Wall>, none: Set<number>, decoder: import('./atlas-parts.js').ImageDecoder, worker?: WorkerClient }} parts
   */
  constructor({ scale, area, blobs, assets, roles, walls, none, decoder, worker }) {
    this.scale = scale;
    this.area = area;
    this.blobs = blobs;
    this.assets = assets;
    this.roles = roles;
    this.walls = walls;
    this.none = none;
    this.decoder = decoder;
    /** @type {WorkerClient | undefined} dropped once it reports the worker unavailable */
    this.worker = worker;
    /** @type {Set<number>} blobs whose frames are cut */
    this.cut = new Set();
    /** @type {Map<string, RgbaFrame[]>} by asset key, indexed by sheet frame */
    this.assetFrames = new Map();
    /** @type {Map<number, RgbaFrame[]>} by wall key, indexed by position */
    this.wallFrames = new Map();
    /** @type {Map<number, Role | null>} roles by spell and field, lenders resolved */
    this.roleCache = new Map();
    /** @type {Map<number, Map<RgbaFrame, { frame: RgbaFrame, mirrored: boolean, colorTable: number, worldW: number, worldH: number, rgba: true, frameMs: number }[]>>} by image */
    this.looks = new Map();
    /** @type {Map<number, Promise<void>>} */
    this.pending = new Map();
    /** @type {Set<number>} */
    this.failedBlobs = new Set();
    /** @type {string[]} */
    this.failures = [];
    /** @type {Set<string>} assets whose cell size differs from the image they stand for */
    this.mismatchedAssets = new Set();
    /** @type {(blob: number) => void} */
    this.onDecoded = () => {};
  }

  /** The role of a spell's image field, looked up under the lender of borrowed art. @param {number} spellId @param {string} field */
  role(spellId, field) {
    const key = roleKey(spellId, field);
    let role = this.roleCache.get(key);
    if (role === undefined) {
      const lender = artLender(spellId, field);
      role = this.roles.get(roleKey(lender.spell, lender.field)) ?? null;
      this.roleCache.set(key, role);
    }
    return role ?? undefined;
  }

  /** @param {number} spellId @param {number} mainId */
  wallEntry(spellId, mainId) {
    return this.walls.get(wallKey(spellId, mainId));
  }

  /** The blobs an asset's frames lie on. @param {string} asset */
  blobsOf(asset) {
    const found = this.assets.get(asset);
    return found ? [found.blob] : [];
  }

  /** @param {number} blob */
  blobPending(blob) {
    return this.pending.has(blob);
  }

  /** The jobs of a blob: every asset frame and every wall cell on it, with their keys. @param {number} blob */
  #jobs(blob) {
    /** @type {{ put: (frame: RgbaFrame) => void, job: CutJob }[]} */
    const jobs = [];
    const scale = this.scale;
    for (const asset of this.assets.values()) {
      if (asset.blob !== blob) continue;
      /** @type {RgbaFrame[]} */
      const frames = [];
      for (const rect of asset.frames) {
        jobs.push({ put: (frame) => { frames[rect.n] = frame; this.assetFrames.set(asset.key, frames); }, job: { x: rect.x, y: rect.y, cw: rect.w, ch: rect.h, w: asset.cellW * scale, h: asset.cellH * scale, ox: rect.ox, oy: rect.oy, light: asset.light, intensity: asset.intensity, scale } });
      }
    }
    for (const wall of this.walls.values()) {
      if (wall.blob !== blob) continue;
      const w = wall.cellW * scale;
      const h = wall.cellH * scale;
      /** @type {RgbaFrame[]} */
      const frames = [];
      wall.frames.forEach((at, position) => {
        jobs.push({ put: (frame) => { frames[position] = frame; this.wallFrames.set(wallKey(wall.spellId, wall.mainId), frames); }, job: { x: at.x, y: at.y, cw: w, ch: h, w, h, ox: 0, oy: 0, light: wall.light, intensity: wall.intensity, scale } });
      });
    }
    return jobs;
  }

  /** The memory estimate of a blob's frames. @param {number} blob */
  blobBytes(blob) {
    return this.#jobs(blob).reduce((sum, { job }) => sum + Math.ceil((job.cw * job.ch * 5 * 4) / 3), 0);
  }

  /**
   * Cuts a blob's frames once, on the worker while it lasts; never rejects.
   * @param {number} blob
   * @param {boolean} [low] background work
   */
  warmBlob(blob, low = false) {
    if (this.cut.has(blob) || this.failedBlobs.has(blob) || !this.blobs[blob]) return Promise.resolve();
    const running = this.pending.get(blob);
    if (running) return running;
    const work = (async () => {
      const jobs = this.#jobs(blob);
      try {
        const frames = await this.#cutJobs(blob, jobs.map(({ job }) => job), low);
        jobs.forEach(({ put }, i) => put(frames[i]));
        this.cut.add(blob);
      } catch (error) {
        this.failedBlobs.add(blob);
        this.failures.push(`blob ${blob}: ${messageOf(error)}`);
      } finally {
        this.pending.delete(blob);
      }
      this.onDecoded(blob);
    })();
    this.pending.set(blob, work);
    return work;
  }

  /** Cuts every blob that some asset or wall uses. */
  warm() {
    const used = new Set([...this.assets.values()].map((asset) => asset.blob).concat([...this.walls.values()].map((wall) => wall.blob)));
    return Promise.all([...used].map((blob) => this.warmBlob(blob, true))).then(() => undefined);
  }

  settled() {
    return Promise.all([...this.pending.values()]).then(() => undefined);
  }

  /**
   * @param {number} n
   * @param {CutJob[]} jobs
   * @param {boolean} low
   * @returns {Promise<RgbaFrame[]>}
   */
  async #cutJobs(n, jobs, low) {
    const blob = this.blobs[n];
    const bytes = this.area.subarray(blob.offset, blob.offset + blob.length);
    if (this.worker) {
      try {
        return await this.worker.cut({ atlas: { bytes, codec: blob.codec, width: blob.width, height: blob.height }, jobs, low });
      } catch (error) {
        const message = messageOf(error);
        if (message !== 'no decode worker' && message !== 'the decode worker was lost') throw error;
        this.worker = undefined;
      }
    }
    const atlas = await decodeBlob(this.area, blob, this.decoder);
    return jobs.map((job) => {
      const frame = cutFrame(atlas, job.x, job.y, job.cw, job.ch, job.w, job.h, job.ox, job.oy, job.light, job.intensity);
      frame.levels = frameLevels(frame, job.scale).slice(1);
      return frame;
    });
  }

  /**
   * The full-colour frame for a spell's image, or nothing (the game's sprite stays): the role
   * must name this image, and the asset's cell the image's size.
   * @param {import('./image-defs.js').ImageDef} def
   * @param {number} spellId @param {string} field @param {number} image
   * @param {number} angle @param {number} step @param {boolean} dying
   */
  look(def, spellId, field, image, angle, step, dying) {
    const role = this.role(spellId, field);
    if (!role || role.imageId !== image || def.index !== image) return undefined;
    const asset = /** @type {Asset} */ (this.assets.get(role.asset));
    if (def.wpixels !== asset.cellW || def.hpixels !== asset.cellH) {
      this.mismatchedAssets.add(asset.key);
      return undefined;
    }
    const chosen = frameAt(def, angle, step, dying, { cols: asset.sheetCols, rows: asset.sheetRows });
    const n = def.numviews <= 1 || dying ? Math.min(chosen.frame, asset.sheetFrames - 1) : chosen.frame;
    if (!this.cut.has(asset.blob)) {
      this.warmBlob(asset.blob);
      return undefined;
    }
    const frame = this.assetFrames.get(asset.key)?.[n];
    if (!frame) return undefined;
    let byFrame = this.looks.get(image);
    if (!byFrame) {
      byFrame = new Map();
      this.looks.set(image, byFrame);
    }
    let made = byFrame.get(frame);
    if (!made) {
      const worldW = def.wbits || def.wpixels;
      const worldH = def.hbits || def.hpixels;
      made = [false, true].map((mirrored) => ({ frame, mirrored, colorTable: def.colorTable, worldW, worldH, rgba: /** @type {true} */ (true), frameMs: role.frameMs }));
      byFrame.set(frame, made);
    }
    return made[chosen.mirrored ? 1 : 0];
  }

  /**
   * A spell wall's frame at a time: in turn every `timer` milliseconds after its start.
   * @param {number} spellId @param {number} mainId @param {number} time @param {number} start
   */
  wall(spellId, mainId, time, start) {
    const wall = this.wallEntry(spellId, mainId);
    if (!wall) return undefined;
    const position = wall.frames.length === 1 || wall.timer <= 0 ? 0 : Math.floor(Math.max(0, time - start) / wall.timer) % wall.frames.length;
    if (!this.cut.has(wall.blob)) {
      this.warmBlob(wall.blob);
      return undefined;
    }
    return this.wallFrames.get(wallKey(spellId, mainId))?.[position];
  }
}
