/**
 * Holding the cast button repeats spells that fly or aim at someone (projectiles, bolts,
 * targeted spells and heals) each time they are ready; every other kind casts once per press.
 * @typedef {'once' | 'off' | 'release' | 'dead' | 'chat' | 'menu' | 'pointer' | 'switch'} StopReason
 * @typedef {object} CastFacts
 * @property {boolean} enabled the autocast setting
 * @property {boolean} held the cast button is held
 * @property {boolean} dead
 * @property {boolean} chatOpen
 * @property {boolean} menuOpen
 * @property {boolean} locked the pointer is locked
 * @property {unknown} readied the readied spell
 * @property {number} now
 * @property {number} lastCast time of the last cast
 * @property {number} delay the spell's cast delay in milliseconds
 * @property {boolean} affordable
 */

const REPEATING_KINDS = new Set(['projectile', 'bolt', 'target', 'healing']);
const PACE_MARGIN_MS = 40;

export class Autocast {
  active = false;
  /** @type {unknown} */
  spell = null;
  startedLocked = false;
  /** @type {StopReason | null} */
  stopped = null;

  /** @param {{ enabled: () => boolean }} setting */
  constructor({ enabled }) {
    this.enabled = enabled;
  }

  /**
   * @param {unknown} spell the spell's id
   * @param {string} kind the spell's kind ("projectile", "wall", ...)
   * @param {boolean} locked the pointer is locked
   */
  start(spell, kind, locked) {
    if (!this.enabled() || !REPEATING_KINDS.has(kind)) {
      this.stop('once');
      return;
    }
    this.spell = spell;
    this.startedLocked = locked;
    this.active = true;
    this.stopped = null;
  }

  /** @param {StopReason} reason */
  stop(reason) {
    this.active = false;
    this.stopped = reason;
  }

  /**
   * @param {CastFacts} facts
   * @returns {boolean} whether to cast now
   */
  due(facts) {
    if (!this.active) return false;
    const reason = this.#stopReason(facts);
    if (reason !== null) {
      this.stop(reason);
      return false;
    }
    return facts.now - facts.lastCast >= facts.delay + PACE_MARGIN_MS && facts.affordable;
  }

  /** @param {CastFacts} facts @returns {StopReason | null} */
  #stopReason({ enabled, held, dead, chatOpen, menuOpen, locked, readied }) {
    if (!enabled) return 'off';
    if (!held) return 'release';
    if (dead) return 'dead';
    if (chatOpen) return 'chat';
    if (menuOpen) return 'menu';
    if (this.startedLocked && !locked) return 'pointer';
    if (readied !== this.spell) return 'switch';
    return null;
  }
}
