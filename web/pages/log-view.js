import { makeElement } from '../shell/dom.js';
import { displayDate } from './log-dates.js';

/**
 * The change log's pieces in the page, every text as a text node.
 * @typedef {import('./change-log.js').Segment} Segment
 */

/** A link that opens in a new tab without a hold on this page. */
export const newTabLink = (href, ...children) => makeElement('a', { href, target: '_blank', rel: 'noopener' }, ...children);

/** @param {Segment} segment */
function segmentNode(segment) {
  if (segment.t === 'b') return makeElement('strong', segment.s);
  if (segment.t === 'code') return makeElement('code', segment.s);
  if (segment.t === 'a') return newTabLink(segment.href, segment.s);
  return document.createTextNode(segment.s);
}

/**
 * One entry: the headline in bold, a space, the body's segments one after another.
 * @param {import('./change-log.js').LogItem} item
 */
export function logItem(item) {
  return makeElement('li', makeElement('strong.wn-headline', item.headline), ' ', ...item.body.map(segmentNode));
}

/** @param {string} date */
export const logDate = (date) => makeElement('time', { datetime: date }, displayDate(date));
