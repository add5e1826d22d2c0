import { MATCH_MODE, inPlayerOrder, modeName } from './match-table.js';
import { clockText } from '../community/rules/time-texts.js';
import { counted, ordinal, stayDuration, thousands } from './number-words.js';
import { labelFor } from './scoreboard-model.js';
import { teamName } from './teams.js';

/**
 * The results panel as texts: the title, the reason, the player's block, the experience, the
 * stay and the table, from the session's match result (the match-end fields and its final
 * `table`).
 * @typedef {import('./scoreboard-model.js').ScoreboardContext} ScoreboardContext
 * @typedef {import('./match-table.js').MatchTable} MatchTable
 *
 * @typedef {object} MatchResult
 * @property {number} winner
 * @property {number} reason
 * @property {number} team
 * @property {number} flags 1 adjusted, 2 capped, 4 too few players
 * @property {number} nextMatch
 * @property {number} match
 * @property {number} secondsPlayed
 * @property {number} timeLimit
 * @property {number} level
 * @property {number} ffaCutPct
 * @property {number} combat
 * @property {number} objective
 * @property {number} bonus
 * @property {number} total experience gained
 * @property {number} experience experience to date
 * @property {number} nextLevel experience of the next level, 0 at the cap
 * @property {number} levelGap
 * @property {number} victoryCut
 * @property {number} companionDamage
 * @property {number} selfHealing
 * @property {number} damageTaken
 * @property {number} bestHit
 * @property {number} bestStreak
 * @property {{ amount: number } | null | undefined} victoryAward
 * @property {{ id: number, amount: number }[]} manaRestored
 * @property {MatchTable} table
 * @property {number} at
 *
 * @typedef {{ stat: number, value: number, previous: number }} PersonalBest
 */

const RESULT_FLAG = { adjusted: 1, capped: 2, tooFew: 4 };
const VICTORY_CUT = { late: 1, levelGap: 2, raises: 4, noOpponents: 8, idle: 16 };
const CUT_REASONS = [[VICTORY_CUT.late, 'joined late'], [VICTORY_CUT.levelGap, 'lower-level foes'], [VICTORY_CUT.raises, 'repeated raises']];
const REASONS = new Map([[0, 'conquered all shrines'], [1, 'time limit'], [2, 'kill limit']]);
const LAST_STANDING = 4;
const LEVEL_GAP_QUIET_MS = 60000;

export const VICTORY_CUT_TITLE = 'The victory bonus accounts for time played, opponent levels, repeated raises and the human player count in a free for all.';
export const MANA_RESTORED_TITLE = (/** @type {number} */ amount) => `Mana restored: ${amount} spell points given to allies this match (Song of the Ley, Rally)`;
export const LEVEL_GAP_TITLE = 'Combat experience from foes far below your level is reduced';
export const SHARE_TITLE = 'Copy a picture of these results, a link to them, or post them to Discord';

/** The personal-best statistics by code. */
export const BEST_STATS = new Map([
  [1, 'Kills'], [2, 'Raises'], [3, 'Damage'], [4, 'Healing'], [5, 'Pools taken'], [6, 'Shrine bias'],
  [7, 'Orbs captured'], [8, 'Score'], [9, 'Experience'], [10, 'Fastest win'], [11, 'Most deaths (ouch)'],
]);
export const FASTEST_WIN = 10;

/**
 * Why the victory bonus was cut, or "".
 * @param {number} flags
 * @param {number} percent the free-for-all attendance cut
 */
export function victoryCutText(flags, percent) {
  if (!flags && !percent) return '';
  if (flags & VICTORY_CUT.noOpponents) return 'No victory bonus: no opponents this match';
  if (flags & VICTORY_CUT.idle) return 'No victory bonus: too little action this free for all';
  const reasons = CUT_REASONS.filter(([flag]) => flags & flag).map(([, text]) => text);
  if (percent > 0) reasons.unshift(`FFA attendance (-${percent}%)`);
  return reasons.length ? `Victory bonus reduced: ${reasons.join(', ')}` : '';
}

/** When the level-gap notice last showed, per page. */
const pageNotices = { lastAt: -Infinity };

/**
 * The quiet toast for experience cut by the level gap, at most once a minute.
 * @param {number} percent
 * @param {number} amount
 * @param {number} now
 * @param {boolean} touch
 * @param {{ lastAt: number }} [memory] when it last showed
 */
export function levelGapNotice(percent, amount, now, touch, memory = pageNotices) {
  if (!(amount > 0) || percent < 0 || now - memory.lastAt < LEVEL_GAP_QUIET_MS) return null;
  memory.lastAt = now;
  const shown = Math.max(0, Math.round(percent));
  return touch ? `Less exp: foes far below your level (-${shown}%)` : `Less experience: these mages are far below your level (-${shown}%)`;
}

/** @param {PersonalBest} best */
export function personalBestText(best) {
  const label = BEST_STATS.get(best.stat) ?? `Statistic ${best.stat}`;
  const shown = (/** @type {number} */ value) => (best.stat === FASTEST_WIN ? clockText(value) : thousands(value));
  return `${label} ${shown(best.value)} (was ${shown(best.previous)})`;
}

/**
 * @param {MatchResult} result
 * @param {ScoreboardContext} context
 */
export function resultsTitle(result, context) {
  if (context.mode === MATCH_MODE.freeForAll) {
    const [leader] = inPlayerOrder(result.table.players);
    if (!leader) return { text: 'The Free for All is Over!', team: 0 };
    if (leader.id === context.me) return { text: 'YOU TOP THE FREE FOR ALL!', team: leader.team };
    return { text: `${labelFor(context, leader).name.toUpperCase()} TOPS THE FREE FOR ALL!`, team: leader.team };
  }
  if (!result.winner) return { text: 'The Match was a Draw!', team: 0 };
  return { text: `${teamName(result.winner).toUpperCase()} HAS TRIUMPHED!`, team: result.winner };
}

/**
 * The reason and how the player did; the mode's badge goes before it outside Conquest.
 * @param {MatchResult} result
 * @param {ScoreboardContext} context
 */
export function resultsSubLine(result, context) {
  let reason = REASONS.get(result.reason) ?? 'ended by an administrator';
  if (result.reason === LAST_STANDING) reason = result.winner ? 'the last team standing' : 'nobody left standing';
  let outcome = '';
  if (context.mode === MATCH_MODE.freeForAll) {
    const ordered = inPlayerOrder(result.table.players);
    const at = ordered.findIndex((player) => player.id === context.me);
    if (at >= 0) outcome = ` - you placed ${ordinal(at + 1)} of ${ordered.length}`;
  } else if (result.winner && result.team) {
    outcome = result.winner === result.team ? ' - your team won' : ' - your team lost';
  }
  return { badge: context.mode === MATCH_MODE.conquest ? '' : modeName(context.mode), text: reason + outcome };
}

/**
 * "<name> the level <level> <class>" and the team.
 * @param {MatchResult} result
 * @param {ScoreboardContext} context
 */
export function playerLine(result, context) {
  const row = result.table.players.find((player) => player.id === context.me);
  const own = context.labelOf(context.me);
  const label = row ? labelFor(context, row) : { name: own?.name || 'You', cls: own?.cls || '' };
  const side = context.mode === MATCH_MODE.freeForAll ? ' (free for all)' : ` of ${teamName(result.team)}`;
  return `${[label.name, 'the level', result.level, label.cls].filter((part) => part !== '').join(' ')}${side}`;
}

/**
 * The experience lines, with a title where one explains it.
 * @param {MatchResult} result
 * @param {string} funLine the fun-experience line, or ""
 */
export function experienceLines(result, funLine) {
  let gained = `Exp Gained: ${thousands(result.total)}`;
  if (result.flags & RESULT_FLAG.adjusted) gained += ' (Adjusted -- More than 1/2 from Shrines)';
  if (result.victoryAward?.amount) gained += ` (${thousands(result.victoryAward.amount)} for victory)`;
  let parts = `${thousands(result.combat)} combat, ${thousands(result.objective)} objective, ${thousands(result.bonus)} bonus`;
  if (result.flags & RESULT_FLAG.capped) parts += ' - capped at the per-level maximum';
  if (result.flags & RESULT_FLAG.tooFew) parts += ' - too few players for experience';
  /** @type {{ text: string, title?: string }[]} */
  const lines = [{ text: gained }, { text: parts }];
  if (result.levelGap > 0) lines.push({ text: `${thousands(result.levelGap)} experience reduced by level gap`, title: LEVEL_GAP_TITLE });
  const cut = victoryCutText(result.victoryCut, result.ffaCutPct);
  if (cut) lines.push({ text: cut, title: VICTORY_CUT_TITLE });
  if (funLine) lines.push({ text: funLine });
  lines.push({ text: `Exp to Date: ${thousands(result.experience)}` });
  if (result.nextLevel > 0) {
    lines.push({ text: `Exp to level ${result.level + 1}: ${thousands(Math.max(0, result.nextLevel - result.experience))}` });
  }
  return lines;
}

/**
 * @param {MatchResult} result
 * @param {string} arena
 */
export function playedLine(result, arena) {
  return `${Math.floor(result.secondsPlayed / 60)} minutes played on ${arena} (out of ${Math.round(result.timeLimit / 60)} minutes)`;
}

/**
 * The stay so far: "Your stay (<duration>[, <n> matches]):" and its figures.
 * @param {Record<string, number>} stay
 */
export function stayLines(stay) {
  const matches = stay.matches > 0 ? `, ${counted(stay.matches, 'match', 'matches')}` : '';
  const items = [
    `Damage dealt ${thousands(stay.damage)}`,
    `Damage taken ${thousands(stay.damageTaken)}`,
    `Healing ${thousands(stay.healing)}`,
    `Shrine ${thousands(stay.shrineBias)}`,
    `Pools ${thousands(stay.pools)}`,
  ];
  if (stay.orbs > 0) items.push(`Orbs ${thousands(stay.orbs)}`);
  if (stay.level > stay.levelFrom) items.push(`Level ${stay.levelFrom} -> ${stay.level}`);
  items.push(`Exp ${thousands(stay.experience)}`);
  return { head: `Your stay (${stayDuration(stay.seconds)}${matches}):`, items };
}
