import { FOV } from './render-constants.js';

/**
 * A frame's projection: the projection distance P, the horizon row, every row's slope (the
 * height change per unit of distance, positive up) and every column's ray. Rays have a forward
 * part of 1, so the distance along a ray is the depth in the view.
 */

const MOST_ELEVATION = 1.52;

export class Projection {
  constructor() {
    this.W = 0;
    this.H = 0;
    this.fov = FOV;
    this.P = 1;
    this.horizon = 0;
    this.pitch = 0;
    /** true pitch instead of the horizon shift */
    this.perspective = false;
    this.slope = new Float64Array(0);
    /** 1 / slope, infinite on the horizon */
    this.inverse = new Float64Array(0);
    this.rayX = new Float64Array(0);
    this.rayY = new Float64Array(0);
    this.cos = 1;
    this.sin = 0;
  }

  /**
   * @param {number} W @param {number} H
   * @param {import('./camera.js').Camera} camera clamped
   * @param {number} fov
   * @param {boolean} perspective
   */
  set(W, H, camera, fov, perspective) {
    if (W !== this.W) {
      this.rayX = new Float64Array(W);
      this.rayY = new Float64Array(W);
    }
    if (H !== this.H) {
      this.slope = new Float64Array(H);
      this.inverse = new Float64Array(H);
    }
    this.W = W;
    this.H = H;
    this.fov = fov;
    const half = Math.tan(fov / 2);
    this.P = W / 2 / half;
    this.pitch = camera.pitch;
    this.perspective = perspective && camera.pitch !== 0;
    this.horizon = Math.round(H / 2 + Math.tan(camera.pitch) * this.P);
    for (let y = 0; y < H; y++) {
      if (this.perspective) {
        const elevation = Math.max(-MOST_ELEVATION, Math.min(MOST_ELEVATION, Math.atan((H / 2 - y) / this.P) + camera.pitch));
        this.slope[y] = Math.tan(elevation);
      } else {
        this.slope[y] = (this.horizon - y) / this.P;
      }
      this.inverse[y] = 1 / this.slope[y];
    }
    this.cos = Math.cos(camera.yaw);
    this.sin = Math.sin(camera.yaw);
    for (let x = 0; x < W; x++) {
      const k = (2 * x) / W - 1;
      this.rayX[x] = this.cos - k * this.sin * half;
      this.rayY[x] = this.sin + k * this.cos * half;
    }
  }

  /** The (fractional) row where a height difference lands at a distance. @param {number} dz @param {number} d */
  rowFor(dz, d) {
    if (!this.perspective) return this.horizon - (dz * this.P) / d;
    return this.H / 2 - this.P * Math.tan(Math.atan2(dz, d) - this.pitch);
  }
}
