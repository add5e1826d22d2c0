/**
 * The game's INI texts: "[name]" starts a section (anything after "]:" is ignored), "key =
 * value" sets a key in it, ";" starts a comment. Keys are lower case; section names are kept
 * as written, and a later section of the same name replaces the earlier.
 *
 * @typedef {Record<string, string>} IniSection
 * @typedef {{ sections: Map<string, IniSection>, order: string[] }} IniDocument
 */

const SECTION = /^\[([^\]]*)\](?::.*)?$/;

/** @param {string} text */
export function parseIni(text) {
  /** @type {IniDocument} */
  const document = { sections: new Map(), order: [] };
  /** @type {IniSection | null} */
  let section = null;
  for (const rawLine of text.split('\n')) {
    const semicolon = rawLine.indexOf(';');
    const line = (semicolon < 0 ? rawLine : rawLine.slice(0, semicolon)).trim();
    if (line === '') continue;
    const header = SECTION.exec(line);
    if (header) {
      const name = header[1].trim();
      section = Object.create(null);
      if (!document.sections.has(name)) document.order.push(name);
      document.sections.set(name, /** @type {IniSection} */ (section));
      continue;
    }
    const equals = line.indexOf('=');
    if (equals < 0 || !section) continue;
    section[line.slice(0, equals).trim().toLowerCase()] = line.slice(equals + 1).trim();
  }
  return document;
}

/**
 * A key's leading decimal integer, or the default.
 * @param {IniSection | undefined} section
 * @param {string} key
 * @param {number} [fallback]
 */
export function iniInt(section, key, fallback = 0) {
  const value = section?.[key];
  if (value === undefined) return fallback;
  const number = Number.parseInt(value, 10);
  return Number.isFinite(number) ? number : fallback;
}

/**
 * A key's integers, parted by blanks or commas; parts that are no integer are left out.
 * @param {IniSection | undefined} section
 * @param {string} key
 */
export function iniInts(section, key) {
  const value = section?.[key];
  if (value === undefined) return [];
  /** @type {number[]} */
  const numbers = [];
  for (const part of value.split(/[\s,]+/)) {
    const number = Number.parseInt(part, 10);
    if (Number.isFinite(number)) numbers.push(number);
  }
  return numbers;
}

/**
 * The sections named `word` followed by decimal digits, with their number, in file order.
 * @param {IniDocument} document
 * @param {string} word
 * @param {boolean} [anyCase] match the word in any letter case
 * @returns {{ index: number, name: string, section: IniSection }[]}
 */
export function numberedSections(document, word, anyCase = false) {
  const pattern = new RegExp(`^${word}(\\d+)$`, anyCase ? 'i' : '');
  const found = [];
  for (const name of document.order) {
    const match = pattern.exec(name);
    if (match) found.push({ index: Number(match[1]), name, section: /** @type {IniSection} */ (document.sections.get(name)) });
  }
  return found;
}
