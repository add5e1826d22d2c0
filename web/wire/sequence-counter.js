const WRAP = 10000;

/** Client frame sequence numbers: 0 to 9999, then 0 again. */
export class SequenceCounter {
  constructor() {
    this.value = 0;
  }

  /** @returns {number} the current value, without advancing */
  peek() {
    return this.value;
  }

  /** @returns {number} the current value; the counter advances by one */
  take() {
    const value = this.value;
    this.value = (value + 1) % WRAP;
    return value;
  }
}
