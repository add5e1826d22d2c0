import { bodyText } from '../change-log.js';
import { displayDate } from '../log-dates.js';
import { pageTitle } from '../site.js';
import { documentText, tag } from './markup.js';
import { newTabLink, pageFoot, pageHead, topBar } from './page-frame.js';

/**
 * "whats-new.html" from a log that passed the format check.
 * @typedef {import('../change-log.js').ChangeLog} ChangeLog
 */

export const WHATS_NEW_DESCRIPTION = 'Corvantis update notes: what changed in the browser edition, newest first.';

/** @param {ChangeLog} log */
export function whatsNewDescription(log) {
  const latest = log.days[0];
  if (!latest) return WHATS_NEW_DESCRIPTION;
  const { headline, body } = latest.items[0];
  return `${WHATS_NEW_DESCRIPTION} Latest (${latest.date}): ${headline} ${bodyText(body)}`;
}

/** @param {import('../change-log.js').Segment} segment */
function segmentHtml(segment) {
  if (segment.t === 'b') return tag('strong', {}, segment.s);
  if (segment.t === 'code') return tag('code', {}, segment.s);
  if (segment.t === 'a') return newTabLink(segment.href, segment.s);
  return segment.s;
}

/**
 * @param {import('../change-log.js').LogDay} day
 * @param {boolean} latest
 */
const daySection = (day, latest) => tag('section', { class: latest ? 'wn-day latest' : 'wn-day' },
  tag('h2', {},
    tag('time', { datetime: day.date }, displayDate(day.date)),
    latest && tag('span', { class: 'wn-tag' }, 'Latest')),
  tag('ul', {}, day.items.map((item) => tag('li', {},
    tag('strong', {}, item.headline), ' ', item.body.map(segmentHtml)))));

/** @param {ChangeLog} log */
export function whatsNewPage(log) {
  return documentText(tag('html', { lang: 'en' },
    pageHead({
      title: pageTitle("What's new"),
      description: whatsNewDescription(log),
      path: '/whats-new',
      styleSheet: '/whats-new.css',
      extra: [tag('link', { rel: 'alternate', type: 'application/json', href: '/whats-new.json' })],
    }),
    tag('body', {},
      tag('div', { class: 'wn-page' },
        topBar(),
        tag('main', {},
          tag('h1', {}, log.title),
          tag('p', { class: 'wn-intro' }, log.intro),
          log.days.map((day, index) => daySection(day, index === 0))),
        pageFoot()))));
}
