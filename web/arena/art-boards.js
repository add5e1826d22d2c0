/**
 * The class effects' art as billboards of the frame: floor decals and art standing on its own
 * (image 0), their decal and skin records reused frame after frame; and the readiness of art,
 * asking once for each piece that is not loaded.
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {import('./billboard-pool.js').BillboardPool} BillboardPool
 * @typedef {{ x: number, y: number, z: number }} Place
 * @typedef {{ size: number, art: string, part: string, frame: number, mask: null, alpha: number }} ArtDecal
 */

const DECAL_LIFT = 0.5;

export class ArtBoards {
  /** @type {ArtDecal[]} */
  #decals = [];
  #decalsUsed = 0;
  /** @type {{ key: string, part: string }[]} */
  #skins = [];
  #skinsUsed = 0;
  /** @type {Set<string>} art asked for */
  #asked = new Set();

  /** @param {{ ready: (key: string, part: string) => boolean, request: (key: string, part: string) => void }} art */
  constructor(art) {
    this.art = art;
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

  /** Every record is free again (at the start of a frame). */
  reset() {
    this.#decalsUsed = 0;
    this.#skinsUsed = 0;
  }

  /**
   * A frame of art lying on the floor at a place, `size` units square.
   * @param {Billboard[]} out @param {BillboardPool} pool @param {string} key @param {string} part
   * @param {Place} at @param {number} size @param {number} frame @param {number} [alpha]
   */
  decal(out, pool, key, part, at, size, frame, alpha = 1) {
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
