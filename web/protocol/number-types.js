/**
 * @typedef {import('./byte-writer.js').ByteWriter} ByteWriter
 * @typedef {import('./byte-reader.js').ByteReader} ByteReader
 * @typedef {object} NumberType
 * @property {number} size bytes on the wire
 * @property {(writer: ByteWriter, value: number) => void} write
 * @property {(reader: ByteReader) => number} read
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

/** @type {Readonly<Record<string, NumberType>>} */
export const numberTypes = Object.freeze(Object.assign(Object.create(null), {
  u8: { size: 1, write: (w, v) => w.u8(v), read: (r) => r.u8() },
  u16: { size: 2, write: (w, v) => w.u16(v), read: (r) => r.u16() },
  i16: { size: 2, write: (w, v) => w.u16(v), read: (r) => (r.u16() << 16) >> 16 },
  u16le: { size: 2, write: (w, v) => w.u16le(v), read: (r) => r.u16le() },
  i16le: { size: 2, write: (w, v) => w.u16le(v), read: (r) => (r.u16le() << 16) >> 16 },
  u32: { size: 4, write: (w, v) => w.u32(v), read: (r) => r.u32() },
  i32: { size: 4, write: (w, v) => w.u32(v), read: (r) => r.u32() | 0 },
  z12: { size: 2, write: (w, v) => w.u16(toZ12(v)), read: (r) => fromZ12(r.u16()) },
  z12c: { size: 2, write: (w, v) => w.u16(toZ12c(v)), read: (r) => fromZ12c(r.u16()) },
}));
