import { ProtocolError, kindOf } from './protocol-error.js';

/**
 * @template Frame
 * @typedef {object} FrameLayout
 * @property {number} headerSize bytes needed to know a frame's length
 * @property {(bytes: Uint8Array, at: number, offset: number) => number} frameLength
 *   the whole frame's length from the header at `at`; `offset` is the frame's
 *   place in the buffered stream, for error texts; throws a ProtocolError
 * @property {(bytes: Uint8Array, start: number, end: number, offset: number) => Frame} decode
 *   the whole frame in bytes [start, end)
 */

/**
 * Splits a byte stream into whole frames. At most one unfinished frame is kept
 * between pushes; after a framing error the stream cannot be trusted, so every
 * later push fails with the same error.
 * @template Frame
 */
export class FrameAssembler {
  /** @param {FrameLayout<Frame>} layout */
  constructor(layout) {
    this.layout = layout;
    /** @type {Uint8Array | null} the unfinished frame, or its header while its length is unknown */
    this.pending = null;
    this.filled = 0;
    /** @type {ProtocolError | null} */
    this.failure = null;
  }

  /** Bytes waiting for the rest of their frame. */
  get buffered() {
    return this.filled;
  }

  /**
   * @param {ArrayBuffer | ArrayBufferView} data
   * @returns {Frame[]} the frames completed by these bytes, in order
   */
  push(data) {
    if (this.failure) throw this.failure;
    const chunk = asBytes(data);
    /** @type {Frame[]} */
    const frames = [];
    try {
      const base = this.filled;
      let at = this.pending ? this.completePending(chunk, frames) : 0;
      while (at < chunk.length) {
        const left = chunk.length - at;
        if (left < this.layout.headerSize) {
          this.keep(chunk, at, this.layout.headerSize);
          break;
        }
        const size = this.layout.frameLength(chunk, at, base + at);
        if (left < size) {
          this.keep(chunk, at, size);
          break;
        }
        frames.push(this.layout.decode(chunk, at, at + size, base + at));
        at += size;
      }
    } catch (error) {
      this.pending = null;
      this.filled = 0;
      this.failure = /** @type {ProtocolError} */ (error);
      throw error;
    }
    return frames;
  }

  /**
   * @param {Uint8Array} chunk
   * @param {Frame[]} frames
   * @returns {number} how many bytes of the chunk were used
   */
  completePending(chunk, frames) {
    const { headerSize } = this.layout;
    let at = 0;
    if (this.filled < headerSize) {
      at = this.fillPending(chunk, 0);
      if (this.filled < headerSize) return at;
      const header = /** @type {Uint8Array} */ (this.pending);
      const size = this.layout.frameLength(header, 0, 0);
      this.pending = new Uint8Array(size);
      this.pending.set(header);
    }
    at = this.fillPending(chunk, at);
    const pending = /** @type {Uint8Array} */ (this.pending);
    if (this.filled === pending.length) {
      this.pending = null;
      this.filled = 0;
      frames.push(this.layout.decode(pending, 0, pending.length, 0));
    }
    return at;
  }

  /**
   * @param {Uint8Array} chunk
   * @param {number} at
   * @returns {number} the chunk position after the copied bytes
   */
  fillPending(chunk, at) {
    const pending = /** @type {Uint8Array} */ (this.pending);
    const take = Math.min(pending.length - this.filled, chunk.length - at);
    pending.set(chunk.subarray(at, at + take), this.filled);
    this.filled += take;
    return at + take;
  }

  /**
   * @param {Uint8Array} chunk
   * @param {number} at
   * @param {number} size room for the header or the whole frame
   */
  keep(chunk, at, size) {
    this.pending = new Uint8Array(size);
    this.filled = 0;
    this.fillPending(chunk, at);
  }
}

/**
 * @param {unknown} data
 * @returns {Uint8Array}
 */
function asBytes(data) {
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  throw new ProtocolError(`expected bytes, got ${kindOf(data)}`);
}
