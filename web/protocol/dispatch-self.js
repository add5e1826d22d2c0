import { hasFlag as has } from './message-fields.js';
/**
 * The player's own character: vitals, progress, effects, characters and loadouts.
 * @typedef {import('./game-client.js').GameClient} GameClient
 */

const LOADOUT_KEYS = 14;
const NO_LOADOUT = 255;

/** @type {Record<string, (client: GameClient, message: any) => void>} */
export const selfHandlers = {
  vitals(client, message) {
    const flags = message.flags;
    client.vitals = {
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
    client.raise('vitals', client.vitals);
  },
  updateHealth(client, message) {
    if (client.vitals) client.vitals.hp = message.hp;
    client.raise('combat', {
      type: 'hurt',
      attackerId: message.attackerId,
      damage: message.damage,
      power: message.power,
      hp: message.hp,
    });
  },
  progress(client, message) {
    client.progress = {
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
    client.raise('progress', client.progress);
  },
  updateExperience(client, message) {
    client.arenaExp = { combat: message.combat, bonus: message.bonus, objective: message.objective };
  },
  effects(client, message) {
    const at = client.now();
    client.effects = message.effects.map((/** @type {any} */ effect) => ({
      spellId: effect.spellId,
      remainingMs: effect.remainingMs,
      at,
    }));
  },
  characterUpdate(client, message) {
    const { slot } = message;
    if (message.character && slot < client.characters.length) {
      client.characters[slot] = { ...(client.characters[slot] ?? {}), ...message.character, slot };
    }
    client.notify('CharacterUpdate', {
      reason: message.reason,
      newSpells: message.newSpells,
      slot,
      levelFrom: message.levelFrom,
      character: client.characters[slot] ?? null,
    });
  },
  loadouts(client, message) {
    client.loadouts.set(message.slot, {
      loadouts: message.loadouts.map((/** @type {any} */ loadout) =>
        loadout.name
          ? { name: loadout.name, keys: loadout.keys.slice(0, LOADOUT_KEYS).map((/** @type {any} */ key) => key.spell) }
          : null,
      ),
      active: message.active === NO_LOADOUT ? null : message.active,
      note: message.note,
    });
  },
  wildHotbar(client, message) {
    if (!has(message.flags, 1)) {
      if (client.wildHotbar) {
        client.wildHotbar = null;
        client.raise('wildHotbar', 'off', null);
      }
      return;
    }
    client.wildHotbar = {
      keys: message.slots.map((/** @type {any} */ slot) => slot.spell),
      levels: message.slots.map((/** @type {any} */ slot) => slot.level),
      deaths: message.deaths,
      every: message.every,
    };
    const why = has(message.flags, 2) ? 'rerolled' : has(message.flags, 4) ? 'dealt' : 'update';
    client.raise('wildHotbar', why, client.wildHotbar);
  },
};
