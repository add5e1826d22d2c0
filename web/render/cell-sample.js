import { roofTex, upperCeil, upperCeilTex } from '../arena/grid-map.js';
import { OPEN_SKY } from './render-constants.js';

/**
 * What the column walk knows of the ground under a point: the heights of its levels and their
 * textures. Plain cells are read from their fields; cells with shapes, tiles or slopes are
 * sampled at the middle of the sub-cell the point is in.
 */

/** Sample sizes in fine units of 4 world units: a whole plain cell, 8 units, 4 units. */
export const PLAIN_STEP = 16;
const TILED_STEP = 2;
const SHAPED_STEP = 1;

/**
 * Per cell the size its samples are walked and built at: cells with shapes or slopes every 4
 * units, tiled cells every 8, plain cells whole.
 * @param {import('../arena/grid-map.js').GridMap} grid
 */
export function cellSteps(grid) {
  const steps = new Uint8Array(grid.width * grid.height);
  for (let cy = 0; cy < grid.height; cy++) {
    for (let cx = 0; cx < grid.width; cx++) {
      const raw = grid.fields(cx, cy);
      const shaped = (raw[9] & 255) !== 0 || (raw[10] & 255) !== 0 || (raw[16] & 255) !== 0 || (raw[17] & 255) !== 0;
      steps[cy * grid.width + cx] = shaped ? SHAPED_STEP : raw[6] ? TILED_STEP : PLAIN_STEP;
    }
  }
  return steps;
}

export class CellSample {
  constructor() {
    this.inside = false;
    this.void = false;
    this.floor = 0;
    this.ceil = 0;
    this.roof = OPEN_SKY;
    this.upper = OPEN_SKY;
    this.floorTex = 0;
    this.ceilTex = 0;
    this.roofTex = 0;
    this.upperTex = 0;
    this.wallTex = 0;
    this.upperWallTex = 0;
  }

  /** @param {CellSample} other */
  same(other) {
    return this.void === other.void && this.inside === other.inside && this.floor === other.floor && this.ceil === other.ceil
      && this.roof === other.roof && this.upper === other.upper && this.floorTex === other.floorTex && this.ceilTex === other.ceilTex
      && this.roofTex === other.roofTex && this.upperTex === other.upperTex && this.wallTex === other.wallTex
      && this.upperWallTex === other.upperWallTex;
  }

  /** @param {CellSample} other */
  copy(other) {
    this.inside = other.inside;
    this.void = other.void;
    this.floor = other.floor;
    this.ceil = other.ceil;
    this.roof = other.roof;
    this.upper = other.upper;
    this.floorTex = other.floorTex;
    this.ceilTex = other.ceilTex;
    this.roofTex = other.roofTex;
    this.upperTex = other.upperTex;
    this.wallTex = other.wallTex;
    this.upperWallTex = other.upperWallTex;
  }

  /** Outside the grid: open air with nothing in it. */
  outside() {
    this.inside = false;
    this.void = true;
    this.floor = -OPEN_SKY;
    this.ceil = OPEN_SKY;
    this.roof = OPEN_SKY;
    this.upper = OPEN_SKY;
    this.floorTex = 0;
    this.ceilTex = 0;
    this.roofTex = 0;
    this.upperTex = 0;
    this.wallTex = 0;
    this.upperWallTex = 0;
  }

  /**
   * @param {import('../arena/grid-map.js').GridMap} grid
   * @param {number} cx @param {number} cy
   * @param {number} sx @param {number} sy the point sampled (for shaped cells)
   * @param {boolean} plain
   * @param {import('../arena/grid-map.js').CellRecord} scratch
   */
  read(grid, cx, cy, sx, sy, plain, scratch) {
    if (!grid.inside(cx, cy)) {
      this.outside();
      return;
    }
    this.inside = true;
    if (grid.isVoid(cx, cy)) {
      this.outside();
      this.inside = true;
      return;
    }
    this.void = false;
    const raw = grid.fields(cx, cy);
    if (plain) {
      this.floor = raw[3];
      this.ceil = raw[4];
    } else {
      const surface = grid.renderSurfaceAt(sx, sy, scratch);
      this.floor = surface.floorH;
      this.ceil = raw[4] === OPEN_SKY ? OPEN_SKY : surface.ceilH;
    }
    const roof = raw[5];
    const hasRoof = roof !== OPEN_SKY && raw[4] !== OPEN_SKY && roof >= raw[4];
    this.roof = hasRoof ? roof : OPEN_SKY;
    this.upper = hasRoof ? upperCeil(raw) : OPEN_SKY;
    this.floorTex = raw[1] & 0xffff;
    this.ceilTex = raw[2] & 0xffff;
    this.roofTex = hasRoof ? roofTex(raw) : 0;
    this.upperTex = hasRoof ? upperCeilTex(raw) : 0;
    this.wallTex = raw[0] & 0xffff;
    this.upperWallTex = raw[11] & 255 || raw[0] & 0xffff;
  }
}
