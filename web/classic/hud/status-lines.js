import { inPlayerOrder } from '../../hud/match-table.js';
import { statusLine } from '../../hud/scoreboard-model.js';
import { sitesRows } from '../../hud/sites-texts.js';
import { teamName } from '../../hud/teams.js';
import { poolLines } from './pool-lines.js';

/**
 * The status lines in the view's top left corner, in their order: the match's phase and its
 * players, Valhalla, the ladder, the shrine or pool the player is in, the pool lines, then the
 * score, guard, wall, god, arena and orb lines, the effects and the cast block.
 *
 * @typedef {import('./pool-lines.js').StatusLine} StatusLine
 * @typedef {Partial<Record<'status' | 'score' | 'guard' | 'god' | 'arena' | 'orbs', string[]>>} GivenLines
 * @typedef {object} StatusParts
 * @property {GivenLines} given the lines the arena screen gives
 * @property {{ table: import('../../hud/match-table.js').MatchTable, context: import('../../hud/scoreboard-model.js').ScoreboardContext } | null} match
 * @property {number} players the mages in the match, the player among them
 * @property {boolean} valhalla
 * @property {import('../../hud/pool-meter-texts.js').PoolMeterView | null} pool
 * @property {{ label: string, flash: boolean } | null} wall
 * @property {{ on: boolean, god: boolean }} invulnerable
 * @property {import('../../hud/sites-texts.js').OrbSummary | null} orbs
 * @property {readonly { name: string, remainingMs: number, xp?: unknown }[]} effects
 * @property {string} castBlock
 */

const WALL_FLASH = '#ff7a3c';
const GOD_INK = '#ffd070';

/** @param {number} n */
const mages = (n) => `${n} ${n === 1 ? 'mage' : 'mages'}`;

/** @param {string[] | undefined} texts @returns {StatusLine[]} */
const lines = (texts) => (texts ?? []).map((text) => ({ text }));

/**
 * The match's phase (the scoreboard's status words) and how many mages play.
 * @param {StatusParts['match']} match @param {number} players
 */
export function matchPhaseLine(match, players) {
  if (!match) return '';
  return `${statusLine(match.table, match.context, inPlayerOrder(match.table.players)).text} - ${mages(players)}`;
}

/** @param {StatusParts} parts @returns {StatusLine[]} */
export function statusLines(parts) {
  const { given, pool } = parts;
  const phase = matchPhaseLine(parts.match, parts.players);
  const { carry } = sitesRows([], [], parts.orbs);
  /** @type {StatusLine[]} */
  const god = parts.invulnerable.god ? [{ text: 'GOD', colour: GOD_INK }] : parts.invulnerable.on ? [{ text: 'INVULNERABLE', colour: GOD_INK }] : [];
  return [
    ...(phase ? [{ text: phase }] : []),
    ...(parts.valhalla ? [{ text: 'In Valhalla' }] : []),
    ...lines(given.status),
    ...(pool?.inside ? [{ text: pool.kind === 'shrine' ? 'In Shrine' : 'In Mana Pool' }] : []),
    ...poolLines(pool),
    ...lines(given.score),
    ...lines(given.guard),
    ...(parts.wall ? [{ text: parts.wall.label, colour: parts.wall.flash ? WALL_FLASH : undefined }] : []),
    ...god,
    ...lines(given.god),
    ...lines(given.arena),
    ...(parts.orbs?.list ?? []).map((orb) => ({ text: `${teamName(orb.team)} orb: ${orb.words} - ${orb.captures} cap` })),
    ...(carry ? [{ text: carry }] : []),
    ...lines(given.orbs),
    ...parts.effects.filter((effect) => !effect.xp).map((effect) => ({ text: `${effect.name} ${Math.ceil(effect.remainingMs / 1000)}` })),
    ...(parts.castBlock ? [{ text: parts.castBlock }] : []),
  ];
}
