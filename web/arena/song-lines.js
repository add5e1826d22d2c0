/**
 * The server's chat lines about songs, read without patterns built from names: each form is a
 * fixed start and end around one or two names.
 * @typedef {{ text: string, ended: boolean, song: string | null }} SongLine
 */

/** [start, end, ended]: the song's name sits between them. */
const NAMED_FORMS = [
  ['', ' ends as you fall.', true],
  ['Stunned: ', ' breaks off.', true],
  ['', ' fades in Valhalla.', true],
  ['', ' falls silent here (no spells may be cast).', true],
  ['Out of spell points: ', ' ends.', true],
  ['A new match: ', ' ends.', true],
  ['', ' ends: you changed song.', true],
  ['Your Discordant Wave stripped ', '.', false],
  ['You stop ', '.', true],
];
const EXACT_LINES = new Set(['Free-for-all: one song at a time.', 'Fire burns away your Thornskin.']);
const ECHO_STARTS = ['Echo on: ', 'Echo off: ', 'Not enough spell points for Echo: ', 'Brace: you'];
const SYSTEM_TAG = '[System]';

/**
 * The name between a fixed start and end, or null when the line is not of that form.
 * @param {string} line
 * @param {string} start
 * @param {string} end
 */
function between(line, start, end) {
  if (line.length <= start.length + end.length || !line.startsWith(start) || !line.endsWith(end)) return null;
  return line.slice(start.length, line.length - end.length);
}

/**
 * @param {string} line
 * @returns {string | null} the song that gives way, in "<song> gives way to <song>."
 */
function givesWay(line) {
  const at = line.indexOf(' gives way to ');
  if (at <= 0 || !line.endsWith('.') || at + ' gives way to '.length >= line.length - 1) return null;
  return line.slice(0, at);
}

/**
 * @param {string} line
 * @returns {string | null} the song in "<song> picks up again at <n> Crescendo stack(s)."
 */
function picksUp(line) {
  const at = line.indexOf(' picks up again at ');
  if (at <= 0) return null;
  const rest = line.slice(at + ' picks up again at '.length);
  const space = rest.indexOf(' ');
  const count = rest.slice(0, space);
  const tail = rest.slice(space);
  if (space <= 0 || !/^\d+$/.test(count) || (tail !== ' Crescendo stack.' && tail !== ' Crescendo stacks.')) return null;
  return line.slice(0, at);
}

/** @param {string} line */
function otherForm(line) {
  if (EXACT_LINES.has(line)) return true;
  if (ECHO_STARTS.some((start) => line.startsWith(start))) return true;
  if (line.startsWith('Echo: your ') && line.indexOf(' echoes ', 'Echo: your '.length) > 0) return true;
  return line.indexOf('\'s Brace: you ') > 0;
}

/**
 * Reads a system line from the server as a song notice: the line without a leading
 * "[System]", whether it says a song ended, and the song it names.
 * @param {unknown} text
 * @returns {SongLine | null}
 */
export function songLine(text) {
  if (typeof text !== 'string') return null;
  let line = text.trim();
  if (line.startsWith(SYSTEM_TAG)) line = line.slice(SYSTEM_TAG.length).trim();
  if (line === '') return null;
  const stripped = line.indexOf('\'s Discordant Wave stripped your ');
  if (stripped > 0) {
    const song = between(line.slice(stripped), '\'s Discordant Wave stripped your ', '.');
    if (song) return { text: line, ended: false, song };
  }
  const yielded = givesWay(line);
  if (yielded) return { text: line, ended: true, song: yielded };
  const picked = picksUp(line);
  if (picked) return { text: line, ended: false, song: picked };
  for (const [start, end, ended] of NAMED_FORMS) {
    const song = between(line, start, end);
    if (song) return { text: line, ended, song };
  }
  return otherForm(line) ? { text: line, ended: false, song: null } : null;
}

const SAME_LINE_MS = 2500;
const ANY_LINE_MS = 700;
const NOTICE_SHOWN_MS = 10000;

/**
 * Which song lines become toasts (the same text at most once per 2.5 s, any at most once per
 * 0.7 s), and the last song-end notice shown in the status text for 10 s.
 */
export class SongNotices {
  /** @type {Map<string, number>} */
  #shown = new Map();
  #lastAt = -Infinity;
  /** @type {{ text: string, at: number } | null} */
  ended = null;

  /**
   * @param {string} text a system line from the server
   * @param {number} now milliseconds
   * @returns {string | null} the toast to show
   */
  line(text, now) {
    const read = songLine(text);
    if (!read) return null;
    if (read.ended) this.ended = { text: read.text, at: now };
    const last = this.#shown.get(read.text) ?? -Infinity;
    if (now - last < SAME_LINE_MS || now - this.#lastAt < ANY_LINE_MS) return null;
    if (this.#shown.size >= 64) this.#shown.clear();
    this.#shown.set(read.text, now);
    this.#lastAt = now;
    return read.text;
  }

  /** @param {number} now @returns {string | null} the song-end notice while it shows */
  notice(now) {
    return this.ended && now - this.ended.at < NOTICE_SHOWN_MS ? this.ended.text : null;
  }
}
