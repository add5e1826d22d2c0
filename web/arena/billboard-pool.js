/**
 * Reused billboard records, so that a warm frame builds its lists without allocating. Every
 * record has every field; `take` clears the ones a billboard may leave out.
 *
 * @typedef {object} Billboard the renderer's billboard
 * @property {number} x
 * @property {number} y
 * @property {number} z
 * @property {number} imagenum
 * @property {string | null} art look art key
 * @property {number} facing 12-bit direction
 * @property {number} step
 * @property {boolean} dying
 * @property {number} height
 * @property {number} fallbackColor
 * @property {number} id the player id that aiming reports, 0 for none
 * @property {string | null} tint
 * @property {boolean} dither
 * @property {number} glow 0..31
 * @property {number | null} translucencyTable
 * @property {number} seeFade 0..1 of the translucency table's strength, 1 unless faded
 * @property {object | null} nameplate
 * @property {number | null} clipZ
 * @property {boolean} noTarget
 * @property {boolean} labelOnly
 * @property {{ size: number, art: string, part: string, frame: number, mask: { n: number, cells: Uint8Array } | null } | null} decal
 * @property {{ spell: number, field: string } | null} fx
 * @property {{ key: string, part: string } | null} skin full-colour art standing in for the image
 * @property {{ x: number, y: number, z: number } | null} travel the direction a travelling skin moves in
 * @property {number} depthBias
 */

/** @returns {Billboard} */
function blank() {
  return {
    x: 0, y: 0, z: 0, imagenum: 0, art: null, facing: 0, step: 0, dying: false, height: 0, fallbackColor: 15, id: 0, tint: null,
    dither: false, glow: 0, translucencyTable: null, seeFade: 1, nameplate: null, clipZ: null, noTarget: false, labelOnly: false,
    decal: null, fx: null, skin: null, travel: null, depthBias: 0,
  };
}

/**
 * Empties a per-frame list and keeps its storage. Setting the length to 0 may hand the storage
 * back, and the next frame's pushes then allocate it again, growing it step by step.
 * @param {unknown[]} list
 */
export function emptyList(list) {
  while (list.length > 0) list.pop();
}

export class BillboardPool {
  constructor() {
    /** @type {Billboard[]} */
    this.records = [];
    this.used = 0;
  }

  /** Every record is free again (at the start of a frame). */
  reset() {
    this.used = 0;
  }

  /** A cleared record. @returns {Billboard} */
  take() {
    let record = this.records[this.used];
    if (!record) {
      record = blank();
      this.records.push(record);
    } else {
      record.imagenum = 0; record.art = null; record.facing = 0; record.step = 0; record.dying = false; record.height = 0;
      record.fallbackColor = 15; record.id = 0; record.tint = null; record.dither = false; record.glow = 0;
      record.translucencyTable = null; record.seeFade = 1; record.nameplate = null; record.clipZ = null; record.noTarget = false;
      record.labelOnly = false; record.decal = null; record.fx = null; record.skin = null; record.travel = null; record.depthBias = 0;
    }
    this.used += 1;
    return record;
  }
}
