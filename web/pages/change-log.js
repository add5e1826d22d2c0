/**
 * The change log's format, checked in one place: by the build before it writes the pages and
 * by the tests on the project's own log.
 *
 * Log: { title, intro, days }, days newest first. Day: { date: "YYYY-MM-DD", items }. Item:
 * { headline, body }. Body: segments { t, s } with `t` one of SEGMENT_KINDS and, for "a", an
 * absolute http(s) `href`.
 * @typedef {{ t: 'text' | 'b' | 'code' | 'a', s: string, href?: string }} Segment
 * @typedef {{ headline: string, body: Segment[] }} LogItem
 * @typedef {{ date: string, items: LogItem[] }} LogDay
 * @typedef {{ title: string, intro: string, days: LogDay[] }} ChangeLog
 */

export const SEGMENT_KINDS = Object.freeze(['text', 'b', 'code', 'a']);

const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** @param {unknown} value */
const isText = (value) => typeof value === 'string' && value.trim() !== '';

/** @param {unknown} value */
const isRecord = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

/**
 * A real calendar date written "YYYY-MM-DD".
 * @param {unknown} text
 */
export function isLogDate(text) {
  if (typeof text !== 'string') return false;
  const parts = DATE.exec(text);
  if (!parts) return false;
  const [year, month, day] = parts.slice(1).map(Number);
  const days = new Date(Date.UTC(year, month, 0)).getUTCDate();
  return month >= 1 && month <= 12 && day >= 1 && day <= days;
}

/**
 * An absolute web address: "http://" or "https://", then a host.
 * @param {unknown} href
 */
export function isWebAddress(href) {
  if (typeof href !== 'string' || !/^https?:\/\/[^/?#\s]/i.test(href)) return false;
  try {
    const url = new URL(href);
    return (url.protocol === 'http:' || url.protocol === 'https:') && url.host !== '';
  } catch {
    return false;
  }
}

/**
 * @param {unknown} segment
 * @param {string} where
 * @returns {string[]}
 */
function segmentProblems(segment, where) {
  if (!isRecord(segment)) return [`${where}: a segment must be an object`];
  const { t, s, href } = /** @type {Record<string, unknown>} */ (segment);
  const problems = [];
  if (!SEGMENT_KINDS.includes(/** @type {string} */ (t))) problems.push(`${where}: kind ${JSON.stringify(t)} is not one of ${SEGMENT_KINDS.join(', ')}`);
  if (typeof s !== 'string' || s === '') problems.push(`${where}: no text`);
  if (t === 'a' && !isWebAddress(href)) problems.push(`${where}: link ${JSON.stringify(href)} is not an absolute http(s) address`);
  return problems;
}

/**
 * @param {unknown} item
 * @param {string} where
 * @returns {string[]}
 */
function itemProblems(item, where) {
  if (!isRecord(item)) return [`${where}: an item must be an object`];
  const { headline, body } = /** @type {Record<string, unknown>} */ (item);
  const problems = [];
  if (!isText(headline)) problems.push(`${where}: no headline`);
  if (!Array.isArray(body) || body.length === 0) problems.push(`${where}: no body`);
  else body.forEach((segment, index) => problems.push(...segmentProblems(segment, `${where} segment ${index + 1}`)));
  return problems;
}

/**
 * Every way the log breaks the format, as texts naming the place; none for a good log.
 * @param {unknown} log
 * @returns {string[]}
 */
export function changeLogProblems(log) {
  if (!isRecord(log)) return ['the log must be an object'];
  const { title, intro, days } = /** @type {Record<string, unknown>} */ (log);
  const problems = [];
  if (!isText(title)) problems.push('no title');
  if (!isText(intro)) problems.push('no intro');
  if (!Array.isArray(days)) return [...problems, 'days must be a list'];
  let before = null;
  for (const [index, day] of days.entries()) {
    const where = `day ${index + 1}`;
    if (!isRecord(day)) {
      problems.push(`${where}: a day must be an object`);
      continue;
    }
    const { date, items } = /** @type {Record<string, unknown>} */ (day);
    if (!isLogDate(date)) problems.push(`${where}: date ${JSON.stringify(date)} is not YYYY-MM-DD`);
    else {
      if (before !== null && date === before) problems.push(`${where}: date ${date} is there twice`);
      else if (before !== null && date > before) problems.push(`${where}: date ${date} is later than ${before} above it`);
      before = /** @type {string} */ (date);
    }
    if (!Array.isArray(items) || items.length === 0) problems.push(`${where}: no items`);
    else items.forEach((item, at) => problems.push(...itemProblems(item, `${where} item ${at + 1}`)));
  }
  return problems;
}

/**
 * The body's text without its kinds, as the page's description carries it.
 * @param {readonly Segment[]} body
 */
export function bodyText(body) {
  return body.map((segment) => segment.s).join('');
}
