/**
 * Where name labels go: sizes from the overlay's scale, then each label at its anchor or one or
 * two rows higher, majors before minors and nearer before farther, never over another.
 *
 * @typedef {object} Nameplate
 * @property {string} text
 * @property {string} color
 * @property {string} [outline]
 * @property {string} [laurel]
 * @property {string} [mark]
 * @property {string} [markColor]
 * @property {number} [bar] 0 to 1
 * @property {string} [barColor]
 * @property {string} [sub]
 * @property {string} [subColor]
 * @property {boolean} [minor]
 * @typedef {{ plate: Nameplate, x: number, y: number, depth: number }} PlacedLabel x, y in buffer pixels
 * @typedef {ReturnType<typeof labelSizes>} LabelSizes
 */

export const MOST_NAME = 32;
export const MOST_SUB = 34;
const FAMILY = 'system-ui, sans-serif';

/** @param {number} ratio overlay pixels per buffer pixel @param {number} scale the text scale */
export function labelSizes(ratio, scale) {
  const S = Math.round(Math.max(11, Math.min(16, 12 * ratio)) * scale);
  const sub = Math.max(9, Math.round(0.8 * S));
  const mark = Math.round(0.95 * S);
  return {
    S,
    nameFont: `600 ${S}px ${FAMILY}`,
    sub,
    subFont: `italic 500 ${sub}px ${FAMILY}`,
    subLine: sub + 2,
    laurel: Math.round(1.05 * S),
    laurelGap: 3,
    mark,
    markGap: 3,
    markFont: `bold ${Math.max(8, Math.round(0.8 * mark))}px ${FAMILY}`,
    bar: Math.max(3, Math.round(S / 4)),
    barGap: 2,
    outline: Math.max(3, Math.round((2 * S) / 7)),
    row: S + 4,
  };
}

/** @param {string} text */
export const nameText = (text) => String(text ?? '').slice(0, MOST_NAME);
/** @param {string} text */
export const subText = (text) => String(text ?? '').slice(0, MOST_SUB);

/**
 * Orders and places labels. Writes into `out` (per placed label: its index, x, y of its anchor
 * after lifting and moving, the name width) and answers how many were placed.
 * @param {PlacedLabel[]} labels
 * @param {number} count
 * @param {LabelSizes} sizes
 * @param {(font: string, text: string) => number} measure
 * @param {{ x: number, y: number }} toOverlay overlay pixels per buffer pixel
 * @param {{ order: Int32Array, nameW: Float64Array, subW: Float64Array, boxes: Float64Array, placed: Float64Array }} scratch
 */
export function placeLabels(labels, count, sizes, measure, toOverlay, scratch) {
  const { order, nameW, subW, boxes, placed } = scratch;
  for (let i = 0; i < count; i++) {
    order[i] = i;
    const plate = labels[i].plate;
    nameW[i] = measure(sizes.nameFont, nameText(plate.text));
    subW[i] = plate.sub ? measure(sizes.subFont, subText(plate.sub)) : 0;
  }
  // Insertion sort: majors first, then nearer first; stable for equal depths.
  for (let i = 1; i < count; i++) {
    const item = order[i];
    const a = labels[item];
    let j = i - 1;
    while (j >= 0) {
      const b = labels[order[j]];
      const later = (b.plate.minor ? 1 : 0) - (a.plate.minor ? 1 : 0) || b.depth - a.depth;
      if (later <= 0) break;
      order[j + 1] = order[j];
      j--;
    }
    order[j + 1] = item;
  }
  let placedCount = 0;
  for (let k = 0; k < count; k++) {
    const i = order[k];
    const { plate, x: bx, y: by } = labels[i];
    const extra = (plate.laurel ? 2 * (sizes.laurel + sizes.laurelGap) : 0) + (plate.mark ? 2 * (sizes.mark + sizes.markGap) : 0);
    const width = Math.max(nameW[i] + extra, subW[i]);
    const x = bx * toOverlay.x;
    const anchor = by * toOverlay.y - (plate.sub ? sizes.subLine : 0) - (plate.bar !== undefined ? sizes.bar + sizes.barGap : 0);
    for (let tryRow = 0; tryRow < 3; tryRow++) {
      const y = anchor - tryRow * sizes.row;
      const left = x - width / 2 - 2;
      const top = y - (sizes.S + 2);
      const right = left + width + 4;
      const bottom = top + sizes.S + 4;
      let free = true;
      for (let p = 0; p < placedCount && free; p++) {
        const at = p * 4;
        if (left < boxes[at + 2] && right > boxes[at] && top < boxes[at + 3] && bottom > boxes[at + 1]) free = false;
      }
      if (!free) continue;
      boxes[placedCount * 4] = left;
      boxes[placedCount * 4 + 1] = top;
      boxes[placedCount * 4 + 2] = right;
      boxes[placedCount * 4 + 3] = bottom;
      placed[placedCount * 4] = i;
      placed[placedCount * 4 + 1] = x;
      placed[placedCount * 4 + 2] = y;
      placed[placedCount * 4 + 3] = nameW[i];
      placedCount += 1;
      break;
    }
  }
  return placedCount;
}
