import { allZero, fieldText, i32 } from '../gamefiles/index.js';

/**
 * OBJECTS.DAT, the arena's object list: 139 records of 116 bytes (16124 bytes, layout
 * "cv16124"), or those and 26 zero bytes (16150, layout "ao"). A record's id must be its
 * slot + 1; slots 99 and above may hold junk, which is noted and skipped.
 *
 * @typedef {object} ObjectDef
 * @property {number} slot
 * @property {number} type slot + 1, the type placed objects name
 * @property {number} imagenum
 * @property {number} thingClass
 * @property {number} frameMs
 * @property {number} radius
 * @property {number} height
 * @property {number} soundFrame
 * @property {number} effectSound
 * @property {number} lightPattern
 * @property {number} maxFlicker
 * @property {number} lightRadius
 * @property {number} effectPeriodMs
 * @property {number} ambientSound
 * @property {number} soundRange
 * @property {number} flickerRate
 * @property {number} flickerAmount
 * @property {string} name
 */

const RECORDS = 139;
const RECORD_SIZE = 116;
const RECORDS_END = RECORDS * RECORD_SIZE;
const WITH_TAIL = RECORDS_END + 26;
// Slots from here on are never loaded; the game left junk in some of them.
export const LOADABLE_SLOTS = 99;

const FIELDS = /** @type {const} */ ([
  ['imagenum', 4], ['thingClass', 12], ['frameMs', 16], ['radius', 20], ['height', 24], ['soundFrame', 32],
  ['effectSound', 40], ['lightPattern', 52], ['maxFlicker', 56], ['lightRadius', 60], ['effectPeriodMs', 64],
  ['ambientSound', 68], ['soundRange', 72], ['flickerRate', 88], ['flickerAmount', 92],
]);

/** @param {Uint8Array} bytes @param {number} start @param {number} end */
function zeroOrBlank(bytes, start, end) {
  for (let i = start; i < end; i++) if (bytes[i] !== 0 && bytes[i] !== 0x20) return false;
  return true;
}

export class ObjectsDat {
  /** @param {Uint8Array} bytes */
  constructor(bytes) {
    if (bytes.length !== WITH_TAIL && bytes.length !== RECORDS_END) {
      throw new Error(`OBJECTS.DAT is ${bytes.length} bytes, expected ${WITH_TAIL} or ${RECORDS_END}`);
    }
    this.variant = bytes.length === WITH_TAIL ? 'ao' : 'cv16124';
    /** @type {ObjectDef[]} */
    this.defs = [];
    /** @type {[number, number][]} slot and its count of non-zero bytes */
    this.junk = [];
    /** @type {Map<number, ObjectDef>} */
    this.types = new Map();
    for (let slot = 0; slot < RECORDS; slot++) {
      const at = slot * RECORD_SIZE;
      const end = at + RECORD_SIZE;
      if (allZero(bytes, at, at + 96) && zeroOrBlank(bytes, at + 96, end)) continue;
      const id = i32(bytes, at);
      if (id !== slot + 1) {
        if (slot < LOADABLE_SLOTS) throw new Error(`olist slot ${slot} has id ${id}`);
        let nonZero = 0;
        for (let i = at; i < end; i++) if (bytes[i] !== 0) nonZero += 1;
        this.junk.push([slot, nonZero]);
        continue;
      }
      /** @type {Record<string, number | string>} */
      const def = { slot, type: slot + 1 };
      for (const [name, offset] of FIELDS) def[name] = i32(bytes, at + offset);
      def.name = fieldText(bytes, at + 96, 20).trimEnd();
      this.defs.push(/** @type {ObjectDef} */ (/** @type {unknown} */ (def)));
      this.types.set(slot + 1, /** @type {ObjectDef} */ (/** @type {unknown} */ (def)));
    }
    if (!allZero(bytes, RECORDS_END, bytes.length)) throw new Error('non-zero trailing bytes in OBJECTS.DAT');
  }

  /** @param {number} type */
  byType(type) {
    return this.types.get(type);
  }

  /** The kept definitions the arena never loads (slots 99 and above). */
  get unloadable() {
    return this.defs.filter((def) => def.slot >= LOADABLE_SLOTS);
  }
}

/**
 * Whether an object type draws as a sprite: defined below slot 99 with an image.
 * @param {ObjectDef | undefined} def
 * @returns {def is ObjectDef}
 */
export function isLoadableDef(def) {
  return def !== undefined && def.slot < LOADABLE_SLOTS && def.imagenum > 0;
}
