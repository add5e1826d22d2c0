// The spell-skin catalogue: the wire numbers the server names skins by, their pack keys and
// how each is won.
import { Catalogue, commonFaults, lowestRank, rankRewardMap, seasonsOf, unlockOrBase, unlockText, validate } from './catalogue-rules.js';
import { MONSTERS, MONSTER_SPAWN } from './monsters.js';

/**
 * @typedef {import('./catalogue-rules.js').Access} Access
 * @typedef {{ id: string, name: string, wire: number, art: string, access: Access, rank?: number, season?: number, bots?: false }} Skin
 */

const SEASON_SKINS = [
  ['Pumpkin Ball', 1, 2, 1], ['Ectoplasm Ball', 2, 4, 1], ['Bleeding Heart', 3, 6, 1], ['Flaming Skull', 4, 8, 1],
  ['Ember Leaf', 5, 11, 1], ['First Frost', 6, 13, 1], ['Snowball', 7, 2, 2], ['Peppermint', 8, 4, 2],
  ['Aurora', 9, 6, 2], ['Winter Star', 10, 8, 2], ['Hearthfire', 11, 11, 2], ['Snow Globe', 12, 13, 2],
];

/** The built-in skins as catalogue entries. */
export const BUILTIN_SKINS = Object.freeze(SEASON_SKINS.map(([name, wire, rank, season]) => {
  const key = name === 'Ectoplasm Ball' ? 'ecto-ball' : String(name).toLowerCase().replace(/ /g, '-');
  return Object.freeze({ id: key, name, wire, art: key, unlock: key, rank, season });
}));

/** @param {any} entry @returns {Skin} */
function stored(entry) {
  /** @type {Skin} */
  const skin = { id: entry.id, name: entry.name.trim(), wire: entry.wire, art: entry.art, access: unlockOrBase(entry) };
  if (entry.rank !== undefined) {
    skin.rank = entry.rank;
    skin.season = entry.season;
  }
  if (entry.bots === false) skin.bots = false;
  return skin;
}

/**
 * Validates skin entries (the monsters' skin wires are taken) and gives the catalogue.
 * @param {unknown[]} [entries]
 */
export function skinCatalogue(entries = BUILTIN_SKINS) {
  const taken = { ids: new Set(), wires: new Set(MONSTERS.map((monster) => monster.skinWire)) };
  const form = { lowWire: 1, artText: 'skin-<art>-v1.cvk', artRequired: true };
  const { kept, faults } = validate('skin', entries, taken, (entry, fault) => commonFaults(entry, form, fault, taken), stored);
  return new SkinCatalogue(kept, faults);
}

/** @extends {Catalogue<Skin>} */
export class SkinCatalogue extends Catalogue {
  /** @param {{ season?: number, skin?: string }[]} serverRewards @param {number} [season] */
  rankRewards(serverRewards, season) {
    return rankRewardMap(this.entries, serverRewards, 'skin', season);
  }

  /** @param {Skin} skin @param {Map<number, string[]>} rewards */
  rankOf(skin, rewards) {
    return lowestRank(skin, rewards);
  }

  /** @param {Skin} skin @param {{ season?: number, skin?: string }[]} serverRewards */
  rewardSeasons(skin, serverRewards) {
    return seasonsOf(skin, serverRewards, 'skin');
  }

  /** The wire of a player's skin (by id), 0 when none. @param {{ skin?: string }} player */
  wireOf(player) {
    return this.byId(player?.skin ?? '')?.wire ?? 0;
  }

  /**
   * The art of a wire: a catalogue skin, else a monster's attack or the spawn effect.
   * @param {number} wire
   */
  skinArtOf(wire) {
    if (!wire) return undefined;
    const skin = this.byWire(wire);
    if (skin) return skin.art;
    if (wire === MONSTER_SPAWN.skinWire) return MONSTER_SPAWN.art;
    return MONSTERS.find((monster) => monster.skinWire === wire)?.skin;
  }
}

/** @param {Skin} skin @param {number} [rank] */
export function skinAccessText(skin, rank) {
  return unlockText(skin, rank);
}

/**
 * The skin drawn on a player's spells: always the own, another's only while others' skins
 * are shown.
 * @template P
 * @param {P} player
 * @param {{ me: P, mine: string | undefined, showOthers: boolean, skinOf: (player: P) => string | undefined }} view
 */
export function shownSkin(player, { me, mine, showOthers, skinOf }) {
  if (player === me) return mine;
  return showOthers ? skinOf(player) : undefined;
}
