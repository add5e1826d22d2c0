import { makeRandom } from './prng.js';

const LETTERS = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-';

/** Value ranges that survive a round trip; never 0, so no record reads as empty. */
const NUMBER_RANGES = {
  u8: [1, 255],
  u16: [1, 65535],
  i16: [-32768, 32767],
  u16le: [1, 65535],
  i16le: [-32768, 32767],
  u32: [1, 4294967295],
  i32: [-2147483648, 2147483647],
  z12: [-2047, 2047],
  z12c: [-2047, 2047],
};

/**
 * Values for every named field of a list, as a decoder would give them back:
 * every array full, every optional part present, texts within their fields.
 * @param {readonly import('../../../web/wire/field-list.js').Field[]} fields
 * @param {ReturnType<typeof makeRandom>} random
 * @returns {Record<string, unknown>}
 */
export function sampleFields(fields, random) {
  /** @type {Record<string, unknown>} */
  const values = {};
  for (const field of fields) {
    if (field.kind === 'pad') continue;
    values[field.name] = sampleValue(field, random);
  }
  return values;
}

/**
 * @param {import('../../../web/wire/field-list.js').Field} field
 * @param {ReturnType<typeof makeRandom>} random
 */
function sampleValue(field, random) {
  const range = NUMBER_RANGES[/** @type {keyof typeof NUMBER_RANGES} */ (field.kind)];
  if (range) {
    const value = random.int(range[0], range[1]);
    return value === 0 ? 1 : value;
  }
  const fields = field.fields ?? [];
  switch (field.kind) {
    case 'str':
      return sampleText(random, random.int(1, /** @type {number} */ (field.size)));
    case 'bytes':
      return random.bytes(/** @type {number} */ (field.size));
    case 'text':
    case 'zstr':
      return sampleText(random, random.int(0, 40));
    case 'array':
      return Array.from({ length: /** @type {number} */ (field.count) }, () => sampleFields(fields, random));
    case 'toEnd':
      return Array.from({ length: random.int(1, 3) }, () => sampleFields(fields, random));
    case 'optional':
      return sampleFields(fields, random);
    default:
      throw new Error(`no sample for ${field.kind}`);
  }
}

/** @param {ReturnType<typeof makeRandom>} random @param {number} length */
function sampleText(random, length) {
  let text = '';
  for (let i = 0; i < length; i++) text += LETTERS[random.int(0, LETTERS.length - 1)];
  return text;
}

/**
 * A message of the given table entry with sample values, head included.
 * @param {import('../../../web/wire/message-table.js').MessageEntry} entry
 * @param {ReturnType<typeof makeRandom>} random
 */
export function sampleMessage(entry, random) {
  const message = { type: entry.type, ...sampleFields(entry.fields, random) };
  if (entry.head !== null) message[entry.head] = random.int(1, 255);
  return message;
}
