import { clockText, counted } from '../../hud/number-words.js';
import { MATCH_MODE, MATCH_STATE, TABLE_FLAG, inPlayerOrder, modeDescription, modeName, secondsLeft } from '../../hud/match-table.js';
import { pingCell, scoreGroups } from '../../hud/scoreboard-model.js';
import { PLAYING_TEAMS, teamName } from '../../hud/teams.js';
import { foldClassicText } from '../fold-classic-text.js';
import { FONT, INK } from '../kit/classic-kit.js';
import { teamInk } from './hud-side.js';

/**
 * The scoreboard over the 3D view: the arena and match, the time, the shrines and pools,
 * then the rows of each team (one group in a free for all), scrolled to keep the own row in
 * the middle unless scrolled by hand.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../../hud/scoreboard-model.js').ScoreboardContext} ScoreboardContext
 * @typedef {import('../../hud/match-table.js').MatchTable} MatchTable
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 */

export const BOARD_COLUMNS = [['Name', 8], ['Class', 118], ['Lvl', 178], ['Score', 208], ['Kills', 250], ['Deaths', 290], ['Raises', 338], ['Ping', 380]];
const STEP = 10;

/**
 * The board's lines as texts and inks, before scrolling.
 * @param {MatchTable} table @param {ScoreboardContext} context
 */
export function boardLines(table, context) {
  /** @type {{ kind: 'text' | 'head' | 'row', text?: string, ink: number, cells?: string[], me?: boolean }[]} */
  const lines = [];
  const now = context.now;
  let time = table.state === MATCH_STATE.ended ? 'Match over' : `Time Left ${clockText(secondsLeft(table.remaining, table.at, now))}`;
  if (table.flags & TABLE_FLAG.noBots) time += '  -  No bots this match';
  lines.push({ kind: 'text', text: time, ink: INK.normal });
  const tip = modeDescription(context.mode) || (context.mode === MATCH_MODE.conquest ? '' : modeName(context.mode));
  if (tip) lines.push({ kind: 'text', text: tip, ink: INK.grey });
  for (const shrine of table.shrines.filter((s) => s.team > 0)) {
    lines.push({ kind: 'text', text: `${teamName(shrine.team)} shrine: ${shrine.bias > 0 ? `${shrine.bias}%` : 'Destroyed'}`, ink: teamInk(shrine.team) });
  }
  const pools = [0, ...PLAYING_TEAMS].filter((team) => (context.pools[team] ?? 0) > 0);
  if (pools.length) lines.push({ kind: 'text', text: pools.map((team) => `${teamName(team)} pools: ${context.pools[team]}`).join('   '), ink: INK.normal });
  const freeForAll = context.mode === MATCH_MODE.freeForAll;
  for (const group of scoreGroups(table, context, inPlayerOrder(table.players))) {
    lines.push({ kind: 'head', text: group.name, ink: freeForAll ? INK.normal : teamInk(group.team), cells: BOARD_COLUMNS.map(([name]) => name) });
    for (const row of group.rows) {
      const ink = freeForAll && !row.me ? INK.red : teamInk(row.team);
      const ping = row.bot ? 'bot' : pingCell(row, 'bot').text;
      const cells = [`${row.mark ? `${row.mark} ` : ''}${row.name}`, row.cls, row.level + row.ascension, String(row.player.score), String(row.player.kills), String(row.player.deaths), String(row.player.raises), ping];
      lines.push({ kind: 'row', ink: row.dead ? INK.grey : ink, cells: cells.map(foldClassicText), me: row.me });
    }
    if (group.hidden > 0) lines.push({ kind: 'text', text: `${counted(group.hidden, 'bot')} hidden (F1: Scoreboard bots)`, ink: INK.grey });
  }
  return lines;
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {Rect} view
 * @param {MatchTable | null} table @param {ScoreboardContext} context @param {number | null} scroll rows scrolled, none to follow the own row
 * @returns {number} the first row shown
 */
export function drawScoreboard(ctx, kit, view, table, context, scroll) {
  ctx.fillStyle = 'rgba(0,0,0,0.72)';
  ctx.fillRect(view.x, view.y, view.w, view.h);
  const x = view.x + Math.max(0, Math.floor((view.w - 420) / 2));
  const head = table ? `${foldClassicText(context.arena)} - match ${table.match}` : foldClassicText(context.arena);
  kit.text(ctx, kit.fit(head, 400, FONT.body), FONT.body, INK.white, x + 8, view.y + 6);
  if (!table) {
    kit.text(ctx, 'Waiting for the scoreboard...', FONT.small, INK.grey, x + 8, view.y + 24);
    return 0;
  }
  const lines = boardLines(table, context);
  const top = view.y + 24;
  const fits = Math.max(3, Math.floor((view.y + view.h - 14 - top) / STEP));
  const own = lines.findIndex((line) => line.me);
  const most = Math.max(0, lines.length - fits);
  const first = Math.max(0, Math.min(most, scroll ?? (own < 0 ? 0 : own - Math.floor(fits / 2))));
  lines.slice(first, first + fits).forEach((line, i) => {
    const y = top + i * STEP;
    if (line.kind === 'text') kit.text(ctx, kit.fit(foldClassicText(line.text ?? ''), 410, FONT.small), FONT.small, line.ink, x + 8, y);
    else {
      if (line.kind === 'head') kit.text(ctx, foldClassicText(line.text ?? ''), FONT.small, line.ink, x + 8, y - 1);
      (line.cells ?? []).forEach((cell, c) => {
        if (line.kind === 'head' && c === 0) return;
        const width = (BOARD_COLUMNS[c + 1]?.[1] ?? 420) - BOARD_COLUMNS[c][1] - 4;
        kit.text(ctx, kit.fit(cell, width, FONT.small), FONT.small, line.kind === 'head' ? INK.white : line.ink, x + BOARD_COLUMNS[c][1], y);
      });
    }
  });
  const foot = view.y + view.h - 12;
  if (first > 0) kit.text(ctx, `** ${first} rows up **`, FONT.small, INK.grey, x + 8, foot);
  const below = lines.length - first - fits;
  if (below > 0) kit.textRight(ctx, `** ${below} more rows **`, FONT.small, INK.grey, x + 412, foot);
  return first;
}

/** The largest scroll the board takes, for a delta of 1000 or more. */
export const BOARD_END = 1e9;
