import { EffectNews, LaunchRunes } from '../arena/index.js';
import { bindings, keyName } from '../input/index.js';
import { SpellType, field } from '../spells/index.js';

/**
 * The effects on the player himself: the spells that land on him (noted so that those with
 * art show as passing), the lines of effects new and worn off written as the effect list is
 * built, the effects he used up, and the launch runes his own movement meets.
 *
 * @typedef {import('../spells/spell-lists.js').SpellLists} SpellLists
 * @typedef {import('../arena/line-words.js').Line} Line
 * @typedef {import('../arena/effect-lines.js').EffectKeys} EffectKeys
 * @typedef {import('../arena/effect-lines.js').EffectRow} EffectRow
 * @typedef {{ arenaPlayerId: number, vitals?: { dead?: boolean } | null, effects?: { spellId: number }[],
 *   useEffect?: (effect: number, spellIds: number[]) => void }} EffectSession
 */

const EXPULSE = 20;

/** @param {unknown} value */
const id = (value) => (Number.isInteger(value) ? /** @type {number} */ (value) : -1);

/** The names of the first keys bound to the actions the effect lines name. @returns {EffectKeys} */
export function ownEffectKeys() {
  const bound = bindings();
  const first = (/** @type {string} */ action) => {
    const code = Object.hasOwn(bound, action) ? bound[action][0] : undefined;
    return code ? keyName(code) : '-';
  };
  return { jump: first('jump'), crouch: first('crouch'), forward: first('forward'), torch: first('torch') };
}

export class OwnEffects {
  /**
   * @param {{ spells: SpellLists, session: EffectSession,
   *   movement: ConstructorParameters<typeof LaunchRunes>[0]['movement'] & { lastNow: number },
   *   keys: () => EffectKeys, write: (line: Line) => void }} parts
   */
  constructor({ spells, session, movement, keys, write }) {
    this.spells = spells;
    this.session = session;
    this.keys = keys;
    this.write = write;
    this.news = new EffectNews(spells);
    this.runes = new LaunchRunes({
      spells,
      movement,
      facts: () => ({ now: movement.lastNow, selfId: session.arenaPlayerId, expulseLevel: this.expulseLevel(), dead: Boolean(session.vitals?.dead) }),
    });
  }

  /** Whether a spell shows art of its own on whoever wears it. @param {number} spellId */
  hasArt = (spellId) => {
    const rec = this.spells.get(spellId)?.rec;
    return field(rec, 'overlay_imagenum') !== 0 || field(rec, 'imagenum') !== 0;
  };

  /**
   * A targeted cast or an effect of the combat stream: what it leaves on the player is noted
   * as landed (a resisted cast leaves nothing).
   * @param {any} event @param {number} now
   */
  combat(event, now) {
    const self = this.session.arenaPlayerId;
    const spell = this.spells.get(id(event.spellId));
    if (!spell || self <= 0) return;
    if (event.type === 'effect') {
      if (id(event.id) === self) this.news.landed(spell.id, now, this.hasArt);
      return;
    }
    if (event.type !== 'targeted' || event.resisted) return;
    const own = (/** @type {'target' | 'caster'} */ role) => (spell.type === SpellType.effect ? spell : this.spells.effectSpell(spell, role));
    if (id(event.targetId) === self) this.#landed(own('target'), now);
    if (id(event.id) === self) this.#landed(own('caster'), now);
  }

  /** @param {import('../spells/spell-lists.js').Spell | undefined} spell @param {number} now */
  #landed(spell, now) {
    if (spell) this.news.landed(spell.id, now, this.hasArt);
  }

  /**
   * The effect list of a refresh from the server's effects (time left as of now): writes the
   * lines of effects new and worn off, and adds the passing ones.
   * @param {readonly { spellId: number, remainingMs: number }[]} effects @param {number} now
   * @returns {readonly EffectRow[]}
   */
  rows(effects, now) {
    const lines = this.news.refresh(effects, now, { alive: !this.session.vitals?.dead, keys: this.keys() });
    for (const line of lines) this.write(line);
    return this.news.rows;
  }

  /**
   * The player used up an effect; the server is told when the player had one of that kind (a
   * launch rune's launch spends no Expulse he lacks).
   * @param {'levitate' | 'expulse' | 'leaping'} kind
   */
  spent(kind) {
    const effect = this.news.spent(kind);
    const had = (this.session.effects ?? []).filter(({ spellId }) => this.spells.get(spellId)?.effect === effect).map(({ spellId }) => spellId);
    if (had.length > 0) this.session.useEffect?.(effect, had);
  }

  /** The level of the Expulse the player already has, 0 without. */
  expulseLevel() {
    let level = 0;
    for (const effect of this.session.effects ?? []) {
      const spell = this.spells.get(effect.spellId);
      if (spell?.effect === EXPULSE) level = Math.max(level, field(spell.rec, 'level'));
    }
    return level;
  }
}
