import { textByte } from './text.js';

const START_CAPACITY = 64;

/** A growable byte buffer; multi-byte numbers are big-endian unless named `le`. */
export class ByteWriter {
  constructor() {
    /** @type {Uint8Array} */
    this.buffer = new Uint8Array(START_CAPACITY);
    this.length = 0;
  }

  /** @param {number} count bytes about to be written */
  reserve(count) {
    const need = this.length + count;
    if (need <= this.buffer.length) return;
    let capacity = this.buffer.length;
    while (capacity < need) capacity *= 2;
    const grown = new Uint8Array(capacity);
    grown.set(this.buffer.subarray(0, this.length));
    this.buffer = grown;
  }

  /** @param {number} value written AND 255 */
  u8(value) {
    this.reserve(1);
    this.buffer[this.length++] = value & 255;
  }

  /** @param {number} value its low 16 bits, big-endian */
  u16(value) {
    this.reserve(2);
    this.buffer[this.length++] = (value >>> 8) & 255;
    this.buffer[this.length++] = value & 255;
  }

  /** @param {number} value its low 16 bits, little-endian */
  u16le(value) {
    this.reserve(2);
    this.buffer[this.length++] = value & 255;
    this.buffer[this.length++] = (value >>> 8) & 255;
  }

  /** @param {number} value taken as unsigned 32-bit, high half first */
  u32(value) {
    const word = value >>> 0;
    this.u16(word >>> 16);
    this.u16(word & 0xffff);
  }

  /** @param {Uint8Array} bytes copied as they are */
  bytes(bytes) {
    this.reserve(bytes.length);
    this.buffer.set(bytes, this.length);
    this.length += bytes.length;
  }

  /**
   * @param {number} count
   * @param {number} [value]
   */
  fill(count, value = 0) {
    this.reserve(count);
    this.buffer.fill(value & 255, this.length, this.length + count);
    this.length += count;
  }

  /**
   * Fixed-length text: the first `size` characters, then zero bytes up to
   * `size`; a text of `size` or more characters has no terminating 0.
   * @param {string} text
   * @param {number} size
   */
  str(text, size) {
    this.reserve(size);
    const end = this.length + size;
    for (const character of text) {
      if (this.length === end) break;
      this.buffer[this.length++] = textByte(character);
    }
    this.fill(end - this.length);
  }

  /** @param {string} text every character, no terminator */
  ascii(text) {
    for (const character of text) this.u8(textByte(character));
  }

  /** @returns {Uint8Array} a copy of the written bytes */
  finish() {
    return this.buffer.slice(0, this.length);
  }
}
