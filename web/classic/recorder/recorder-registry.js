/** The recorder behind each recording context, so that painters can memoise through it. */

/** @type {WeakMap<object, { memo: (key: string, step: () => void) => void }>} */
const recorders = new WeakMap();

/** @param {object} ctx @param {{ memo: (key: string, step: () => void) => void }} recorder */
export function registerRecorder(ctx, recorder) {
  recorders.set(ctx, recorder);
}

/** The recorder behind a context, if it records. @param {object} ctx */
export function recorderOf(ctx) {
  return recorders.get(ctx);
}

/**
 * Runs a painting step memoised under the key when the context records, else just runs it.
 * @param {object} ctx @param {string} key @param {() => void} step
 */
export function memoDraw(ctx, key, step) {
  const recorder = recorders.get(ctx);
  if (recorder) recorder.memo(key, step);
  else step();
}
