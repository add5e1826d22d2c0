/**
 * The part of a segment inside a box, found axis by axis: each axis narrows the shares
 * [t0, t1] of the segment that lie within that axis's bounds. One span per module, reused.
 */
export class SegmentSpan {
  t0 = 0;
  t1 = 1;

  reset() {
    this.t0 = 0;
    this.t1 = 1;
    return this;
  }

  /** Narrows to where a coordinate moving from `start` by `delta` lies in [low, high]. */
  narrow(start, delta, low, high) {
    if (delta === 0) {
      if (start < low || start > high) this.t0 = 2;
      return this;
    }
    let a = (low - start) / delta;
    let b = (high - start) / delta;
    if (a > b) {
      const swap = a;
      a = b;
      b = swap;
    }
    if (a > this.t0) this.t0 = a;
    if (b < this.t1) this.t1 = b;
    return this;
  }

  /** The share at which the segment enters the box (0 when it starts inside), or -1. */
  entry() {
    return this.t0 <= this.t1 ? this.t0 : -1;
  }

  /** The share of the segment inside the box. */
  inside() {
    return Math.max(0, this.t1 - this.t0);
  }
}

/**
 * The share of a segment at which it enters a body's box widened by `across` sideways and by
 * `below` and `above` at its feet and head, or -1.
 * @param {SegmentSpan} span
 * @param {{ x: number, y: number, z: number, half: number, height: number }} body
 */
export function boxEntry(span, body, x0, y0, z0, dx, dy, dz, across, below, above) {
  return span.reset()
    .narrow(x0, dx, body.x - body.half - across, body.x + body.half + across)
    .narrow(y0, dy, body.y - body.half - across, body.y + body.half + across)
    .narrow(z0, dz, body.z - below, body.z + body.height + above)
    .entry();
}
