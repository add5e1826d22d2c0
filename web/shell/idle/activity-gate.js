/**
 * When the player's activity is worth a message to the server: at most one a minute, or one
 * a second while the server's inactivity warning is in force.
 */
const GAP_MS = 60000;
const WARNED_GAP_MS = 1000;

export class ActivityGate {
  constructor() {
    this.reset();
  }

  reset() {
    this.lastSent = -Infinity;
    this.pending = false;
    this.warned = false;
  }

  /** @param {number} now @returns {boolean} whether to send now */
  input(now) {
    this.pending = true;
    return this.due(now);
  }

  /** @param {number} now @returns {boolean} whether to send now */
  due(now) {
    if (!this.pending || now - this.lastSent < (this.warned ? WARNED_GAP_MS : GAP_MS)) return false;
    this.pending = false;
    this.lastSent = now;
    return true;
  }
}
