const DEGREES = 180 / Math.PI;

/**
 * The view the aim assist picks its target in: the half angles of the drawn view and the
 * drawing renderer's screen projection, as view angles in degrees from the aim (to the left and
 * up, as the flat geometry counts them). Made once; `fit` follows the view's size.
 */
export class AimView {
  halfWidthDeg = 45;
  halfHeightDeg = 30;
  #point = { x: 0, y: 0 };
  #angles = { h: 0, v: 0 };
  #renderer;

  /** @param {() => { screenPoint: (x: number, y: number, z: number, out: { x: number, y: number }) => { x: number, y: number } | null } | null} renderer the one drawing */
  constructor(renderer) {
    this.#renderer = renderer;
    /** @param {{ x: number, y: number, z: number }} point */
    this.project = (point) => {
      const seen = this.#renderer()?.screenPoint(point.x, point.y, point.z, this.#point);
      if (!seen) return null;
      this.#angles.h = -Math.atan(seen.x) * DEGREES;
      this.#angles.v = Math.atan(seen.y) * DEGREES;
      return this.#angles;
    };
  }

  /** @param {number} fov the horizontal field of view in radians @param {number} width @param {number} height */
  fit(fov, width, height) {
    if (!(fov > 0 && width > 0 && height > 0)) return;
    const half = Math.tan(fov / 2);
    this.halfWidthDeg = Math.atan(half) * DEGREES;
    this.halfHeightDeg = Math.atan((half * height) / width) * DEGREES;
  }
}
