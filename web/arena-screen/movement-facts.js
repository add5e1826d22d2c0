import { mouseSettings } from '../input/index.js';

const SWARM_EFFECT = 425;

/**
 * The facts the own movement reads each frame: the arena rules, the active effects with the
 * spell records that say what they do, the character's stats and the steep-look setting.
 * @param {any} session the game client
 * @param {{ strength?: number, agility?: number } | null} character
 * @param {{ file: import('../spells/spell-file.js').SpellFile } | null} spellBook
 * @param {boolean} frozen the match is frozen at its start
 */
export function movementFacts(session, character, spellBook, frozen) {
  const vitals = session.vitals;
  const effects = (session.effects ?? []).map((/** @type {any} */ effect) => effect.spellId);
  return {
    rules: session.rules,
    spells: spellBook?.file ?? null,
    effects,
    dead: Boolean(vitals?.dead),
    strength: character?.strength,
    agility: character?.agility,
    fatigue: vitals ? vitals.fatigue : null,
    frozen,
    steepLook: mouseSettings().steepLook,
    swarm: effects.includes(SWARM_EFFECT),
  };
}
