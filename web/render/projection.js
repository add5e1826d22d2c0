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
    /** @type {import('./steep-view.js').SteepView | null} the panorama laid out, in the steep view */
    this.panorama = null;
  }

  /**
   * @param {number} W @param {number} H
   * @param {import('./camera.js').Camera} camera clamped
   * @param {number} fov
   * @param {boolean} perspective
   */
  set(W, H, camera, fov, perspective) {
    this.#size(W, H);
    this.panorama = null;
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

  /** @param {number} W @param {number} H */
  #size(W, H) {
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
  }

  /**
   * The steep view's panorama: columns evenly round the eye, rows evenly by elevation; rays
   * of length 1, so the distance along a ray is the distance on the ground. P is the pixels
   * per radian across.
   * @param {import('./steep-view.js').SteepView} panorama laid out
   * @param {import('./camera.js').Camera} camera clamped
   * @param {number} fov
   */
  setPanorama(panorama, camera, fov) {
    const { width: W, height: H, aMin, da, eMax, de } = panorama;
    this.#size(W, H);
    this.panorama = panorama;
    this.fov = fov;
    this.P = 1 / da;
    this.pitch = camera.pitch;
    this.perspective = true;
    this.horizon = Math.round(eMax / de - 0.5);
    for (let y = 0; y < H; y++) {
      this.slope[y] = Math.tan(Math.max(-MOST_ELEVATION, Math.min(MOST_ELEVATION, eMax - (y + 0.5) * de)));
      this.inverse[y] = 1 / this.slope[y];
    }
    this.cos = Math.cos(camera.yaw);
    this.sin = Math.sin(camera.yaw);
    for (let x = 0; x < W; x++) {
      const angle = camera.yaw + aMin + (x + 0.5) * da;
      this.rayX[x] = Math.cos(angle);
      this.rayY[x] = Math.sin(angle);
    }
  }

  /** The angle a column looks at. @param {number} x */
  columnAngle(x) {
    const yaw = Math.atan2(this.sin, this.cos);
    const panorama = this.panorama;
    return panorama ? yaw + panorama.aMin + (x + 0.5) * panorama.da : yaw + Math.atan((x - this.W / 2) / this.P);
  }

  /**
   * The (fractional) column of a point at rx, ry from the eye and its distance along that
   * column's ray, into `out`; the distance is NaN when the point is not in front.
   * @param {number} rx @param {number} ry @param {{ column: number, distance: number }} out
   */
  place(rx, ry, out) {
    const forward = rx * this.cos + ry * this.sin;
    const side = -rx * this.sin + ry * this.cos;
    const panorama = this.panorama;
    if (panorama) {
      out.column = (Math.atan2(side, forward) - panorama.aMin) / panorama.da - 0.5;
      out.distance = Math.hypot(rx, ry);
    } else {
      out.column = this.W / 2 + (side * this.P) / forward;
      out.distance = forward > 0 ? forward : NaN;
    }
    return out;
  }

  /** The (fractional) row where a height difference lands at a distance. @param {number} dz @param {number} d */
  rowFor(dz, d) {
    const panorama = this.panorama;
    if (panorama) return (panorama.eMax - Math.atan2(dz, d)) / panorama.de - 0.5;
    if (!this.perspective) return this.horizon - (dz * this.P) / d;
    return this.H / 2 - this.P * Math.tan(Math.atan2(dz, d) - this.pitch);
  }
}
