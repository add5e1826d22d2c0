/**
 * Trigger.dat, the text that makes parts of an arena move: sections in square brackets (an
 * optional label after ":" or ";"), "key=value" lines, ";" comments. Section names and keys
 * read in lower case; the first of a repeated section or key counts. "triggerdefs" declares
 * `numtriggers`; trigger n is the section "trigger" with n in at least two digits.
 *
 * @typedef {{ name: string, label: string, keys: Map<string, string> }} Section
 * @typedef {{ id: number, label: string, type: string, keys: Map<string, string>,
 *   int: (key: string, fallback?: number) => number }} TriggerDef
 * @typedef {{ numtriggers: number, triggers: Map<number, TriggerDef>, missing: number[], sections: Map<string, Section> }} TriggerFile
 */

/** Trigger ids fit one byte on the wire. */
export const MOST_TRIGGERS = 255;
const INT_MIN = -2147483648;
const INT_MAX = 2147483647;
const SPACE = ' \t\r\n\v\f';

/** @param {string} text */
function trim(text) {
  let start = 0;
  let end = text.length;
  while (start < end && SPACE.includes(text[start])) start++;
  while (end > start && SPACE.includes(text[end - 1])) end--;
  return text.slice(start, end);
}

/** Lower case for the ASCII letters only (the file is bytes, not Unicode text). @param {string} text */
function lower(text) {
  return text.replace(/[A-Z]/g, (letter) => String.fromCharCode(letter.charCodeAt(0) + 32));
}

/**
 * Leading whitespace, a sign and decimal digits; anything after is ignored; 0 (or the
 * fallback) when the value does not start that way; clamped to 32 bits.
 * @param {string | undefined} value @param {number} [fallback]
 */
export function readInt(value, fallback = 0) {
  if (value === undefined) return fallback;
  const match = /^[ \t\r\n\v\f]*([+-]?)(\d+)/.exec(value);
  if (!match) return fallback;
  const digits = match[2].replace(/^0+(?=\d)/, '');
  const magnitude = digits.length > 10 ? Infinity : Number(digits);
  const signed = match[1] === '-' ? -magnitude : magnitude;
  return Math.max(INT_MIN, Math.min(INT_MAX, signed));
}

/** The section name of trigger n. @param {number} n */
export function triggerSectionName(n) {
  return `trigger${String(n).padStart(2, '0')}`;
}

/** @param {string} text @returns {TriggerFile} */
export function parseTriggerDat(text) {
  /** @type {Map<string, Section>} */
  const sections = new Map();
  /** @type {Section | null} */
  let open = null;
  for (const raw of String(text ?? '').split('\n')) {
    const line = trim(raw.endsWith('\r') ? raw.slice(0, -1) : raw);
    if (line === '' || line.startsWith(';')) continue;
    const close = line.indexOf(']');
    if (line.startsWith('[') && close > 0) {
      const name = lower(trim(line.slice(1, close)));
      let rest = trim(line.slice(close + 1));
      let label = '';
      if (rest.startsWith(':')) {
        rest = rest.slice(1);
        const comment = rest.indexOf(';');
        label = trim(comment >= 0 ? rest.slice(0, comment) : rest);
      } else if (rest.startsWith(';')) {
        label = trim(rest.slice(1));
      }
      // A repeated section is shadowed: its keys go nowhere.
      open = { name, label, keys: new Map() };
      if (!sections.has(name)) sections.set(name, open);
      continue;
    }
    if (!open) continue;
    const comment = line.indexOf(';');
    const content = comment >= 0 ? line.slice(0, comment) : line;
    const equals = content.indexOf('=');
    if (equals < 0) continue;
    const key = lower(trim(content.slice(0, equals)));
    if (key === '' || open.keys.has(key)) continue;
    open.keys.set(key, trim(content.slice(equals + 1)));
  }
  const numtriggers = readInt(sections.get('triggerdefs')?.keys.get('numtriggers'));
  const last = Math.max(0, Math.min(numtriggers, MOST_TRIGGERS));
  /** @type {Map<number, TriggerDef>} */
  const triggers = new Map();
  /** @type {number[]} */
  const missing = [];
  for (let n = 1; n <= last; n++) {
    const section = sections.get(triggerSectionName(n));
    if (!section) {
      missing.push(n);
      continue;
    }
    const keys = section.keys;
    triggers.set(n, {
      id: n,
      label: section.label,
      type: keys.has('type') ? lower(keys.get('type') ?? '') || 'null' : 'null',
      keys,
      int: (key, fallback = 0) => readInt(keys.get(key), fallback),
    });
  }
  return { numtriggers, triggers, missing, sections };
}
