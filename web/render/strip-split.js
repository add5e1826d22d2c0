/**
 * How a frame's columns are split among the render workers: left to right in proportion to
 * each one's speed (1 / its milliseconds per column), every worker at least one column.
 * @param {number} W
 * @param {ArrayLike<number>} costs milliseconds per column, per lane
 * @param {Int32Array} out lane F gets columns out[F] to out[F + 1] − 1
 */
export function splitColumns(W, costs, out) {
  const lanes = costs.length;
  let total = 0;
  for (let i = 0; i < lanes; i++) total += 1 / Math.max(0.0001, costs[i]);
  out[0] = 0;
  for (let f = 0; f < lanes; f++) {
    const x0 = out[f];
    out[f + 1] = f === lanes - 1
      ? W
      : Math.max(x0 + 1, Math.min(W - (lanes - 1 - f), Math.round(x0 + (W * (1 / Math.max(0.0001, costs[f]))) / total)));
  }
  return out;
}
