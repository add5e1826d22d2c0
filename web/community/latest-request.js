/**
 * Request numbering: each request, close or back step takes the next number, and an answer is
 * used only while its number is still the latest.
 */
export class LatestRequest {
  #number = 0;

  /** Takes the next number. */
  next() {
    this.#number += 1;
    return this.#number;
  }

  /** @param {number} number */
  isLatest(number) {
    return number === this.#number;
  }

  /**
   * Runs a request under a new number; `use` gets its answer and `fail` its error, each only
   * while the number is still the latest.
   * @template T
   * @param {() => Promise<T>} ask
   * @param {(answer: T) => void} use
   * @param {(error: unknown) => void} fail
   */
  run(ask, use, fail) {
    const number = this.next();
    Promise.resolve().then(ask).then(
      (answer) => { if (this.isLatest(number)) use(answer); },
      (error) => { if (this.isLatest(number)) fail(error); },
    );
    return number;
  }
}

/** A failure's message for the player. @param {unknown} error */
export const messageOf = (error) => (error instanceof Error ? error.message : String(error));
