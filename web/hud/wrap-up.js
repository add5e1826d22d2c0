import { className } from '../shell/character-classes.js';
import { counted, ordinal, stayDuration, thousands } from './number-words.js';
import { teamName } from './teams.js';

/**
 * The wrap-up of a stay in an arena as texts: who the player was, how long he stayed, the
 * three sections of figures and the table of everyone who played meanwhile.
 * @typedef {object} StayPlayer
 * @property {string} name bots end in " [bot]"
 * @property {number} team
 * @property {number} class
 * @property {number} level
 * @property {number} score
 * @property {number} kills
 * @property {number} deaths
 * @property {number} raises
 * @property {number} damage
 * @property {number} healing
 * @property {number} exp
 * @property {number} seconds
 * @property {number} flags 1 bot, 2 left, 4 the player
 *
 * @typedef {Record<string, any> & { players: StayPlayer[] }} WrapUpRecord the session's stay wrap-up
 * @typedef {{ label: string, value: string, sub?: boolean }} SectionRow
 * @typedef {{ title: string, rows: SectionRow[] }} Section
 */

const STAY_FLAG = { bot: 1, left: 2, me: 4 };
const GOD_MODE = 2;
const BOT_SUFFIX = ' [bot]';

/** @param {string} name */
const withoutBot = (name) => (name.endsWith(BOT_SUFFIX) ? name.slice(0, -BOT_SUFFIX.length) : name);

/**
 * @param {WrapUpRecord} stay
 * @returns {Section[]}
 */
export function wrapUpSections(stay) {
  /** @type {SectionRow[]} */
  const experience = [{ label: 'Experience gained', value: thousands(stay.experience) }];
  if (stay.experience !== 0) {
    experience.push({ label: 'combat / objective / bonus', value: `${thousands(stay.combat)} / ${thousands(stay.objective)} / ${thousands(stay.bonus)}`, sub: true });
  }
  experience.push({ label: 'Experience to date', value: thousands(stay.total) });
  if (stay.level > stay.levelFrom) {
    const ups = stay.level - stay.levelFrom;
    experience.push({ label: 'Level', value: `${stay.levelFrom} -> ${stay.level} (${counted(ups, 'level-up')})` });
  }
  if (stay.nextLevel > 0) {
    if (stay.total >= stay.nextLevel) experience.push({ label: 'Next level', value: `You can make ${ordinal(stay.level + 1)} level!` });
    else experience.push({ label: `To level ${stay.level + 1}`, value: thousands(Math.max(0, stay.nextLevel - stay.total)) });
  }
  const kills = stay.botKills > 0 ? `${thousands(stay.kills)} (${counted(stay.botKills, 'bot')})` : thousands(stay.kills);
  const deaths = stay.botDeaths > 0 ? `${thousands(stay.deaths)} (${stay.botDeaths} to bots)` : thousands(stay.deaths);
  return [
    { title: 'Experience', rows: experience },
    {
      title: 'Combat',
      rows: [
        { label: 'Score', value: thousands(stay.score) },
        { label: 'Kills', value: kills },
        { label: 'Deaths', value: deaths },
        { label: 'Raises', value: thousands(stay.raises) },
        { label: 'Damage dealt', value: thousands(stay.damage) },
        { label: 'Damage taken', value: thousands(stay.damageTaken) },
        { label: 'Healing given', value: thousands(stay.healing) },
      ],
    },
    {
      title: 'Objectives',
      rows: [
        { label: 'Shrine bias moved', value: thousands(stay.shrineBias) },
        { label: 'Shrines brought down', value: thousands(stay.shrinesDestroyed) },
        { label: 'Pools taken', value: thousands(stay.pools) },
        { label: 'Orbs captured', value: thousands(stay.orbs) },
      ],
    },
  ];
}

/** @param {WrapUpRecord} stay */
export function wrapUpWho(stay) {
  const own = stay.players.find((player) => player.flags & STAY_FLAG.me);
  const name = own ? withoutBot(own.name) : 'You';
  return `${name} the ${ordinal(stay.level)} level ${className(stay.class)}${stay.team > 0 ? ` of ${teamName(stay.team)}` : ''}`;
}

/** @param {WrapUpRecord} stay */
export function wrapUpStayLine(stay) {
  const matches = stay.matches > 0 ? ` · ${counted(stay.matches, 'match', 'matches')} ended while you were there (${stay.wins} won)` : '';
  return `${stay.arenaName} · time in the arena: ${stayDuration(stay.seconds)}${matches}`;
}

export const GOD_MODE_NOTE = 'God mode was on: no experience, and this stay keeps no lifetime statistics.';
export const WRAP_UP_FOOTNOTE = "Each line is that player's own stay here (those who left: until they left). Score = kills - deaths + raises / 2.";
export const WRAP_UP_COLUMNS = Object.freeze(['Name', 'Class', 'Lvl', 'Score', 'Kills', 'Deaths', 'Raises', 'Damage', 'Healing', 'Exp', 'Time']);

/** @param {WrapUpRecord} stay */
export const godModeWasOn = (stay) => (stay.flags & GOD_MODE) !== 0;

/**
 * Everyone of the stay: by score, then kills (both descending), then name.
 * @param {WrapUpRecord} stay
 */
export function wrapUpRows(stay) {
  return [...stay.players].sort((a, b) => b.score - a.score || b.kills - a.kills || a.name.localeCompare(b.name)).map((player) => {
    const bot = (player.flags & STAY_FLAG.bot) !== 0;
    const left = (player.flags & STAY_FLAG.left) !== 0;
    const mine = (player.flags & STAY_FLAG.me) !== 0;
    return {
      player,
      name: `${withoutBot(player.name)}${mine ? ' (you)' : ''}`,
      bot,
      left,
      mine,
      cells: [className(player.class), String(player.level), thousands(player.score), thousands(player.kills), thousands(player.deaths),
        thousands(player.raises), thousands(player.damage), thousands(player.healing), bot ? '-' : thousands(player.exp), stayDuration(player.seconds)],
    };
  });
}

/**
 * "<team>: <k> kills, <r> raises" per team that played, joined by " · ".
 * @param {WrapUpRecord} stay
 */
export function wrapUpTeamLine(stay) {
  const teams = [...new Set(stay.players.map((player) => player.team))].filter((team) => team > 0).sort((a, b) => a - b);
  return teams.map((team) => {
    const players = stay.players.filter((player) => player.team === team);
    const kills = players.reduce((sum, player) => sum + player.kills, 0);
    const raises = players.reduce((sum, player) => sum + player.raises, 0);
    return `${teamName(team)}: ${counted(kills, 'kill')}, ${counted(raises, 'raise')}`;
  }).join(' · ');
}
