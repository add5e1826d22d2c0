import { u16, u32 } from '../gamefiles/index.js';

/**
 * CIM sprite files: a 20-byte header (sheet columns and rows, column count C, frame count F,
 * pixel bytes D), per column a bottom and a top margin, K - 2 more bytes per column, per frame
 * its first column, column count, centre offset and byte size, C + 1 column offsets of W
 * bytes, and the pixels column after column (index 0 is transparent). K and W are not stored:
 * the first pair whose sizes add up to the file's wins.
 *
 * @typedef {object} Cim
 * @property {number} sheetCols
 * @property {number} sheetRows
 * @property {number} numColumns
 * @property {number} numFrames
 * @property {number} dataSize
 * @property {number} bytesPerColumn K
 * @property {number} offsetWidth W
 * @property {boolean} legacy K is 3
 * @property {Uint8Array} botMargin
 * @property {Uint8Array} topMargin
 * @property {Uint32Array} firstColumn
 * @property {Uint8Array} numCols
 * @property {Int8Array} xCenterOffset
 * @property {Uint32Array} frameByteSize
 * @property {Uint32Array} columnOffset clamped to the pixel block
 * @property {Uint8Array} pixels
 * @property {number} hpixels
 * @property {number} writtenColumns
 */

const HEADER = 20;
const MOST_COLUMNS = 4194304;
const MOST_FRAMES = 1048576;
export const MOST_FRAME_SIDE = 4096;

/** @param {number} C @param {number} F @param {number} D @param {number} K @param {number} W */
function layoutSize(C, F, D, K, W) {
  return HEADER + K * C + 10 * F + W * (C + 1) + D;
}

/** @param {Uint8Array} bytes @returns {Cim} */
export function readCim(bytes) {
  const size = bytes.length;
  if (size < HEADER) throw new Error(`CIM: ${size} bytes is too short for a header`);
  const [sheetCols, sheetRows, C, F, D] = [0, 4, 8, 12, 16].map((at) => u32(bytes, at));
  if (C > MOST_COLUMNS || F > MOST_FRAMES) throw new Error(`CIM: implausible header ${C}/${F}`);
  // With K below 2 the margins still take 2 bytes a column: they must lie inside the file.
  const fits = (K, W) => layoutSize(C, F, D, K, W) === size && (K >= 2 || HEADER + 2 * C <= size);
  let layout = fits(2, D < 65536 ? 2 : 4) ? [2, D < 65536 ? 2 : 4] : null;
  for (const K of [2, 3, 1, 0, 4]) {
    for (const W of [2, 4, 1]) if (!layout && fits(K, W)) layout = [K, W];
  }
  if (!layout) throw new Error(`CIM: no layout fits ${size} bytes (numColumns=${C}, numFrames=${F}, dataSize=${D})`);
  const [K, W] = layout;
  const botMargin = bytes.slice(HEADER, HEADER + C);
  const topMargin = bytes.slice(HEADER + C, HEADER + 2 * C);
  let at = HEADER + K * C;
  const firstColumn = new Uint32Array(F);
  for (let f = 0; f < F; f++, at += 4) firstColumn[f] = u32(bytes, at);
  const numCols = bytes.slice(at, at + F);
  at += F;
  const xCenterOffset = new Int8Array(bytes.buffer.slice(bytes.byteOffset + at, bytes.byteOffset + at + F));
  at += F;
  const frameByteSize = new Uint32Array(F);
  for (let f = 0; f < F; f++, at += 4) frameByteSize[f] = u32(bytes, at);
  const columnOffset = new Uint32Array(C + 1);
  for (let c = 0; c <= C; c++, at += W) {
    const offset = W === 4 ? u32(bytes, at) : W === 2 ? u16(bytes, at) : bytes[at];
    columnOffset[c] = Math.min(offset, D);
  }
  const pixels = bytes.slice(at, at + D);
  if (pixels.length < D) throw new Error(`CIM: pixel block is ${pixels.length} bytes, header says ${D}`);
  let writtenColumns = 0;
  for (let f = 0; f < F; f++) writtenColumns += numCols[f];
  let hpixels = 0;
  for (let c = 0; c < C; c++) {
    const count = columnOffset[c + 1] - columnOffset[c];
    if (count > 0) {
      hpixels = botMargin[c] + count + topMargin[c];
      break;
    }
  }
  return {
    sheetCols, sheetRows, numColumns: C, numFrames: F, dataSize: D, bytesPerColumn: K, offsetWidth: W, legacy: K === 3,
    botMargin, topMargin, firstColumn, numCols, xCenterOffset, frameByteSize, columnOffset, pixels, hpixels, writtenColumns,
  };
}

/**
 * One frame as palette indices, row by row, `hpixels` high; with a width the columns are
 * centred in it and moved by the frame's centre offset.
 * @param {Cim} cim
 * @param {number} f
 * @param {number} [width]
 */
export function cimFrame(cim, f, width = 0) {
  if (!Number.isInteger(f) || f < 0 || f >= cim.numFrames) throw new Error(`CIM: frame ${f} out of range (${cim.numFrames} frames)`);
  if (width > MOST_FRAME_SIDE) throw new Error(`CIM: frame width ${width} out of range`);
  const height = cim.hpixels;
  if (height > MOST_FRAME_SIDE) throw new Error(`CIM: frame height ${height} out of range`);
  const count = cim.numCols[f];
  const first = cim.firstColumn[f];
  const outWidth = width > 0 ? width : Math.max(count, 1);
  const shift = width > 0 ? cim.xCenterOffset[f] + Math.trunc((width - count) / 2) : 0;
  const indices = new Uint8Array(outWidth * height);
  for (let c = 0; c < count; c++) {
    const column = first + c;
    if (column + 1 > cim.numColumns) break;
    const start = cim.columnOffset[column];
    const end = cim.columnOffset[column + 1];
    const x = c + shift;
    if (end <= start || x < 0 || x >= outWidth) continue;
    const top = cim.topMargin[column];
    for (let i = 0; i < end - start && top + i < height; i++) {
      const value = cim.pixels[start + i];
      if (value !== 0) indices[(top + i) * outWidth + x] = value;
    }
  }
  return { width: outWidth, height, indices };
}

/**
 * A frame as the renderers take it: indices column after column, and per column its first
 * and last row with a pixel (-1 for an empty column).
 * @param {{ width: number, height: number, indices: Uint8Array }} frame
 */
export function spriteFrame({ width, height, indices }) {
  const columns = new Uint8Array(width * height);
  const top = new Int16Array(width).fill(-1);
  const bottom = new Int16Array(width).fill(-1);
  for (let x = 0; x < width; x++) {
    for (let y = 0; y < height; y++) {
      const value = indices[y * width + x];
      columns[x * height + y] = value;
      if (value !== 0) {
        if (top[x] < 0) top[x] = y;
        bottom[x] = y;
      }
    }
  }
  return { width, height, columns, top, bottom };
}
