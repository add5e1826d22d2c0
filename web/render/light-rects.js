/**
 * The light map's changed rectangles (x0, y0, x1, y1 inclusive) as the page sends them to
 * the render workers: two merge into their bounding box while it is no larger than their
 * areas together less their overlap, until no pair does; then one Int32Array of, per
 * rectangle, its corners followed by its levels row by row.
 *
 * @typedef {[number, number, number, number]} Rect
 */

/** @param {Rect} r */
const area = (r) => (r[2] - r[0] + 1) * (r[3] - r[1] + 1);

/** @param {Rect} a @param {Rect} b */
function overlap(a, b) {
  const w = Math.min(a[2], b[2]) - Math.max(a[0], b[0]) + 1;
  const h = Math.min(a[3], b[3]) - Math.max(a[1], b[1]) + 1;
  return w > 0 && h > 0 ? w * h : 0;
}

/** @param {Rect[]} rects @returns {Rect[]} */
export function mergeRects(rects) {
  const list = rects.map((r) => /** @type {Rect} */ ([...r]));
  let merged = true;
  while (merged) {
    merged = false;
    for (let i = 0; i < list.length && !merged; i++) {
      for (let j = i + 1; j < list.length && !merged; j++) {
        const a = list[i];
        const b = list[j];
        /** @type {Rect} */
        const box = [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
        if (area(box) <= area(a) + area(b) - overlap(a, b)) {
          list[i] = box;
          list.splice(j, 1);
          merged = true;
        }
      }
    }
  }
  return list;
}

/**
 * @param {Rect[]} rects merged, within the table
 * @param {{ levels: Int32Array, width: number }} table
 */
export function packRects(rects, table) {
  let size = 0;
  for (const r of rects) size += 4 + area(r);
  const out = new Int32Array(size);
  let at = 0;
  for (const r of rects) {
    out.set(r, at);
    at += 4;
    for (let y = r[1]; y <= r[3]; y++) {
      out.set(table.levels.subarray(y * table.width + r[0], y * table.width + r[2] + 1), at);
      at += r[2] - r[0] + 1;
    }
  }
  return out;
}

/**
 * Writes packed rectangles into a lighting of the same size.
 * @param {Int32Array} packed
 * @param {{ levels: Int32Array, width: number, height: number, patch: Function }} lighting
 */
export function applyRects(packed, lighting) {
  let at = 0;
  while (at + 4 <= packed.length) {
    const [x0, y0, x1, y1] = [packed[at], packed[at + 1], packed[at + 2], packed[at + 3]];
    at += 4;
    const w = x1 - x0 + 1;
    const h = y1 - y0 + 1;
    if (!(w > 0 && h > 0) || at + w * h > packed.length) throw new Error('light patch: bad rectangle');
    for (let y = y0; y <= y1; y++) {
      const row = at + (y - y0) * w;
      if (y < 0 || y >= lighting.height) continue;
      for (let x = x0; x <= x1; x++) if (x >= 0 && x < lighting.width) lighting.levels[y * lighting.width + x] = packed[row + x - x0];
    }
    at += w * h;
  }
}
