/**
 * The spell events of the combat stream turned into the spell effects' visuals: flights,
 * impacts at the target's place, bolts from the caster's eye, targeted casts and the effects
 * worn by players.
 *
 * @typedef {{ x: number, y: number, z: number }} Place
 * @typedef {object} VisualParts
 * @property {import('../arena/spell-fx.js').SpellFx | null} fx
 * @property {any} session
 * @property {() => Place} self the own body
 * @property {(id: number) => ({ x: number, y: number, z: number, dead?: boolean } | null)} shown a placed player as drawn
 * @property {(id: number) => Place | null} eye a player's place for a bolt's start
 */

/** @param {unknown} value */
const id = (value) => (Number.isInteger(value) ? /** @type {number} */ (value) : -1);

export class SpellVisuals {
  /** @param {VisualParts} parts */
  constructor(parts) {
    this.parts = parts;
  }

  /** The place a player is drawn at, as the record the screen keeps (not copied). @param {number} player */
  placeOf(player) {
    if (player === this.parts.session.arenaPlayerId) return this.parts.self();
    return this.parts.shown(player);
  }

  /** Whether a player is placed and alive. @param {number} player */
  alive(player) {
    const { session } = this.parts;
    if (player === session.arenaPlayerId) return !session.vitals?.dead;
    const shown = this.parts.shown(player);
    return Boolean(shown && !shown.dead);
  }

  /**
   * A spell event of the combat stream.
   * @param {any} event
   * @param {number} now page time
   */
  combat(event, now) {
    const fx = this.parts.fx;
    if (!fx) return;
    switch (event.type) {
      case 'projectile':
        fx.projectile(event, now);
        break;
      case 'impact': {
        const target = id(event.targetId);
        fx.impact(event, now, target > 0 ? () => this.placeOf(target) : null);
        break;
      }
      case 'lightningFork':
        fx.fork(event, now);
        break;
      case 'bolt': {
        const eye = this.parts.eye(id(event.id));
        if (eye) fx.bolt(event, now, eye);
        break;
      }
      case 'targeted': {
        const target = id(event.targetId);
        const caster = id(event.id);
        fx.targeted(event, now, { target: () => this.placeOf(target), caster: () => this.placeOf(caster) });
        break;
      }
      case 'effect': {
        const player = id(event.id);
        fx.effectOn(fx.spells.get(id(event.spellId)), () => this.placeOf(player), now, () => this.alive(player));
        break;
      }
      default:
    }
  }
}
