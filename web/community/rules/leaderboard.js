import { className, isArchMagus } from '../../menus/rules/classes.js';
import { TEAM_NAMES } from '../../menus/rules/arena-rules.js';
import { ascensionMark, ascensionOf, ascensionText, grouped } from '../../menus/rules/levels.js';
import { bigNumberText, kdText, plural, winPercentText } from './number-texts.js';
import { dateText, monthDayText, stampText, weekLeftText, weekdayMonthDay } from './time-texts.js';

/**
 * The leaderboard's tabs, filters and texts, and each answer prepared as the rows and lines
 * the dialog shows.
 *
 * @typedef {{ id: string, tab: string, title: string }} LeaderboardTab
 * @typedef {{ tab: string, cls: number }} LeaderboardChoice
 * @typedef {{ cells: string[], mine: boolean, titles?: Record<number, string>, progress?: number }} BoardRow
 * @typedef {object} BoardView
 * @property {string} status
 * @property {string[]} columns
 * @property {number} sorted the index of the sorted column, -1 for none
 * @property {BoardRow[]} rows
 * @property {string} empty the text of an empty table
 * @property {string} note
 */

const KD_FIGHTS = 10;
const WIN_RATE_MATCHES = 5;
const ASCENSION_MOST = 50;
const PER_ACCOUNT = 2;
const OWN_ROW = 1;
const PRIVATE_MATCH = 2;
const OWN_BEST = 4;
const LAST_WEEK = 1;
const RECORDS_OFF = 2;
const NO_BOARD_KEPT = 4;

/** The ranked boards; the index sent to the server is the position here. */
export const BOARDS = Object.freeze([
  { id: 'level', tab: 'Level', title: 'Level, then experience' },
  { id: 'kills', tab: 'Kills', title: 'Player kills (bots not counted)' },
  { id: 'kd', tab: 'K/D', title: `Player kills per death, with at least ${KD_FIGHTS} player kills + deaths` },
  { id: 'wins', tab: 'Wins', title: 'Matches won' },
  { id: 'winrate', tab: 'Win rate', title: `Matches won of those counted, with at least ${WIN_RATE_MATCHES}` },
  { id: 'bots', tab: 'Bot kills', title: 'Kills of bots (their own board)' },
].map((board) => Object.freeze(board)));

/** @type {readonly LeaderboardTab[]} */
export const LEADERBOARD_TABS = Object.freeze([
  ...BOARDS,
  { id: 'mine', tab: 'My characters', title: "Your characters' lifetime statistics" },
  { id: 'records', tab: 'Match records', title: "This week's best single matches: most kills, experience, damage and healing in one match" },
  { id: 'ascension', tab: 'Ascension', title: "Characters past the level cap, by Ascension then experience; and this week's experience earned at the cap" },
].map((tab) => Object.freeze(tab)));

/** Wire numbers of the class filter: the four first classes by name, then the trial classes. */
export const CLASS_FILTERS = Object.freeze([
  { wire: 0, label: 'All classes' },
  ...[0, 1, 2, 3].map((id) => ({ wire: id + 1, label: className(id) })).sort((a, b) => a.label.localeCompare(b.label)),
  { wire: 6, label: 'Druid' },
  { wire: 7, label: 'Bard' },
].map((filter) => Object.freeze(filter)));

export const RECORD_LISTS = Object.freeze([
  { list: 0, label: 'Most kills in one match', column: 'Kills' },
  { list: 1, label: 'Most experience in one match', column: 'Experience' },
  { list: 2, label: 'Most damage in one match', column: 'Damage' },
  { list: 3, label: 'Most healing in one match', column: 'Healing' },
].map((list) => Object.freeze(list)));

export const RECORD_LENGTHS = Object.freeze([0, 15, 30, 45, 60].map((minutes) => Object.freeze({ minutes, label: minutes ? `${minutes} min` : 'All' })));

const BOT_KINDS = ['vs Matched bots', 'vs Tougher bots', 'vs Mixed bots', 'No bots'];

export const LEADERBOARD_TITLE = "Leaderboard: top players by level, kills, K/D and wins; your own statistics; the week's Match records";
export const RECORDS_LABEL = 'Match records';

/** @param {number} wire */
export const classFilterLabel = (wire) => CLASS_FILTERS.find((filter) => filter.wire === wire)?.label ?? 'All classes';

/** @param {string} id */
export const tabOf = (id) => LEADERBOARD_TABS.find((tab) => tab.id === id) ?? LEADERBOARD_TABS[0];

/** The board index sent for a ranked tab, -1 for the others. @param {string} id */
export const boardIndex = (id) => BOARDS.findIndex((board) => board.id === id);

/**
 * The remembered tab and class from "cv.leaderboard"; anything unknown opens "level" and all
 * classes.
 * @param {string | null | undefined} text
 * @returns {LeaderboardChoice}
 */
export function readLeaderboardChoice(text) {
  let stored = null;
  try {
    stored = text ? JSON.parse(text) : null;
  } catch {
    stored = null;
  }
  const tab = LEADERBOARD_TABS.some((entry) => entry.id === stored?.tab) ? stored.tab : 'level';
  const cls = CLASS_FILTERS.some((filter) => filter.wire === stored?.cls) ? stored.cls : 0;
  return { tab, cls };
}

/** Which controls a tab shows. @param {string} tab */
export const tabControls = (tab) => ({ classes: tab !== 'mine', filter: tab !== 'mine' && tab !== 'records' });

/** @param {number} team */
const teamText = (team) => (team > 0 ? TEAM_NAMES[team] ?? '-' : '-');

/** @param {string} name @param {string} typed */
const nameMatches = (name, typed) => !typed || name.toLowerCase().includes(typed.toLowerCase());

const RANKED_COLUMNS = ['#', 'Name', 'Class', 'Level', 'Experience', 'Team', 'Kills', 'Deaths', 'K/D', 'Bot kills', 'Matches', 'W-L-D', 'Win %'];
const SORTED_COLUMN = { level: 'Level', kills: 'Kills', kd: 'K/D', wins: 'W-L-D', winrate: 'Win %', bots: 'Bot kills' };

/**
 * A ranked board's answer as the table shows it, the name filter applied.
 * @param {string} tabId one of the ranked boards
 * @param {number} cls the class filter's wire number
 * @param {any} answer the `leaderboard` answer
 * @param {string} [typed] the name filter
 * @returns {BoardView}
 */
export function rankedBoardView(tabId, cls, answer, typed = '') {
  const tab = tabOf(tabId);
  const board = BOARDS.find((entry) => entry.id === tabId) ?? BOARDS[0];
  const columns = tabId === 'level' ? RANKED_COLUMNS : RANKED_COLUMNS.filter((column) => column !== 'Experience');
  const all = Array.isArray(answer?.rows) ? answer.rows : [];
  const label = classFilterLabel(cls);
  let status = `${tab.tab} · ${label}`;
  if (all.length > 0) {
    status += ` · top ${all.length} of ${answer.total ?? all.length}`;
    if (answer.age > 0) status += ` · as of ${answer.age} s ago`;
  }
  const fights = answer?.minFights > 0 ? answer.minFights : KD_FIGHTS;
  const counted = answer?.minMatches > 0 ? answer.minMatches : WIN_RATE_MATCHES;
  const rows = all.filter((/** @type {any} */ row) => nameMatches(String(row.name ?? ''), typed)).map((/** @type {any} */ row) => {
    const mine = (row.flags & OWN_ROW) !== 0;
    const cells = [
      String(row.position), `${row.name}${mine ? ' (yours)' : ''}`, className(row.class), String(row.level),
      ...(tabId === 'level' ? [bigNumberText(row.experience)] : []),
      teamText(row.team), grouped(row.kills), grouped(row.deaths), kdText(row.kills, row.deaths), grouped(row.botKills),
      grouped(row.matches), `${row.wins}-${row.losses}-${row.draws}`, winPercentText(row.wins, row.matches),
    ];
    return { cells, mine };
  });
  let empty = 'Nobody on this board yet - be the first.';
  if (typed && all.length > 0) empty = 'No name matches.';
  else if (tabId === 'kd') empty = `Nobody has ${fights} player kills + deaths yet.`;
  else if (tabId === 'winrate') empty = `Nobody has ${counted} counted matches yet.`;
  const title = board.id === 'kd' ? `Player kills per death, with at least ${fights} player kills + deaths`
    : board.id === 'winrate' ? `Matches won of those counted, with at least ${counted}` : board.title;
  return {
    status,
    columns,
    sorted: columns.indexOf(/** @type {Record<string, string>} */ (SORTED_COLUMN)[tabId]),
    rows,
    empty,
    note: `${title}. Kills, deaths and K/D count players only (bots have their own board). A match counts after 5 minutes in it; leaving early is not a loss. Top 50; updated every few seconds.`,
  };
}

/**
 * One card of "My characters".
 * @typedef {object} StatsCard
 * @property {number} slot
 * @property {string} name
 * @property {string} line " Level …" with the class, and the main team
 * @property {string} places "#{rank} overall · #{classRank} {class}", or ""
 * @property {boolean} chronicle whether the card offers its Chronicle
 * @property {string} archNote the Arch Magus's text, or ""
 * @property {{ label: string, value: string, title?: string }[]} stats
 * @property {string} ascension the Ascension progress past the cap, or ""
 * @property {string} since
 */

const MAIN_TEAMS = /** @type {const} */ ([['chaos', 1], ['order', 2], ['balance', 3]]);

/** @param {any} row */
function mainTeam(row) {
  let best = 0;
  let most = 0;
  for (const [key, team] of MAIN_TEAMS) {
    if ((row[key] ?? 0) > most) {
      most = row[key];
      best = team;
    }
  }
  return best || row.team || 0;
}

/**
 * "My characters" from `myStats`: the status line and a card per character.
 * @param {any[]} rows
 * @param {number} cap the level cap
 */
export function myCharactersView(rows, cap) {
  const list = Array.isArray(rows) ? rows : [];
  const status = list.length === 0 ? 'No characters yet: make one in the study.' : `Your ${list.length} character${plural(list.length)}`;
  const cards = list.map((row) => statsCard(row, cap));
  return {
    status,
    cards,
    note: "Lifetime statistics since the date on each card. Places are on the level boards (all classes, and the character's class).",
  };
}

/**
 * @param {any} row a `characterStats` row
 * @param {number} cap
 * @returns {StatsCard}
 */
export function statsCard(row, cap) {
  const arch = isArchMagus(row.class);
  const ascension = ascensionOf({ class: row.class, level: row.level, experience: row.experience ?? 0 }, cap);
  const mark = ascensionMark(ascension);
  const team = mainTeam(row);
  const line = ` Level ${row.level}${mark ? ` ${mark}` : ''} ${className(row.class)}${team ? ` · mostly ${TEAM_NAMES[team]}` : ''}`;
  const places = !arch && row.rank > 0 ? `#${row.rank} overall${row.classRank > 0 ? ` · #${row.classRank} ${className(row.class)}` : ''}` : '';
  if (arch) {
    return {
      slot: row.slot, name: row.name, line, places: '', chronicle: false, stats: [], ascension: '', since: '',
      archNote: "An Arch Magus's matches, kills and deaths are not counted: it has no statistics and is never on the leaderboard.",
    };
  }
  const stats = [
    { label: 'Kills', value: grouped(row.kills) },
    { label: 'Deaths', value: grouped(row.deaths) },
    { label: 'K/D', value: kdText(row.kills, row.deaths) },
    { label: 'Bot kills', value: grouped(row.botKills) },
    { label: 'Deaths to bots', value: grouped(row.botDeaths) },
    { label: 'Raises', value: grouped(row.raises), title: `${grouped(row.botRaises ?? 0)} of them bots` },
    { label: 'Matches', value: grouped(row.matches) },
    { label: 'Wins', value: grouped(row.wins) },
    { label: 'Losses', value: grouped(row.losses) },
    { label: 'Draws', value: grouped(row.draws) },
    { label: 'Left early', value: grouped(row.left ?? 0) },
    { label: 'Damage', value: grouped(row.damage ?? 0) },
    { label: 'Healing', value: grouped(row.healing ?? 0) },
    { label: 'Shrine bias', value: grouped(row.shrineBias ?? 0) },
    { label: 'Shrines down', value: grouped(row.shrinesDestroyed ?? 0) },
    { label: 'Pools', value: grouped(row.pools ?? 0) },
    { label: 'Best kills', value: grouped(row.bestKills ?? 0) },
  ];
  return {
    slot: row.slot,
    name: row.name,
    line,
    places,
    chronicle: true,
    archNote: '',
    stats,
    ascension: ascension.ascension > 0 || ascension.above > 0 ? ascensionText(ascension) : '',
    since: row.since > 0 ? `Since ${dateText(row.since)} · ${grouped(row.experience ?? 0)} experience` : `${grouped(row.experience ?? 0)} experience`,
  };
}

/**
 * The heading, lists and status of "Match records".
 * @param {any} answer the `matchRecords` answer
 * @param {{ lastWeek: boolean, cls: number, minutes: number, now: number }} asked `now` in Unix seconds
 */
export function recordsView(answer, asked) {
  const lengthLabel = asked.minutes ? `${asked.minutes} min matches` : 'all lengths';
  const status = `${RECORDS_LABEL} · ${classFilterLabel(asked.cls)} · ${lengthLabel} · ${asked.lastWeek ? "last week's final board" : 'this week so far'}`;
  const flags = answer?.flags ?? 0;
  if (flags & RECORDS_OFF) return { status, heading: '', message: `${RECORDS_LABEL} are switched off for now.`, lists: [] };
  if (asked.lastWeek && flags & NO_BOARD_KEPT) return { status, heading: '', message: 'No board is kept for last week.', lists: [] };
  let heading = `Week of ${monthDayText(answer.weekStart)} - ${monthDayText(answer.weekEnd)}`;
  if (!asked.lastWeek && !(flags & LAST_WEEK)) heading += ` · ends in ${weekLeftText(answer.weekEnd - asked.now)}`;
  const rows = Array.isArray(answer?.rows) ? answer.rows : [];
  const lists = RECORD_LISTS.map((list) => {
    const own = rows.filter((/** @type {any} */ row) => row.list === list.list);
    const top = own.filter((/** @type {any} */ row) => !(row.flags & OWN_BEST)).map((/** @type {any} */ row) => recordRow(row, list));
    const below = own.filter((/** @type {any} */ row) => row.flags & OWN_BEST).map((/** @type {any} */ row) => recordRow(row, list));
    const best = own.find((/** @type {any} */ row) => row.flags & OWN_ROW);
    return {
      label: list.label,
      columns: ['#', 'Name', 'Class', 'Level', list.column, 'Arena', 'Mode', 'Length', 'When'],
      rows: [...top, ...below],
      empty: asked.lastWeek ? 'Nobody set a record that week.' : 'No record yet this week - be the first.',
      best: best ? `Your best this week: ${grouped(best.value)} (${best.name})` : 'You have no match on this list this week.',
    };
  });
  return { status, heading, message: '', lists };
}

/** @param {any} row @param {{ column: string }} list @returns {BoardRow} */
function recordRow(row, list) {
  const kind = ((row.flags >> 3) & 7) - 1;
  const tag = BOT_KINDS[kind] ?? '';
  const arena = `${row.arena}${row.flags & PRIVATE_MATCH ? ' (private)' : ''}${tag ? ` ${tag}` : ''}`;
  const place = row.flags & OWN_BEST ? (row.place > 0 ? `#${row.place}` : '-') : String(row.place);
  return {
    cells: [place, row.name, className(row.class), String(row.level), grouped(row.value), arena, row.mode, row.limit ? `${row.limit} min` : '-', weekdayMonthDay(row.at)],
    mine: (row.flags & OWN_ROW) !== 0,
    titles: { 8: stampText(row.at) },
  };
}

/**
 * The Ascension board, all-time or this week.
 * @param {any} answer the `ascensionBoard` answer
 * @param {{ week: boolean, cls: number }} asked
 * @param {string} [typed]
 * @returns {BoardView}
 */
export function ascensionView(answer, asked, typed = '') {
  const all = Array.isArray(answer?.rows) ? answer.rows : [];
  const cap = answer?.cap || 0;
  let status = `Ascension · ${classFilterLabel(asked.cls)} · ${asked.week ? 'this week' : 'all-time'}`;
  if (all.length > 0) {
    status += ` · top ${all.length} of ${answer.total ?? all.length}`;
    if (answer.age > 0) status += ` · as of ${answer.age} s ago`;
  }
  const columns = ['#', 'Name', 'Class', 'Level', 'Ascension', 'Progress', 'Experience', ...(asked.week ? ['This week'] : [])];
  const rows = all.filter((/** @type {any} */ row) => nameMatches(String(row.name ?? ''), typed)).map((/** @type {any} */ row) => {
    const a = ascensionOf({ class: row.class, level: row.level, experience: row.experience }, cap);
    return {
      cells: [String(row.position), row.name, className(row.class), `${row.level}${row.ascension > 0 ? ` ✦${row.ascension}` : ''}`,
        String(row.ascension), ascensionText(a), bigNumberText(row.experience), ...(asked.week ? [bigNumberText(row.week)] : [])],
      mine: (row.flags & OWN_ROW) !== 0,
      progress: a.fraction,
    };
  });
  let empty = asked.week ? `Nobody has earned experience at level ${cap} this week yet.` : `Nobody has reached Ascension 1 yet - reach level ${cap} and keep going.`;
  if (typed && all.length > 0) empty = 'No name matches.';
  const n = answer?.perAccount > 0 ? answer.perAccount : PER_ACCOUNT;
  const limit = `At most ${n} character${plural(n)} an account.`;
  const note = asked.week
    ? `Experience earned at level ${cap} this week (the week starts Sunday 8 PM ET). ${limit} Ascension is for prestige only: it changes nothing in play.`
    : `Experience past level ${cap} climbs Ascension 1 to ${ASCENSION_MOST}; ranked by Ascension, then experience. ${limit} Ascension is for prestige only: it changes nothing in play.`;
  return { status, columns, sorted: asked.week ? columns.length - 1 : 4, rows, empty, note: `${note} Ascension ${ASCENSION_MOST} is the highest.` };
}
