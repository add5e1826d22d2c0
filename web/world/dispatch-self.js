import { hasFlag as has } from '../wire/message-fields.js';
import { NONE } from './raised.js';

/**
 * The player's own character: vitals, progress, effects, characters and loadouts.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
 */

const LOADOUT_KEYS = 14;
const NO_LOADOUT = 255;

/** @type {Record<string, (mirror: Mirror, message: any, now: number) => Raised>} */
export const selfHandlers = {
  vitals(mirror, message) {
    const flags = message.flags;
    mirror.vitals = {
      hp: message.hp,
      maxHp: message.maxHp,
      mana: message.mana,
      maxMana: message.maxMana,
      fatigue: message.fatigue,
      maxFatigue: message.maxFatigue,
      ley: message.ley,
      respawnMs: message.respawnMs,
      dead: has(flags, 1),
      inCombat: has(flags, 2),
      inPool: has(flags, 4),
      protectedNow: has(flags, 8),
      running: has(flags, 16),
      invulnerable: has(flags, 32),
      biasing: has(flags, 64),
      god: has(flags, 128),
      songRates: message.songRates ? { mana: message.songRates.mana, fatigue: message.songRates.fatigue } : null,
    };
    return [['vitals', mirror.vitals]];
  },
  updateHealth(mirror, message) {
    if (mirror.vitals) mirror.vitals.hp = message.hp;
    return [['combat', { type: 'hurt', attackerId: message.attackerId, damage: message.damage, power: message.power, hp: message.hp }]];
  },
  progress(mirror, message) {
    mirror.progress = {
      level: message.level,
      spellLevel: message.spellLevel || message.level,
      spellPicks: message.spellPicks,
      statPoints: message.statPoints,
      experience: message.experience,
      levelStart: message.levelStart,
      nextLevel: message.nextLevel,
      maxHp: message.maxHp,
      maxMana: message.maxMana,
    };
    return [['progress', mirror.progress]];
  },
  updateExperience(mirror, message) {
    mirror.arenaExp = { combat: message.combat, bonus: message.bonus, objective: message.objective };
    return NONE;
  },
  effects(mirror, message, now) {
    const listed = new Set(message.effects.map((/** @type {any} */ effect) => effect.spellId));
    // A used-up effect the server no longer lists is confirmed gone.
    for (const spellId of mirror.usedEffects) if (!listed.has(spellId)) mirror.usedEffects.delete(spellId);
    mirror.effects = message.effects
      .filter((/** @type {any} */ effect) => !mirror.usedEffects.has(effect.spellId))
      .map((/** @type {any} */ effect) => ({ spellId: effect.spellId, remainingMs: effect.remainingMs, at: now }));
    return NONE;
  },
  characterUpdate(mirror, message) {
    const { slot } = message;
    if (message.character && slot < mirror.characters.length) {
      mirror.characters[slot] = { ...(mirror.characters[slot] ?? {}), ...message.character, slot };
    }
    return [['CharacterUpdate', {
      reason: message.reason,
      newSpells: message.newSpells,
      slot,
      levelFrom: message.levelFrom,
      character: mirror.characters[slot] ?? null,
    }]];
  },
  loadouts(mirror, message) {
    mirror.loadouts.set(message.slot, {
      loadouts: message.loadouts.map((/** @type {any} */ loadout) =>
        loadout.name
          ? { name: loadout.name, keys: loadout.keys.slice(0, LOADOUT_KEYS).map((/** @type {any} */ key) => key.spell) }
          : null,
      ),
      active: message.active === NO_LOADOUT ? null : message.active,
      note: message.note,
    });
    return NONE;
  },
  wildHotbar(mirror, message) {
    if (!has(message.flags, 1)) {
      if (!mirror.wildHotbar) return NONE;
      mirror.wildHotbar = null;
      return [['wildHotbar', 'off', null]];
    }
    mirror.wildHotbar = {
      keys: message.slots.map((/** @type {any} */ slot) => slot.spell),
      levels: message.slots.map((/** @type {any} */ slot) => slot.level),
      deaths: message.deaths,
      every: message.every,
    };
    const why = has(message.flags, 2) ? 'rerolled' : has(message.flags, 4) ? 'dealt' : 'update';
    return [['wildHotbar', why, mirror.wildHotbar]];
  },
};
