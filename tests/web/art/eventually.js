// Waits for what a test expects to happen in the background, turn by turn of the event loop.

/**
 * @template T
 * @param {() => T} check a value that is truthy once it happened
 * @param {string} what
 * @returns {Promise<T>}
 */
export async function eventually(check, what) {
  const end = Date.now() + 10000;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`never happened: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 1));
  }
}
