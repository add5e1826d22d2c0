import { parseJsonText } from '../wire/json-text.js';
import { hasFlag } from '../wire/message-fields.js';

/**
 * The settings that follow the account: the fixed keys, and one chat key per character of
 * the account. The server's copy is taken only within the limits below; the page's snapshot
 * goes back as JSON in plain ASCII, since the protocol's text fields carry nothing above 127.
 *
 * @typedef {{ keys: Record<string, string>, chars: string[] }} PrefsState
 * @typedef {{ state: PrefsState, none: boolean }} AccountPrefs
 */

export const SYNCED_FIXED_KEYS = Object.freeze([
  'cv.chat', 'cv.chat.to', 'cv.hud.arenaFeed', 'cv.hud.arenaFeedSize', 'cv.hud.arenaFeedChat', 'cv.hud.spreeNews', 'cv.friends',
]);
export const CHARACTER_CHAT_PREFIX = 'cv.chat.c.';
/** The longest value that is sent or taken. */
export const SYNCED_VALUE_LIMIT = 2048;
const MOST_CHARACTER_KEYS = 16;
const MOST_JSON = 16384;
const CHARACTER_NAME = /^[a-z][a-z0-9_]{1,11}$/;

const PUSHED = 1;
const NONE_YET = 2;

/** @param {string} name a character's name */
export const characterChatKey = (name) => `${CHARACTER_CHAT_PREFIX}${name.toLowerCase()}`;

/** @param {unknown} value */
const isRecord = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

/**
 * The server's copy from a "prefsState" message, or null when it is not to be taken: not
 * pushed, not an object, `keys` not an object (missing is allowed only with "none"), or the
 * kept keys over 16384 characters of JSON.
 * Entries out of bounds are dropped one by one: a value that is not a text of at most 2048
 * characters, a key that is neither fixed nor the chat key of a character in `chars`, and
 * per-character keys past the 16th. An empty text with "none" is an empty copy.
 * @param {string} json
 * @param {number} flags
 * @returns {AccountPrefs | null}
 */
export function acceptPrefs(json, flags) {
  if (!hasFlag(flags, PUSHED)) return null;
  const parsed = json === '' ? {} : parseJsonText(json);
  if (!isRecord(parsed)) return null;
  const none = hasFlag(flags, NONE_YET);
  // Only a server that holds nothing may leave `keys` out: taken as empty, it would clear this device.
  const keys = parsed.keys === undefined && none ? {} : parsed.keys;
  if (!isRecord(keys)) return null;
  const chars = Array.isArray(parsed.chars)
    ? parsed.chars.filter((name) => typeof name === 'string').map((name) => name.toLowerCase())
    : [];
  /** @type {Record<string, string>} */
  const kept = {};
  let characterKeys = 0;
  for (const [key, value] of Object.entries(keys)) {
    if (typeof value !== 'string' || value.length > SYNCED_VALUE_LIMIT) continue;
    if (SYNCED_FIXED_KEYS.includes(key)) {
      kept[key] = value;
      continue;
    }
    if (!key.startsWith(CHARACTER_CHAT_PREFIX)) continue;
    const name = key.slice(CHARACTER_CHAT_PREFIX.length);
    if (!CHARACTER_NAME.test(name) || !chars.includes(name) || characterKeys === MOST_CHARACTER_KEYS) continue;
    characterKeys += 1;
    kept[key] = value;
  }
  if (JSON.stringify(kept).length > MOST_JSON) return null;
  return { state: { keys: kept, chars }, none };
}

/**
 * A snapshot as JSON with every character above U+007E written as a \u escape.
 * @param {unknown} snapshot
 */
export function prefsJson(snapshot) {
  return JSON.stringify(snapshot).replace(/[\u007f-\uffff]/g, (char) => `\\u${char.charCodeAt(0).toString(16).padStart(4, '0')}`);
}
