import { colEntry, rgb565ToRgb } from './color-tables.js';

/**
 * See-through surfaces: "Light/Tran565.tra" gives each RGB565 colour its palette index; each
 * translucency table gives, per opacity level, the colour that index blends to. Colours are
 * 32-bit ABGR, as canvas pixels read through a Uint32Array.
 */

export const TRA_SIZE = 65536;

/** @param {import('./color-tables.js').ColTable} table 33 × 256 ABGR colours */
function abgrLevels(table) {
  const colours = new Uint32Array(33 * 256);
  for (let level = 0; level < 33; level++) {
    for (let i = 0; i < 256; i++) {
      const [r, g, b] = rgb565ToRgb(colEntry(table, level, i));
      colours[level * 256 + i] = ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0;
    }
  }
  return colours;
}

export class Translucency {
  /**
   * @param {Uint8Array} tra
   * @param {Map<number, import('./color-tables.js').ColTable>} tables by translucency table number
   */
  constructor(tra, tables) {
    if (tra.length !== TRA_SIZE) throw new Error('TRAN565.TRA must contain 65536 indices');
    this.indices = tra;
    /** @type {Map<number, Uint32Array>} */
    this.tables = new Map([...tables].map(([id, table]) => [id, abgrLevels(table)]));
  }

  /**
   * A colour seen through a surface texel of some opacity.
   * @param {number} opacity the texel (0 leaves the colour as it is)
   * @param {number} colour ABGR
   * @param {number} tableId
   */
  blend(opacity, colour, tableId) {
    const table = this.tables.get(tableId);
    if (opacity === 0 || !table) return colour;
    const r = colour & 255;
    const g = (colour >>> 8) & 255;
    const b = (colour >>> 16) & 255;
    const index = this.indices[((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)];
    return table[(32 - (opacity & 31)) * 256 + index];
  }

  /**
   * Blends a frame into a canvas at a position and scale.
   * @param {{ width: number, height: number, data: Uint32Array }} canvas
   * @param {{ width: number, height: number, columns: Uint8Array }} frame
   * @param {number} x @param {number} y @param {number} scale
   * @param {number} tableId
   */
  draw(canvas, frame, x, y, scale, tableId) {
    const x0 = Math.max(0, Math.floor(x));
    const y0 = Math.max(0, Math.floor(y));
    const x1 = Math.min(canvas.width, Math.ceil(x + frame.width * scale));
    const y1 = Math.min(canvas.height, Math.ceil(y + frame.height * scale));
    for (let py = y0; py < y1; py++) {
      const fy = Math.floor((py - y) / scale);
      if (fy < 0 || fy >= frame.height) continue;
      for (let px = x0; px < x1; px++) {
        const fx = Math.floor((px - x) / scale);
        if (fx < 0 || fx >= frame.width) continue;
        const at = py * canvas.width + px;
        canvas.data[at] = this.blend(frame.columns[fx * frame.height + fy], canvas.data[at], tableId);
      }
    }
  }
}
