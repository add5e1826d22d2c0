import { numberTypes } from './number-types.js';
import { ProtocolError } from './protocol-error.js';
import { textFromBytes } from './text.js';

/**
 * Decoding walks the same field lists as encoding, compiled once per list: each run of
 * fixed-size fields is one bounds check and direct reads at known offsets.
 * @typedef {import('./field-list.js').Field} Field
 * @typedef {import('./byte-reader.js').ByteReader} ByteReader
 * @typedef {Record<string, unknown>} FieldValues
 * @typedef {(reader: ByteReader, values: FieldValues) => void} DecodeStep
 * @typedef {(reader: ByteReader, values?: FieldValues) => FieldValues} FieldDecoder
 */

/** @typedef {{ steps: DecodeStep[] }} CompiledFields */

/**
 * Decoded records come from a constructor rather than from literals grown field by field: the
 * engine then keeps their fields inside the object, which decodes about a quarter faster. The
 * prototype is Object's, so they are plain objects all the same.
 * @constructor
 */
function DecodedRecord() {}
DecodedRecord.prototype = Object.prototype;

/** @returns {FieldValues} an empty plain object */
export function newRecord() {
  return new /** @type {any} */ (DecodedRecord)();
}

/** @type {WeakMap<readonly Field[], CompiledFields>} */
const compiled = new WeakMap();

/**
 * Reads the fields in list order into an object; pads give no property.
 * @param {ByteReader} reader
 * @param {readonly Field[]} fields
 * @param {FieldValues} [values] the object that receives them
 * @returns {FieldValues}
 */
export function decodeFields(reader, fields, values = {}) {
  return run(compiledFields(fields).steps, reader, values);
}

/**
 * The compiled reader of one field list.
 * @param {readonly Field[]} fields
 * @returns {FieldDecoder}
 */
export function fieldDecoder(fields) {
  const { steps } = compiledFields(fields);
  return (reader, values = newRecord()) => run(steps, reader, values);
}

/**
 * @param {DecodeStep[]} steps
 * @param {ByteReader} reader
 * @param {FieldValues} values
 */
function run(steps, reader, values) {
  for (let index = 0; index < steps.length; index++) steps[index](reader, values);
  return values;
}

/** @param {readonly Field[]} fields @returns {CompiledFields} */
function compiledFields(fields) {
  let done = compiled.get(fields);
  if (!done) {
    done = compile(fields);
    compiled.set(fields, done);
  }
  return done;
}

/** @param {readonly Field[]} fields @returns {CompiledFields} */
function compile(fields) {
  /** @type {DecodeStep[]} */
  const steps = [];
  /** @type {Field[]} */
  let fixed = [];
  const endFixed = () => {
    if (fixed.length > 0) steps.push(fixedRun(fixed));
    fixed = [];
  };
  for (const field of fields) {
    if (isFixed(field)) {
      fixed.push(field);
    } else {
      endFixed();
      steps.push(variableStep(field));
    }
  }
  endFixed();
  return { steps };
}

/** @param {Field} field */
function isFixed(field) {
  return field.kind in numberTypes || field.kind === 'str' || field.kind === 'bytes' || field.kind === 'pad';
}

/**
 * @param {Field} field a number, str or bytes field
 * @returns {(bytes: Uint8Array, at: number) => unknown}
 */
function fixedGetter(field) {
  const size = /** @type {number} */ (field.size);
  if (field.kind === 'str') return (bytes, at) => textFromBytes(bytes, at, at + size);
  if (field.kind === 'bytes') return (bytes, at) => bytes.slice(at, at + size);
  return numberTypes[field.kind].get;
}

/**
 * Fixed-size fields one after another. A payload too short for the whole run is read field by
 * field, so that the error names the field's own need and place.
 * @param {Field[]} fields
 * @returns {DecodeStep}
 */
function fixedRun(fields) {
  const named = fields.filter((field) => field.kind !== 'pad');
  const names = named.map((field) => field.name);
  const getters = named.map(fixedGetter);
  const offsets = [];
  let size = 0;
  for (const field of fields) {
    if (field.kind !== 'pad') offsets.push(size);
    size += /** @type {number} */ (field.size);
  }
  const count = names.length;
  return (reader, values) => {
    const at = reader.position;
    if (reader.end - at < size) {
      for (const field of fields) readChecked(reader, field, values);
      return;
    }
    const bytes = reader.data;
    for (let index = 0; index < count; index++) values[names[index]] = getters[index](bytes, at + offsets[index]);
    reader.position = at + size;
  };
}

/**
 * @param {ByteReader} reader
 * @param {Field} field
 * @param {FieldValues} values
 */
function readChecked(reader, field, values) {
  const size = /** @type {number} */ (field.size);
  if (field.kind === 'pad') reader.skip(size);
  else if (field.kind === 'str') values[field.name] = reader.str(size);
  else if (field.kind === 'bytes') values[field.name] = reader.bytes(size);
  else values[field.name] = numberTypes[field.kind].read(reader);
}

/**
 * @param {Field} field
 * @returns {DecodeStep}
 */
function variableStep(field) {
  const { name } = field;
  switch (field.kind) {
    case 'text':
    case 'zstr':
      return (reader, values) => {
        values[name] = reader.rest();
      };
    case 'array': {
      const record = fieldDecoder(/** @type {readonly Field[]} */ (field.fields));
      const count = /** @type {number} */ (field.count);
      return (reader, values) => {
        const records = [];
        for (let index = 0; index < count; index++) records.push(record(reader));
        values[name] = records;
      };
    }
    case 'toEnd': {
      const record = fieldDecoder(/** @type {readonly Field[]} */ (field.fields));
      const recordSize = /** @type {number} */ (field.recordSize);
      return (reader, values) => {
        values[name] = readToEnd(reader, record, recordSize);
      };
    }
    case 'optional': {
      const record = fieldDecoder(/** @type {readonly Field[]} */ (field.fields));
      return (reader, values) => {
        values[name] = reader.remaining > 0 ? record(reader) : null;
      };
    }
    default:
      throw new ProtocolError(`field ${name}: unknown kind ${field.kind}`);
  }
}

/**
 * Whole records up to the end; all-zero records are dropped and a short remainder is ignored.
 * @param {ByteReader} reader
 * @param {FieldDecoder} record
 * @param {number} recordSize
 */
function readToEnd(reader, record, recordSize) {
  const records = [];
  while (reader.remaining >= recordSize) {
    if (isZero(reader.data, reader.position, recordSize)) reader.skip(recordSize);
    else records.push(record(reader));
  }
  reader.skip(reader.remaining);
  return records;
}

/** @param {Uint8Array} bytes @param {number} start @param {number} size */
function isZero(bytes, start, size) {
  for (let at = start; at < start + size; at++) if (bytes[at] !== 0) return false;
  return true;
}
