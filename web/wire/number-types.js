/**
 * @typedef {import('./byte-writer.js').ByteWriter} ByteWriter
 * @typedef {import('./byte-reader.js').ByteReader} ByteReader
 * @typedef {object} NumberType
 * @property {number} size bytes on the wire
 * @property {(writer: ByteWriter, value: number) => void} write
 * @property {(reader: ByteReader) => number} read
 * @property {(bytes: Uint8Array, at: number) => number} get reads at a place already checked
 */

const MAX_MAGNITUDE = 2047;
const SIGN = 2048;

/** @param {number} value */
function magnitude(value) {
  return Math.min(MAX_MAGNITUDE, Math.abs(Math.round(value)));
}

/** @param {number} value @returns {number} sign and magnitude in 12 bits */
function toZ12(value) {
  const m = magnitude(value);
  return value < 0 && m !== 0 ? SIGN | m : m;
}

/** @param {number} value @returns {number} sign and complemented magnitude in 12 bits */
function toZ12c(value) {
  const m = magnitude(value);
  return value < 0 && m !== 0 ? SIGN | (m ^ MAX_MAGNITUDE) : m;
}

/** @param {number} word */
function fromZ12(word) {
  const w = word & 4095;
  return w > MAX_MAGNITUDE ? -(w & MAX_MAGNITUDE) || 0 : w;
}

/** @param {number} word */
function fromZ12c(word) {
  const w = (word << 16) >> 16;
  return w > MAX_MAGNITUDE ? -((w & MAX_MAGNITUDE) ^ MAX_MAGNITUDE) || 0 : w;
}

/** @param {Uint8Array} d @param {number} at */
const getU16 = (d, at) => (d[at] << 8) | d[at + 1];
/** @param {Uint8Array} d @param {number} at */
const getU16le = (d, at) => d[at] | (d[at + 1] << 8);
/** @param {Uint8Array} d @param {number} at */
const getU32 = (d, at) => d[at] * 0x1000000 + ((d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3]);

/** @type {Readonly<Record<string, NumberType>>} */
export const numberTypes = Object.freeze(Object.assign(Object.create(null), {
  u8: { size: 1, write: (w, v) => w.u8(v), read: (r) => r.u8(), get: (d, at) => d[at] },
  u16: { size: 2, write: (w, v) => w.u16(v), read: (r) => r.u16(), get: getU16 },
  i16: { size: 2, write: (w, v) => w.u16(v), read: (r) => (r.u16() << 16) >> 16, get: (d, at) => (getU16(d, at) << 16) >> 16 },
  u16le: { size: 2, write: (w, v) => w.u16le(v), read: (r) => r.u16le(), get: getU16le },
  i16le: { size: 2, write: (w, v) => w.u16le(v), read: (r) => (r.u16le() << 16) >> 16, get: (d, at) => (getU16le(d, at) << 16) >> 16 },
  u32: { size: 4, write: (w, v) => w.u32(v), read: (r) => r.u32(), get: getU32 },
  i32: { size: 4, write: (w, v) => w.u32(v), read: (r) => r.u32() | 0, get: (d, at) => getU32(d, at) | 0 },
  z12: { size: 2, write: (w, v) => w.u16(toZ12(v)), read: (r) => fromZ12(r.u16()), get: (d, at) => fromZ12(getU16(d, at)) },
  z12c: { size: 2, write: (w, v) => w.u16(toZ12c(v)), read: (r) => fromZ12c(r.u16()), get: (d, at) => fromZ12c(getU16(d, at)) },
}));
