import { crc32 } from './crc32.js';
import { INFLATE_LIMIT, inflateZlib } from './inflate.js';
import { fieldText, u32 } from './le-bytes.js';

/**
 * The game's archive ("CPAK", a grid folder's "Preview.dat"): "CPAK", version 2 and 16 more
 * header bytes, then zlib streams without gaps from offset 21: stream 0 the archive's name,
 * stream 1 its directory of 284-byte entries, stream 2 + i the data of entry i. Stored offsets,
 * sizes and checksums are reported, not checked.
 */

const STREAMS_START = 21;
const ENTRY_SIZE = 284;

/** @param {Uint8Array} bytes */
export function isArchive(bytes) {
  return bytes.length >= 6 && bytes[0] === 0x43 && bytes[1] === 0x50 && bytes[2] === 0x41 && bytes[3] === 0x4b;
}

/**
 * @param {Uint8Array} bytes
 * @param {number} [limit] most bytes that all streams may inflate to together (64 MiB)
 */
export function readArchive(bytes, limit = INFLATE_LIMIT) {
  if (!isArchive(bytes) || bytes[4] !== 2) throw new Error('not an CPK archive');
  /** @type {{ start: number, end: number, data: Uint8Array }[]} */
  const streams = [];
  let total = 0;
  for (let start = STREAMS_START; start < bytes.length;) {
    const { data, consumed } = inflateZlib(bytes, start, limit - total);
    total += data.length;
    streams.push({ start, end: start + consumed, data });
    start += consumed;
  }
  const directory = streams[1]?.data;
  if (!directory || directory.length % ENTRY_SIZE !== 0) throw new Error('CPK directory missing or not whole records');
  const entries = [];
  for (let i = 0; i < directory.length / ENTRY_SIZE; i++) {
    const stream = streams[i + 2];
    if (!stream) throw new Error(`CPK: no stream for directory entry ${i}`);
    const at = i * ENTRY_SIZE;
    const compressed = bytes.subarray(stream.start, stream.end);
    entries.push({
      name: fieldText(directory, at, 256),
      mtime: u32(directory, at + 256),
      method: u32(directory, at + 260),
      uncompOff: u32(directory, at + 264),
      uncompSize: u32(directory, at + 268),
      compOff: u32(directory, at + 272),
      compSize: u32(directory, at + 276),
      crc32: u32(directory, at + 280),
      streamCrc32: crc32(compressed),
      streamSize: compressed.length,
      data: stream.data,
    });
  }
  return {
    archiveName: fieldText(streams[0].data, 0),
    header: bytes.slice(4, STREAMS_START),
    streams: streams.length,
    entries,
  };
}
