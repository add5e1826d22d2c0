import { seeded } from './seeded.js';

/**
 * Pictures of the interface's own controls made from other pictures: a retail button or tab
 * with its printed label erased, or a sibling control's HD art with its label erased. The
 * new label is drawn over them by the caller.
 */

/** @param {Uint8ClampedArray} d @param {number} i */
const inky = (d, i) => d[i + 2] - d[i] > 30 && d[i + 2] > 70;
/** @param {Uint8ClampedArray} d @param {number} i */
const lightGrey = (d, i) => Math.max(d[i], d[i + 1], d[i + 2]) - Math.min(d[i], d[i + 1], d[i + 2]) < 34 && d[i] + d[i + 1] + d[i + 2] > 276;

/**
 * The pixels of a printed label in an RGBA picture: blue ink, `inset` pixels in from the edges.
 * @param {ImageData} image @param {number} inset
 */
export function labelPixels(image, inset = 0) {
  const { width, height, data } = image;
  const mask = new Uint8Array(width * height);
  let count = 0;
  const box = [width, height, -1, -1];
  for (let y = inset; y < height - inset; y++) {
    for (let x = inset; x < width - inset; x++) {
      if (!inky(data, (y * width + x) * 4)) continue;
      mask[y * width + x] = 1;
      count += 1;
      box[0] = Math.min(box[0], x);
      box[1] = Math.min(box[1], y);
      box[2] = Math.max(box[2], x);
      box[3] = Math.max(box[3], y);
    }
  }
  return { mask, count, box };
}

/**
 * Erases the masked pixels (grown by `grow`): each takes the colour of a random usable pixel
 * of its row within `reach` columns, or else the nearest usable pixel of another row.
 * @param {ImageData} image @param {Uint8Array} mask @param {number} seed @param {number} reach
 * @param {(data: Uint8ClampedArray, i: number) => boolean} usable @param {number} [grow]
 */
export function erasePixels(image, mask, seed, reach, usable, grow = 1) {
  const { width, height, data } = image;
  const random = seeded(seed);
  const erase = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (!mask[y * width + x]) continue;
      for (let dy = -grow; dy <= grow; dy++) {
        for (let dx = -grow; dx <= grow; dx++) {
          const nx = x + dx;
          const ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < width && ny < height) erase[ny * width + nx] = 1;
        }
      }
    }
  }
  const source = new Uint8ClampedArray(data);
  const ok = (x, y) => !erase[y * width + x] && usable(source, (y * width + x) * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (!erase[y * width + x]) continue;
      const near = [];
      for (let nx = Math.max(0, x - reach); nx <= Math.min(width - 1, x + reach); nx++) if (ok(nx, y)) near.push(nx);
      let from = -1;
      if (near.length) {
        from = (y * width + near[Math.floor(random() * near.length)]) * 4;
      } else {
        for (let d = 1; d < height && from < 0; d++) {
          for (const ny of [y - d, y + d]) {
            if (ny < 0 || ny >= height) continue;
            for (let nx = Math.max(0, x - reach); nx <= Math.min(width - 1, x + reach) && from < 0; nx++) if (ok(nx, ny)) from = (ny * width + nx) * 4;
          }
        }
      }
      if (from >= 0) data.set(source.subarray(from, from + 4), (y * width + x) * 4);
    }
  }
  return image;
}

/**
 * A retail plate with its label erased (colours of plate pixels of the same row).
 * @param {ImageData} image @param {number} seed
 */
export function eraseRetailLabel(image, seed) {
  const { mask } = labelPixels(image);
  return erasePixels(image, mask, seed, 10, (d, i) => !inky(d, i) && d[i + 3] > 0);
}

/**
 * A sibling's HD picture with its label erased; returns the label's box and colour.
 * @param {ImageData} image @param {number} level
 */
export function eraseSiblingLabel(image, level) {
  const found = labelPixels(image, 3 * level);
  const { width, height, data } = image;
  let sum = [0, 0, 0];
  let strong = 0;
  for (let p = 0; p < width * height; p++) {
    if (!found.mask[p]) continue;
    const i = p * 4;
    if (data[i + 2] - data[i] > 70) {
      sum = [sum[0] + data[i], sum[1] + data[i + 1], sum[2] + data[i + 2]];
      strong += 1;
    }
  }
  const colour = strong ? `rgb(${sum.map((v) => Math.round(v / strong)).join(',')})` : '#1d2f9a';
  if (found.count === 0) return { box: null, colour };
  const grow = 2 * level;
  const box = [Math.max(0, found.box[0] - grow), Math.max(0, found.box[1] - grow), Math.min(width - 1, found.box[2] + grow), Math.min(height - 1, found.box[3] + grow)];
  const mask = new Uint8Array(width * height);
  for (let y = box[1]; y <= box[3]; y++) for (let x = box[0]; x <= box[2]; x++) if (!lightGrey(data, (y * width + x) * 4)) mask[y * width + x] = 1;
  erasePixels(image, mask, 31, 10 * level, lightGrey, 0);
  return { box, colour };
}

/**
 * A plate made wider or narrower: 10 columns at each end kept, the middle repeated.
 * @param {ImageData} image @param {number} width @param {number} [keep]
 */
export function resizePlate(image, width, keep = 10) {
  if (image.width === width) return image;
  const out = new ImageData(width, image.height);
  const middle = Math.max(1, image.width - 2 * keep);
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < width; x++) {
      let from;
      if (x < keep) from = x;
      else if (x >= width - keep) from = image.width - (width - x);
      else from = keep + ((x - keep) % middle);
      out.data.set(image.data.subarray((y * image.width + from) * 4, (y * image.width + from) * 4 + 4), (y * width + x) * 4);
    }
  }
  return out;
}
