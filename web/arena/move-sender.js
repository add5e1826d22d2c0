/**
 * The own moves on their way to the server: at most one waits, and a newer one replaces it;
 * a move goes out at least 33 milliseconds after the last (unless forced) and only while the
 * socket holds at most 1024 bytes unsent. A closed link, or one that fails to send, drops the
 * waiting move.
 *
 * @typedef {{ x: number, y: number, z: number, direction: number, status: number, speed: number }} Move
 * @typedef {{ open: () => boolean, buffered: () => number, send: (move: Move) => void }} MoveLink
 */

export const SEND_SPACING_MS = 33;
export const MOST_BUFFERED = 1024;

export class MoveSender {
  /** @param {MoveLink} link */
  constructor(link) {
    this.link = link;
    /** @type {Move | null} */
    this.pending = null;
    this.lastAt = -Infinity;
    this.sent = 0;
    this.coalesced = 0;
  }

  /** @param {Move} move @param {number} now @param {boolean} [force] */
  offer(move, now, force = false) {
    if (this.pending) this.coalesced += 1;
    this.pending = move;
    this.#trySend(now, force);
  }

  /** @param {number} now */
  flush(now) {
    this.#trySend(now, false);
  }

  clear() {
    this.pending = null;
  }

  waiting() {
    return this.pending !== null;
  }

  /** @param {number} now @param {boolean} force */
  #trySend(now, force) {
    const move = this.pending;
    if (!move) return;
    if (!this.link.open()) {
      this.pending = null;
      return;
    }
    if (!force && (now - this.lastAt < SEND_SPACING_MS || !(this.link.buffered() <= MOST_BUFFERED))) return;
    this.pending = null;
    try {
      this.link.send(move);
    } catch {
      return;
    }
    this.lastAt = now;
    this.sent += 1;
  }
}
