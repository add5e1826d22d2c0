import { ordinal } from '../../hud/number-words.js';
import { BEST_STATS, FASTEST_WIN } from '../../hud/match-results.js';
import { className, isArchMagus } from '../../menus/rules/classes.js';
import { TEAM_NAMES } from '../../menus/rules/arena-rules.js';
import { grouped } from '../../menus/rules/levels.js';
import { countText } from './number-texts.js';
import { clockText, dateText, stampText } from './time-texts.js';

/**
 * A character's Chronicle prepared for its dialog and its Classic panel: the heading, the
 * personal bests, the entries newest first, and one match's ranked scoreboard.
 *
 * @typedef {object} ChronicleItem
 * @property {number} id
 * @property {any} entry the answer's entry
 * @property {string} result "Won", "Lost", "Draw" or "Finished"
 * @property {'ffa' | 'won' | 'lost' | 'draw'} outcome
 * @property {string} arena
 * @property {string} head the result, the arena and " match {n}"
 * @property {string} when local "YYYY-MM-DD HH:MM"
 * @property {string[]} bests the labels of the bests it set
 * @property {string} team
 * @property {string} place "{n}th of {m}" or "-"
 * @property {string} played
 * @property {string} level
 * @property {string[]} stats the statistics line's parts
 * @property {string[]} chips events, feats and quests
 * @property {string} questPoints " +{n} quest points" or ""
 */

const RECORDING_ON = 1;
const ARCH_MAGUS_VIEW = 2;
const FREE_FOR_ALL = 1;
const WON = 1;
const LOST = 2;
const KEPT_DEFAULT = 50;
const ROW_BOT = 2;
const NOBODY = 0xffff;
const REASONS = new Map([[0, 'all shrines conquered'], [1, 'time limit'], [2, 'kill limit']]);
const LAST_STANDING = 4;

export const CHRONICLE_NOTE = 'Counted matches only (won, lost or drawn - not those left early). Times are your own. A match opens its final scoreboard.';
export const ARCH_MAGUS_CHRONICLE = 'An Arch Magus keeps no Chronicle: its matches are not counted.';
export const NO_BESTS = 'Your bests appear after your first counted match.';

/** @param {any} view */
export const isArchMagusView = (view) => ((view?.flags ?? 0) & ARCH_MAGUS_VIEW) !== 0 || isArchMagus(view?.class);

/** @param {any} view */
export const keptOf = (view) => (view?.kept > 0 ? view.kept : KEPT_DEFAULT);

/** @param {any} view */
export const recordingOn = (view) => ((view?.flags ?? 0) & RECORDING_ON) !== 0;

/**
 * The dialog's heading and subtitle.
 * @param {any} view the `chronicle` answer
 */
export function chronicleHeading(view) {
  let subtitle = `Level ${view.level} ${className(view.class)}`;
  if (!isArchMagusView(view)) subtitle += ` · ${view.total ?? 0} of the last ${keptOf(view)} counted matches`;
  if (!recordingOn(view)) subtitle += ' · recording is off for now';
  return { heading: `Chronicle of ${view.name}`, subtitle };
}

/** A best's value as shown. @param {number} stat @param {number} value */
export const bestValueText = (stat, value) => (stat === FASTEST_WIN ? clockText(value) : grouped(value));

/**
 * The personal bests above 0, in the table's order.
 * @param {any} view
 * @returns {{ stat: number, label: string, value: string, title: string }[]}
 */
export function bestCells(view) {
  const bests = Array.isArray(view?.bests) ? view.bests : [];
  const cells = [];
  for (const [stat, label] of BEST_STATS) {
    const best = bests.find((/** @type {any} */ b) => b?.stat === stat && b.value > 0);
    if (!best) continue;
    const kept = best.entry > 0 && (view.entries ?? []).some((/** @type {any} */ e) => e.id === best.entry);
    cells.push({ stat, label, value: bestValueText(stat, best.value), title: `Set ${dateText(best.at)}${kept ? '' : ' (before the Chronicle)'}` });
  }
  return cells;
}

/**
 * The bests an entry set: bit (stat - 1) of its `bests`.
 * @param {any} entry
 */
export function bestsSet(entry) {
  const bits = entry?.bests ?? 0;
  return [...BEST_STATS].filter(([stat]) => (bits >> (stat - 1)) & 1).map(([, label]) => label);
}

/** @param {any} entry */
function outcomeOf(entry) {
  if ((entry.flags ?? 0) & FREE_FOR_ALL) return /** @type {const} */ ('ffa');
  if (entry.result === WON) return /** @type {const} */ ('won');
  if (entry.result === LOST) return /** @type {const} */ ('lost');
  return /** @type {const} */ ('draw');
}

const RESULT_TEXTS = { ffa: 'Finished', won: 'Won', lost: 'Lost', draw: 'Draw' };

/** Names joined by "|". @param {unknown} text */
const namesOf = (text) => (typeof text === 'string' ? text.split('|').map((name) => name.trim()).filter(Boolean) : []);

/**
 * The statistics line's parts.
 * @param {any} e an entry
 */
export function statsParts(e) {
  const parts = [countText(e.kills ?? 0, 'kill')];
  if (e.botKills > 0) parts[0] += ` (${countText(e.botKills, 'bot')})`;
  parts.push(countText(e.deaths ?? 0, 'death'), countText(e.raises ?? 0, 'raise'));
  if (e.damage > 0) parts.push(`${grouped(e.damage)} damage`);
  if (e.healing > 0) parts.push(`${grouped(e.healing)} healing`);
  if (e.pools > 0) parts.push(countText(e.pools, 'pool'));
  if (e.shrinesDestroyed > 0) parts.push(`${grouped(e.shrinesDestroyed)} ${e.shrinesDestroyed === 1 ? 'shrine down' : 'shrines down'}`);
  if (e.captures > 0) parts.push(`${grouped(e.captures)} ${e.captures === 1 ? 'orb captured' : 'orbs captured'}`);
  parts.push(`${grouped(e.exp ?? 0)} exp`);
  return parts;
}

/**
 * "10:00 played of 15:00" when the player was not there the whole match, else the length.
 * @param {any} e
 */
export function playedText(e) {
  const played = e.played ?? 0;
  const duration = e.duration ?? 0;
  if (played > 0 && played < duration) return `${clockText(played)} played of ${clockText(duration)}`;
  return `${clockText(duration || played)} played`;
}

/**
 * One entry as its button shows it.
 * @param {any} e
 * @param {(events: any) => string[]} [eventNames] the arena events of the entry by name
 * @returns {ChronicleItem}
 */
export function chronicleItem(e, eventNames = namesOf) {
  const outcome = outcomeOf(e);
  const arena = e.arena ? String(e.arena) : `Arena ${e.arenaId}`;
  const ffa = outcome === 'ffa';
  return {
    id: e.id,
    entry: e,
    result: RESULT_TEXTS[outcome],
    outcome,
    arena,
    head: `${RESULT_TEXTS[outcome]} ${arena} match ${e.match}`,
    when: stampText(e.at),
    bests: bestsSet(e),
    team: ffa ? 'Free for all' : TEAM_NAMES[e.team] ?? '-',
    place: e.place > 0 && e.of > 0 ? `${ordinal(e.place)} of ${e.of}` : '-',
    played: playedText(e),
    level: `level ${e.level}`,
    stats: statsParts(e),
    chips: [...eventNames(e.events), ...namesOf(e.feats), ...namesOf(e.quests)],
    questPoints: e.questPoints > 0 ? ` +${e.questPoints} quest points` : '',
  };
}

/**
 * The entries newest first (by id, highest first).
 * @param {any} view
 * @param {(events: any) => string[]} [eventNames]
 */
export function chronicleItems(view, eventNames) {
  const entries = Array.isArray(view?.entries) ? view.entries.filter((/** @type {any} */ e) => e && e.id > 0) : [];
  return [...entries].sort((a, b) => b.id - a.id).map((e) => chronicleItem(e, eventNames));
}

/** The text of an empty list. @param {any} view */
export const emptyChronicleText = (view) => (recordingOn(view)
  ? 'No matches yet. A match counts when you are in it at its end, after 5 minutes in it (or half a short match), with enough mages in the arena.'
  : 'No matches kept, and the Chronicle is switched off for now.');

/**
 * Rows ranked by score (highest first), then kills (most first), then deaths (fewest first),
 * then their order in the answer; each gets its `rank` from 1.
 * @template {{ score?: number, kills?: number, deaths?: number }} R
 * @param {R[]} rows
 * @returns {(R & { rank: number, at: number })[]}
 */
export function rankScoreboard(rows) {
  const list = (Array.isArray(rows) ? rows : []).map((row, at) => ({ ...row, at }));
  list.sort((a, b) => (b.score ?? 0) - (a.score ?? 0) || (b.kills ?? 0) - (a.kills ?? 0) || (a.deaths ?? 0) - (b.deaths ?? 0) || a.at - b.at);
  return list.map((row, index) => ({ ...row, rank: index + 1 }));
}

/** @param {number} reason @param {number} winner */
export function reasonText(reason, winner) {
  if (reason === LAST_STANDING) return winner ? 'last team standing' : 'nobody left standing';
  return REASONS.get(reason) ?? 'ended by an administrator';
}

/**
 * A match's final scoreboard as the dialog and the panel show it.
 * @param {any} board the `chronicleMatch` answer
 * @param {ChronicleItem} item the entry it belongs to
 */
export function scoreboardView(board, item) {
  const ffa = item.outcome === 'ffa';
  const rows = rankScoreboard(board.rows ?? []);
  const mine = rows.find((row) => row.at === board.me && board.me !== NOBODY) ?? null;
  const shown = rows.map((row) => ({
    rank: row.rank,
    mine: row === mine,
    bot: ((row.flags ?? 0) & ROW_BOT) !== 0,
    arch: isArchMagus(row.class),
    team: row.team ?? 0,
    name: String(row.name ?? ''),
    nameText: `${row.name}${row === mine ? ' (you)' : ''}${((row.flags ?? 0) & ROW_BOT) !== 0 ? ' bot' : ''}${isArchMagus(row.class) ? ' ARCH MAGUS' : ''}`,
    classText: `${className(row.class)} ${row.level}`,
    className: className(row.class),
    teamText: ffa ? '-' : TEAM_NAMES[row.team] ?? '-',
    score: row.score ?? 0,
    kills: row.kills ?? 0,
    deaths: row.deaths ?? 0,
    raises: row.raises ?? 0,
    damage: row.damage ?? 0,
    healing: row.healing ?? 0,
    shrine: `${grouped(row.shrine ?? 0)}${row.shrinesDestroyed > 0 ? ` (${row.shrinesDestroyed} down)` : ''}`,
    pools: row.pools ?? 0,
  }));
  let title;
  if (ffa) {
    const top = shown[0];
    title = top ? `${top.mine ? 'You' : top.name} topped the free for all` : 'The free for all was over';
  } else {
    title = board.winner > 0 ? `${TEAM_NAMES[board.winner] ?? 'A team'} triumphed` : 'The match was a draw';
  }
  let standing;
  if (ffa) standing = mine ? `you placed ${ordinal(mine.rank)} of ${rows.length}` : `${rows.length} took part`;
  else if (!(board.winner > 0)) standing = 'nobody won';
  else standing = board.winner === board.team ? 'your team won' : 'your team lost';
  const length = board.timeLimit > 0 ? `${clockText(board.duration)} of ${clockText(board.timeLimit)}` : clockText(board.duration);
  const subtitle = `${item.arena} - match ${board.match ?? item.entry.match} - ${reasonText(board.reason, board.winner)} - ${standing} - ${length}`;
  const you = `You: ${item.result}, ${item.place} - ${item.stats.join(' · ')}`;
  const teamsSeen = ffa ? [0] : [1, 2, 3].filter((team) => shown.some((row) => row.team === team)
    || (board.shrines ?? []).some((/** @type {any} */ s) => s?.team === team && s.kind > 0));
  const teams = teamsSeen.map((team) => {
    const members = ffa ? shown : shown.filter((row) => row.team === team);
    const sum = (/** @type {'score' | 'kills' | 'deaths' | 'raises'} */ key) => members.reduce((total, row) => total + row[key], 0);
    return { team, name: ffa ? 'Everyone' : TEAM_NAMES[team], players: members.length, score: sum('score'), kills: sum('kills'), deaths: sum('deaths'), raises: sum('raises') };
  });
  const shrines = ffa ? [] : (board.shrines ?? []).filter((/** @type {any} */ s) => s && s.team > 0 && s.kind > 0)
    .map((/** @type {any} */ s) => `${TEAM_NAMES[s.team]} shrine: ${shrineState(s)}`);
  return { title, winnerTeam: ffa ? 0 : board.winner ?? 0, subtitle, you, rows: shown, teams, shrines, ffa };
}

const SHRINE_DOWN = 2;

/** @param {{ bias: number, kind: number }} shrine */
function shrineState(shrine) {
  if (shrine.kind === SHRINE_DOWN) return 'down';
  return `${shrine.bias}% held`;
}

export const SCOREBOARD_COLUMNS = Object.freeze(['#', 'Name', 'Class', 'Team', 'Score', 'Kills', 'Deaths', 'Raises', 'Damage', 'Healing', 'Shrine', 'Pools']);
