/**
 * The 51 built-in relief patterns of cell floors and ceilings: 64 × 64 heights each, one byte
 * per point, indexed by x × 64 + y within the cell. Every value is computed once, truncated
 * and stored; patterns built from others use the stored values. Numbers above 50 read 0.
 */

const COUNT = 51;

/** The sag of a circle of radius r at distance d from its lowest point. */
function c(d, r) {
  return Math.max(0, r - Math.sqrt(r * r - d * d));
}

/** @type {((x: number, y: number, p: (n: number) => number) => number)[]} */
const HEIGHTS = [
  () => 0,
  (x, y) => Math.min(x, y, 63 - x, 63 - y),
  (x) => (x < 32 ? 32 - x : 0),
  (x) => (x < 16 ? 0 : x < 32 ? 16 : x < 48 ? 32 : x < 63 ? 48 : 63),
  (x) => (x < 30 ? c(x - 30, 32) : x >= 34 ? c(33 - x, 32) : 0),
  (x) => (x < 31 ? c(x - 31, 32) : 0),
  (x) => (x >= 33 ? c(32 - x, 32) : 0),
  (x, y) => (y < 31 ? c(y - 31, 32) : 0),
  (x, y) => (y >= 33 ? c(32 - y, 32) : 0),
  (x, y) => Math.max(0, 32 - Math.hypot(x - 32, y - 32)) ** 2 / 16,
  (x, y, p) => p(9) >> 1,
  (x, y) => (y < 30 ? c(y - 30, 32) : y >= 34 ? c(33 - y, 32) : 0),
  (x, y) => ((x - 32) ** 2 + (y - 32) ** 2 < 1024 ? 128 : 0),
  (x) => x - (x * x) / 128,
  (x) => 63 - x - ((63 - x) ** 2) / 128,
  (x, y) => y - (y * y) / 128,
  (x, y) => 63 - y - ((63 - y) ** 2) / 128,
  (x, y, p) => Math.min(p(15), p(13)),
  (x, y, p) => Math.min(p(16), p(13)),
  (x, y, p) => Math.min(p(16), p(14)),
  (x, y, p) => Math.min(p(15), p(14)),
  (x, y, p) => Math.max(p(15), p(13)),
  (x, y, p) => Math.max(p(16), p(13)),
  (x, y, p) => Math.max(p(16), p(14)),
  (x, y, p) => Math.max(p(15), p(14)),
  (x) => (x < 63 ? c(x - 63, 64) : 0),
  (x) => (x > 0 ? c(-x, 64) : 0),
  (x, y) => (y < 63 ? c(y - 63, 64) : 0),
  (x, y) => (y > 0 ? c(-y, 64) : 0),
  (x, y, p) => Math.max(p(27), p(25)),
  (x, y, p) => Math.max(p(28), p(25)),
  (x, y, p) => Math.max(p(28), p(26)),
  (x, y, p) => Math.max(p(27), p(26)),
  (x) => x >> 1,
  (x) => 31 - (x >> 1),
  (x, y) => y >> 1,
  (x, y) => 31 - (y >> 1),
  (x) => x >> 2,
  (x) => 15 - (x >> 2),
  (x, y) => y >> 2,
  (x, y) => 16 - (y >> 2),
  (x, y, p) => Math.min(x, 2 * p(11)),
  (x, y, p) => Math.min(63 - x, 2 * p(11)),
  (x, y, p) => Math.min(y, 2 * p(4)),
  (x, y, p) => Math.min(63 - y, 2 * p(4)),
  (x) => 2 * c(x - 63, 64),
  (x) => 2 * c(-x, 64),
  (x, y) => 2 * c(y - 63, 64),
  (x, y) => 2 * c(-y, 64),
  (x) => (x < 16 ? 15 - x : x >= 48 ? x - 48 : 0),
  (x, y) => (y < 16 ? 15 - y : y >= 48 ? y - 48 : 0),
];

/** All patterns in one table: pattern n at n × 4096. */
export const RELIEF = (() => {
  const table = new Uint8Array(COUNT * 4096);
  for (let n = 0; n < COUNT; n++) {
    for (let x = 0; x < 64; x++) {
      for (let y = 0; y < 64; y++) {
        const at = (x << 6) | y;
        table[n * 4096 + at] = Math.trunc(HEIGHTS[n](x, y, (m) => table[m * 4096 + at])) || 0;
      }
    }
  }
  return table;
})();

const highest = new Int16Array(COUNT).fill(-1);

/**
 * The height of pattern `n` at a point of its cell (x and y in 0 to 63).
 * @param {number} n
 * @param {number} x
 * @param {number} y
 */
export function reliefAt(n, x, y) {
  return n > 0 && n < COUNT ? RELIEF[n * 4096 + ((x << 6) | y)] : 0;
}

/** The highest value of pattern `n`. @param {number} n */
export function reliefMax(n) {
  if (n <= 0 || n >= COUNT) return 0;
  if (highest[n] < 0) {
    let top = 0;
    for (let i = n * 4096; i < (n + 1) * 4096; i++) top = Math.max(top, RELIEF[i]);
    highest[n] = top;
  }
  return highest[n];
}
