import { teamLetter } from '../classic/team-colours.js';
import { TEAM_NAMES } from '../hud/teams.js';
import { shownName } from '../menus/rules/classes.js';
import { teamNumber } from './team-number.js';
import { teamColour } from './view-colours.js';

/**
 * The plate over another player's head: its text and colour, the ghost's minor plate, the
 * second line (developer, community manager, guild or season title), the honour laurel, the
 * team letter and the ally health bar. Names stay as given: the renderer draws them as text.
 *
 * @typedef {import('./view-colours.js').ViewColours} ViewColours
 * @typedef {object} PlatePlayer
 * @property {string} name
 * @property {number} team
 * @property {number} characterClass
 * @property {boolean} dead
 * @property {boolean} [ghost] dead and no longer dying (the dead when not given)
 * @property {number} status
 * @property {{ name: string, hpPct?: number | null, windingUp?: boolean } | null} [monster]
 * @property {boolean} [bounty] the bounty target
 * @property {{ hp: number, maxHp: number } | null} [goblin] the event goblin's health
 * @property {number} [orbTeam] the team of the orb it carries, 0 for none
 * @property {boolean} [bot] a bot, a non-player character or a match player flagged as a bot
 * @property {string} [badge] the mark of its season title
 * @property {string} [seasonTitle]
 * @property {'dev' | 'cm' | null} [staff]
 * @property {boolean} [honour]
 * @property {{ tag: string, name: string } | null} [guild]
 * @property {number} [health] 0..100 from the team health list
 * @typedef {object} PlateViewer
 * @property {number} characterClass
 * @property {number} team
 * @property {boolean} freeForAll
 * @property {boolean} teamMarks
 * @property {boolean} allyBars the ally bars show for the viewer's class
 * @property {'none' | 'tag' | 'full'} guildDisplay
 * @typedef {{ text: string, color: string, outline?: string, minor?: boolean, sub?: string, subColor?: string,
 *   laurel?: string, mark?: string, markColor?: string, bar?: number, barColor?: string }} Nameplate
 */

const CLERIC = 3;
const ARCH_MAGUS = 4;
const HURT = 64;

/** @param {unknown} value */
const textOf = (value) => (typeof value === 'string' ? value : '');

/** @param {number} value */
const percent = (value) => Math.max(1, Math.min(100, Math.round(value)));

/**
 * The guild plate: the name, "<name> [<tag>]", or in the full display the name with the guild's name below.
 * @param {PlatePlayer} player @param {PlateViewer['guildDisplay']} display
 * @returns {{ text: string, sub: string }}
 */
export function guildPlate(player, display) {
  const name = textOf(player.name);
  const tag = textOf(player.guild?.tag);
  if (!tag || display === 'none') return { text: name, sub: '' };
  if (display === 'full') return { text: name, sub: `<${textOf(player.guild?.name)}>` };
  return { text: `${name} [${tag}]`, sub: '' };
}

/** The season mark of a player, none for bots. @param {PlatePlayer} player */
export const markOf = (player) => (player.bot ? '' : textOf(player.badge));

/**
 * The second line of a living player's plate.
 * @param {PlatePlayer} player @param {PlateViewer} viewer @param {ViewColours} colours
 * @returns {{ sub?: string, subColor?: string, laurel?: string }}
 */
export function titleLine(player, viewer, colours) {
  /** @type {{ sub?: string, subColor?: string, laurel?: string }} */
  const line = {};
  const mark = markOf(player);
  let sub = '';
  if (player.staff === 'dev') {
    sub = 'Dev';
    if (!player.bounty) line.subColor = colours.dev;
  } else if (player.staff === 'cm') {
    sub = 'CM';
    line.subColor = colours.dev;
  } else {
    sub = guildPlate(player, viewer.guildDisplay).sub || textOf(player.seasonTitle);
  }
  const joined = [mark, sub].filter((part) => part !== '').join(' ');
  if (joined) line.sub = joined;
  if (player.honour) line.laurel = colours.laurel;
  return line;
}

/**
 * The team letter and the ally bar.
 * @param {PlatePlayer} player @param {PlateViewer} viewer @param {ViewColours} colours
 * @returns {{ mark?: string, markColor?: string, bar?: number, barColor?: string }}
 */
export function teamMarks(player, viewer, colours) {
  if (!viewer.teamMarks) return {};
  const team = teamNumber(player.team);
  const colour = teamColour(colours, team, viewer.freeForAll);
  /** @type {{ mark?: string, markColor?: string, bar?: number, barColor?: string }} */
  const marks = {};
  const letter = teamLetter(team, viewer.freeForAll);
  if (letter) {
    marks.mark = letter;
    marks.markColor = colour;
  }
  const health = player.health;
  const teammate = team !== 0 && team === teamNumber(viewer.team);
  if (teammate && !player.dead && viewer.allyBars && !viewer.freeForAll && typeof health === 'number' && Number.isFinite(health)) {
    marks.bar = Math.max(0, Math.min(1, health / 100));
    marks.barColor = colour;
  }
  return marks;
}

/**
 * @param {PlatePlayer} player @param {PlateViewer} viewer @param {ViewColours} colours
 * @returns {Nameplate}
 */
export function nameplateOf(player, viewer, colours) {
  const monster = player.monster;
  if (monster) {
    let text = textOf(monster.name);
    const hp = monster.hpPct;
    if (!player.dead && typeof hp === 'number' && Number.isFinite(hp)) text += ` ${percent(hp)}%`;
    if (!player.dead && monster.windingUp) text += ' !';
    return { text, color: colours.ffaEnemy };
  }
  const name = textOf(player.name);
  const goblin = player.goblin;
  let text;
  if (player.bounty) text = `★ ${name} ★`;
  else if (goblin) {
    const share = goblin.maxHp > 0 ? Math.max(1, Math.round((goblin.hp / goblin.maxHp) * 100)) : 0;
    text = player.dead ? name : `${name} ${share}%`;
  } else if (player.dead) text = `${name} (ghost)`;
  else if (teamNumber(player.orbTeam) !== 0) text = `${name} ● ${TEAM_NAMES[teamNumber(player.orbTeam)]} orb`;
  else text = guildPlate(player, viewer.guildDisplay).text;
  if (player.characterClass === ARCH_MAGUS) text = shownName({ name: text, class: ARCH_MAGUS });

  let color;
  if (player.bounty) color = colours.bounty;
  else if (goblin) color = colours.goblin;
  else if (player.dead) color = colours.muted;
  else color = teamColour(colours, player.team, viewer.freeForAll);

  /** @type {Nameplate} */
  const plate = { text, color };
  if ((viewer.characterClass === CLERIC || viewer.characterClass === ARCH_MAGUS) && (player.status & HURT)) plate.outline = colours.hurtOutline;
  if (player.ghost ?? player.dead) plate.minor = true;
  else Object.assign(plate, titleLine(player, viewer, colours));
  return Object.assign(plate, teamMarks(player, viewer, colours));
}
