/**
 * Reading the session's match table: its states, modes and flags, the seconds left in it and
 * the order players are listed in.
 * @typedef {object} TablePlayer
 * @property {number} id
 * @property {number} team
 * @property {number} class
 * @property {number} level
 * @property {number} realLevel
 * @property {number} score
 * @property {number} kills
 * @property {number} deaths
 * @property {number} raises
 * @property {number} damage
 * @property {number} healing
 * @property {number} shrine bias moved
 * @property {number} shrinesDestroyed
 * @property {number} pools
 * @property {number} ping
 * @property {number} flags 1 bot, 2 dead, 32 god, a bot's skill in bits 2 to 4
 *
 * @typedef {object} MatchTable
 * @property {number} match
 * @property {number} state
 * @property {number} winner
 * @property {number} countdown
 * @property {number} nextMatch
 * @property {number} remaining
 * @property {number} at the local time the table came
 * @property {number} timeLimit
 * @property {number} killLimit
 * @property {number} flags
 * @property {{ team: number, kind: number, bias: number }[]} shrines
 * @property {TablePlayer[]} players
 */

export const MATCH_STATE = Object.freeze({ normal: 0, ended: 1, oneMinute: 2 });
const VICTORY_TEAMS = new Map([[3, 1], [4, 3], [5, 2]]);

export const MATCH_MODE = Object.freeze({ conquest: 0, captureTheFlag: 1, twoTeams: 2, freeForAll: 3, deathmatch: 4, custom: 6 });
const MODE_NAMES = new Map([
  [0, 'Conquest'], [1, 'Capture the Flag'], [2, 'Two Teams'], [3, 'Free for All'], [4, 'Deathmatch'], [6, 'Custom'],
]);

/** What each mode but Conquest asks of the players, in one sentence. */
const MODE_DESCRIPTIONS = new Map([
  [MATCH_MODE.captureTheFlag, 'Capture the Flag: carry the orbs home.'],
  [MATCH_MODE.twoTeams, 'Two Teams: two teams, one shrine each.'],
  [MATCH_MODE.freeForAll, 'Free for All: no teams, everyone is an enemy.'],
  [MATCH_MODE.deathmatch, 'Deathmatch: the last team standing wins.'],
]);

export const TABLE_FLAG = Object.freeze({ fewPlayers: 1, endless: 2, noBots: 4 });
export const PLAYER_FLAG = Object.freeze({ bot: 1, dead: 2, god: 32 });
export const SHRINE_KIND = Object.freeze({ closed: 1, indestructible: 2 });

const BOT_SKILLS = ['Novice', 'Apprentice', 'Adept', 'Veteran', 'Master'];

/**
 * Seconds left of a count the table gave `at`.
 * @param {number} seconds
 * @param {number} at
 * @param {number} now
 */
export function secondsLeft(seconds, at, now) {
  return Math.max(0, Math.ceil(seconds - (now - at) / 1000));
}

/**
 * Score descending, then kills descending, then deaths ascending.
 * @param {TablePlayer} a
 * @param {TablePlayer} b
 */
export function playerOrder(a, b) {
  return b.score - a.score || b.kills - a.kills || a.deaths - b.deaths;
}

/** @param {readonly TablePlayer[]} players */
export const inPlayerOrder = (players) => [...players].sort(playerOrder);

/** @param {number} mode */
export const modeName = (mode) => MODE_NAMES.get(mode) ?? 'Custom';

/** The mode's description, or "" for a mode without one. @param {number} mode */
export const modeDescription = (mode) => MODE_DESCRIPTIONS.get(mode) ?? '';

/**
 * The team a victory state names, or 0.
 * @param {number} state
 */
export const victoryTeam = (state) => VICTORY_TEAMS.get(state) ?? 0;

/** @param {TablePlayer} player */
export const isBot = (player) => (player.flags & PLAYER_FLAG.bot) !== 0;

/** @param {TablePlayer} player */
export const botSkill = (player) => (player.flags >> 2) & 7;

/**
 * A bot's skill name, or "" for a bot without one.
 * @param {number} skill 1 to 5
 */
export const botSkillName = (skill) => BOT_SKILLS[skill - 1] ?? '';
