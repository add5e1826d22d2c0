import { u16 } from './le-bytes.js';

/**
 * ZSoft PCX pictures with 8 bits per pixel in 1 plane (palette indices) or 3 planes (red,
 * green and blue lines one after another in each row), run-length coded from offset 128. The
 * palette of a 1-plane picture is found, in this order: 768 bytes at the end after a marker
 * byte 12 ("tail"), right after the data behind a marker ("after-data"), exactly 768 bytes
 * after the data without a marker ("unmarked"); else a grey ramp ("none").
 *
 * @typedef {object} PcxImage
 * @property {number} width
 * @property {number} height
 * @property {Uint8Array | null} indices one byte per pixel, row by row; null for 3 planes
 * @property {Uint8Array} palette 768 bytes
 * @property {'tail' | 'after-data' | 'unmarked' | 'none'} paletteKind
 * @property {number} planes
 * @property {number} version
 * @property {number} bytesPerLine
 * @property {number} rleEnd the offset after the last run-length byte used
 * @property {Uint8Array} trailing bytes after the image data and the palette
 * @property {Uint8Array} [rgb] for 3 planes: red, green, blue per pixel
 */

const HEADER = 128;
const PALETTE = 768;
const MARKER = 12;
// A run byte and its value make at most 63 pixels.
const MOST_PER_BYTE = 63;

function greyRamp() {
  const palette = new Uint8Array(PALETTE);
  for (let i = 0; i < 256; i++) palette.fill(i, i * 3, i * 3 + 3);
  return palette;
}

/** @param {Uint8Array} bytes @param {number} total */
function runLengths(bytes, total) {
  const raw = new Uint8Array(total);
  let at = HEADER;
  let done = 0;
  while (done < total) {
    if (at >= bytes.length) throw new Error(`PCX: data ended early at byte ${done} of ${total}`);
    const byte = bytes[at++];
    if ((byte & 0xc0) !== 0xc0) {
      raw[done++] = byte;
      continue;
    }
    if (at >= bytes.length) throw new Error('PCX: run count with no value');
    const count = byte & 63;
    if (done + count > total) throw new Error('PCX: run overruns the image');
    raw.fill(bytes[at++], done, done + count);
    done += count;
  }
  return { raw, rleEnd: at };
}

/**
 * @param {Uint8Array} bytes
 * @param {number} rleEnd
 * @returns {Pick<PcxImage, 'palette' | 'paletteKind' | 'trailing'>}
 */
function findPalette(bytes, rleEnd) {
  const size = bytes.length;
  const tail = size - PALETTE - 1;
  if (tail >= rleEnd && bytes[tail] === MARKER) {
    return { palette: bytes.slice(tail + 1), paletteKind: 'tail', trailing: bytes.slice(rleEnd, tail) };
  }
  if (bytes[rleEnd] === MARKER && size - rleEnd - 1 >= PALETTE) {
    const end = rleEnd + 1 + PALETTE;
    return { palette: bytes.slice(rleEnd + 1, end), paletteKind: 'after-data', trailing: bytes.slice(end) };
  }
  if (size - rleEnd === PALETTE) return { palette: bytes.slice(rleEnd), paletteKind: 'unmarked', trailing: new Uint8Array(0) };
  return { palette: greyRamp(), paletteKind: 'none', trailing: bytes.slice(rleEnd) };
}

/**
 * @param {Uint8Array} bytes
 * @returns {PcxImage}
 */
export function decodePcx(bytes) {
  if (bytes.length < HEADER) throw new Error('PCX: file shorter than its header');
  if (bytes[0] !== 10) throw new Error(`PCX: bad manufacturer byte 0x${bytes[0].toString(16)}`);
  const bits = bytes[3];
  const planes = bytes[65];
  if (bits !== 8 || (planes !== 1 && planes !== 3)) {
    throw new Error(`PCX: unsupported ${bits}bpp/${planes} planes (expected 8 bits, 1 or 3 planes)`);
  }
  if (bytes[2] !== 1) throw new Error(`PCX: unsupported encoding ${bytes[2]}`);
  const width = u16(bytes, 8) - u16(bytes, 4) + 1;
  const height = u16(bytes, 10) - u16(bytes, 6) + 1;
  if (width <= 0 || height <= 0) throw new Error(`PCX: bad dimensions ${width}x${height}`);
  const bytesPerLine = u16(bytes, 66);
  if (bytesPerLine < width) throw new Error(`PCX: bytes per line ${bytesPerLine} below the width ${width}`);
  const total = height * planes * bytesPerLine;
  if (total > MOST_PER_BYTE * (bytes.length - HEADER)) throw new Error(`PCX: ${width}x${height} needs more data than the file holds`);

  const { raw, rleEnd } = runLengths(bytes, total);
  const common = { width, height, planes, version: bytes[1], bytesPerLine, rleEnd };
  if (planes === 3) {
    const rgb = new Uint8Array(width * height * 3);
    for (let y = 0; y < height; y++) {
      const row = y * 3 * bytesPerLine;
      let to = y * width * 3;
      for (let x = 0; x < width; x++) {
        rgb[to++] = raw[row + x];
        rgb[to++] = raw[row + bytesPerLine + x];
        rgb[to++] = raw[row + 2 * bytesPerLine + x];
      }
    }
    return { ...common, indices: null, rgb, palette: greyRamp(), paletteKind: 'none', trailing: bytes.slice(rleEnd) };
  }
  let indices = raw;
  if (bytesPerLine !== width) {
    indices = new Uint8Array(width * height);
    for (let y = 0; y < height; y++) indices.set(raw.subarray(y * bytesPerLine, y * bytesPerLine + width), y * width);
  }
  return { ...common, indices, ...findPalette(bytes, rleEnd) };
}

/**
 * One palette index per pixel: an indexed picture's own; for an RGB picture, each colour's
 * nearest entry of `palette` from 1 to 255 (index 0 is never chosen, the lowest index wins a tie).
 * @param {PcxImage} image
 * @param {Uint8Array} palette 768 bytes
 */
export function pcxToPalette(image, palette) {
  if (!image.rgb) return /** @type {Uint8Array} */ (image.indices);
  const { rgb } = image;
  const out = new Uint8Array(image.width * image.height);
  /** @type {Map<number, number>} */
  const chosen = new Map();
  for (let pixel = 0; pixel < out.length; pixel++) {
    const r = rgb[pixel * 3];
    const g = rgb[pixel * 3 + 1];
    const b = rgb[pixel * 3 + 2];
    const key = (r << 16) | (g << 8) | b;
    let index = chosen.get(key);
    if (index === undefined) {
      let best = Infinity;
      index = 1;
      for (let i = 1; i < 256; i++) {
        const dr = r - palette[i * 3];
        const dg = g - palette[i * 3 + 1];
        const db = b - palette[i * 3 + 2];
        const distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < best) {
          best = distance;
          index = i;
        }
      }
      chosen.set(key, index);
    }
    out[pixel] = index;
  }
  return out;
}

/**
 * Red, green, blue and alpha per pixel; the transparent index (of an indexed picture) gets
 * alpha 0.
 * @param {PcxImage} image
 * @param {number} [transparent] an index, or -1 for none
 */
export function pcxToRgba(image, transparent = -1) {
  const count = image.width * image.height;
  const rgba = new Uint8Array(count * 4);
  const { rgb, indices, palette } = image;
  for (let pixel = 0; pixel < count; pixel++) {
    const to = pixel * 4;
    if (rgb) {
      rgba[to] = rgb[pixel * 3];
      rgba[to + 1] = rgb[pixel * 3 + 1];
      rgba[to + 2] = rgb[pixel * 3 + 2];
      rgba[to + 3] = 255;
    } else {
      const index = /** @type {Uint8Array} */ (indices)[pixel];
      rgba[to] = palette[index * 3];
      rgba[to + 1] = palette[index * 3 + 1];
      rgba[to + 2] = palette[index * 3 + 2];
      rgba[to + 3] = index === transparent ? 0 : 255;
    }
  }
  return rgba;
}
