import { className } from '../../menus/rules/classes.js';
import { grouped } from '../../menus/rules/levels.js';
import { plural } from './number-texts.js';
import { dayText, durationText, resetMomentText } from './time-texts.js';

/**
 * Quests, season ranks and titles: the quest kinds, the rows prepared from the quest state,
 * and the season's lines. `now` is Unix seconds.
 *
 * @typedef {object} QuestRow
 * @property {number} index dailies, weeklies and carried dailies each numbered from 0
 * @property {string} label
 * @property {number} kind
 * @property {string} kindId
 * @property {boolean} weekly
 * @property {boolean} carried
 * @property {boolean} done
 * @property {boolean} manual finished by an administrator
 * @property {number} value the progress, capped at the target
 * @property {number} target
 * @property {number} progress 0 to 1
 * @property {number} points
 * @property {string} className the only class that counts, or ""
 * @property {boolean} free a daily whose mode is not played now
 * @property {boolean} canReroll
 */

export const QUEST_FLAG = Object.freeze({ done: 1, weekly: 2, manual: 4, free: 8 });
export const QUEST_STATE = Object.freeze({ on: 1, season: 2, autoTitle: 16, remindersOff: 32, rankHidden: 64, ranksOff: 128 });
/** The season ranks settings in the order the server numbers them. */
export const SEASON_RANK_SETTINGS = Object.freeze(/** @type {const} */ (['on', 'hidden', 'off']));

/** The account's season ranks setting from a quest state's flags. @param {{ flags?: number } | null | undefined} state */
export function seasonRanksOf(state) {
  const flags = state?.flags ?? 0;
  if (flags & QUEST_STATE.ranksOff) return 'off';
  return flags & QUEST_STATE.rankHidden ? 'hidden' : 'on';
}
const ANY_CLASS = 255;
const TITLE_UNLOCKED = 1;
const TITLE_CHOSEN = 2;

/** Quest kinds by index: id, label, unit and verb. */
export const QUEST_KINDS = Object.freeze([
  ['kills', 'Kills', 'kill', 'Get'],
  ['matches', 'Matches finished', 'match', 'Finish'],
  ['wins', 'Matches won', 'win', 'Win'],
  ['healing', 'Healing given', 'point of healing', 'Heal teammates for'],
  ['damage', 'Damage dealt', 'point of damage', 'Deal'],
  ['raises', 'Raises', 'raise', 'Raise'],
  ['pools', 'Pools taken', 'pool', 'Take'],
  ['shrines', 'Shrines brought down', 'shrine', 'Bring down'],
  ['captures', 'Orbs captured', 'orb capture', 'Make'],
  ['feats', 'Feats earned', 'Feat', 'Earn'],
  ['top3', 'Top 3 finishes', 'top-3 finish', 'Place in the top 3'],
  ['goblins', 'Chaos Goblins brought down', 'Chaos Goblin', 'Help bring down'],
  ['monsters', 'Event monsters slain (Halloween, harvest, Frostfall)', 'Halloween monster', 'Slay'],
  ['bounties', 'Bounties claimed', 'bounty', 'Claim'],
  ['roots', 'Enemies rooted (Druid)', 'enemy', 'Root'],
  ['groveheal', 'Grove healing (Druid)', 'point of grove healing', 'Mend allies in your groves for'],
  ['beastkills', 'Kills by your beasts (Druid)', 'kill by your beasts', 'Make'],
  ['songreach', 'Song pulses on allies (Bard)', 'song pulse on allies', 'Reach allies with your songs for'],
  ['hymnheal', 'Hymn of Mending healing (Bard)', 'point of hymn healing', 'Mend allies with your Hymn for'],
  ['notehits', 'Resonant Bolt, Shatterpitch, Discordant Wave hits (Bard)', 'resonant hit', 'Land'],
].map(([id, label, unit, verb]) => Object.freeze({ id, label, unit, verb })));

/** An unknown kind counts as kills. @param {number} kind */
export const questKind = (kind) => QUEST_KINDS[kind] ?? QUEST_KINDS[0];

/** @param {number} flags @param {number} bit */
const has = (flags, bit) => ((flags ?? 0) & bit) !== 0;

/** Entries of the fixed-size lists that carry nothing. @param {any} quest */
const isQuest = (quest) => Boolean(quest) && (String(quest.label ?? '') !== '' || quest.target > 0);

/**
 * @param {any} quest
 * @param {number} index
 * @param {{ carried: boolean, rerollsLeft: boolean, questsOn: boolean }} how
 * @returns {QuestRow}
 */
function questRow(quest, index, how) {
  const flags = quest.flags ?? 0;
  const weekly = has(flags, QUEST_FLAG.weekly);
  const done = has(flags, QUEST_FLAG.done);
  const target = Math.max(0, quest.target ?? 0);
  const value = Math.max(0, Math.min(quest.progress ?? 0, target));
  const free = !weekly && !done && !how.carried && has(flags, QUEST_FLAG.free);
  return {
    index,
    label: String(quest.label ?? ''),
    kind: quest.kind ?? 0,
    kindId: questKind(quest.kind).id,
    weekly,
    carried: how.carried,
    done,
    manual: has(flags, QUEST_FLAG.manual),
    value,
    target,
    progress: target > 0 ? Math.min(1, value / target) : 0,
    points: quest.points ?? 0,
    className: quest.class !== undefined && quest.class !== ANY_CLASS ? className(quest.class) : '',
    free,
    canReroll: !weekly && !done && !how.carried && how.questsOn && (how.rerollsLeft || free),
  };
}

/**
 * The quest rows of a state: the dailies, then yesterday's carried dailies, then the weeklies.
 * @param {any} state the `quests` record
 * @param {any} [carry] the `questCarry` record
 * @returns {{ dailies: QuestRow[], carried: QuestRow[], weeklies: QuestRow[] }}
 */
export function questRows(state, carry = null) {
  const quests = (Array.isArray(state?.quests) ? state.quests : []).filter(isQuest);
  const how = { carried: false, rerollsLeft: (state?.rerolls ?? 0) > 0, questsOn: has(state?.flags, QUEST_STATE.on) };
  const dailies = quests.filter((quest) => !has(quest.flags, QUEST_FLAG.weekly)).map((quest, index) => questRow(quest, index, how));
  const weeklies = quests.filter((quest) => has(quest.flags, QUEST_FLAG.weekly)).map((quest, index) => questRow(quest, index, how));
  const carriedQuests = (Array.isArray(carry?.quests) ? carry.quests : []).filter(isQuest);
  const carried = carriedQuests.map((quest, index) => questRow(quest, index, { ...how, carried: true }));
  return { dailies, carried, weeklies };
}

/**
 * A quest row's texts: its head, and either the done text or the progress text.
 * @param {QuestRow} row
 */
export function questRowTexts(row) {
  return {
    head: `${row.label} +${row.points}${row.className ? ` · ${row.className}` : ''}`,
    done: row.done ? `Done${row.manual ? ' (by an administrator)' : ''} - points added` : '',
    progress: `${grouped(row.value)} / ${grouped(row.target)}`,
  };
}

/** The reroll's reason. @param {QuestRow} row */
export const rerollReason = (row) => (row.free ? 'Its mode is not played right now, so this reroll is free' : 'Uses your free reroll for today');

/** @param {any} state */
export const questsOn = (state) => has(state?.flags, QUEST_STATE.on);

/** @param {any} state */
export const remindersOn = (state) => !has(state?.flags, QUEST_STATE.remindersOff);

/**
 * The season's rank line, the next step and its bar. The bar's fraction stays within 0 to 1;
 * a next rank that starts where the current one did counts as full.
 * @param {any} state
 * @returns {{ rank: string, next: string, bar: number | null, off: boolean }}
 */
export function seasonLine(state) {
  const flags = state?.flags ?? 0;
  if (has(flags, QUEST_STATE.ranksOff)) return { rank: 'Season ranks are off; turn them on in Settings.', next: '', bar: null, off: true };
  const points = grouped(state?.points ?? 0);
  let rank = state?.rank > 0 ? `Rank ${state.rank} of ${state.ranks} - ${points} points` : `No rank yet - ${points} points`;
  if (has(flags, QUEST_STATE.rankHidden)) rank += ' (hidden from others)';
  const hasNext = (state?.nextPoints ?? 0) > 0 && (state?.rank ?? 0) < (state?.ranks ?? 0);
  if (!hasNext) return { rank, next: 'The highest rank this season!', bar: null, off: false };
  const toGo = Math.max(0, state.nextPoints - (state.points ?? 0));
  const next = `Next: rank ${(state.rank ?? 0) + 1} "${state.nextTitle ?? ''}" at ${grouped(state.nextPoints)} (${grouped(toGo)} to go)`;
  return { rank, next, bar: seasonFraction(state.points ?? 0, state.rankPoints ?? 0, state.nextPoints), off: false };
}

/**
 * @param {number} points
 * @param {number} from where the rank began
 * @param {number} to where the next begins
 */
export function seasonFraction(points, from, to) {
  const span = to - from;
  if (!(span > 0)) return 1;
  const fraction = (points - from) / span;
  return Number.isFinite(fraction) ? Math.min(1, Math.max(0, fraction)) : 0;
}

/**
 * The panel's subtitle: the running season and its end, or the no-season text.
 * @param {any} state
 * @param {number} now
 */
export function seasonSubtitle(state, now) {
  if (!has(state?.flags, QUEST_STATE.season) || !state?.season) return 'No season is running - quests still count, points wait for the next season.';
  return `${state.season} - ends ${dayText(state.seasonEnds)} (${durationText(state.seasonEnds - now)} left)`;
}

/**
 * "Dailies reset in 3h 5m (14:00)".
 * @param {any} state @param {number} now
 */
export function dailyResetLine(state, now) {
  if (!(state?.resetAt > 0)) return '';
  return `Dailies reset in ${durationText(state.resetAt - now)} (${resetMomentText(state.resetAt, now)})`;
}

/**
 * "New weeklies in 2d 4h (Sun 12 Mar 20:00)" or the daily form.
 * @param {'New weeklies' | 'New dailies'} which @param {number} at @param {number} now
 */
export function nextQuestsLine(which, at, now) {
  if (!(at > 0)) return '';
  return `${which} in ${durationText(at - now)} (${resetMomentText(at, now)})`;
}

/** "From yesterday - 3h 5m left". @param {number} resetAt @param {number} now */
export const carriedTag = (resetAt, now) => (resetAt > 0 ? `From yesterday - ${durationText(resetAt - now)} left` : 'From yesterday');

/** "{n} free reroll{s} left", or "" with none. @param {any} state */
export function rerollsText(state) {
  const n = state?.rerolls ?? 0;
  return n > 0 ? `${n} free reroll${plural(n)} left` : '';
}

/**
 * The title picker's choices: automatic, no title, then each unlocked title. `value` is what
 * `questTitle` is sent: undefined for automatic, "" for no title.
 * @param {any} state
 * @returns {{ label: string, value: string | undefined, chosen: boolean }[]}
 */
export function titleChoices(state) {
  const auto = has(state?.flags, QUEST_STATE.autoTitle);
  const titles = (Array.isArray(state?.titles) ? state.titles : []).filter((/** @type {any} */ t) => t && t.title && has(t.flags, TITLE_UNLOCKED));
  const chosenTitle = titles.find((/** @type {any} */ t) => has(t.flags, TITLE_CHOSEN));
  return [
    { label: `Automatic (best this season${auto && state?.title ? `: ${state.title}` : ''})`, value: undefined, chosen: auto },
    { label: 'No title', value: '', chosen: !auto && !chosenTitle },
    ...titles.map((/** @type {any} */ t) => ({
      label: t.rank > 0 ? `${t.title} (rank ${t.rank})` : `${t.title} (an older title)`,
      value: String(t.title),
      chosen: !auto && t === chosenTitle,
    })),
  ];
}

/**
 * The ladder of ranks this season with the looks and spell skins each rewards.
 * @param {any} state
 * @param {(wire: number) => string} lookName
 * @param {(wire: number) => string} skinName
 */
export function rankLadder(state, lookName, skinName) {
  const ranks = (Array.isArray(state?.titles) ? state.titles : []).filter((/** @type {any} */ t) => t && t.rank > 0);
  const rewards = (/** @type {any[]} */ list, /** @type {number} */ rank) => (Array.isArray(list) ? list : []).filter((entry) => entry && entry.rank === rank);
  return ranks.map((/** @type {any} */ t) => ({
    rank: t.rank,
    label: `R${t.rank}`,
    title: String(t.title ?? ''),
    points: grouped(t.points ?? 0),
    unlocked: has(t.flags, TITLE_UNLOCKED),
    reached: (state.rank ?? 0) >= t.rank,
    looks: rewards(state.lookRewards, t.rank).map((entry) => ({ wire: entry.wire, name: lookName(entry.wire) })),
    skins: rewards(state.skinRewards, t.rank).map((entry) => ({ wire: entry.wire, name: skinName(entry.wire) })),
  }));
}

/**
 * The season board's heading and rows.
 * @param {any} board the `seasonBoard` answer
 */
export function seasonBoardView(board) {
  const rows = Array.isArray(board?.rows) ? board.rows : [];
  const total = board?.total ?? rows.length;
  return {
    heading: board?.season ? `${board.season} - ${total} player${plural(total)} with points` : 'No season is running.',
    rows: rows.map((/** @type {any} */ row) => ({
      place: row.place,
      name: String(row.name ?? ''),
      rank: row.rank > 0 ? `R${row.rank}` : '-',
      title: row.title ? String(row.title) : '-',
      points: grouped(row.points ?? 0),
      mine: has(row.flags, 1),
    })),
    empty: 'Nobody has points yet this season - be the first.',
  };
}

export const QUESTS_NOTE = 'A Quest counts what you do in the arenas with any of your characters (a class Quest only with that class). Finished ones add their points at once. A daily you have started carries over one more day; one not started expires at the reset.';
export const TITLES_NOTE = 'Titles are cosmetic: others see yours under your name in the arena, and your rank badge beside your name in the chat. A title unlocked stays yours in later seasons.';
export const REMINDER_TITLE = 'A notice and a chat line an hour and 15 minutes before the daily reset while you have unfinished dailies';
