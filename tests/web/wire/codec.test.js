import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ByteReader,
  ByteWriter,
  ProtocolError,
  SequenceCounter,
  decodeFields,
  encodeClientMessage,
  encodeFields,
  parseFieldList,
} from '../../../web/wire/index.js';

const hex = (bytes) => Buffer.from(bytes).toString('hex');

/** @param {string} notation @param {Record<string, unknown>} values */
function encode(notation, values) {
  const writer = new ByteWriter();
  encodeFields(writer, parseFieldList(notation), values);
  return writer.finish();
}

/** @param {string} notation @param {number[] | Uint8Array} bytes */
function decode(notation, bytes) {
  return decodeFields(new ByteReader(Uint8Array.from(bytes)), parseFieldList(notation));
}

describe('field codec', () => {
  const name25 = 'abcdefghijklmnopqrstuvwxy';
  const cases = [
    { name: 'str 20 given 25 characters keeps 20 with no terminator', fields: 'name str 20', value: { name: name25 }, bytes: Buffer.from(name25.slice(0, 20)).toString('hex'), back: { name: name25.slice(0, 20) } },
    { name: 'str pads a short text with zeros', fields: 'name str 4', value: { name: 'ab' }, bytes: '61620000', back: { name: 'ab' } },
    { name: 'characters above 127 are written as "?"', fields: 'name str 4, note text', value: { name: 'é€😀a', note: 'ÿ!' }, bytes: '3f3f3f613f21', back: { name: '???a', note: '?!' } },
    { name: 'bytes 128 to 255 read as U+0080 to U+00FF', fields: 'note text', bytes: '80ff00ff', back: { note: '\u0080\u00ff' } },
    { name: 'zstr ends with one 0 byte', fields: 'song zstr', value: { song: 'ab' }, bytes: '616200', back: { song: 'ab' } },
    { name: 'z12: -5 is 2053, 3000 is 2047', fields: 'a z12, b z12, c z12', value: { a: -5, b: 3000, c: -3000 }, bytes: '080507ff0fff', back: { a: -5, b: 2047, c: -2047 } },
    { name: 'z12c: -1 is 4094, 0 stays 0', fields: 'a z12c, b z12c, c z12c', value: { a: -1, b: 0, c: -2047 }, bytes: '0ffe00000800', back: { a: -1, b: 0, c: -2047 } },
    { name: 'z12 reads only 12 bits', fields: 'a z12', bytes: 'f805', back: { a: -5 } },
    { name: 'signed and little-endian numbers', fields: 'a i16, b i16le, c u16le, d i32, e u32', value: { a: -2, b: -2, c: 258, d: -1, e: 4294967295 }, bytes: 'fffefeff0201ffffffffffffffff', back: { a: -2, b: -2, c: 258, d: -1, e: 4294967295 } },
    { name: 'numbers keep their low bits', fields: 'a u8, b u16, c u32', value: { a: 257, b: -1, c: 2 ** 32 + 5 }, bytes: '01ffff00000005', back: { a: 1, b: 65535, c: 5 } },
    { name: 'true and false are 1 and 0, missing is 0', fields: 'a u8, b u8, c u8', value: { a: true, b: false }, bytes: '010000', back: { a: 1, b: 0, c: 0 } },
    { name: 'a pad writes its fill value and gives no property', fields: 'pad 2 fill 255, a u8, pad 1', value: { a: 9 }, bytes: 'ffff0900', back: { a: 9 } },
    { name: 'bytes are cut or padded to their size', fields: 'a bytes 3, b bytes 3, c bytes 2', value: { a: Uint8Array.of(1, 2, 3, 4), b: Uint8Array.of(5), c: [7, 7] }, bytes: '0102030500000000', back: { a: Uint8Array.of(1, 2, 3), b: Uint8Array.of(5, 0, 0), c: Uint8Array.of(0, 0) } },
    { name: 'a missing record of an xN array is zero bytes', fields: 'keys [spell u16] x3', value: { keys: [{ spell: 1 }, null] }, bytes: '000100000000', back: { keys: [{ spell: 1 }, { spell: 0 }, { spell: 0 }] } },
    { name: 'a to-end array reads whole records and ignores a short tail', fields: 'rows [a u16, b u16, c u16] to end', bytes: '000100020003 0000000000 '.replace(/ /g, ''), back: { rows: [{ a: 1, b: 2, c: 3 }] } },
    { name: 'an all-zero record in the middle of a to-end array is dropped', fields: 'rows [a u8, b u8] to end', bytes: '0102 0000 0304'.replace(/ /g, ''), back: { rows: [{ a: 1, b: 2 }, { a: 3, b: 4 }] } },
    { name: 'an optional part with no bytes left is null', fields: 'a u8, more optional [b u16]', value: { a: 1 }, bytes: '01', back: { a: 1, more: null } },
    { name: 'an optional part present is read', fields: 'a u8, more optional [b u16]', value: { a: 1, more: { b: 2 } }, bytes: '010002', back: { a: 1, more: { b: 2 } } },
    { name: 'a missing text is empty', fields: 'a u8, note text', value: {}, bytes: '00', back: { a: 0, note: '' } },
    { name: 'a text stops at the first 0 byte', fields: 'note text', bytes: '6162006364', back: { note: 'ab' } },
  ];

  for (const { name, fields, value, bytes, back } of cases) {
    test(name, () => {
      if (value) assert.equal(hex(encode(fields, value)), bytes);
      assert.deepEqual(decode(fields, Buffer.from(bytes, 'hex')), back);
    });
  }

  const failures = [
    { name: 'a string for a number', fields: 'level u8', value: { level: '3' }, error: 'field level: expected a number, got string' },
    { name: 'a number that is not finite', fields: 'level u8', value: { level: NaN }, error: 'field level: expected a number, got number' },
    { name: 'null for a number', fields: 'level u8', value: { level: null }, error: 'field level: expected a number, got null' },
    { name: 'a number for a text', fields: 'name str 12', value: { name: 5 }, error: 'field name: expected a string, got number' },
    { name: 'an object for a free text', fields: 'note text', value: { note: {} }, error: 'field note: expected a string, got object' },
    { name: 'a number for an array', fields: 'keys [spell u16] x2', value: { keys: 3 }, error: 'field keys: expected an array, got number' },
    { name: 'more records than an xN array holds', fields: 'keys [spell u16] x2', value: { keys: [{}, {}, {}] }, error: 'field keys: 3 records, room for 2' },
    { name: 'a text as a record', fields: 'rows [a u8] to end', value: { rows: ['x'] }, error: 'field rows: expected a record, got string' },
    { name: 'a later field after a left-out optional part', fields: 'award optional [a u32], rows [b u8] to end', value: { rows: [{ b: 1 }] }, error: 'field rows: needs optional award before it' },
  ];

  for (const { name, fields, value, error } of failures) {
    test(`encoding fails on ${name}`, () => {
      assert.throws(() => encode(fields, value), (thrown) => thrown instanceof ProtocolError && thrown.message === error);
    });
  }

  test('arrays need fixed-size records', () => {
    for (const notation of ['rows [note text] to end', 'rows [a u8, b optional [c u8]] x2', 'rows [inner [a u8] to end] to end', 'rows [pad 0] x2']) {
      assert.throws(() => parseFieldList(notation), { name: 'ProtocolError', message: 'array rows needs fixed-size records' });
    }
  });

  test('reading past the end names need, position and what is left', () => {
    assert.throws(() => decode('a u8, b u32', [1, 2, 3]), { name: 'ProtocolError', message: 'read past end: need 4 at 1, have 2' });
    const reader = new ByteReader(Uint8Array.of(9, 9, 1, 2, 9), 2, 4);
    assert.equal(reader.u16(), 0x0102);
    assert.throws(() => reader.u8(), { message: 'read past end: need 1 at 2, have 0' });
  });

  test('the writer grows past its first 64 bytes and finish returns a copy', () => {
    const writer = new ByteWriter();
    writer.fill(63, 1);
    writer.u32(0x01020304);
    const first = writer.finish();
    writer.u8(5);
    assert.equal(first.length, 67);
    assert.equal(writer.finish().length, 68);
    assert.equal(hex(first.subarray(63)), '01020304');
  });
});

describe('sequence counter', () => {
  test('takes 0 to 9999 and then 0 again; peek does not advance', () => {
    const counter = new SequenceCounter();
    assert.equal(counter.peek(), 0);
    assert.equal(counter.take(), 0);
    assert.equal(counter.peek(), 1);
    for (let i = 1; i < 9999; i++) counter.take();
    assert.equal(counter.take(), 9999);
    assert.equal(counter.take(), 0);
  });
});

describe('secrets are never cut', () => {
  const cases = [
    { type: 'authenticate', field: 'password', size: 20 },
    { type: 'tokenResume', field: 'token', size: 24 },
  ];
  for (const { type, field, size } of cases) {
    test(`${type} refuses a ${field} longer than ${size} and keeps it out of the error`, () => {
      const secret = 'S'.repeat(size) + 'x';
      assert.throws(
        () => encodeClientMessage({ type, [field]: secret, username: 'name' }),
        (thrown) =>
          thrown instanceof ProtocolError &&
          thrown.message === `field ${field}: longer than ${size} characters` &&
          !thrown.message.includes('SSS'),
      );
      const fits = encodeClientMessage({ type, [field]: 'S'.repeat(size), username: 'name' });
      assert.ok(hex(fits.payload).includes('53'.repeat(size)));
    });
  }

  test('a username longer than its field is still cut as the protocol does', () => {
    const { payload } = encodeClientMessage({ type: 'authenticate', password: 'ticket', username: 'u'.repeat(30) });
    assert.equal(payload.length, 95);
  });
});
