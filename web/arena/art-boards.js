/**
 * The class effects' art as billboards of the frame: floor decals and art standing on its own
 * (image 0), their decal and skin records reused frame after frame; and the readiness of art,
 * asking once for each piece that is not loaded. With floor masks (the event marks' masks) a
 * decal covers only the floor its centre sees, and is drawn once its mask is built.
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {import('./billboard-pool.js').BillboardPool} BillboardPool
 * @typedef {{ x: number, y: number, z: number }} Place
 * @typedef {import('./event-marks.js').DecalMask} DecalMask
 * @typedef {{ size: number, art: string, part: string, frame: number, mask: DecalMask | null, alpha: number }} ArtDecal
 * @typedef {{ begin: () => void, maskOf: (mark: { kind: number, x: number, y: number, z: number, radius: number }, now: number) => DecalMask | null }} FloorMasks
 */

const DECAL_LIFT = 0.5;
/** The mask kinds: sight from 32 above the decal, or from 16 for a pulse; none for art that follows a body. */
export const FLOOR_MARK = 0;
export const FLOOR_PULSE = 2;
export const NO_MASK = -1;

export class ArtBoards {
  /** @type {ArtDecal[]} */
  #decals = [];
  #decalsUsed = 0;
  /** @type {{ key: string, part: string }[]} */
  #skins = [];
  #skinsUsed = 0;
  /** @type {Set<string>} art asked for */
  #asked = new Set();
  /** the place a decal's mask is asked for */
  #marked = { kind: FLOOR_MARK, x: 0, y: 0, z: 0, radius: 0 };
  #now = 0;

  /**
   * @param {{ ready: (key: string, part: string) => boolean, request: (key: string, part: string) => void }} art
   * @param {FloorMasks | null} [masks]
   */
  constructor(art, masks = null) {
    this.art = art;
    this.masks = masks;
  }

  /** Whether a piece of art can be drawn; one that cannot is asked for once. @param {string} key @param {string} part */
  drawable(key, part) {
    if (this.art.ready(key, part)) return true;
    const asked = `${key}|${part}`;
    if (!this.#asked.has(asked)) {
      this.#asked.add(asked);
      this.art.request(key, part);
    }
    return false;
  }

  /** Every record is free again (at the start of a frame). @param {number} [now] */
  reset(now = 0) {
    this.#decalsUsed = 0;
    this.#skinsUsed = 0;
    this.#now = now;
    this.masks?.begin();
  }

  /**
   * A frame of art lying on the floor at a place, `size` units square; with floor masks none
   * until the mask of its kind is built (art that follows a body takes no mask: it would need
   * a new one every frame).
   * @param {Billboard[]} out @param {BillboardPool} pool @param {string} key @param {string} part
   * @param {Place} at @param {number} size @param {number} frame @param {number} [alpha] @param {number} [maskKind]
   */
  decal(out, pool, key, part, at, size, frame, alpha = 1, maskKind = FLOOR_MARK) {
    let mask = null;
    if (this.masks && maskKind !== NO_MASK) {
      const marked = this.#marked;
      marked.kind = maskKind;
      marked.x = at.x;
      marked.y = at.y;
      marked.z = at.z;
      marked.radius = size / 2;
      mask = this.masks.maskOf(marked, this.#now);
      if (!mask) return null;
    }
    let decal = this.#decals[this.#decalsUsed];
    if (!decal) {
      decal = { size: 0, art: '', part: '', frame: 0, mask: null, alpha: 1 };
      this.#decals.push(decal);
    }
    this.#decalsUsed += 1;
    decal.size = size;
    decal.art = key;
    decal.part = part;
    decal.frame = frame;
    decal.alpha = alpha;
    decal.mask = mask;
    const board = pool.take();
    board.x = at.x;
    board.y = at.y;
    board.z = at.z + DECAL_LIFT;
    board.noTarget = true;
    board.decal = decal;
    out.push(board);
    return board;
  }

  /**
   * A frame of art standing on its own, `height` units tall; without a box while its frame is
   * not there.
   * @param {Billboard[]} out @param {BillboardPool} pool @param {string} key @param {string} part
   * @param {number} x @param {number} y @param {number} z @param {number} height @param {number} frame
   */
  sprite(out, pool, key, part, x, y, z, height, frame) {
    let skin = this.#skins[this.#skinsUsed];
    if (!skin) {
      skin = { key: '', part: '' };
      this.#skins.push(skin);
    }
    this.#skinsUsed += 1;
    skin.key = key;
    skin.part = part;
    const board = pool.take();
    board.x = x;
    board.y = y;
    board.z = z;
    board.height = height;
    board.step = frame;
    board.noTarget = true;
    board.fallbackColor = /** @type {any} */ (null);
    board.skin = skin;
    out.push(board);
    return board;
  }
}
