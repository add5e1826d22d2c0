// A game session as the tip account sees it: it tells a tip state (the fields given over the
// defaults), keeps the tip actions it was sent, and pushes a changed state to its listeners.

/** @param {Record<string, unknown>} [fields] */
export function tipSession(fields = {}) {
  const listeners = new Set();
  return {
    tips: { enabled: true, off: false, fresh: false, answer: true, quietSec: 8, gapSec: 60, seen: [], ...fields },
    /** @type {[number, string[]][]} */
    told: [],
    listeners,
    onTips(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    tipAction(action, ids) {
      this.told.push([action, ids]);
    },
    /** @param {Record<string, unknown>} next */
    push(next) {
      this.tips = { ...this.tips, ...next };
      for (const listener of listeners) listener(this.tips);
    },
  };
}
