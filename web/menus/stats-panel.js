import { makeElement } from '../shell/dom.js';
import { POINTS_PER_LEVEL, STATS, STAT_MAX, isArchMagus, maxHealth, spellPoints, spellPointsText, statTip } from './rules/index.js';

/**
 * The stats panel: the points to spend, one row per stat with its effect and a tip that opens
 * on a click, and the health and spell points the stats give. With `spend` the points are
 * spent on the page ("−" and "+"); without it the panel only tells them.
 *
 * @typedef {object} StatsPanel
 * @property {{ class: number, level: number, statPoints?: number }} character
 * @property {number[]} stored the stats as the server keeps them
 * @property {number[]} edited the stats being edited (the stored ones where nothing is)
 * @property {any} rules the stat rules
 * @property {Set<string>} openTips the rows opened to show their tip
 * @property {((stat: number, by: number) => void) | null} spend raises or lowers a stat on the page
 */

/** @param {StatsPanel} panel @returns {HTMLElement[]} */
export function statsPanel({ character, stored, edited, rules, openTips, spend }) {
  const points = character.statPoints ?? 0;
  const spent = STATS.reduce((sum, _, i) => sum + (edited[i] - stored[i]), 0);
  const left = Math.max(0, points - spent);
  const rows = [makeElement('p.stat-points', points > 0
    ? `You have ${left} stat point${left === 1 ? '' : 's'} to spend${spent > 0 ? ` (${spent} chosen)` : ''}.${spend ? '' : ' Spend them in the study.'}`
    : `No stat points to spend. You get ${POINTS_PER_LEVEL} each level.`)];
  STATS.forEach((name, i) => {
    const value = edited[i];
    const raised = value > stored[i];
    const { effect, tip } = statTip(name, value, character.class, rules);
    const tipLine = makeElement('p.stat-tip', { hidden: openTips.has(name) ? undefined : true }, tip);
    rows.push(makeElement('div.stat-row', {
      'data-stat': name,
      title: tip,
      onclick: (/** @type {Event} */ event) => {
        if (/** @type {HTMLElement} */ (event.target).closest('button')) return;
        if (openTips.has(name)) openTips.delete(name);
        else openTips.add(name);
        tipLine.hidden = !openTips.has(name);
      },
    },
      makeElement('span.stat-label', `${name[0].toUpperCase()}${name.slice(1)}`),
      makeElement(`span.stat-value${raised ? '.ok' : ''}`, String(value)),
      spend && makeElement('button.stat-down', { type: 'button', disabled: !raised, onclick: () => spend(i, -1) }, '−'),
      spend && makeElement('button.stat-up', {
        type: 'button',
        disabled: left <= 0 || value >= STAT_MAX || isArchMagus(character.class),
        title: value >= STAT_MAX ? `${name} is at the 200 cap` : undefined,
        onclick: () => spend(i, 1),
      }, '+'),
      makeElement('span.stat-effect', effect),
      tipLine));
  });
  const health = (/** @type {number[]} */ stats) => maxHealth(character.class, character.level, stats, rules);
  const mana = (/** @type {number[]} */ stats) => spellPointsText(spellPoints(character.class, character.level, stats));
  rows.push(makeElement('p.stat-preview', spent > 0
    ? `Health ${health(stored)} → ${health(edited)} · Spell points ${mana(stored)} → ${mana(edited)}`
    : `Health ${health(stored)} · Spell points ${mana(stored)}`));
  return rows;
}
