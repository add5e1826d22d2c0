/**
 * The camera both renderers take: position in world units, yaw and pitch in radians (pitch
 * positive looking up). Values from outside are clamped before a frame uses them: NaN becomes
 * 0, positions stay within a large box, pitch within what the projection can show.
 *
 * @typedef {{ x: number, y: number, z: number, yaw: number, pitch: number }} Camera
 */

export const MOST_POSITION = 1 << 20;
export const MOST_PITCH = 1.52;

/** @returns {Camera} */
export function makeCamera(x = 0, y = 0, z = 0, yaw = 0, pitch = 0) {
  return { x, y, z, yaw, pitch };
}

/** @param {unknown} value @param {number} limit */
function clampValue(value, limit) {
  const n = typeof value === 'number' && !Number.isNaN(value) ? value : 0;
  return Math.max(-limit, Math.min(limit, n));
}

/**
 * Copies a camera into `out`, clamped; the yaw is wrapped to one turn.
 * @param {Partial<Camera> | null | undefined} camera
 * @param {Camera} out
 */
export function clampCamera(camera, out) {
  const source = camera ?? {};
  out.x = clampValue(source.x, MOST_POSITION);
  out.y = clampValue(source.y, MOST_POSITION);
  out.z = clampValue(source.z, MOST_POSITION);
  const yaw = typeof source.yaw === 'number' && Number.isFinite(source.yaw) ? source.yaw : 0;
  out.yaw = yaw - Math.floor(yaw / (2 * Math.PI)) * 2 * Math.PI;
  out.pitch = clampValue(source.pitch, MOST_PITCH);
  return out;
}
