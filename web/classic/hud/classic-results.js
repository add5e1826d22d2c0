import { experienceLines, personalBestText, resultsTitle, stayLines } from '../../hud/match-results.js';
import { MATCH_MODE, inPlayerOrder, modeName, secondsLeft } from '../../hud/match-table.js';
import { ordinal, thousands } from '../../hud/number-words.js';
import { labelFor } from '../../hud/scoreboard-model.js';
import { PLAYING_TEAMS, teamName } from '../../hud/teams.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { CONTROLS_BY_ID } from '../art/own-controls.js';
import { foldClassicText } from '../fold-classic-text.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { centreOffset } from '../stage/classic-layout.js';
import { teamInk } from './hud-side.js';

/**
 * The results page after a match, over the whole screen on the blank paper: the headline,
 * the player's lines, the reason and the next match, the stay so far, the table of everyone by
 * score (ten a page), team sums and the controls ("Your stay" only when there is a stay).
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {import('../../hud/match-results.js').MatchResult} MatchResult
 * @typedef {import('../../hud/match-results.js').PersonalBest} PersonalBest
 * @typedef {import('../../hud/scoreboard-model.js').ScoreboardContext} ScoreboardContext
 *
 * @typedef {object} ShownResults
 * @property {MatchResult} result
 * @property {ScoreboardContext} context
 * @property {PersonalBest[]} [bests]
 * @property {{ label: string, value: string }[]} [fun] fun-experience rows
 * @property {Record<string, number> | null} [stay] the stay so far, when the player stayed for several matches
 * @property {{ tavern: () => void, stay?: () => void, share?: () => void }} actions `stay` opens the stay's wrap-up
 */

export const RESULT_COLUMNS = [['Rank', 30], ['Name', 80], ['Class', 190], ['Team', 300], ['Score', 380], ['Kills', 440], ['Deaths', 500], ['Raises', 560]];
export const RESULT_ROWS = 10;
const REASONS = new Map([[0, 'All shrines conquered'], [1, 'Time limit'], [2, 'Kill limit']]);
const LAST_STANDING = 4;
const GLOW_MS = 2400;
export const SHARE_LABEL = 'Share results: a picture, a link, or post to Discord';

/** The players by score, then kills, then fewer deaths. @param {MatchResult} result */
export function resultOrder(result) {
  return [...result.table.players].sort((a, b) => b.score - a.score || b.kills - a.kills || a.deaths - b.deaths);
}

/** @param {MatchResult} result @param {ScoreboardContext} context */
export function reasonLine(result, context) {
  let reason = REASONS.get(result.reason) ?? 'Ended by an administrator';
  if (result.reason === LAST_STANDING) reason = result.winner ? 'Last team standing' : 'Nobody left standing';
  const mode = context.mode === MATCH_MODE.conquest ? '' : `${modeName(context.mode)}: `;
  return `${mode}${reason} - next match in ${secondsLeft(result.nextMatch, result.at, context.now)} s`;
}

/**
 * The stay so far as one line: "Your stay (...):" and its figures.
 * @param {Record<string, number>} stay
 */
export function stayLine(stay) {
  const { head, items } = stayLines(stay);
  return `${head} ${items.join(' · ')}`;
}

/** @param {MatchResult} result */
function levelLine(result) {
  if (result.nextLevel <= 0) return '';
  if (result.experience >= result.nextLevel) return `You can make ${ordinal(result.level + 1)} level!`;
  return `Exp to level ${result.level + 1}: ${thousands(result.nextLevel - result.experience)}`;
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage
 * @param {ShownResults} shown @param {number} page @param {number} openedAt
 */
export function drawResults(ctx, kit, stage, shown, page, openedAt) {
  const w = stage.layout.w;
  if (w > 640) kit.drawCuts(ctx, TEXTURES.blank, { w, band: [300, 340] });
  else kit.draw(ctx, TEXTURES.blank, 0, 0);
  stage.centred(ctx, centreOffset(w), () => resultsContent(ctx, kit, stage, shown, page, openedAt));
}

/** @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage @param {ShownResults} shown @param {number} page @param {number} openedAt */
function resultsContent(ctx, kit, stage, shown, page, openedAt) {
  const { result, context } = shown;
  const freeForAll = context.mode === MATCH_MODE.freeForAll;
  const title = resultsTitle(result, context);
  kit.textCentred(ctx, foldClassicText(title.text), FONT.title, teamInk(title.team), 320, 16);
  const own = result.table.players.find((player) => player.id === context.me);
  const name = own ? labelFor(context, own).name : context.labelOf(context.me)?.name ?? 'You';
  const cls = own ? labelFor(context, own).cls : '';
  const ordered = resultOrder(result);
  const side = freeForAll ? `${ordinal(inPlayerOrder(result.table.players).findIndex((p) => p.id === context.me) + 1)} in the free for all` : `of ${teamName(result.team)}`;
  const lines = [
    `${name}, ${[`level ${result.level}`, cls, side].filter(Boolean).join(' ')}`,
    own ? `Kills: ${own.kills}   Deaths: ${own.deaths}   Raises: ${own.raises}` : '',
    experienceLines(result, '')[0].text,
    `Exp to Date: ${thousands(result.experience)}`,
    levelLine(result),
  ].filter(Boolean);
  lines.forEach((line, i) => kit.text(ctx, kit.fit(foldClassicText(line), 580, FONT.body), FONT.body, INK.normal, 30, 44 + i * 15));
  const right = [...(shown.bests ?? []).map((best) => ({ text: personalBestText(best), ink: INK.green })), ...(shown.fun ?? []).map((row) => ({ text: `${row.label} ${row.value}`, ink: INK.blue }))];
  right.slice(0, 7).forEach((row, i) => kit.text(ctx, kit.fit(foldClassicText(row.text), 220, FONT.small), FONT.small, row.ink, 400, 44 + i * 12));
  kit.text(ctx, reasonLine(result, context), FONT.body, INK.normal, 30, 140);
  if (shown.stay) kit.text(ctx, kit.fit(foldClassicText(stayLine(shown.stay)), 580, FONT.small), FONT.small, INK.blue, 30, 158);
  for (const [head, x] of RESULT_COLUMNS) kit.text(ctx, head, FONT.small, INK.white, x, 180);
  const pages = Math.max(1, Math.ceil(ordered.length / RESULT_ROWS));
  const first = Math.min(page, pages - 1) * RESULT_ROWS;
  const mana = new Map(result.manaRestored.map((row) => [row.id, row.amount]));
  ordered.slice(first, first + RESULT_ROWS).forEach((player, i) => {
    const label = labelFor(context, player);
    const ink = freeForAll && player.id !== context.me ? INK.red : teamInk(player.team);
    const given = mana.get(player.id) ?? 0;
    const cells = [String(first + i + 1), label.name, label.cls, freeForAll ? '-' : teamName(player.team), String(player.score), String(player.kills), String(player.deaths), String(player.raises)];
    const y = 200 + i * 16;
    cells.forEach((cell, c) => {
      const width = (RESULT_COLUMNS[c + 1]?.[1] ?? 630) - RESULT_COLUMNS[c][1] - 4;
      kit.text(ctx, kit.fit(foldClassicText(cell), width, FONT.small), FONT.small, ink, RESULT_COLUMNS[c][1], y);
    });
    const nameWidth = Math.min(kit.measure(foldClassicText(label.name), FONT.small), 100);
    if (given > 0) kit.text(ctx, `+${thousands(given)} mana`, FONT.tiny, INK.blue, RESULT_COLUMNS[1][1] + nameWidth + 4, y + 2);
  });
  if (!freeForAll) {
    PLAYING_TEAMS.forEach((team, i) => {
      const members = result.table.players.filter((player) => player.team === team);
      if (members.length === 0) return;
      const kills = members.reduce((sum, p) => sum + p.kills, 0);
      const raises = members.reduce((sum, p) => sum + p.raises, 0);
      kit.cell(ctx, TEXTURES.teamSymbols, team, 0, 60, 60, 30 + i * 200, 364);
      kit.text(ctx, `Kills: ${kills}`, FONT.small, teamInk(team), 96 + i * 200, 376);
      kit.text(ctx, `Raises: ${raises}`, FONT.small, teamInk(team), 96 + i * 200, 390);
    });
  }
  kit.textCentred(ctx, 'Press Escape to Continue', FONT.body, INK.grey, 320, 432);
  const glow = ((shown.bests?.length ?? 0) > 0 || result.winner === result.team) && context.now - openedAt < GLOW_MS;
  drawOwnControl(ctx, stage, kit, 'results-back', { onClick: shown.actions.tavern });
  if (shown.stay && shown.actions.stay) drawOwnControl(ctx, stage, kit, 'results-stay', { onClick: shown.actions.stay });
  if (!shown.actions.share) return;
  drawOwnControl(ctx, stage, kit, 'results-share', { onClick: shown.actions.share });
  const share = CONTROLS_BY_ID.get('results-share');
  if (!share?.at) return;
  const rect = { x: share.at[0], y: share.at[1], w: share.size[0], h: share.size[1] };
  if (glow) {
    ctx.strokeStyle = kit.colours.featGold ?? '#ffd070';
    ctx.lineWidth = 2;
    ctx.strokeRect(rect.x - 2, rect.y - 2, rect.w + 4, rect.h + 4);
  }
  stage.region({ id: 'results-share', rect, label: SHARE_LABEL, onClick: shown.actions.share });
}
