import { numberTypes } from './number-types.js';
import { ProtocolError } from './protocol-error.js';

/**
 * One item of a field list, plain data that encoding and decoding both walk.
 * @typedef {object} Field
 * @property {string} kind a number type ("u8", "i16", "z12", ...), or "str",
 *   "bytes", "pad", "text", "zstr", "array" (N records), "toEnd" (records up
 *   to the end) or "optional" (one record or none)
 * @property {string} name the message property; "" for a pad
 * @property {number | null} size bytes on the wire; null when variable
 * @property {number} [fill] pad: the byte written
 * @property {boolean} [uncut] str: a longer text fails instead of being cut
 * @property {number} [count] array: how many records
 * @property {readonly Field[]} [fields] array, toEnd, optional: the record's fields
 * @property {number} [recordSize] array, toEnd: the size of one record
 */

/** Kinds that take the rest of the payload, so nothing may follow them. */
const TAKES_REST = new Set(['text', 'zstr', 'toEnd']);

/** @param {readonly Field[]} fields @returns {number | null} null when not all fixed */
export function fieldListSize(fields) {
  let size = 0;
  for (const field of fields) {
    if (field.size === null) return null;
    size += field.size;
  }
  return size;
}

/** @param {readonly Field[]} fields @returns {number} the sizes up to the first variable field */
export function fieldListMinimumSize(fields) {
  let size = 0;
  for (const field of fields) {
    if (field.size === null) break;
    size += field.size;
  }
  return size;
}

/**
 * Checks that names are unique and that nothing follows a field taking the
 * rest; returns the list frozen.
 * @param {Field[]} fields
 * @returns {readonly Field[]}
 */
export function fieldList(fields) {
  const names = new Set();
  fields.forEach((field, index) => {
    if (field.name !== '' && names.has(field.name)) {
      throw new ProtocolError(`field ${field.name} appears twice`);
    }
    names.add(field.name);
    if (TAKES_REST.has(field.kind) && index < fields.length - 1) {
      throw new ProtocolError(`field ${field.name} must come last`);
    }
  });
  return Object.freeze(fields);
}

/** @param {Field} field */
const freeze = (field) => Object.freeze(field);

/** @param {string} kind @param {string} name @returns {Field} */
export function numberField(kind, name) {
  return freeze({ kind, name, size: numberTypes[kind].size });
}

/** @param {string} name @param {number} size @param {boolean} uncut @returns {Field} */
export function strField(name, size, uncut) {
  return freeze({ kind: 'str', name, size, uncut });
}

/** @param {string} name @param {number} size @returns {Field} */
export function bytesField(name, size) {
  return freeze({ kind: 'bytes', name, size });
}

/** @param {number} size @param {number} fill @returns {Field} */
export function padField(size, fill) {
  return freeze({ kind: 'pad', name: '', size, fill });
}

/** @param {'text' | 'zstr'} kind @param {string} name @returns {Field} */
export function restField(kind, name) {
  return freeze({ kind, name, size: null });
}

/** @param {string} name @param {readonly Field[]} fields @returns {Field} */
export function optionalField(name, fields) {
  return freeze({ kind: 'optional', name, size: null, fields });
}

/** @param {string} name @param {readonly Field[]} fields @param {number} count @returns {Field} */
export function arrayField(name, fields, count) {
  const recordSize = fixedRecordSize(name, fields);
  return freeze({ kind: 'array', name, size: count * recordSize, fields, count, recordSize });
}

/** @param {string} name @param {readonly Field[]} fields @returns {Field} */
export function toEndField(name, fields) {
  const recordSize = fixedRecordSize(name, fields);
  return freeze({ kind: 'toEnd', name, size: null, fields, recordSize });
}

/** @param {string} name @param {readonly Field[]} fields */
function fixedRecordSize(name, fields) {
  const size = fieldListSize(fields);
  if (size === null || size === 0) throw new ProtocolError(`array ${name} needs fixed-size records`);
  return size;
}
