import { poolMeterTexts } from '../../hud/pool-meter-texts.js';
import { teamName } from '../../hud/teams.js';

/**
 * The status lines of the shrine or pool the player stands at, and its meter.
 * @typedef {import('../../hud/pool-meter-texts.js').PoolMeterView} PoolMeterView
 * @typedef {{ text: string, colour?: string, meter?: { fill: number, team: number, biasing: boolean, reverse: boolean, state: string } }} StatusLine
 */

/**
 * @param {PoolMeterView | null} view
 * @returns {StatusLine[]}
 */
export function poolLines(view) {
  if (!view) return [];
  const texts = poolMeterTexts(view);
  const team = teamName(view.team);
  const biased = view.bias > 0 && view.team > 0;
  /** @type {StatusLine[]} */
  const lines = [];
  if (view.kind === 'shrine') {
    lines.push({ text: `${view.bias > 0 ? '' : 'Destroyed '}${team} Shrine Power: ${view.power}${biased ? ` ${team}: ${view.bias}%` : ''}` });
  } else if (view.inert) {
    lines.push({ text: "Decoration only - it can't be biased" });
  } else {
    lines.push({ text: `${biased ? team : 'Neutral'} Manapool` }, { text: `Power: ${view.power}` });
    if (biased) lines.push({ text: `${team}: ${view.bias}%` });
  }
  if (view.pace) lines.push({ text: view.pace });
  if (!view.inert) {
    lines.push({ text: '', meter: { fill: texts.fill, team: view.kind === 'shrine' || biased ? view.team : 0, biasing: view.biasing, reverse: view.team !== view.myTeam, state: texts.note } });
  }
  return lines;
}
