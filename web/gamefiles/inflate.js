/**
 * zlib streams (RFC 1950) and the deflate data inside them (RFC 1951): stored, fixed and
 * dynamic Huffman blocks. Output is bounded: 64 MiB unless the caller gives another limit.
 */

export const INFLATE_LIMIT = 64 * 1024 * 1024;

const LENGTH_BASE = Uint16Array.of(3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258);
const LENGTH_EXTRA = Uint8Array.of(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0);
const DIST_BASE = Uint16Array.of(1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577);
const DIST_EXTRA = Uint8Array.of(0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13);
const CODE_LENGTH_ORDER = Uint8Array.of(16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15);

/**
 * A Huffman code as one lookup table indexed by the next `bits` input bits (least significant
 * first): each entry is symbol << 4 | code length, 0 where no code begins.
 * @typedef {{ table: Uint32Array, bits: number }} HuffmanTable
 */

/**
 * @param {Uint8Array} lengths code length per symbol, 0 for unused
 * @returns {HuffmanTable}
 */
function buildTable(lengths) {
  const counts = new Uint16Array(16);
  for (const length of lengths) counts[length] += 1;
  counts[0] = 0;
  let left = 1;
  let bits = 0;
  for (let length = 1; length < 16; length++) {
    left = left * 2 - counts[length];
    if (left < 0) throw new Error('inflate: bad Huffman code');
    if (counts[length]) bits = length;
  }
  const next = new Uint16Array(16);
  for (let length = 1, code = 0; length < 16; length++) {
    code = (code + counts[length - 1]) << 1;
    next[length] = code;
  }
  const size = 1 << bits;
  const table = new Uint32Array(Math.max(1, size));
  for (let symbol = 0; symbol < lengths.length; symbol++) {
    const length = lengths[symbol];
    if (!length) continue;
    let code = next[length]++;
    let reversed = 0;
    for (let i = 0; i < length; i++) {
      reversed = (reversed << 1) | (code & 1);
      code >>= 1;
    }
    const entry = (symbol << 4) | length;
    for (let index = reversed; index < size; index += 1 << length) table[index] = entry;
  }
  return { table, bits };
}

let fixedTables = /** @type {{ lit: HuffmanTable, dist: HuffmanTable } | null} */ (null);
function fixedCodes() {
  if (!fixedTables) {
    const lit = new Uint8Array(288);
    lit.fill(8, 0, 144);
    lit.fill(9, 144, 256);
    lit.fill(7, 256, 280);
    lit.fill(8, 280, 288);
    fixedTables = { lit: buildTable(lit), dist: buildTable(new Uint8Array(32).fill(5)) };
  }
  return fixedTables;
}

/** Bit input over [position, end), least significant bit first. */
class BitInput {
  /** @param {Uint8Array} bytes @param {number} start */
  constructor(bytes, start) {
    this.bytes = bytes;
    this.position = start;
    this.end = bytes.length;
    this.buffer = 0;
    this.count = 0;
  }

  /** Loads whole bytes while at most 24 bits are held. */
  fill() {
    while (this.count <= 24 && this.position < this.end) {
      this.buffer |= this.bytes[this.position++] << this.count;
      this.count += 8;
    }
  }

  /** @param {number} n up to 16 */
  bits(n) {
    if (this.count < n) {
      this.fill();
      if (this.count < n) throw new Error('inflate: input ended early');
    }
    const value = this.buffer & ((1 << n) - 1);
    this.buffer >>>= n;
    this.count -= n;
    return value;
  }

  /** @param {HuffmanTable} code */
  symbol(code) {
    if (this.count < code.bits) this.fill();
    const entry = code.table[this.buffer & ((1 << code.bits) - 1)];
    const length = entry & 15;
    if (length === 0) {
      if (this.count < code.bits) throw new Error('inflate: input ended early');
      throw new Error('inflate: bad Huffman code');
    }
    if (length > this.count) throw new Error('inflate: input ended early');
    this.buffer >>>= length;
    this.count -= length;
    return entry >>> 4;
  }

  /** Drops the bits up to the next byte and gives back the whole bytes held. */
  align() {
    this.position -= this.count >>> 3;
    this.buffer = 0;
    this.count = 0;
  }
}

/** Output that grows by doubling, never past its limit. */
class Output {
  /** @param {number} expected @param {number} limit */
  constructor(expected, limit) {
    this.limit = limit;
    this.bytes = new Uint8Array(Math.min(limit, Math.max(1024, expected)));
    this.length = 0;
  }

  /** @param {number} more */
  reserve(more) {
    const wanted = this.length + more;
    if (wanted <= this.bytes.length) return;
    if (wanted > this.limit) throw new Error('inflate: output too large');
    let size = this.bytes.length * 2;
    while (size < wanted) size *= 2;
    const grown = new Uint8Array(Math.min(size, this.limit));
    grown.set(this.bytes.subarray(0, this.length));
    this.bytes = grown;
  }

  result() {
    return this.bytes.length - this.length > this.length / 4 ? this.bytes.slice(0, this.length) : this.bytes.subarray(0, this.length);
  }
}

/** @param {BitInput} input @param {Output} output */
function storedBlock(input, output) {
  input.align();
  const { bytes, position } = input;
  if (input.end - position < 4) throw new Error('inflate: stored block header truncated');
  const length = bytes[position] | (bytes[position + 1] << 8);
  const check = bytes[position + 2] | (bytes[position + 3] << 8);
  if (length !== (~check & 0xffff)) throw new Error('inflate: stored block length check failed');
  const start = position + 4;
  if (input.end - start < length) throw new Error('inflate: stored block truncated');
  output.reserve(length);
  output.bytes.set(bytes.subarray(start, start + length), output.length);
  output.length += length;
  input.position = start + length;
}

/** @param {BitInput} input */
function dynamicCodes(input) {
  const literals = input.bits(5) + 257;
  const distances = input.bits(5) + 1;
  const codeLengthCount = input.bits(4) + 4;
  const codeLengths = new Uint8Array(19);
  for (let i = 0; i < codeLengthCount; i++) codeLengths[CODE_LENGTH_ORDER[i]] = input.bits(3);
  const lengthCode = buildTable(codeLengths);
  const lengths = new Uint8Array(literals + distances);
  for (let index = 0; index < lengths.length;) {
    const symbol = input.symbol(lengthCode);
    if (symbol < 16) {
      lengths[index++] = symbol;
      continue;
    }
    let value = 0;
    let repeat;
    if (symbol === 16) {
      if (index === 0) throw new Error('inflate: repeat with no previous length');
      value = lengths[index - 1];
      repeat = 3 + input.bits(2);
    } else if (symbol === 17) {
      repeat = 3 + input.bits(3);
    } else {
      repeat = 11 + input.bits(7);
    }
    if (index + repeat > lengths.length) throw new Error('inflate: code lengths overrun');
    lengths.fill(value, index, index + repeat);
    index += repeat;
  }
  return { lit: buildTable(lengths.subarray(0, literals)), dist: buildTable(lengths.subarray(literals)) };
}

/**
 * @param {BitInput} input
 * @param {Output} output
 * @param {{ lit: HuffmanTable, dist: HuffmanTable }} codes
 */
function huffmanBlock(input, output, codes) {
  for (;;) {
    const symbol = input.symbol(codes.lit);
    if (symbol < 256) {
      if (output.length === output.bytes.length) output.reserve(1);
      output.bytes[output.length++] = symbol;
      continue;
    }
    if (symbol === 256) return;
    const lengthIndex = symbol - 257;
    if (lengthIndex >= 29) throw new Error('inflate: bad length symbol');
    const length = LENGTH_BASE[lengthIndex] + input.bits(LENGTH_EXTRA[lengthIndex]);
    const distanceSymbol = input.symbol(codes.dist);
    if (distanceSymbol >= 30) throw new Error('inflate: bad distance symbol');
    const distance = DIST_BASE[distanceSymbol] + input.bits(DIST_EXTRA[distanceSymbol]);
    if (distance > output.length) throw new Error('inflate: distance before start of output');
    output.reserve(length);
    const out = output.bytes;
    let to = output.length;
    let from = to - distance;
    if (distance >= length) {
      out.copyWithin(to, from, from + length);
    } else {
      for (const end = to + length; to < end;) out[to++] = out[from++];
    }
    output.length += length;
  }
}

/**
 * Raw deflate data from `start`.
 * @param {Uint8Array} bytes
 * @param {number} start
 * @param {number} [limit] most output bytes
 * @returns {{ data: Uint8Array, end: number }} end: the offset after the last byte used
 */
export function inflateRaw(bytes, start, limit = INFLATE_LIMIT) {
  const input = new BitInput(bytes, start);
  const output = new Output((bytes.length - start) * 4, limit);
  let last = 0;
  while (!last) {
    last = input.bits(1);
    const type = input.bits(2);
    if (type === 0) storedBlock(input, output);
    else if (type === 1) huffmanBlock(input, output, fixedCodes());
    else if (type === 2) huffmanBlock(input, output, dynamicCodes(input));
    else throw new Error('inflate: invalid block type 3');
  }
  input.align();
  return { data: output.result(), end: input.position };
}

/** @param {Uint8Array} bytes */
export function adler32(bytes) {
  let a = 1;
  let b = 0;
  for (let start = 0; start < bytes.length; start += 5552) {
    const end = Math.min(bytes.length, start + 5552);
    for (let i = start; i < end; i++) {
      a += bytes[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return ((b << 16) | a) >>> 0;
}

/**
 * One zlib stream from `start`.
 * @param {Uint8Array} bytes
 * @param {number} [start]
 * @param {number} [limit] most output bytes (64 MiB)
 * @returns {{ data: Uint8Array, consumed: number }} consumed: bytes from `start` to the end of the checksum
 */
export function inflateZlib(bytes, start = 0, limit = INFLATE_LIMIT) {
  if (bytes.length - start < 2) throw new Error('zlib: header truncated');
  const cmf = bytes[start];
  const flg = bytes[start + 1];
  if ((cmf & 15) !== 8 || (cmf * 256 + flg) % 31 !== 0) throw new Error('zlib: bad header');
  if (flg & 32) throw new Error('zlib: preset dictionary not supported');
  const { data, end } = inflateRaw(bytes, start + 2, limit);
  if (bytes.length - end < 4) throw new Error('zlib: checksum truncated');
  const stored = ((bytes[end] << 24) | (bytes[end + 1] << 16) | (bytes[end + 2] << 8) | bytes[end + 3]) >>> 0;
  if (stored !== adler32(data)) throw new Error('zlib: Adler-32 mismatch');
  return { data, consumed: end + 4 - start };
}
