import { emptyCell } from '../arena/grid-map.js';
import { CellSample, PLAIN_STEP } from './cell-sample.js';
import { ColumnCaster } from './column-caster.js';
import { CELL_SIZE, OPEN_SKY, SKY_WALL } from './render-constants.js';

/**
 * The GPU renderer's static world, built per chunk of 16 × 16 cells from the same grid the CPU
 * renderer walks: every sample (a whole plain cell, 8 units of a tiled one, 4 units of a
 * shaped or sloped one) gives its floor, ceiling, roof and upper ceiling as flats, and along
 * every line between samples the open intervals of one side meet the solid intervals of the
 * other as walls, an open top reaching the higher floor plus 384 (the CPU renderer's rules).
 *
 * Packed vertex, 8 bytes: x × 4 and y × 4 unsigned 16-bit, z × 4 signed 16-bit, and a word of
 * the texture id (bits 0-7), the face (bits 8-10: 0 flat, 1 facing −x, 2 +x, 3 −y, 4 +y) and
 * the flat kind (bits 11-12: 1 a floor or roof seen from above, 2 a ceiling seen from below).
 */

export const CHUNK = 16;
export const RANGE_ERROR = 'GPU renderer: the arena exceeds the packed vertex range';
const MOST_CELLS_SIDE = 256;
const MOST_HEIGHT = 8191;
const VOID_DEPTH = 1024;
const FLOOR = 1;
const CEILING = 2;

/**
 * Throws for an arena whose vertices do not fit the packing: more than 256 cells a side or a
 * height beyond ±8191 units.
 * @param {import('../arena/grid-map.js').GridMap} grid
 */
export function checkPackedRange(grid) {
  if (grid.width > MOST_CELLS_SIDE || grid.height > MOST_CELLS_SIDE) throw new Error(RANGE_ERROR);
  const cells = grid.cells;
  for (let i = 0; i < grid.width * grid.height; i++) {
    for (const f of [3, 4, 5, 14]) {
      const v = cells[i * 19 + f];
      if (v === OPEN_SKY) continue;
      if (Math.abs(v) > MOST_HEIGHT || (f === 3 && v + SKY_WALL > MOST_HEIGHT)) throw new Error(RANGE_ERROR);
    }
  }
}

/** Writes packed vertices into a growing Uint16Array. */
class VertexSink {
  constructor() {
    this.data = new Uint16Array(4096);
    this.count = 0;
    this.box = new Float64Array(6);
  }

  reset() {
    this.count = 0;
    this.box.set([Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity]);
  }

  /** @param {number} x @param {number} y @param {number} z @param {number} word */
  vertex(x, y, z, word) {
    if ((this.count + 1) * 4 > this.data.length) {
      const next = new Uint16Array(this.data.length * 2);
      next.set(this.data);
      this.data = next;
    }
    const at = this.count * 4;
    this.data[at] = Math.round(x * 4);
    this.data[at + 1] = Math.round(y * 4);
    this.data[at + 2] = Math.max(-32768, Math.min(32767, Math.round(z * 4))) & 0xffff;
    this.data[at + 3] = word;
    this.count++;
    const box = this.box;
    if (x < box[0]) box[0] = x;
    if (y < box[1]) box[1] = y;
    if (z < box[2]) box[2] = z;
    if (x > box[3]) box[3] = x;
    if (y > box[4]) box[4] = y;
    if (z > box[5]) box[5] = z;
  }

  /** Two triangles. (a, b, c, d) in order round the quad. */
  quad(ax, ay, az, bx, by, bz, cx, cy, cz, dx, dy, dz, word) {
    this.vertex(ax, ay, az, word);
    this.vertex(bx, by, bz, word);
    this.vertex(cx, cy, cz, word);
    this.vertex(ax, ay, az, word);
    this.vertex(cx, cy, cz, word);
    this.vertex(dx, dy, dz, word);
  }
}

export class ChunkBuilder {
  /**
   * @param {import('../arena/grid-map.js').GridMap} grid
   * @param {(cx: number, cy: number) => number} stepOf fine units (4 world units) per sample
   */
  constructor(grid, stepOf) {
    this.grid = grid;
    this.stepOf = stepOf;
    this.sink = new VertexSink();
    this.a = new CellSample();
    this.b = new CellSample();
    this.scratch = emptyCell();
    this.openA = new Float64Array(4);
    this.solidB = new Float64Array(6);
  }

  /** The sample of size `size` world units at (x, y) (its lower corner). */
  #sample(s, x, y, size) {
    const cx = Math.floor(x / CELL_SIZE);
    const cy = Math.floor(y / CELL_SIZE);
    s.read(this.grid, cx, cy, x + size / 2, y + size / 2, this.grid.inside(cx, cy) && this.stepOf(cx, cy) === PLAIN_STEP, this.scratch);
  }

  /** Sample size in world units of a cell (outside the grid: a whole cell). */
  #size(cx, cy) {
    return this.grid.inside(cx, cy) ? this.stepOf(cx, cy) * 4 : CELL_SIZE;
  }

  /**
   * The vertices of the chunk at chunk coordinates (kx, ky).
   * @returns {{ vertices: Uint16Array, count: number, box: Float64Array }}
   */
  build(kx, ky) {
    const sink = this.sink;
    sink.reset();
    const grid = this.grid;
    const cx0 = kx * CHUNK;
    const cy0 = ky * CHUNK;
    const cx1 = Math.min(grid.width, cx0 + CHUNK);
    const cy1 = Math.min(grid.height, cy0 + CHUNK);
    for (let cy = cy0; cy < cy1; cy++) {
      for (let cx = cx0; cx < cx1; cx++) {
        const size = this.#size(cx, cy);
        for (let sy = cy * CELL_SIZE; sy < (cy + 1) * CELL_SIZE; sy += size) {
          for (let sx = cx * CELL_SIZE; sx < (cx + 1) * CELL_SIZE; sx += size) {
            this.#sample(this.a, sx, sy, size);
            this.#flats(this.a, sx, sy, size);
          }
        }
        // Lines between samples: inside the cell and on its lower x and y edges (and the grid's
        // far edges), each cut at the finer of the two sides' samples.
        this.#lines(cx, cy, size, true);
        this.#lines(cx, cy, size, false);
        if (cx === grid.width - 1) this.#edge(cx + 1, cy, true);
        if (cy === grid.height - 1) this.#edge(cx, cy + 1, false);
      }
    }
    return { vertices: sink.data.slice(0, sink.count * 4), count: sink.count, box: sink.box.slice() };
  }

  /** @param {CellSample} s */
  #flats(s, x, y, size) {
    if (s.void || s.ceil <= s.floor) return;
    const sink = this.sink;
    const x1 = x + size;
    const y1 = y + size;
    const flat = (z, tex, kind) => {
      const word = (tex & 255) | (kind << 11);
      sink.quad(x, y, z, x1, y, z, x1, y1, z, x, y1, z, word);
    };
    flat(s.floor, s.floorTex, FLOOR);
    if (s.ceil === OPEN_SKY) return;
    flat(s.ceil, s.ceilTex, CEILING);
    if (s.roof === OPEN_SKY) return;
    flat(s.roof, s.roofTex, FLOOR);
    if (s.upper !== OPEN_SKY) flat(s.upper, s.upperTex, CEILING);
  }

  /**
   * The lines of a cell across one axis: the cell's lower edge (against the cell before it)
   * and its inner sample lines.
   */
  #lines(cx, cy, size, acrossX) {
    this.#edge(cx, cy, acrossX);
    for (let at = size; at < CELL_SIZE; at += size) {
      for (let along = 0; along < CELL_SIZE; along += size) {
        const x = acrossX ? cx * CELL_SIZE + at : cx * CELL_SIZE + along;
        const y = acrossX ? cy * CELL_SIZE + along : cy * CELL_SIZE + at;
        this.#segment(x, y, size, acrossX);
      }
    }
  }

  /** The edge before cell (cx, cy) across an axis, cut at the finer side's samples. */
  #edge(cx, cy, acrossX) {
    const before = acrossX ? this.#size(cx - 1, cy) : this.#size(cx, cy - 1);
    const size = Math.min(before, this.#size(cx, cy));
    for (let along = 0; along < CELL_SIZE; along += size) {
      const x = acrossX ? cx * CELL_SIZE : cx * CELL_SIZE + along;
      const y = acrossX ? cy * CELL_SIZE + along : cy * CELL_SIZE;
      this.#segment(x, y, size, acrossX);
    }
  }

  /**
   * The walls on one line piece from (x, y), `length` long, between the sample before it and
   * the one after.
   */
  #segment(x, y, length, acrossX) {
    const a = this.a;
    const b = this.b;
    // Sample each side just off the piece's middle.
    const mx = acrossX ? x : x + length / 2;
    const my = acrossX ? y + length / 2 : y;
    this.#pointSample(a, acrossX ? mx - 0.5 : mx, acrossX ? my : my - 0.5);
    this.#pointSample(b, acrossX ? mx + 0.5 : mx, acrossX ? my : my + 0.5);
    if (a.void && b.void) return;
    const x1 = acrossX ? x : x + length;
    const y1 = acrossX ? y + length : y;
    // Seen from the side before the line the face looks back (−x or −y), from after it forward.
    this.#walls(a, b, x, y, x1, y1, acrossX ? 1 : 3);
    this.#walls(b, a, x, y, x1, y1, acrossX ? 2 : 4);
  }

  /** The sample under a point, whatever the cell's sample size. */
  #pointSample(s, px, py) {
    const cx = Math.floor(px / CELL_SIZE);
    const cy = Math.floor(py / CELL_SIZE);
    if (!this.grid.inside(cx, cy)) {
      s.outside();
      s.inside = false;
      s.void = false;
      s.floor = -OPEN_SKY;
      s.ceil = -OPEN_SKY;
      return;
    }
    const size = this.#size(cx, cy);
    this.#sample(s, Math.floor(px / size) * size, Math.floor(py / size) * size, size);
  }

  /**
   * Walls seen from `open` where `solid` closes it.
   * @param {CellSample} open @param {CellSample} solid
   */
  #walls(open, solid, x0, y0, x1, y1, face) {
    if (!open.inside && !open.void) return;
    const outside = !solid.inside;
    const openCount = ColumnCaster.open(open, this.openA);
    let solidCount;
    if (outside) {
      this.solidB[0] = -Infinity;
      this.solidB[1] = Infinity;
      solidCount = 1;
    } else {
      solidCount = ColumnCaster.solid(solid, this.solidB);
    }
    for (let i = 0; i < openCount; i++) {
      for (let j = 0; j < solidCount; j++) {
        let bottom = Math.max(this.openA[i * 2], this.solidB[j * 2]);
        let top = Math.min(this.openA[i * 2 + 1], this.solidB[j * 2 + 1]);
        if (!(top > bottom)) continue;
        const floors = outside ? open.floor : Math.max(open.floor, solid.floor);
        if (top === Infinity) top = floors + SKY_WALL;
        if (bottom === -Infinity) bottom = (outside ? open.floor : solid.floor) - VOID_DEPTH;
        if (!(top > bottom)) continue;
        const tex = outside ? (i === 0 ? open.wallTex : open.upperWallTex) : solid.ceil !== OPEN_SKY && bottom >= solid.ceil ? solid.upperWallTex : solid.wallTex;
        const word = (tex & 255) | (face << 8);
        this.sink.quad(x0, y0, bottom, x1, y1, bottom, x1, y1, top, x0, y0, top, word);
      }
    }
  }
}
