import { className } from '../shell/character-classes.js';
import {
  MATCH_MODE, MATCH_STATE, PLAYER_FLAG, SHRINE_KIND, TABLE_FLAG,
  botSkill, botSkillName, inPlayerOrder, isBot, modeName, secondsLeft, victoryTeam,
} from './match-table.js';
import { clockText, counted, ordinal } from './number-words.js';
import { PLAYING_TEAMS, teamName } from './teams.js';

/**
 * The scoreboard as texts and rows, for both of its layouts. The DOM side only lays these out.
 * @typedef {import('./match-table.js').MatchTable} MatchTable
 * @typedef {import('./match-table.js').TablePlayer} TablePlayer
 *
 * @typedef {object} ScoreboardContext
 * @property {number} now
 * @property {number} me the player's own id
 * @property {number} mode
 * @property {string} arena
 * @property {readonly number[]} pools pools held per team, neutral first
 * @property {boolean} showBots
 * @property {(id: number) => { name: string, cls: string } | null | undefined} labelOf
 * @property {(id: number) => string} markOf a name mark, or ""
 * @property {(id: number) => string} ascensionOf an ascension mark, or ""
 * @property {boolean} [beta] the new Modern layout
 * @property {boolean} [detailed] its detailed columns
 *
 * @typedef {object} ScoreRow
 * @property {number} rank
 * @property {number} id
 * @property {number} team
 * @property {boolean} me
 * @property {boolean} bot
 * @property {boolean} dead
 * @property {string} name
 * @property {string} mark
 * @property {string} cls
 * @property {string} level
 * @property {string} levelTitle
 * @property {string} ascension
 * @property {TablePlayer} player
 *
 * @typedef {object} ScoreGroup
 * @property {number} team 0 for everyone in a free for all
 * @property {string} name
 * @property {ScoreRow[]} rows the rows shown
 * @property {number} hidden bots left out
 * @property {TablePlayer[]} all every player of the group, bots included
 */

export const CLASSIC_COLUMNS = Object.freeze(['', 'Name', 'Class', 'Lvl', 'Score', 'Kills', 'Deaths', 'Raises', 'Damage', 'Healing', 'Shrine', 'Pools', 'Ping']);
export const BETA_COLUMNS = Object.freeze(['Player', 'Class', 'Lv', 'Score', 'Kills', 'Deaths', 'Raises']);
export const BETA_DETAIL_COLUMNS = Object.freeze(['Damage', 'Healing', 'Shrine', 'Pools']);
export const SUM_FIELDS = Object.freeze(['score', 'kills', 'deaths', 'raises', 'damage', 'healing', 'shrine', 'pools']);

const FOOTNOTE = 'Hold Tab; the wheel, arrows or Page Up / Down scroll. Score = kills - deaths + raises / 2 (retail). Shrine: bias moved (up on yours, down on theirs).';
const BOTS_HIDDEN_NOTE = ' Players only: Options -> Show bots on the scoreboard.';

/** @param {ScoreboardContext} context */
const isFreeForAll = (context) => context.mode === MATCH_MODE.freeForAll;

/**
 * @param {ScoreboardContext} context
 * @param {TablePlayer} player
 */
export function labelFor(context, player) {
  const label = context.labelOf(player.id);
  return { name: label?.name || `#${player.id}`, cls: label?.cls || className(player.class) };
}

/**
 * The leader's words in an ended free for all: "You top" or "<name> tops".
 * @param {ScoreboardContext} context
 * @param {TablePlayer} leader
 */
function topWords(context, leader) {
  return leader.id === context.me ? 'You top' : `${labelFor(context, leader).name} tops`;
}

/**
 * The status line and the team whose colour it takes.
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 * @param {TablePlayer[]} ordered
 */
export function statusLine(table, context, ordered) {
  const left = (/** @type {number} */ seconds) => secondsLeft(seconds, table.at, context.now);
  if (table.state === MATCH_STATE.ended) {
    const next = ` - next match in ${left(table.nextMatch)} s`;
    if (isFreeForAll(context)) {
      return { text: ordered.length ? `${topWords(context, ordered[0])} it${next}` : `Over${next}`, team: 0 };
    }
    return table.winner ? { text: `${teamName(table.winner)} won${next}`, team: table.winner } : { text: `A draw${next}`, team: 0 };
  }
  const victor = victoryTeam(table.state);
  if (victor) {
    const deed = context.mode === MATCH_MODE.deathmatch ? 'is the last team standing' : 'has conquered all shrines';
    return { text: `${teamName(victor)} ${deed} - the match ends in ${left(table.countdown)} s`, team: victor };
  }
  if (table.flags & TABLE_FLAG.endless) return { text: 'Matches do not end in this arena', team: 0 };
  return { text: `Time left ${clockText(left(table.remaining))}`, team: 0 };
}

/** @param {MatchTable} table */
export function limitsLine(table) {
  let text = `Time limit ${Math.round(table.timeLimit / 60)} min`;
  if (table.killLimit > 0) text += ` - kill limit ${table.killLimit}`;
  if (table.flags & TABLE_FLAG.noBots) text += ' - no bots this match (/bots on)';
  if (table.flags & TABLE_FLAG.fewPlayers) text += ' - too few in match: no experience';
  return text;
}

/** @param {{ kind: number, bias: number }} shrine */
function shrineState(shrine) {
  if (shrine.kind === SHRINE_KIND.indestructible) return 'Indestructible';
  if (shrine.bias >= 100) return 'Undamaged';
  return shrine.bias > 0 ? `Damaged (${shrine.bias}%)` : 'Destroyed';
}

/** @param {MatchTable} table */
const openShrines = (table) => table.shrines.filter((shrine) => shrine.team > 0 && shrine.kind !== SHRINE_KIND.closed);

/** @param {MatchTable} table */
export function shrineTexts(table) {
  return openShrines(table).map((shrine) => `${teamName(shrine.team)} shrine: ${shrineState(shrine)}`);
}

/**
 * "Pools:" and the count per team, or none when no pool is held.
 * @param {MatchTable} table
 * @param {readonly number[]} pools
 */
export function poolsText(table, pools) {
  if (!PLAYING_TEAMS.some((team) => (pools[team] ?? 0) > 0)) return '';
  const shrineTeams = new Set(openShrines(table).map((shrine) => shrine.team));
  const parts = PLAYING_TEAMS.filter((team) => shrineTeams.has(team) || (pools[team] ?? 0) > 0)
    .map((team) => `${teamName(team)} ${pools[team] ?? 0}`);
  return ['Pools:', ...parts, `Neutral ${pools[0] ?? 0}`].join(' ');
}

/**
 * " You are <ordinal> of <n>." or "" while the player is not in the table.
 * @param {TablePlayer[]} ordered
 * @param {number} me
 */
function placeText(ordered, me) {
  const at = ordered.findIndex((player) => player.id === me);
  return at < 0 ? '' : ` You are ${ordinal(at + 1)} of ${ordered.length}.`;
}

/**
 * @param {ScoreboardContext} context
 * @param {TablePlayer} player
 * @param {number} rank
 * @returns {ScoreRow}
 */
function scoreRow(context, player, rank) {
  const label = labelFor(context, player);
  const synced = player.realLevel > player.level;
  return {
    rank,
    id: player.id,
    team: player.team,
    me: player.id === context.me,
    bot: isBot(player),
    dead: (player.flags & PLAYER_FLAG.dead) !== 0,
    name: label.name,
    mark: context.markOf(player.id) || '',
    cls: label.cls,
    level: synced ? `${player.level} (${player.realLevel})` : String(player.level),
    levelTitle: synced ? `Level sync: plays as level ${player.level}, real level ${player.realLevel}` : '',
    ascension: context.ascensionOf(player.id) || '',
    player,
  };
}

/**
 * The tables: one per team present, or "Everyone" in a free for all. Ranks count every
 * player of the group; bots are left out of the rows unless shown, the player never is.
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 * @param {TablePlayer[]} ordered
 * @returns {ScoreGroup[]}
 */
export function scoreGroups(table, context, ordered) {
  const shrineTeams = new Set(openShrines(table).map((shrine) => shrine.team));
  const teams = isFreeForAll(context)
    ? [0]
    : PLAYING_TEAMS.filter((team) => shrineTeams.has(team) || ordered.some((player) => player.team === team));
  return teams.map((team) => {
    const all = team === 0 ? ordered : ordered.filter((player) => player.team === team);
    const rows = [];
    all.forEach((player, index) => {
      if (context.showBots || !isBot(player) || player.id === context.me) rows.push(scoreRow(context, player, index + 1));
    });
    return { team, name: team === 0 ? 'Everyone' : teamName(team), rows, hidden: all.length - rows.length, all };
  });
}

/**
 * @param {TablePlayer[]} players
 * @returns {Record<string, number>}
 */
export function sums(players) {
  /** @type {Record<string, number>} */
  const total = {};
  for (const field of SUM_FIELDS) total[field] = players.reduce((sum, player) => sum + (/** @type {any} */ (player)[field] ?? 0), 0);
  return total;
}

/** @param {number} hidden */
export const hiddenBotsText = (hidden) => `${counted(hidden, 'bot')} hidden (Options: Show bots on the scoreboard)`;

/**
 * The ping cell: "<ms> ms", "-" for 0, a bot's skill name, or the layout's word for a bot
 * without one.
 * @param {ScoreRow} row
 * @param {string} unskilled
 */
export function pingCell(row, unskilled) {
  if (row.bot) {
    const skill = botSkill(row.player);
    const name = botSkillName(skill);
    return name ? { text: name, title: `Bot, skill ${skill} of 5` } : { text: unskilled, title: '' };
  }
  return { text: row.player.ping > 0 ? `${row.player.ping} ms` : '-', title: '' };
}

/** @param {ScoreRow} row */
export function nameSuffixes(row) {
  return `${row.me ? ' (you)' : ''}${row.dead ? ' (dead)' : ''}${row.player.flags & PLAYER_FLAG.god ? ' (GOD)' : ''}`;
}

/** @param {TablePlayer} player */
export const shrineCell = (player) => (player.shrinesDestroyed > 0 ? `${player.shrine} (${player.shrinesDestroyed} down)` : String(player.shrine));

/**
 * The classic layout.
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 */
export function scoreboardModel(table, context) {
  const ordered = inPlayerOrder(table.players);
  const groups = scoreGroups(table, context, ordered);
  const botsHidden = !context.showBots;
  return {
    head: `${context.arena} - match ${table.match}`,
    mode: modeName(context.mode),
    status: statusLine(table, context, ordered),
    limits: limitsLine(table),
    shrines: shrineTexts(table),
    pools: poolsText(table, context.pools),
    freeForAll: isFreeForAll(context) ? `Free for all: no teams, everyone is an enemy.${placeText(ordered, context.me)}` : '',
    groups: groups.map((group) => ({
      ...group,
      hiddenText: group.hidden > 0 ? hiddenBotsText(group.hidden) : '',
      footer: { label: `${group.name} (${group.all.length})`, ...sums(group.all) },
    })),
    footnote: botsHidden ? FOOTNOTE + BOTS_HIDDEN_NOTE : FOOTNOTE,
  };
}

/**
 * The decided state in the new layout's sub-line, with its team.
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 */
function decidedState(table, context) {
  if (table.state === MATCH_STATE.ended) {
    if (isFreeForAll(context)) return { text: 'Match over', team: 0 };
    return table.winner ? { text: `${teamName(table.winner)} won`, team: table.winner } : { text: 'A draw', team: 0 };
  }
  const victor = victoryTeam(table.state);
  return victor ? { text: `${teamName(victor)} conquered every shrine`, team: victor } : null;
}

/**
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 */
function betaClock(table, context) {
  const left = (/** @type {number} */ seconds) => secondsLeft(seconds, table.at, context.now);
  if (table.state === MATCH_STATE.ended) return `Next in ${left(table.nextMatch)} s`;
  if (victoryTeam(table.state)) return `Ends in ${left(table.countdown)} s`;
  return clockText(left(table.remaining));
}

/**
 * The heading of a team in the new layout: "Shrine <n>%" (or "Indestructible") and its pools.
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 * @param {number} team
 */
function betaTeamShrine(table, context, team) {
  if (team === 0) return null;
  const shrine = openShrines(table).find((candidate) => candidate.team === team);
  const pools = counted(context.pools[team] ?? 0, 'pool');
  if (!shrine) return { shrine: '', down: false, pools };
  const indestructible = shrine.kind === SHRINE_KIND.indestructible;
  return {
    shrine: `Shrine ${indestructible ? 'Indestructible' : `${shrine.bias}%`}`,
    down: !indestructible && shrine.bias <= 0,
    pools,
  };
}

/**
 * The new Modern layout.
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 */
export function betaScoreboardModel(table, context) {
  const ordered = inPlayerOrder(table.players);
  const ffa = isFreeForAll(context);
  const players = ordered.filter((player) => !isBot(player)).length;
  const detailed = context.detailed === true;
  return {
    arena: context.arena,
    sub: `${modeName(context.mode)} ◆ Match ${table.match}`,
    decided: decidedState(table, context),
    clock: betaClock(table, context),
    players: counted(players, 'player'),
    showBots: context.showBots,
    detailed,
    columns: [...BETA_COLUMNS, ...(detailed ? BETA_DETAIL_COLUMNS : []), 'Ping'],
    groups: scoreGroups(table, context, ordered).map((group) => ({
      ...group,
      heading: group.team === 0 ? 'Everyone (free for all)' : group.name,
      shrine: ffa ? null : betaTeamShrine(table, context, group.team),
      hiddenText: group.hidden > 0 ? `${counted(group.hidden, 'bot')} hidden` : '',
    })),
    neutralPools: ffa ? '' : counted(context.pools[0] ?? 0, 'neutral pool'),
  };
}
