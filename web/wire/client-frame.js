import { frameChecksum } from './checksum.js';
import { FrameAssembler } from './frame-assembler.js';
import { ProtocolError } from './protocol-error.js';

/**
 * @typedef {object} ClientFrame
 * @property {number} sequence 0 to 9999
 * @property {number} code the function code
 * @property {Uint8Array} payload
 */

const ESCAPE = 27;
const HEAD_BYTES = 12;
const CHECKSUM_BYTES = 2;
const MAX_PAYLOAD = 0xffff - HEAD_BYTES - CHECKSUM_BYTES;

/**
 * The frame the client sends: two escapes, payload length, sequence number,
 * five reserved zero bytes, function code, payload, checksum.
 * @param {number} sequence
 * @param {number} code
 * @param {Uint8Array} payload
 * @returns {Uint8Array}
 */
export function encodeClientFrame(sequence, code, payload) {
  const size = payload.length;
  if (size > MAX_PAYLOAD) throw new ProtocolError(`payload too long: ${size}`);
  const frame = new Uint8Array(HEAD_BYTES + size + CHECKSUM_BYTES);
  frame[0] = ESCAPE;
  frame[1] = ESCAPE;
  frame[2] = size >>> 8;
  frame[3] = size & 255;
  frame[4] = (sequence >>> 8) & 255;
  frame[5] = sequence & 255;
  frame[11] = code & 255;
  frame.set(payload, HEAD_BYTES);
  const sum = frameChecksum(frame, 2, HEAD_BYTES + size);
  frame[HEAD_BYTES + size] = sum >>> 8;
  frame[HEAD_BYTES + size + 1] = sum & 255;
  return frame;
}

/**
 * Splits client data into frames, as a server reads it; a frame must start
 * with two escapes and carry the right checksum.
 * @extends {FrameAssembler<ClientFrame>}
 */
export class ClientFrameParser extends FrameAssembler {
  constructor() {
    super({ headerSize: 4, frameLength: clientFrameLength, decode: decodeClientFrame });
  }
}

/**
 * @param {Uint8Array} bytes
 * @param {number} at
 * @param {number} offset
 */
function clientFrameLength(bytes, at, offset) {
  if (bytes[at] !== ESCAPE || bytes[at + 1] !== ESCAPE) {
    throw new ProtocolError(`bad client frame start at ${offset}`);
  }
  return ((bytes[at + 2] << 8) | bytes[at + 3]) + HEAD_BYTES + CHECKSUM_BYTES;
}

/**
 * @param {Uint8Array} bytes
 * @param {number} start
 * @param {number} end
 * @param {number} offset
 * @returns {ClientFrame}
 */
function decodeClientFrame(bytes, start, end, offset) {
  const sumAt = end - CHECKSUM_BYTES;
  const sum = (bytes[sumAt] << 8) | bytes[sumAt + 1];
  if (frameChecksum(bytes, start + 2, sumAt) !== sum) {
    throw new ProtocolError(`bad client frame checksum at ${offset}`);
  }
  return {
    sequence: (bytes[start + 4] << 8) | bytes[start + 5],
    code: bytes[start + 11],
    payload: bytes.slice(start + HEAD_BYTES, sumAt),
  };
}
