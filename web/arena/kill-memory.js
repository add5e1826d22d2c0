/**
 * What the arena has already told of each player's death and kill, and who raised it since,
 * so that a doubled event writes one line and a kill after a raise says " again".
 */

const NO_SOURCE = 255;
const WORLD = 0;
const SHRINE = 254;

export class KillMemory {
  constructor() {
    /** @type {Map<number, { deathTold: boolean, killTold: boolean, raisedBy: number | null }>} */
    this.players = new Map();
  }

  /** @param {number} id */
  #entry(id) {
    let entry = this.players.get(id);
    if (!entry) {
      entry = { deathTold: false, killTold: false, raisedBy: null };
      this.players.set(id, entry);
    }
    return entry;
  }

  /** Whether this death is news (false when it was already told). @param {number} victim */
  death(victim) {
    const entry = this.#entry(victim);
    if (entry.deathTold) return false;
    entry.deathTold = true;
    return true;
  }

  /**
   * @param {number} victim
   * @returns {{ fresh: boolean, again: boolean, raisedBy: number | null }}
   */
  kill(victim) {
    const entry = this.#entry(victim);
    if (entry.killTold) return { fresh: false, again: false, raisedBy: null };
    entry.killTold = true;
    const raisedBy = entry.raisedBy;
    entry.raisedBy = null;
    return { fresh: true, again: raisedBy !== null, raisedBy };
  }

  /**
   * A raise makes the next death and kill news again; a player who raised is remembered.
   * @param {number} target @param {number} source @param {number} flag
   * @returns {boolean} whether a player raised it
   */
  raised(target, source, flag) {
    if (flag === NO_SOURCE && source === NO_SOURCE) return false;
    const entry = this.#entry(target);
    entry.deathTold = false;
    entry.killTold = false;
    if (source === WORLD || source === SHRINE || source === NO_SOURCE) return false;
    entry.raisedBy = source;
    return true;
  }

  /** Who raised the player since its last kill, if a player did. @param {number} target */
  raiserOf(target) {
    return this.players.get(target)?.raisedBy ?? null;
  }

  /** @param {number} id */
  forget(id) {
    this.players.delete(id);
  }
}
