import { ByteReader } from './byte-reader.js';
import { ByteWriter } from './byte-writer.js';
import { clientMessageTable } from './client-messages.js';
import { encodeFields, numberValue } from './field-codec.js';
import { fieldDecoder, newRecord } from './field-decoder.js';
import { indexMessageTable } from './message-table.js';
import { ProtocolError, kindOf } from './protocol-error.js';
import { serverMessageTable } from './server-messages.js';

/**
 * A message in the page: its table key and one property per named field.
 * @typedef {{ type: string, [field: string]: unknown }} Message
 * @typedef {import('./client-frame.js').ClientFrame} ClientFrame
 * @typedef {import('./server-frame.js').ServerFrame} ServerFrame
 * @typedef {import('./message-table.js').MessageEntry} MessageEntry
 */

const client = indexMessageTable(clientMessageTable);
const server = indexMessageTable(serverMessageTable);
/** @type {Map<MessageEntry, import('./field-decoder.js').FieldDecoder>} */
const decoders = new Map(
  [...clientMessageTable, ...serverMessageTable].map((entry) => [entry, fieldDecoder(entry.fields)]),
);

/**
 * @param {Message} message
 * @returns {{ code: number, payload: Uint8Array }}
 */
export function encodeClientMessage(message) {
  const entry = lookUpType(client.byType, message, 'client');
  return { code: entry.code, payload: encodePayload(entry, message) };
}

/**
 * A server's view: the client message a frame carries.
 * @param {ClientFrame} frame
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
  const entry = lookUpType(server.byType, message, 'server');
  const payload = encodePayload(entry, message);
  const head = entry.head === null ? 0 : numberValue(message[entry.head], entry.head) & 255;
  return { head, code: entry.code, payload };
}

/**
 * @param {ServerFrame} frame
 * @returns {Message}
 */
export function decodeServerMessage(frame) {
  const entry = lookUpCode(server.byCode, frame, 'server');
  const message = decodePayload(entry, frame.payload);
  if (entry.head !== null) message[entry.head] = frame.head;
  return message;
}

/**
 * @param {Map<string, MessageEntry>} byType
 * @param {unknown} message
 * @param {string} direction
 */
function lookUpType(byType, message, direction) {
  if (typeof message !== 'object' || message === null) {
    throw new ProtocolError(`expected a ${direction} message, got ${kindOf(message)}`);
  }
  const { type } = /** @type {{ type?: unknown }} */ (message);
  if (typeof type !== 'string') throw new ProtocolError(`unknown ${direction} message ${kindOf(type)}`);
  const entry = byType.get(type);
  if (!entry) throw new ProtocolError(`unknown ${direction} message ${type}`);
  return entry;
}

/**
 * @param {Map<number, MessageEntry>} byCode
 * @param {unknown} frame
 * @param {string} direction
 */
function lookUpCode(byCode, frame, direction) {
  const { code, payload } = /** @type {{ code?: unknown, payload?: unknown }} */ (frame ?? {});
  if (typeof code !== 'number' || !(payload instanceof Uint8Array)) {
    throw new ProtocolError(`expected a ${direction} frame, got ${kindOf(frame)}`);
  }
  const entry = byCode.get(code);
  if (!entry) throw new ProtocolError(`unknown ${direction} opcode 0x${code.toString(16)}`);
  return entry;
}

/**
 * @param {MessageEntry} entry
 * @param {Message} message
 */
function encodePayload(entry, message) {
  const writer = new ByteWriter();
  encodeFields(writer, entry.fields, message);
  return writer.finish();
}

/**
 * @param {MessageEntry} entry
 * @param {Uint8Array} payload
 * @returns {Message}
 */
function decodePayload(entry, payload) {
  if (payload.length < entry.minimumSize) {
    throw new ProtocolError(`${entry.type}: payload ${payload.length} < ${entry.minimumSize}`);
  }
  const decode = /** @type {import('./field-decoder.js').FieldDecoder} */ (decoders.get(entry));
  const message = newRecord();
  message.type = entry.type;
  return /** @type {Message} */ (decode(new ByteReader(payload), message));
}
