// Calls per second of a step run for about `ms` milliseconds (after three warm-up calls).
/** @param {() => unknown} step @param {number} [ms] */
export function rate(step, ms = 600) {
  for (let i = 0; i < 3; i++) step();
  let calls = 0;
  const start = performance.now();
  let now = start;
  while (now - start < ms) {
    step();
    calls += 1;
    now = performance.now();
  }
  return (calls * 1000) / (now - start);
}
