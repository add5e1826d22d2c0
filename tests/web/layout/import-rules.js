// The layout's rules for the web client, as a check over source text: what each folder may
// import, and the page facilities the world may not touch.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';

/**
 * @typedef {object} FolderRule
 * @property {string} folder under web/, with "/" between names
 * @property {string[]} mayImport folders under web/ its modules may import, itself included
 * @property {string[]} [mayNotTouch] global names its modules may not use
 *
 * @typedef {{ file: string, line: number, what: string }} Breach
 */

/** @type {FolderRule[]} */
export const LAYOUT_RULES = [
  { folder: 'wire', mayImport: ['wire'] },
  {
    folder: 'world',
    mayImport: ['world', 'wire'],
    mayNotTouch: [
      'document', 'window', 'globalThis', 'self', 'navigator', 'location',
      'localStorage', 'sessionStorage', 'indexedDB', 'Storage',
      'setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'requestAnimationFrame',
      'cancelAnimationFrame', 'queueMicrotask', 'WebSocket', 'fetch',
    ],
  },
  // The session is handed its storage by the page's shell, and draws nothing.
  { folder: 'session', mayImport: ['session', 'world', 'wire'], mayNotTouch: ['document', 'localStorage', 'sessionStorage', 'indexedDB'] },
];

const SPECIFIERS = /\b(?:import|export)\s[^'"`;]*?\bfrom\s*(['"])([^'"]+)\1|\bimport\s*\(\s*(['"])([^'"]+)\3\s*\)|\bimport\s*(['"])([^'"]+)\5/g;

/**
 * The source with comments and the insides of strings and templates blanked, lines kept, so
 * that words in them do not count as uses.
 * @param {string} source
 */
export function codeOnly(source) {
  let out = '';
  let at = 0;
  while (at < source.length) {
    const two = source.slice(at, at + 2);
    const char = source[at];
    if (two === '//') {
      while (at < source.length && source[at] !== '\n') at++;
    } else if (two === '/*') {
      const end = source.indexOf('*/', at + 2);
      const stop = end < 0 ? source.length : end + 2;
      out += source.slice(at, stop).replace(/[^\n]/g, ' ');
      at = stop;
    } else if (char === "'" || char === '"' || char === '`') {
      out += char;
      at++;
      while (at < source.length && source[at] !== char) {
        if (source[at] === '\\') {
          out += '  ';
          at += 2;
        } else {
          out += source[at] === '\n' ? '\n' : ' ';
          at++;
        }
      }
      out += char;
      at++;
    } else {
      out += char;
      at++;
    }
  }
  return out;
}

/** @param {string} source @param {number} index */
const lineAt = (source, index) => source.slice(0, index).split('\n').length;

/**
 * @param {string} webRoot the web/ folder
 * @param {string} file a module under it
 * @param {string} source its text
 * @param {FolderRule} rule
 * @returns {Breach[]}
 */
export function breachesOf(webRoot, file, source, rule) {
  /** @type {Breach[]} */
  const breaches = [];
  const name = relative(webRoot, file).split(sep).join('/');
  const code = codeOnly(source);
  for (const match of source.matchAll(SPECIFIERS)) {
    if (code.slice(match.index, match.index + 6) !== source.slice(match.index, match.index + 6)) continue;
    const specifier = match[2] ?? match[4] ?? match[6];
    const line = lineAt(source, match.index);
    if (!specifier.startsWith('.')) {
      breaches.push({ file: name, line, what: `imports the package "${specifier}"` });
      continue;
    }
    const target = relative(webRoot, resolve(dirname(file), specifier)).split(sep).join('/');
    const allowed = rule.mayImport.some((folder) => target.startsWith(`${folder}/`));
    if (!allowed) breaches.push({ file: name, line, what: `imports ${target}` });
  }
  for (const global of rule.mayNotTouch ?? []) {
    // Not a property (after "."), nor a key of an object literal (before ":").
    const use = new RegExp(`(?<![\\w$.])${global}\\b(?!\\s*:)`, 'g');
    for (const match of code.matchAll(use)) {
      breaches.push({ file: name, line: lineAt(code, match.index), what: `uses ${global}` });
    }
  }
  return breaches.sort((a, b) => a.line - b.line);
}

/** @param {string} folder @returns {string[]} every .js file below it */
function modulesBelow(folder) {
  return readdirSync(folder).flatMap((entry) => {
    const path = join(folder, entry);
    if (statSync(path).isDirectory()) return modulesBelow(path);
    return entry.endsWith('.js') ? [path] : [];
  });
}

/**
 * @param {string} webRoot
 * @param {FolderRule[]} [rules]
 * @returns {Breach[]}
 */
export function layoutBreaches(webRoot, rules = LAYOUT_RULES) {
  return rules.flatMap((rule) =>
    modulesBelow(join(webRoot, rule.folder)).flatMap((file) => breachesOf(webRoot, file, readFileSync(file, 'utf8'), rule)));
}
