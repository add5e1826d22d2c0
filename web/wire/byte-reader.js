import { ProtocolError } from './protocol-error.js';
import { textFromBytes } from './text.js';

/** A bounds-checked cursor over bytes [start, end); big-endian unless named `le`. */
export class ByteReader {
  /**
   * @param {Uint8Array} bytes
   * @param {number} [start]
   * @param {number} [end]
   */
  constructor(bytes, start = 0, end = bytes.length) {
    this.data = bytes;
    this.start = start;
    this.end = end;
    this.position = start;
  }

  get remaining() {
    return this.end - this.position;
  }

  /** @param {number} count */
  need(count) {
    if (this.end - this.position < count) {
      throw new ProtocolError(
        `read past end: need ${count} at ${this.position - this.start}, have ${this.remaining}`,
      );
    }
  }

  u8() {
    this.need(1);
    return this.data[this.position++];
  }

  u16() {
    this.need(2);
    const value = (this.data[this.position] << 8) | this.data[this.position + 1];
    this.position += 2;
    return value;
  }

  u16le() {
    this.need(2);
    const value = this.data[this.position] | (this.data[this.position + 1] << 8);
    this.position += 2;
    return value;
  }

  u32() {
    this.need(4);
    const d = this.data;
    const p = this.position;
    this.position += 4;
    return d[p] * 0x1000000 + ((d[p + 1] << 16) | (d[p + 2] << 8) | d[p + 3]);
  }

  /** @param {number} count @returns {Uint8Array} a copy */
  bytes(count) {
    this.need(count);
    const copy = this.data.slice(this.position, this.position + count);
    this.position += count;
    return copy;
  }

  /** @param {number} count */
  skip(count) {
    this.need(count);
    this.position += count;
  }

  /** @param {number} count @returns {string} the text up to the first 0 byte */
  str(count) {
    this.need(count);
    const text = textFromBytes(this.data, this.position, this.position + count);
    this.position += count;
    return text;
  }

  /** @returns {string} all remaining bytes as text up to the first 0 byte */
  rest() {
    const text = textFromBytes(this.data, this.position, this.end);
    this.position = this.end;
    return text;
  }
}
