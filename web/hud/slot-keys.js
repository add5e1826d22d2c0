import { actionKeys } from '../input/key-codes.js';

/**
 * The spell bar's key labels: the name of the first key bound to each slot, kept until the
 * bindings change.
 * @typedef {import('../input/actions.js').Bindings} Bindings
 */

export class SlotKeys {
  /** @type {Map<number, string>} */
  #labels = new Map();

  /**
   * @param {() => Bindings} read the current bindings
   * @param {(listener: () => void) => () => void} subscribe tells of changed bindings
   */
  constructor(read, subscribe) {
    this.read = read;
    this.unsubscribe = subscribe(() => this.#labels.clear());
  }

  /** @param {number} slot */
  label(slot) {
    let label = this.#labels.get(slot);
    if (label === undefined) {
      const action = `slot${slot}`;
      const bindings = this.read();
      const first = Object.hasOwn(bindings, action) ? bindings[action].slice(0, 1) : [];
      label = first.length === 0 ? '' : actionKeys({ [action]: first }, action);
      this.#labels.set(slot, label);
    }
    return label;
  }

  dispose() {
    this.unsubscribe();
  }
}
