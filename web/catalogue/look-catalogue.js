// The look catalogue: how a character's body is drawn, by the wire number the server sends,
// with the art pack of each look and how it is won.
import { Catalogue, commonFaults, isWhole, lowestRank, rankRewardMap, seasonsOf, unlockOrBase, unlockText, validate } from './catalogue-rules.js';
import { MONSTERS } from './monsters.js';

/**
 * @typedef {import('./catalogue-rules.js').Access} Access
 * @typedef {{ id: string, name: string, model: number, wire: number, art?: string, access: Access,
 *   rank?: number, season?: number, bots: boolean, rgba: boolean, npcOnly?: true, testOnly?: true }} Look
 */

/** The models' names, which are also their base looks' names. */
export const MODEL_NAMES = Object.freeze(['Magus', 'Witch', 'Brute', 'Seer', 'Warden', 'Titan', 'Wizard', 'Sorceress']);

/** The seasonal and reward looks: wire, model, full colour, id, name, then how it is won. */
const REWARD_ROWS = [
  [28, 3, true, 'bard', 'Bard', {}],
  [9, 6, false, 'jack-o-lantern', "Jack-o'-lantern", { rank: 3, season: 1 }],
  [10, 3, false, 'pumpkin-maid', 'Pumpkin Maid', { rank: 3, season: 1 }],
  [11, 6, true, 'evil-jack-o-lantern', "Evil Jack-o'-lantern", { rank: 5, season: 1 }],
  [12, 3, true, 'hollow-witch', 'Hollow Witch', { rank: 5, season: 1 }],
  [13, 6, true, 'undead-wizard', 'Undead Wizard', { rank: 7, season: 1 }],
  [14, 3, true, 'grave-bride', 'Grave Bride', { rank: 7, season: 1 }],
  [15, 6, true, 'zombie-wizard', 'Zombie Wizard', { rank: 10, season: 1 }],
  [16, 7, true, 'raven-queen', 'Raven Queen', { rank: 10, season: 1 }],
  [18, 6, true, 'harvest-mage', 'Harvest Mage', { rank: 12, season: 1 }],
  [19, 6, true, 'frost-touched-wizard', 'Frost-Touched Wizard', { rank: 3, season: 2 }],
  [20, 3, true, 'snow-maiden', 'Snow Maiden', { rank: 3, season: 2 }],
  [21, 6, true, 'yule-wanderer', 'Yule Wanderer', { rank: 5, season: 2 }],
  [22, 7, true, 'winter-witch', 'Winter Witch', { rank: 5, season: 2 }],
  [23, 6, true, 'ice-wraith', 'Ice Wraith', { rank: 7, season: 2 }],
  [24, 3, true, 'frost-seer', 'Frost Seer', { rank: 7, season: 2 }],
  [25, 6, true, 'snow-king', 'Snow King', { rank: 10, season: 2 }],
  [26, 7, true, 'snow-queen', 'Snow Queen', { rank: 10, season: 2 }],
  [27, 7, true, 'rimewarden', 'Rimewarden', { rank: 12, season: 2 }],
  [29, 5, false, 'valkyrie-queen', 'Valkyrie Queen', { unlock: 'valkyrie-queen', bots: false }],
  [17, 0, true, 'gm-chaos-goblin', 'Chaos Goblin', { art: 'chaos-goblin', admin: true, bots: false }],
];

/** The seasonal and reward looks as catalogue entries. */
export const BUILTIN_LOOKS = Object.freeze(REWARD_ROWS.map(([wire, model, rgba, id, name, how]) => {
  const extra = /** @type {any} */ (how);
  const ranked = extra.rank !== undefined ? { unlock: id } : {};
  return Object.freeze({ id, name, model, wire, art: id, rgba, ...ranked, ...extra });
}));

const NPC_ROWS = [
  ['druid-spirit-wolf', 'Spirit Wolf', 241, 2, 'spirit-wolf'],
  ['druid-ancient-guardian', 'Ancient Guardian', 240, 5, 'ancient-guardian'],
  ['druid-spirit-bear', 'Spirit Bear', 236, 2, 'spirit-bear'],
  ['druid-spirit-stag', 'Stag Spirit', 237, 2, 'spirit-stag'],
  ['druid-heartwood-colossus', 'Heartwood Colossus', 238, 5, 'heartwood-colossus'],
  ['chaos-goblin', 'Chaos Goblin', 252, 0, 'chaos-goblin'],
  ['frost-santa', 'Santa', 231, 0, 'frost-santa'],
  ...MONSTERS.map((monster) => [`monster-${monster.art}`, monster.name, monster.lookWire, monster.model, monster.art]),
];

/** @returns {Look[]} */
function baseLooks() {
  return MODEL_NAMES.map((name, model) => ({
    id: name.toLowerCase(), name, model, wire: model + 1, access: model === 6 ? { kind: 'restricted' } : { kind: 'base' }, bots: true, rgba: false,
  }));
}

/** @returns {Look[]} */
function testLooks() {
  return [['test', 250, 6, 'test'], ['test-may', 251, 3, 'test-may']].map(([id, wire, model, art]) => ({
    id: String(id), name: String(id), model: Number(model), wire: Number(wire), art: String(art), access: { kind: 'unlock', key: String(id) }, bots: true, rgba: true, testOnly: true,
  }));
}

/** @returns {Look[]} */
function npcLooks() {
  return NPC_ROWS.map(([id, name, wire, model, art]) => ({
    id: String(id), name: String(name), wire: Number(wire), model: Number(model), art: String(art), access: { kind: 'restricted' }, bots: false, rgba: true, npcOnly: true,
  }));
}

/** @param {any} entry @returns {Look} */
function stored(entry) {
  const admin = entry.admin === true;
  /** @type {Access} */
  const access = admin ? { kind: 'admin' } : entry.restricted === true ? { kind: 'restricted' } : unlockOrBase(entry);
  /** @type {Look} */
  const look = { id: entry.id, name: entry.name.trim(), model: entry.model, wire: entry.wire, access, bots: !admin && entry.bots !== false, rgba: entry.rgba === true };
  if (entry.art !== undefined) look.art = entry.art;
  if (entry.rank !== undefined) {
    look.rank = entry.rank;
    look.season = entry.season;
  }
  return look;
}

/**
 * Validates the seasonal and reward looks (the wires and ids of the base, test and NPC looks
 * are taken) and gives the whole catalogue.
 * @param {unknown[]} [entries]
 */
export function lookCatalogue(entries = BUILTIN_LOOKS) {
  const fixed = { base: baseLooks(), test: testLooks(), npc: npcLooks() };
  const all = [...fixed.base, ...fixed.test, ...fixed.npc];
  const taken = { ids: new Set(all.map((look) => look.id)), wires: new Set(all.map((look) => look.wire)) };
  const form = { lowWire: 9, artText: 'look-<art>-v1.cch.gz', artRequired: false };
  const { kept, faults } = validate('look', entries, taken, (entry, fault) => {
    if (!commonFaults(entry, form, fault, taken)) return;
    if (!isWhole(entry.model, 0, 7)) fault(': the model is 0-7');
    if (entry.rgba !== undefined && (typeof entry.rgba !== 'boolean' || (entry.rgba && entry.art === undefined))) fault(': rgba (a full-colour pack) needs an art key');
    if (entry.admin !== undefined && typeof entry.admin !== 'boolean') fault(': admin is true or false');
    if (entry.admin === true && (entry.unlock !== undefined || entry.rank !== undefined || entry.season !== undefined)) fault(': an admin-only look has no unlock key or rank');
  }, stored);
  return new LookCatalogue([...fixed.base, ...kept, ...fixed.test, ...fixed.npc], faults);
}

/** @extends {Catalogue<Look>} */
export class LookCatalogue extends Catalogue {
  /** The looks a player may see and choose: no NPC-only or test-only ones. */
  playerFacing() {
    return this.entries.filter((look) => !look.npcOnly && !look.testOnly);
  }

  /** @param {{ season?: number, look?: string }[]} serverRewards @param {number} [season] */
  rankRewards(serverRewards, season) {
    return rankRewardMap(this.entries, serverRewards, 'look', season);
  }

  /** @param {Look} look @param {Map<number, string[]>} rewards */
  rankOfLook(look, rewards) {
    return lowestRank(look, rewards);
  }

  /** @param {Look} look @param {{ season?: number, look?: string }[]} serverRewards */
  rewardSeasons(look, serverRewards) {
    return seasonsOf(look, serverRewards, 'look');
  }

  /**
   * Every reward key of the ranks up to `rank`, each once.
   * @param {{ season?: number, look?: string }[]} serverRewards
   * @param {number} rank
   * @param {number} season
   */
  keysUpTo(serverRewards, rank, season) {
    const keys = new Set();
    for (const [at, list] of [...this.rankRewards(serverRewards, season)].sort((a, b) => a[0] - b[0])) {
      if (at <= rank) for (const key of list) keys.add(key);
    }
    return [...keys];
  }

  /** A player's look: by its id, else the base look of the player's model. @param {{ look?: string, model?: number }} player */
  of(player) {
    return this.byId(player?.look ?? '') ?? this.entries.find((look) => look.wire === (player?.model ?? -1) + 1 && look.wire <= 8);
  }

  /** @param {{ look?: string, model?: number }} player */
  wireOf(player) {
    return this.of(player)?.wire ?? 0;
  }

  /** @param {number} wire */
  lookModel(wire) {
    const model = this.byWire(wire)?.model;
    return model !== undefined && model >= 0 && model <= 7 ? model : undefined;
  }

  /** @param {number} wire */
  lookArt(wire) {
    return this.byWire(wire)?.art;
  }

  /** @param {number} wire */
  lookNpcOnly(wire) {
    return this.byWire(wire)?.npcOnly === true;
  }

  /** Whether any look drawn with this art has a full-colour pack. @param {string} art */
  lookIsFullColour(art) {
    return this.entries.some((look) => look.art === art && look.rgba);
  }
}

/** @param {Look} look @param {number} [rank] */
export function lookAccessText(look, rank) {
  if (look.access.kind === 'restricted') return 'Game masters only';
  return unlockText(look, rank);
}

const SUMMON_SCALES = { 'spirit-wolf': 1.3, 'ancient-guardian': 1.6, 'spirit-bear': 1.25, 'spirit-stag': 1.2, 'heartwood-colossus': 2.2 };
const SUMMON_BOXES = { 'spirit-wolf': [20, 48], 'spirit-bear': [24, 48], 'ancient-guardian': [30, 88], 'heartwood-colossus': [36, 120] };
const STAND_INS = {
  'spirit-wolf': 'spirit-wolf', 'spirit-bear': 'spirit-wolf', 'spirit-stag': 'spirit-wolf',
  'ancient-guardian': 'ancient-guardian', 'heartwood-colossus': 'ancient-guardian', 'frost-santa': 'chaos-goblin',
};

/** How much larger a druid summon is drawn. @param {string} art */
export function summonScale(art) {
  return /** @type {Record<string, number>} */ (SUMMON_SCALES)[art] ?? 1;
}

/** A druid summon's body box {halfWidth, height}, when it has one. @param {string} art */
export function summonBox(art) {
  const box = /** @type {Record<string, number[]>} */ (SUMMON_BOXES)[art];
  return box ? { halfWidth: box[0], height: box[1] } : undefined;
}

/**
 * The art drawn while an NPC's or monster's own art is missing.
 * @param {string} art
 */
export function standInArt(art) {
  const own = /** @type {Record<string, string>} */ (STAND_INS)[art];
  if (own) return own;
  return MONSTERS.find((monster) => monster.art === art)?.fallbackArt;
}
