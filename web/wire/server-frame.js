import { FrameAssembler } from './frame-assembler.js';
import { ProtocolError } from './protocol-error.js';

/**
 * @typedef {object} ServerFrame
 * @property {number} head the head byte: for some messages the player it concerns
 * @property {number} code the function code
 * @property {Uint8Array} payload
 */

/** Length, marker, head and code before the payload; the trailer after it. */
const HEAD_BYTES = 5;
const TRAILER_BYTES = 2;
/** The length field counts head, code and payload. */
const MAX_PAYLOAD = 0xffff - 2;

/**
 * Splits server data into frames: L (2 bytes), marker 0, head, code,
 * L - 2 payload bytes, 2 trailer bytes that are not checked.
 * @extends {FrameAssembler<ServerFrame>}
 */
export class ServerFrameParser extends FrameAssembler {
  constructor() {
    super({ headerSize: 3, frameLength: serverFrameLength, decode: decodeServerFrame });
  }
}

/**
 * @param {Uint8Array} bytes
 * @param {number} at
 * @param {number} offset
 */
function serverFrameLength(bytes, at, offset) {
  if (bytes[at + 2] !== 0) throw new ProtocolError(`bad server frame marker at ${offset}`);
  const length = (bytes[at] << 8) | bytes[at + 1];
  if (length < 2) throw new ProtocolError(`server frame too short: ${length}`);
  return length + HEAD_BYTES;
}

/**
 * The payload is a view of the received bytes, not a copy.
 * @param {Uint8Array} bytes
 * @param {number} start
 * @param {number} end
 * @returns {ServerFrame}
 */
function decodeServerFrame(bytes, start, end) {
  return {
    head: bytes[start + 3],
    code: bytes[start + 4],
    payload: bytes.subarray(start + HEAD_BYTES, end - TRAILER_BYTES),
  };
}

/**
 * The frame a server sends; the trailer is written as zeros.
 * @param {ServerFrame} frame
 * @returns {Uint8Array}
 */
export function encodeServerFrame({ head, code, payload }) {
  if (payload.length > MAX_PAYLOAD) throw new ProtocolError(`payload too long: ${payload.length}`);
  const length = payload.length + 2;
  const bytes = new Uint8Array(length + HEAD_BYTES);
  bytes[0] = length >>> 8;
  bytes[1] = length & 255;
  bytes[3] = head & 255;
  bytes[4] = code & 255;
  bytes.set(payload, HEAD_BYTES);
  return bytes;
}
