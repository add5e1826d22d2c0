/**
 * How the community screens write lengths of time and moments: durations left, clocks, waits,
 * days and weeks. Times are Unix seconds or lengths in seconds; the moment "now" is passed in.
 */

const MINUTE = 60;
const HOUR = 3600;
const DAY = 86400;

export const WEEKDAYS = Object.freeze(['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday']);
export const MONTHS = Object.freeze([
  'January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December',
]);

/** A length that is not a number, or below 0, counts as 0. @param {number} seconds */
const lengthOf = (seconds) => (Number.isFinite(seconds) && seconds > 0 ? seconds : 0);

/** @param {number} n */
const twoDigits = (n) => String(n).padStart(2, '0');

/**
 * A time left in whole minutes rounded up: "2m", "3h 5m", "1d 1h".
 * @param {number} seconds
 */
export function durationText(seconds) {
  const minutes = Math.ceil(lengthOf(seconds) / MINUTE);
  if (minutes >= DAY / MINUTE) return `${Math.floor(minutes / 1440)}d ${Math.floor(minutes / 60) % 24}h`;
  if (minutes >= HOUR / MINUTE) return `${Math.floor(minutes / 60)}h ${minutes % 60}m`;
  return `${minutes}m`;
}

/**
 * A clock of minutes and two-digit seconds, with the hours in front when there are any:
 * "12:34", "1:02:34".
 * @param {number} seconds
 */
export function clockText(seconds) {
  const whole = Math.round(lengthOf(seconds));
  const hours = Math.floor(whole / HOUR);
  const rest = `${twoDigits(Math.floor(whole / MINUTE) % 60)}:${twoDigits(whole % MINUTE)}`;
  return hours > 0 ? `${hours}:${rest}` : `${Math.floor(whole / MINUTE)}:${twoDigits(whole % MINUTE)}`;
}

/**
 * A wait: "{n} s" below a minute, else the minutes rounded up and " min".
 * @param {number} seconds
 */
export function waitText(seconds) {
  const left = Math.ceil(lengthOf(seconds));
  return left < MINUTE ? `${left} s` : `${Math.ceil(left / MINUTE)} min`;
}

/**
 * The time until a week's board closes: "{d} d {h} h", "{h} h" or "{m} min" (at least 1).
 * @param {number} seconds
 */
export function weekLeftText(seconds) {
  const left = lengthOf(seconds);
  if (left >= DAY) return `${Math.floor(left / DAY)} d ${Math.floor(left / HOUR) % 24} h`;
  if (left >= HOUR) return `${Math.floor(left / HOUR)} h`;
  return `${Math.max(1, Math.floor(left / MINUTE))} min`;
}

/**
 * A length of minutes as hours when whole, else as minutes: "2 hours", "1 hour", "90 minutes".
 * @param {number} minutes
 */
export function minutesText(minutes) {
  const whole = Math.max(0, Math.round(Number(minutes) || 0));
  if (whole > 0 && whole % 60 === 0) {
    const hours = whole / 60;
    return `${hours} hour${hours === 1 ? '' : 's'}`;
  }
  return `${whole} minute${whole === 1 ? '' : 's'}`;
}

/** @param {number} at Unix seconds */
const dateOf = (at) => new Date(at * 1000);

/** "14:05" in local time. @param {number} at Unix seconds */
export function timeOfDay(at) {
  const date = dateOf(at);
  return `${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
}

/** "Sunday 12 March". @param {number} at Unix seconds */
export function dayText(at) {
  const date = dateOf(at);
  return `${WEEKDAYS[date.getDay()]} ${date.getDate()} ${MONTHS[date.getMonth()]}`;
}

/** "Sun 12 Mar". @param {number} at Unix seconds */
export function shortDayText(at) {
  const date = dateOf(at);
  return `${WEEKDAYS[date.getDay()].slice(0, 3)} ${date.getDate()} ${MONTHS[date.getMonth()].slice(0, 3)}`;
}

/** "Mar 12". @param {number} at Unix seconds */
export function monthDayText(at) {
  const date = dateOf(at);
  return `${MONTHS[date.getMonth()].slice(0, 3)} ${date.getDate()}`;
}

/** "Sun, Mar 12". @param {number} at Unix seconds */
export function weekdayMonthDay(at) {
  return `${WEEKDAYS[dateOf(at).getDay()].slice(0, 3)}, ${monthDayText(at)}`;
}

/** "2026-03-12 14:05" in local time. @param {number} at Unix seconds */
export function stampText(at) {
  const date = dateOf(at);
  return `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())} ${timeOfDay(at)}`;
}

/** "12 Mar 2026". @param {number} at Unix seconds */
export function dateText(at) {
  const date = dateOf(at);
  return `${date.getDate()} ${MONTHS[date.getMonth()].slice(0, 3)} ${date.getFullYear()}`;
}

/**
 * A reset moment: the time of day when it falls on the same day as now, else the short
 * weekday, day and month before it.
 * @param {number} at Unix seconds
 * @param {number} now Unix seconds
 */
export function resetMomentText(at, now) {
  const when = dateOf(at);
  const today = dateOf(now);
  const sameDay = when.getFullYear() === today.getFullYear() && when.getMonth() === today.getMonth() && when.getDate() === today.getDate();
  return sameDay ? timeOfDay(at) : `${shortDayText(at)} ${timeOfDay(at)}`;
}
