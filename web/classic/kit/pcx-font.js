/**
 * A PCX font: an 8-bit picture split into equal bands of rows, one per ink, whose glyphs are
 * the runs of inked columns of band 0 from left to right ("!" to DEL, or "0" to "9" for a
 * numeric font). Index 0 is the background.
 *
 * @typedef {object} PcxGlyphs
 * @property {Int32Array} start the glyph's first column per code, -1 for none
 * @property {Int32Array} end the first empty column after it
 * @property {Int32Array} width the advance per code
 *
 * @typedef {object} PcxInkRows
 * @property {number} baseline the last inked row of "H"
 * @property {number} capTop the first inked row of "H"
 * @property {number} top the first inked row of any printable character
 * @property {number} bottom one below the last inked row of any printable character
 */

const BANG = 33;
const DEL = 127;
const STAR = 42;
const ZERO = 48;
const NINE = 57;
const SPACE = 32;

/**
 * Accepts `pcxColors` only as a whole number from 1 to the picture's height.
 * @param {unknown} colours
 * @param {number} height
 * @returns {number | null}
 */
export function pcxBandCount(colours, height) {
  return Number.isInteger(colours) && /** @type {number} */ (colours) >= 1 && /** @type {number} */ (colours) <= height
    ? /** @type {number} */ (colours) : null;
}

/**
 * @param {Uint8Array} indices
 * @param {number} width
 * @param {number} rowHeight
 */
function inkedColumns(indices, width, rowHeight) {
  const inked = new Uint8Array(width);
  for (let y = 0; y < rowHeight; y++) {
    const row = y * width;
    for (let x = 0; x < width; x++) if (indices[row + x] !== 0) inked[x] = 1;
  }
  return inked;
}

/**
 * @param {{ indices: Uint8Array, width: number }} picture
 * @param {number} rowHeight
 * @param {{ numeric?: boolean, extraSpacing?: number }} [options]
 * @returns {PcxGlyphs}
 */
export function pcxGlyphTable(picture, rowHeight, { numeric = false, extraSpacing = 0 } = {}) {
  const { indices, width } = picture;
  const inked = inkedColumns(indices, width, rowHeight);
  const start = new Int32Array(256).fill(-1);
  const end = new Int32Array(256).fill(-1);
  const first = numeric ? ZERO : BANG;
  const last = numeric ? NINE : DEL;
  let x = 0;
  for (let code = first; code <= last; code++) {
    x += 1;
    while (x < width && !inked[x]) x++;
    if (x >= width) break;
    start[code] = x;
    while (x < width && inked[x]) x++;
    end[code] = x;
  }
  if (!numeric && start[BANG] > 0) {
    start[SPACE] = 0;
    end[SPACE] = start[BANG] - 1;
  }
  // Every code without a glyph of its own draws as "*" ("0" in a numeric font).
  const stand = numeric ? ZERO : STAR;
  for (let code = 0; code < 256; code++) {
    if (start[code] >= 0 || code === stand) continue;
    start[code] = start[stand];
    end[code] = end[stand];
  }
  const widthOf = new Int32Array(256);
  for (let code = 0; code < 256; code++) widthOf[code] = start[code] < 0 ? 0 : end[code] - start[code] + extraSpacing;
  return { start, end, width: widthOf };
}

/**
 * @param {{ indices: Uint8Array, width: number }} picture
 * @param {PcxGlyphs} glyphs
 * @param {number} rowHeight
 * @returns {PcxInkRows}
 */
export function pcxInkRows(picture, glyphs, rowHeight) {
  const { indices, width } = picture;
  /** @param {number} code */
  const rowsOf = (code) => {
    let top = -1;
    let bottom = -1;
    const from = glyphs.start[code];
    if (from < 0) return { top, bottom };
    for (let y = 0; y < rowHeight; y++) {
      for (let x = from; x < glyphs.end[code]; x++) {
        if (indices[y * width + x] !== 0) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
      }
    }
    return { top, bottom };
  };
  const h = rowsOf('H'.charCodeAt(0));
  let top = Infinity;
  let bottom = -1;
  for (let code = BANG; code <= 126; code++) {
    if (code === 124) continue;
    const rows = rowsOf(code);
    if (rows.top < 0) continue;
    top = Math.min(top, rows.top);
    bottom = Math.max(bottom, rows.bottom);
  }
  const found = h.top >= 0;
  return {
    baseline: found ? h.bottom : rowHeight - 2,
    capTop: found ? h.top : 1,
    top: bottom >= 0 ? top : 0,
    bottom: bottom >= 0 ? bottom + 1 : rowHeight,
  };
}

/**
 * The text's width: the sum of its characters' advances.
 * @param {PcxGlyphs} glyphs
 * @param {string} text
 */
export function pcxTextWidth(glyphs, text) {
  let width = 0;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    width += glyphs.width[code > 255 ? 200 : code];
  }
  return width;
}

const PAPER = [184, 163, 131];

/**
 * Each band's ink colour (among its inked colours of at least 5 %, the farthest from the
 * paper tone) and tone (the ink moved 70 % of the way to the band's mean inked colour). A
 * band without ink takes band 0's colours.
 * @param {{ indices: Uint8Array, width: number, palette: Uint8Array }} picture
 * @param {number} bands
 * @param {number} rowHeight
 * @returns {{ ink: number[], tone: number[] }[]}
 */
export function pcxBandColours(picture, bands, rowHeight) {
  const { indices, width, palette } = picture;
  /** @type {({ ink: number[], tone: number[] } | null)[]} */
  const found = [];
  for (let band = 0; band < bands; band++) {
    const counts = new Map();
    let total = 0;
    const sum = [0, 0, 0];
    for (let y = band * rowHeight; y < (band + 1) * rowHeight; y++) {
      for (let x = 0; x < width; x++) {
        const index = indices[y * width + x];
        if (index === 0) continue;
        counts.set(index, (counts.get(index) ?? 0) + 1);
        total += 1;
        for (let c = 0; c < 3; c++) sum[c] += palette[index * 3 + c];
      }
    }
    if (total === 0) {
      found.push(null);
      continue;
    }
    let ink = [0, 0, 0];
    let far = -1;
    for (const [index, count] of counts) {
      if (count < total * 0.05) continue;
      const colour = [palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]];
      const distance = colour.reduce((acc, value, c) => acc + (value - PAPER[c]) ** 2, 0);
      if (distance > far) {
        far = distance;
        ink = colour;
      }
    }
    const mean = sum.map((value) => value / total);
    const tone = ink.map((value, c) => Math.round(value + (mean[c] - value) * 0.7));
    found.push({ ink, tone });
  }
  const fallback = found[0] ?? { ink: [0, 0, 0], tone: [0, 0, 0] };
  return found.map((colours) => colours ?? fallback);
}
