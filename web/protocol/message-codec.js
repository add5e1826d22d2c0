import { ByteReader } from './byte-reader.js';
import { ByteWriter } from './byte-writer.js';
import { clientMessageTable } from './client-messages.js';
import { decodeFields, encodeFields, numberValue } from './field-codec.js';
import { indexMessageTable } from './message-table.js';
import { ProtocolError, kindOf } from './protocol-error.js';
import { serverMessageTable } from './server-messages.js';

/**
 * A message in the page: its table key and one property per named field.
 * @typedef {{ type: string, [field: string]: unknown }} Message
 * @typedef {import('./client-frame.js').ClientFrame} ClientFrame
 * @typedef {import('./server-frame.js').ServerFrame} ServerFrame
 * @typedef {import('./message-table.js').MessageSpec} MessageSpec
 */

const client = indexMessageTable(clientMessageTable);
const server = indexMessageTable(serverMessageTable);

/**
 * @param {Message} message
 * @returns {{ code: number, payload: Uint8Array }}
 */
export function encodeClientMessage(message) {
  const spec = lookUpType(client.byType, message, 'client');
  return { code: spec.code, payload: encodePayload(spec, message) };
}

/**
 * A server's view: the client message a frame carries.
 * @param {{ code: number, payload: Uint8Array }} frame
 * @returns {Message}
 */
export function decodeClientMessage(frame) {
  return decodePayload(lookUpCode(client.byCode, frame, 'client'), frame.payload);
}

/**
 * A server's view: a server message as head byte, code and payload.
 * @param {Message} message
 * @returns {ServerFrame}
 */
export function encodeServerMessage(message) {
  const spec = lookUpType(server.byType, message, 'server');
  const payload = encodePayload(spec, message);
  const head = spec.head === null ? 0 : numberValue(message[spec.head], spec.head) & 255;
  return { head, code: spec.code, payload };
}

/**
 * @param {ServerFrame} frame
 * @returns {Message}
 */
export function decodeServerMessage(frame) {
  const spec = lookUpCode(server.byCode, frame, 'server');
  const message = decodePayload(spec, frame.payload);
  if (spec.head !== null) message[spec.head] = frame.head;
  return message;
}

/**
 * @param {Map<string, MessageSpec>} byType
 * @param {unknown} message
 * @param {string} direction
 */
function lookUpType(byType, message, direction) {
  if (typeof message !== 'object' || message === null) {
    throw new ProtocolError(`expected a ${direction} message, got ${kindOf(message)}`);
  }
  const { type } = /** @type {{ type?: unknown }} */ (message);
  if (typeof type !== 'string') throw new ProtocolError(`unknown ${direction} message ${kindOf(type)}`);
  const spec = byType.get(type);
  if (!spec) throw new ProtocolError(`unknown ${direction} message ${type}`);
  return spec;
}

/**
 * @param {Map<number, MessageSpec>} byCode
 * @param {unknown} frame
 * @param {string} direction
 */
function lookUpCode(byCode, frame, direction) {
  const { code, payload } = /** @type {{ code?: unknown, payload?: unknown }} */ (frame ?? {});
  if (typeof code !== 'number' || !(payload instanceof Uint8Array)) {
    throw new ProtocolError(`expected a ${direction} frame, got ${kindOf(frame)}`);
  }
  const spec = byCode.get(code);
  if (!spec) throw new ProtocolError(`unknown ${direction} opcode 0x${code.toString(16)}`);
  return spec;
}

/**
 * @param {MessageSpec} spec
 * @param {Message} message
 */
function encodePayload(spec, message) {
  const writer = new ByteWriter();
  encodeFields(writer, spec.fields, message);
  return writer.finish();
}

/**
 * @param {MessageSpec} spec
 * @param {Uint8Array} payload
 * @returns {Message}
 */
function decodePayload(spec, payload) {
  if (payload.length < spec.minimumSize) {
    throw new ProtocolError(`${spec.type}: payload ${payload.length} < ${spec.minimumSize}`);
  }
  return /** @type {Message} */ (decodeFields(new ByteReader(payload), spec.fields, { type: spec.type }));
}
