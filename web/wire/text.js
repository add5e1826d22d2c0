/** Code written for a character that does not fit in seven bits: "?". */
const REPLACEMENT = 0x3f;
const CHUNK = 8192;

/**
 * The byte written for one character: its code when 127 or below, else "?".
 * @param {string} character one code point
 * @returns {number}
 */
export function textByte(character) {
  const code = /** @type {number} */ (character.codePointAt(0));
  return code > 127 ? REPLACEMENT : code;
}

/**
 * Text from bytes: each byte before the first 0 byte in [start, end) becomes
 * the character with that code (128 to 255 give U+0080 to U+00FF).
 * @param {Uint8Array} bytes
 * @param {number} start
 * @param {number} end
 * @returns {string}
 */
export function textFromBytes(bytes, start, end) {
  const range = bytes.subarray(start, end);
  const zero = range.indexOf(0);
  const stop = zero < 0 ? range.length : zero;
  let text = '';
  for (let at = 0; at < stop; at += CHUNK) {
    text += String.fromCharCode.apply(null, range.subarray(at, Math.min(stop, at + CHUNK)));
  }
  return text;
}
