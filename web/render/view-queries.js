/**
 * What the arena asks of either renderer about the view: the billboard under the centre and
 * where a point lands on the screen.
 *
 * @typedef {import('./billboard.js').Billboard} Billboard
 * @typedef {import('./camera.js').Camera} Camera
 */

const DEFAULT_HEIGHT = 56;

/**
 * The nearest targetable billboard under the centre of the view: its body a box of its height
 * times its squash, half as wide as 0.3 of that height, reaching min(8, 0.1 × height) above and
 * below; the view ray must enter it at a distance of at least 0 and nearer than the wall ahead.
 * @param {Billboard[]} billboards
 * @param {Camera} camera clamped
 * @param {number} wallAhead
 * @returns {Billboard | null}
 */
export function hitscanBillboards(billboards, camera, wallAhead) {
  const cos = Math.cos(camera.yaw);
  const sin = Math.sin(camera.yaw);
  const rise = Math.tan(camera.pitch);
  /** @type {Billboard | null} */
  let best = null;
  let bestEntry = Infinity;
  for (let i = 0; i < billboards.length; i++) {
    const b = billboards[i];
    if (!b || b.noTarget) continue;
    const height = (typeof b.height === 'number' && b.height > 0 ? b.height : DEFAULT_HEIGHT) * (b.squash ?? 1);
    if (!(height > 0)) continue;
    const half = 0.3 * height;
    const reach = Math.min(8, 0.1 * height);
    const rx = b.x - camera.x;
    const ry = b.y - camera.y;
    const forward = rx * cos + ry * sin;
    const side = -rx * sin + ry * cos;
    if (Math.abs(side) > half) continue;
    let lo = Math.max(0, forward - half);
    let hi = forward + half;
    const bottom = b.z - reach - camera.z;
    const top = b.z + height + reach - camera.z;
    if (rise === 0) {
      if (bottom > 0 || top < 0) continue;
    } else {
      const a = bottom / rise;
      const c = top / rise;
      lo = Math.max(lo, Math.min(a, c));
      hi = Math.min(hi, Math.max(a, c));
    }
    if (!(lo <= hi) || lo >= wallAhead || lo >= bestEntry) continue;
    best = b;
    bestEntry = lo;
  }
  return best;
}

/**
 * A point's place on the screen in units of the projection distance (x to the right, y up from
 * the centre), or null when it is not more than 1 unit in front of the eye.
 * @param {Camera} camera clamped
 * @param {boolean} perspective true pitch (else the horizon moves)
 * @param {number} x @param {number} y @param {number} z
 * @param {{ x: number, y: number }} [out]
 */
export function projectPoint(camera, perspective, x, y, z, out = { x: 0, y: 0 }) {
  const cos = Math.cos(camera.yaw);
  const sin = Math.sin(camera.yaw);
  const rx = x - camera.x;
  const ry = y - camera.y;
  const rz = z - camera.z;
  const flat = rx * cos + ry * sin;
  const side = -rx * sin + ry * cos;
  if (!perspective) {
    if (flat <= 1) return null;
    out.x = side / flat;
    out.y = rz / flat - Math.tan(camera.pitch);
    return out;
  }
  const cp = Math.cos(camera.pitch);
  const sp = Math.sin(camera.pitch);
  const depth = flat * cp + rz * sp;
  if (depth <= 1) return null;
  out.x = side / depth;
  out.y = (rz * cp - flat * sp) / depth;
  return out;
}
