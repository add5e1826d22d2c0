import { makeElement } from '../shell/dom.js';
import { boldRuns } from './bold-runs.js';

/**
 * The guide's blocks in the page; texts go in as text nodes, bold runs as `strong`.
 * @typedef {import('./guide-blocks.js').Block} Block
 */

/** @param {string} text @returns {(Node | string)[]} */
export const richText = (text) => boldRuns(text).map((run) => (run.bold ? makeElement('strong', run.text) : run.text));

/** @param {Block} block */
export function blockNode(block) {
  if ('p' in block) return makeElement('p', ...richText(block.p));
  if ('list' in block) return makeElement('ul', ...block.list.map((item) => makeElement('li', ...richText(item))));
  const head = block.head
    && makeElement('thead', makeElement('tr', ...block.head.map((cell) => makeElement('th', { scope: 'col' }, ...richText(cell)))));
  const rows = block.table.map(([first, second]) => makeElement('tr',
    makeElement('th', { scope: 'row' }, ...richText(first)),
    makeElement('td', ...richText(second))));
  return makeElement('div.g-table-wrap', makeElement('table.g-table', head, makeElement('tbody', ...rows)));
}
