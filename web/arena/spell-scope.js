import { SpellType } from '../spells/index.js';

/**
 * What the spell bar says of a spell: its kind by type, and for spells that heal or raise
 * whom they reach.
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {import('../spells/spell-lists.js').SpellLists} SpellLists
 */

const KINDS = Object.freeze({ 1: 'projectile', 2: 'wall', 3: 'healing', 4: 'effect', 6: 'bolt', 7: 'target', 8: 'dispell', 9: 'teleport', 10: 'rune' });
const RESURRECT = 14;
const HEALING = 15;
const FRIENDLY = 1;
const FRIENDLY_TO_THE_DEAD = 2;

/** @param {number} type */
export const spellKind = (type) => KINDS[/** @type {keyof typeof KINDS} */ (type)] ?? 'other';

/**
 * @param {SpellLists} spells @param {Spell} spell
 * @returns {string} "" for a spell without a scope
 */
export function spellScope(spells, spell) {
  const effectOf = (role) => spells.effectSpell(spell, role)?.effect;
  switch (spell.type) {
    case SpellType.healing: return 'Self only';
    case SpellType.effect: return spell.effect === HEALING ? 'Self only' : '';
    case SpellType.target:
      if (spell.friendly === FRIENDLY_TO_THE_DEAD && effectOf('target') === RESURRECT) return 'Targets a fallen teammate';
      if (spell.friendly === FRIENDLY && effectOf('target') === HEALING) return 'Targets a teammate under your crosshair (a miss if nobody is)';
      return '';
    case SpellType.projectile:
      if (effectOf('death') === HEALING) return 'Heals the teammate it hits and teammates in its blast';
      if (effectOf('area') === HEALING) return 'Heals teammates in its blast';
      if (effectOf('area') === RESURRECT) return 'Raises fallen teammates in its blast';
      return '';
    case SpellType.wall: return spell.friendly ? 'Heals whoever touches it' : '';
    default: return '';
  }
}
