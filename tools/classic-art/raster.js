// Drawing into 8-bit indexed pictures and RGBA pictures, for the generated art.

export { seeded } from '../../web/classic/art/seeded.js';

export class Indexed {
  /** @param {number} width @param {number} height @param {number} [fill] */
  constructor(width, height, fill = 0) {
    this.width = width;
    this.height = height;
    this.indices = new Uint8Array(width * height).fill(fill);
  }

  /** @param {number} x @param {number} y @param {number} index */
  set(x, y, index) {
    if (x >= 0 && y >= 0 && x < this.width && y < this.height) this.indices[y * this.width + x] = index;
  }

  /** @param {number} x @param {number} y */
  get(x, y) {
    return this.indices[y * this.width + x];
  }

  /** @param {number} x @param {number} y @param {number} w @param {number} h @param {(x: number, y: number) => number} paint */
  fill(x, y, w, h, paint) {
    for (let j = y; j < y + h; j++) for (let i = x; i < x + w; i++) this.set(i, j, paint(i, j));
  }

  /** A raised frame: light on the top and left, dark on the bottom and right. */
  bevel(x, y, w, h, light, dark, thickness = 2) {
    for (let t = 0; t < thickness; t++) {
      this.fill(x + t, y + t, w - 2 * t, 1, () => light);
      this.fill(x + t, y + t, 1, h - 2 * t, () => light);
      this.fill(x + t, y + h - 1 - t, w - 2 * t, 1, () => dark);
      this.fill(x + w - 1 - t, y + t, 1, h - 2 * t, () => dark);
    }
  }

  /** @param {Indexed} source @param {number} x @param {number} y */
  paste(source, x, y) {
    for (let j = 0; j < source.height; j++) for (let i = 0; i < source.width; i++) this.set(x + i, y + j, source.get(i, j));
  }
}

/**
 * A palette of ramps: `ramps` lists [dark, light] RGB pairs, each spread over `steps` entries
 * from index `first`; index 0 stays black.
 * @param {[number[], number[]][]} ramps
 * @param {number} steps
 */
export function rampPalette(ramps, steps = 24) {
  const palette = new Uint8Array(768);
  ramps.forEach(([dark, light], r) => {
    for (let s = 0; s < steps; s++) {
      const at = (1 + r * steps + s) * 3;
      for (let c = 0; c < 3; c++) palette[at + c] = Math.round(dark[c] + (light[c] - dark[c]) * (s / (steps - 1)));
    }
  });
  return palette;
}

/** The index of step s (0 dark to steps − 1 light) of ramp r. */
export function ramp(r, s, steps = 24) {
  return 1 + r * steps + Math.max(0, Math.min(steps - 1, Math.round(s)));
}

/** @param {Indexed} picture @param {Uint8Array} palette */
export function toRgba(picture, palette) {
  const rgba = new Uint8Array(picture.width * picture.height * 4);
  for (let p = 0; p < picture.indices.length; p++) {
    const index = picture.indices[p];
    rgba.set([palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255], p * 4);
  }
  return rgba;
}

/**
 * A picture made `factor` times larger with softened edges: each pixel becomes a block, and
 * each block is mixed a little with its neighbours.
 * @param {Uint8Array} rgba @param {number} width @param {number} height @param {number} factor
 */
export function enlarge(rgba, width, height, factor, { soft = false } = {}) {
  const w = width * factor;
  const h = height * factor;
  const out = new Uint8Array(w * h * 4);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const fx = (x + 0.5) / factor - 0.5;
      const fy = (y + 0.5) / factor - 0.5;
      const x0 = Math.max(0, Math.min(width - 1, Math.floor(fx)));
      const y0 = Math.max(0, Math.min(height - 1, Math.floor(fy)));
      const x1 = Math.min(width - 1, x0 + 1);
      const y1 = Math.min(height - 1, y0 + 1);
      // A steep blend keeps pixel edges crisp but not stepped.
      const tx = (soft ? plain : smooth)(Math.max(0, Math.min(1, fx - x0)));
      const ty = (soft ? plain : smooth)(Math.max(0, Math.min(1, fy - y0)));
      for (let c = 0; c < 4; c++) {
        const a = rgba[(y0 * width + x0) * 4 + c] * (1 - tx) + rgba[(y0 * width + x1) * 4 + c] * tx;
        const b = rgba[(y1 * width + x0) * 4 + c] * (1 - tx) + rgba[(y1 * width + x1) * 4 + c] * tx;
        const value = a * (1 - ty) + b * ty;
        // Soft glyph edges: the blend made steeper round the middle, so strokes keep their
        // weight and corners round off.
        out[(y * w + x) * 4 + c] = soft && c === 3 ? Math.round(255 * Math.max(0, Math.min(1, (value / 255 - 0.5) * 1.7 + 0.5))) : Math.round(value);
      }
    }
  }
  return out;
}

/** @param {number} t */
function plain(t) {
  return t;
}

/** @param {number} t */
function smooth(t) {
  const s = Math.max(0, Math.min(1, (t - 0.3) / 0.4));
  return s * s * (3 - 2 * s);
}
