/**
 * Dates of the change log as texts: shown from their parts, never through a Date and a time
 * zone, and compared as texts, which orders "YYYY-MM-DD" correctly.
 */

const MONTHS = Object.freeze([
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
]);

/**
 * "2026-12-21" reads "21 December 2026"; no leading zero on the day.
 * @param {string} date
 */
export function displayDate(date) {
  const [year, month, day] = date.split('-');
  return `${Number(day)} ${MONTHS[Number(month) - 1]} ${year}`;
}

/**
 * Whether a log with these days has a day newer than the stored seen date ("" when never).
 * @param {readonly { date: string }[]} days newest first
 * @param {string} seen
 */
export function isUnseen(days, seen) {
  return days.length > 0 && seen < days[0].date;
}

/**
 * Whether a day gets the tag "New": only later than a date that was stored.
 * @param {string} date
 * @param {string} seen the stored date read before the viewer opened, "" when never
 */
export function isNewDay(date, seen) {
  return seen !== '' && date > seen;
}
