/**
 * Light kernels: a radius in 16-unit squares and a 16 × 16 table of level changes around the
 * light, offsets -8 to 7 in both directions (index (dy + 8) × 16 + dx + 8).
 * @typedef {{ radius: number, samples: Int8Array }} LightKernel
 */

export const KERNEL_SIZE = 16;
const CENTRE = 8;

/** @param {LightKernel} kernel @param {number} dx @param {number} dy */
export function kernelSample(kernel, dx, dy) {
  if (dx < -CENTRE || dy < -CENTRE || dx >= CENTRE || dy >= CENTRE) return 0;
  return kernel.samples[(dy + CENTRE) * KERNEL_SIZE + dx + CENTRE];
}

/** A profile that halves every `half` squares from `start`, 0 beyond `limit`. @param {number} start @param {number} half @param {number} limit */
const halving = (start, half, limit) => (d) => (d <= limit ? start * 0.5 ** (d / half) : 0);

/** Entries 1 to 12: radius, profile of the distance, and the half of the table kept. */
const BUILT_IN = [
  null,
  { radius: 3, profile: halving(24, 0.9, 3.1) },
  { radius: 7, profile: halving(24, 1.9, 7.05) },
  { radius: 7, profile: (d) => (d <= 6.9 ? -8 * (1 - d / 7.9) : 0) },
  { radius: 3, profile: (d) => (d <= 3.1 ? -8 * Math.min(1, (3.7 - d) / 2.2) : 0) },
  { radius: 7, profile: halving(24, 1.9, 7.05), keep: (dx) => dx >= 0 },
  { radius: 7, profile: halving(24, 1.9, 7.05), keep: (dx) => dx <= 0 },
  { radius: 7, profile: halving(24, 1.9, 7.05), keep: (dx, dy) => dy <= 0 },
  { radius: 7, profile: halving(24, 1.9, 7.05), keep: (dx, dy) => dy >= 0 },
  { radius: 7, profile: (d) => (d <= 5.5 ? 12 + 16 * 0.5 ** (Math.max(0, d - 1) / 1.7) : 0) },
  { radius: 7, profile: (d) => (d <= 7.7 ? 4 + 24 * 0.5 ** (Math.max(0, d - 1) / 2.2) : 0) },
  { radius: 1, profile: (d) => 4 * 0.25 ** ((d * d) / 2) },
  { radius: 1, profile: (d) => -(4 * 0.25 ** ((d * d) / 2)) },
];

/**
 * The 13 built-in kernels (entry 0 empty).
 * @returns {(LightKernel | null)[]}
 */
export function builtInKernels() {
  return BUILT_IN.map((entry) => {
    if (!entry) return null;
    const samples = new Int8Array(KERNEL_SIZE * KERNEL_SIZE);
    const { radius, profile } = entry;
    const keep = entry.keep ?? (() => true);
    for (let dy = -radius; dy <= radius; dy++) {
      for (let dx = -radius; dx <= radius; dx++) {
        if (!keep(dx, dy)) continue;
        const value = Math.round(profile(Math.sqrt(dx * dx + dy * dy)));
        samples[(dy + CENTRE) * KERNEL_SIZE + dx + CENTRE] = Math.max(-32, Math.min(32, value));
      }
    }
    return { radius, samples };
  });
}
