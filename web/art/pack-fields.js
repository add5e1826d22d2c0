// Small checks that every pack reader shares: whole numbers in a range, keys, the JSON index
// read strictly as UTF-8, little-endian header fields.

export const KEY = /^[a-z0-9][a-z0-9-]{0,23}$/;
export const KEY_MOST = 24;
/** Art keys that name skin packs may run longer (the Bard's effect keys), up to an asset key's 64. */
const ART_KEY = /^[a-z0-9][a-z0-9-]{0,63}$/;
export const MIB = 1024 * 1024;

/** @param {unknown} value @param {number} low @param {number} high */
export function whole(value, low, high) {
  return Number.isInteger(value) && /** @type {number} */ (value) >= low && /** @type {number} */ (value) <= high;
}

/** @param {unknown} value */
export const isKey = (value) => typeof value === 'string' && KEY.test(value);

/**
 * The pack key an art key loads: itself when it fits a pack's 24 characters, else its first 24
 * (a pack's index and the skin manifest keep their 24-character keys); none for a bad key.
 * @param {unknown} value @returns {string | undefined}
 */
export const packKeyOf = (value) => (typeof value === 'string' && ART_KEY.test(value) ? value.slice(0, KEY_MOST) : undefined);

/** @param {unknown} value @returns {value is Record<string, any>} */
export const isObject = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

/** @param {number} n */
export const powerOfTwo = (n) => n > 0 && (n & (n - 1)) === 0;

/** @param {Uint8Array} bytes @param {number} at */
export const u16 = (bytes, at) => bytes[at] | (bytes[at + 1] << 8);

/** @param {Uint8Array} bytes @param {number} at */
export const u32 = (bytes, at) => (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;

/** @param {Uint8Array} bytes @param {string} magic */
export const hasMagic = (bytes, magic) => bytes.length >= 4 && [...magic].every((c, i) => bytes[i] === c.charCodeAt(0));

/**
 * The JSON index as a value, or undefined when it is not UTF-8 or not JSON.
 * @param {Uint8Array} bytes
 */
export function jsonOf(bytes) {
  try {
    return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
  } catch {
    return undefined;
  }
}

/** A failure of a pack reader: the reader's prefix and the rule that broke. */
export class PackError extends Error {}

/** @param {string} prefix */
export function failer(prefix) {
  return (/** @type {string} */ rule) => new PackError(`${prefix}${rule}`);
}
