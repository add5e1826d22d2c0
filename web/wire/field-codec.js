import { numberTypes } from './number-types.js';
import { ProtocolError, kindOf } from './protocol-error.js';

/**
 * @typedef {import('./field-list.js').Field} Field
 * @typedef {import('./byte-writer.js').ByteWriter} ByteWriter
 * @typedef {Record<string, unknown>} FieldValues
 */

/**
 * Writes the values' fields in list order. Missing numbers write 0, missing
 * texts "", missing records zero bytes.
 * @param {ByteWriter} writer
 * @param {readonly Field[]} fields
 * @param {FieldValues} values
 */
export function encodeFields(writer, fields, values) {
  /** @type {string | null} an optional part left out */
  let absent = null;
  for (const field of fields) {
    const before = writer.length;
    writeField(writer, field, field.name === '' ? undefined : values[field.name]);
    if (writer.length === before) {
      if (field.kind === 'optional' && absent === null) absent = field.name;
    } else if (absent !== null) {
      throw new ProtocolError(`field ${field.name}: needs optional ${absent} before it`);
    }
  }
}

/**
 * @param {ByteWriter} writer
 * @param {Field} field
 * @param {unknown} value
 */
function writeField(writer, field, value) {
  const { kind, name } = field;
  const number = numberTypes[kind];
  if (number) {
    number.write(writer, numberValue(value, name));
    return;
  }
  const size = /** @type {number} */ (field.size);
  switch (kind) {
    case 'str': {
      const text = textValue(value, name);
      if (field.uncut && isLongerThan(text, size)) {
        throw new ProtocolError(`field ${name}: longer than ${size} characters`);
      }
      writer.str(text, size);
      return;
    }
    case 'bytes':
      writeBytes(writer, value, size);
      return;
    case 'pad':
      writer.fill(size, field.fill);
      return;
    case 'text':
      writer.ascii(textValue(value, name));
      return;
    case 'zstr':
      writer.ascii(textValue(value, name));
      writer.u8(0);
      return;
    case 'array':
      writeArray(writer, field, recordList(value, name));
      return;
    case 'toEnd':
      for (const record of recordList(value, name)) writeRecord(writer, field, record);
      return;
    case 'optional':
      if (value !== undefined && value !== null) writeRecord(writer, field, value);
      return;
    default:
      throw new ProtocolError(`field ${name}: unknown kind ${kind}`);
  }
}

/**
 * @param {ByteWriter} writer
 * @param {Field} field
 * @param {readonly unknown[]} records
 */
function writeArray(writer, field, records) {
  const count = /** @type {number} */ (field.count);
  if (records.length > count) {
    throw new ProtocolError(`field ${field.name}: ${records.length} records, room for ${count}`);
  }
  for (let index = 0; index < count; index++) writeRecord(writer, field, records[index]);
}

/**
 * @param {ByteWriter} writer
 * @param {Field} field a record field
 * @param {unknown} record
 */
function writeRecord(writer, field, record) {
  if (record === undefined || record === null) {
    writer.fill(/** @type {number} */ (field.recordSize));
    return;
  }
  if (typeof record !== 'object' || Array.isArray(record)) {
    throw new ProtocolError(`field ${field.name}: expected a record, got ${kindOf(record)}`);
  }
  encodeFields(writer, /** @type {readonly Field[]} */ (field.fields), /** @type {FieldValues} */ (record));
}

/**
 * @param {ByteWriter} writer
 * @param {unknown} value
 * @param {number} size
 */
function writeBytes(writer, value, size) {
  if (!(value instanceof Uint8Array)) {
    writer.fill(size);
    return;
  }
  const bytes = value.subarray(0, size);
  writer.bytes(bytes);
  writer.fill(size - bytes.length);
}

/**
 * A number field's value: a finite number, 1 or 0 for true or false, 0 when missing.
 * @param {unknown} value
 * @param {string} name
 * @returns {number}
 */
export function numberValue(value, name) {
  if (typeof value === 'number' && Number.isFinite(value)) return value;
  if (value === undefined || value === false) return 0;
  if (value === true) return 1;
  throw new ProtocolError(`field ${name}: expected a number, got ${kindOf(value)}`);
}

/** @param {unknown} value @param {string} name @returns {string} */
function textValue(value, name) {
  if (typeof value === 'string') return value;
  if (value === undefined) return '';
  throw new ProtocolError(`field ${name}: expected a string, got ${kindOf(value)}`);
}

/** @param {unknown} value @param {string} name @returns {readonly unknown[]} */
function recordList(value, name) {
  if (Array.isArray(value)) return value;
  if (value === undefined || value === null) return [];
  throw new ProtocolError(`field ${name}: expected an array, got ${kindOf(value)}`);
}

/** @param {string} text @param {number} size whether the text has more than `size` characters */
function isLongerThan(text, size) {
  if (text.length <= size) return false;
  let count = 0;
  for (const _ of text) if (++count > size) return true;
  return false;
}
