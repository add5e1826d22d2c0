import { boldRuns } from '../bold-runs.js';
import { tag } from './markup.js';

/**
 * The guide's blocks as HTML, shared by the how-to-play and getting-started pages.
 * @typedef {import('../guide-blocks.js').Block} Block
 */

/** @param {string} text */
export const richHtml = (text) => boldRuns(text).map((run) => (run.bold ? tag('strong', {}, run.text) : run.text));

/** @param {Block} block */
export function blockHtml(block) {
  if ('p' in block) return tag('p', {}, richHtml(block.p));
  if ('list' in block) return tag('ul', {}, block.list.map((item) => tag('li', {}, richHtml(item))));
  return tag('div', { class: 'g-table-wrap' },
    tag('table', { class: 'g-table' },
      block.head && tag('thead', {}, tag('tr', {}, block.head.map((cell) => tag('th', { scope: 'col' }, richHtml(cell))))),
      tag('tbody', {}, block.table.map(([first, second]) => tag('tr', {},
        tag('th', { scope: 'row' }, richHtml(first)),
        tag('td', {}, richHtml(second)))))));
}

/**
 * The list of links to the sections.
 * @param {readonly { id: string, title: string }[]} sections
 */
export const tableOfContents = (sections) => tag('nav', { 'aria-label': 'Sections' },
  tag('ul', { class: 'g-toc' }, sections.map(({ id, title }) => tag('li', {}, tag('a', { href: `#${id}` }, title)))));
