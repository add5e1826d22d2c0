/**
 * Calls `attempt` until it gives true, waiting longer between calls: at once (or after the
 * first delay with `wait`), then after each delay of `delaysMs` in turn, the last repeating,
 * for at most `tries` calls. A failing attempt counts as false.
 * @param {() => Promise<boolean>} attempt
 * @param {{ delaysMs?: number[], tries?: number, wait?: boolean,
 *   setTimer?: (run: () => void, ms: number) => unknown, clearTimer?: (timer: unknown) => void }} [options]
 */
export function pollUntil(attempt, options = {}) {
  const delays = options.delaysMs?.length ? options.delaysMs : [5000, 15000, 30000, 60000];
  const tries = options.tries ?? 40;
  const shift = options.wait ? 1 : 0;
  const setTimer = options.setTimer ?? ((run, ms) => setTimeout(run, ms));
  const clearTimer = options.clearTimer ?? ((timer) => clearTimeout(/** @type {ReturnType<typeof setTimeout>} */ (timer)));
  let calls = 0;
  let stopped = false;
  /** @type {unknown} */
  let timer = null;

  /** @param {number} step */
  const delayAt = (step) => delays[Math.min(step, delays.length - 1)];
  const schedule = () => {
    timer = setTimer(call, delayAt(calls - 1 + shift));
  };
  const call = async () => {
    timer = null;
    if (stopped) return;
    calls += 1;
    let done = false;
    try {
      done = (await attempt()) === true;
    } catch {
      done = false;
    }
    if (!done && !stopped && calls < tries) schedule();
  };

  if (options.wait) timer = setTimer(call, delayAt(0));
  else call();
  return {
    stop() {
      stopped = true;
      if (timer !== null) clearTimer(timer);
      timer = null;
    },
    get attempts() {
      return calls;
    },
  };
}
