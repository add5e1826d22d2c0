// The rules that skin and look catalogue entries share: keys, names, wires, unlocks, season
// ranks. Each entry is checked against those accepted before it; an entry with a fault is
// left out and its faults are listed.

export const KEY = /^[a-z0-9][a-z0-9-]{0,23}$/;
export const MOST_RANK = 50;
export const MOST_SEASON = 255;
export const NAME_LENGTH = 24;

/** @param {unknown} value */
export const isKey = (value) => typeof value === 'string' && KEY.test(value);

/** @param {unknown} value @param {number} low @param {number} high */
export const isWhole = (value, low, high) => Number.isInteger(value) && /** @type {number} */ (value) >= low && /** @type {number} */ (value) <= high;

/** 1 to 24 printable ASCII characters once trimmed, else undefined. @param {unknown} value */
export function plainName(value) {
  if (typeof value !== 'string') return undefined;
  const trimmed = value.trim();
  return trimmed.length >= 1 && trimmed.length <= NAME_LENGTH && /^[\x20-\x7e]+$/.test(trimmed) ? trimmed : undefined;
}

/**
 * @typedef {{ kind: 'unlock', key: string } | { kind: 'base' } | { kind: 'admin' } | { kind: 'restricted' }} Access
 * @typedef {{ fault: (text: string) => void, taken: { ids: Set<string>, wires: Set<number> } }} Check
 */

/**
 * The faults of the fields both catalogues have, in the order of the texts.
 * @param {any} entry
 * @param {{ lowWire: number, artText: string, artRequired: boolean }} form
 * @param {(text: string) => void} fault
 * @param {{ ids: Set<string>, wires: Set<number> }} taken
 * @returns {boolean} false when the id is malformed (nothing further was checked)
 */
export function commonFaults(entry, form, fault, taken) {
  if (!isKey(entry?.id)) {
    fault(': the id is lower-case letters, digits and dashes, 1-24');
    return false;
  }
  if (taken.ids.has(entry.id)) fault(': the id is taken');
  if (plainName(entry.name) === undefined) fault(`: a name of 1-${NAME_LENGTH} plain ASCII characters`);
  if (!isWhole(entry.wire, form.lowWire, 249)) fault(`: the wire number is ${form.lowWire}-249`);
  else if (taken.wires.has(entry.wire)) fault(`: wire ${entry.wire} is taken`);
  if (form.artRequired ? !isKey(entry.art) : entry.art !== undefined && !isKey(entry.art)) fault(`: art is a pack key (${form.artText})`);
  if (entry.unlock !== undefined && !isKey(entry.unlock)) fault(': unlock is a reward key');
  if (entry.rank !== undefined) {
    if (!isWhole(entry.rank, 1, MOST_RANK)) fault(`: the rank is 1-${MOST_RANK}`);
    if (entry.unlock === undefined) fault(': a rank reward needs an unlock key');
  }
  if (entry.season !== undefined && !isWhole(entry.season, 1, MOST_SEASON)) fault(`: the season is 1-${MOST_SEASON} (its id in data/quests.json)`);
  if (entry.rank !== undefined && entry.season === undefined) fault(': a rank reward names its season (season: 1, 2, ...)');
  if (entry.season !== undefined && entry.rank === undefined) fault(': a season goes with a rank');
  if (entry.bots !== undefined && typeof entry.bots !== 'boolean') fault(': bots is true or false');
  return true;
}

/**
 * Validates entries in order; `check` adds an entry's own faults and `store` makes the kept
 * record.
 * @template T
 * @param {string} noun "skin" or "look"
 * @param {unknown[]} entries
 * @param {{ ids: Set<string>, wires: Set<number> }} taken filled with every accepted entry
 * @param {(entry: any, fault: (text: string) => void) => void} check
 * @param {(entry: any) => T} store
 */
export function validate(noun, entries, taken, check, store) {
  /** @type {T[]} */
  const kept = [];
  /** @type {string[]} */
  const faults = [];
  entries.forEach((entry, i) => {
    const id = /** @type {any} */ (entry)?.id;
    const texts = [];
    check(entry, (text) => texts.push(`${noun} ${i + 1} (${typeof id === 'string' ? id : String(id)})${text}`));
    if (texts.length > 0) {
      faults.push(...texts);
      return;
    }
    const record = /** @type {any} */ (entry);
    taken.ids.add(record.id);
    taken.wires.add(record.wire);
    kept.push(store(record));
  });
  return { kept, faults };
}

/** @param {any} entry @returns {Access} */
export function unlockOrBase(entry) {
  return entry.unlock !== undefined ? { kind: 'unlock', key: entry.unlock } : { kind: 'base' };
}

/**
 * Rank rewards for a season: the catalogue's own unlock entries with a rank in that season,
 * then the server's list, whose entry i rewards rank i + 1 when it names the season.
 * @param {{ access: Access, rank?: number, season?: number }[]} entries
 * @param {{ season?: number, [part: string]: unknown }[]} serverRewards
 * @param {'skin' | 'look'} part the field of a server entry that names the key
 * @param {number | undefined} season
 * @returns {Map<number, string[]>}
 */
export function rankRewardMap(entries, serverRewards, part, season) {
  /** @type {Map<number, string[]>} */
  const map = new Map();
  if (season === undefined || season === null) return map;
  const add = (/** @type {number} */ rank, /** @type {string} */ key) => {
    const keys = map.get(rank) ?? [];
    if (!keys.includes(key)) keys.push(key);
    map.set(rank, keys);
  };
  for (const entry of entries) {
    if (entry.access.kind === 'unlock' && entry.rank !== undefined && entry.season === season) add(entry.rank, entry.access.key);
  }
  (serverRewards ?? []).forEach((reward, i) => {
    const key = reward?.[part];
    if (reward?.season === season && typeof key === 'string') add(i + 1, key);
  });
  return map;
}

/**
 * The lowest rank whose rewards hold the entry's key; 0 for entries that are not unlocks.
 * @param {{ access: Access }} entry
 * @param {Map<number, string[]>} rewards
 */
export function lowestRank(entry, rewards) {
  if (entry.access.kind !== 'unlock') return 0;
  const key = entry.access.key;
  const ranks = [...rewards].filter(([, keys]) => keys.includes(key)).map(([rank]) => rank);
  return ranks.length ? Math.min(...ranks) : 0;
}

/**
 * The seasons in which an entry's key is a rank reward (its own, and those of the server's
 * list), in increasing order.
 * @param {{ access: Access, rank?: number, season?: number }} entry
 * @param {{ season?: number, [part: string]: unknown }[]} serverRewards
 * @param {'skin' | 'look'} part
 */
export function seasonsOf(entry, serverRewards, part) {
  if (entry.access.kind !== 'unlock') return [];
  const key = entry.access.key;
  const seasons = new Set();
  if (entry.rank !== undefined && entry.season !== undefined) seasons.add(entry.season);
  for (const reward of serverRewards ?? []) {
    if (reward?.[part] === key && Number.isInteger(reward.season)) seasons.add(reward.season);
  }
  return [...seasons].sort((a, b) => a - b);
}

/**
 * The text of how an entry is won: nothing for entries that are not unlocks.
 * @param {{ access: Access }} entry
 * @param {number} [rank]
 */
export function unlockText(entry, rank) {
  if (entry.access.kind !== 'unlock') return '';
  return rank ? `Unlocked at season rank ${rank}` : 'A reward: not unlocked yet';
}

/**
 * The look-ups both catalogues offer over their kept entries.
 * @template {{ id: string, wire: number, access: Access }} E
 */
export class Catalogue {
  /** @param {E[]} entries @param {string[]} faults */
  constructor(entries, faults) {
    this.entries = entries;
    this.faults = faults;
  }

  /** @param {number} wire */
  byWire(wire) {
    return wire ? this.entries.find((entry) => entry.wire === wire) : undefined;
  }

  /** @param {string} id */
  byId(id) {
    return id ? this.entries.find((entry) => entry.id === id) : undefined;
  }

  /** The entry that a reward key unlocks. @param {string} key */
  byKey(key) {
    return this.entries.find((entry) => entry.access.kind === 'unlock' && entry.access.key === key);
  }

  unlockables() {
    return this.entries.filter((entry) => entry.access.kind === 'unlock');
  }
}
