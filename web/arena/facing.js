const TURN = 2 * Math.PI;

/** The 12-bit wire direction of a yaw in radians (forward = (cos yaw, sin yaw)). @param {number} yaw */
export function wireDirection(yaw) {
  if (!Number.isFinite(yaw)) return 0;
  const d = Math.round(((yaw - Math.PI / 2) / TURN) * 4096) % 4096;
  return d < 0 ? d + 4096 : d;
}

/**
 * The unit vector of a wire direction with a pitch in degrees (clamped to ±89).
 * @param {number} d @param {number} [pitchDeg]
 * @returns {{ x: number, y: number, z: number }}
 */
export function directionVector(d, pitchDeg = 0) {
  const theta = ((d & 4095) / 4096) * TURN;
  const p = (Math.max(-89, Math.min(89, Number.isFinite(pitchDeg) ? pitchDeg : 0)) * Math.PI) / 180;
  return { x: -Math.sin(theta) * Math.cos(p), y: Math.cos(theta) * Math.cos(p), z: Math.sin(p) };
}
