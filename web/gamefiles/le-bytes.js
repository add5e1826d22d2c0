/**
 * Little-endian numbers and zero-ended texts at offsets the caller has checked against the
 * length.
 */

/** @param {Uint8Array} bytes @param {number} at */
export function u16(bytes, at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

/** @param {Uint8Array} bytes @param {number} at */
export function i16(bytes, at) {
  return (u16(bytes, at) << 16) >> 16;
}

/** @param {Uint8Array} bytes @param {number} at */
export function i32(bytes, at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24);
}

/** @param {Uint8Array} bytes @param {number} at */
export function u32(bytes, at) {
  return i32(bytes, at) >>> 0;
}

/**
 * The text of a field up to its first zero byte, one character per byte.
 * @param {Uint8Array} bytes
 * @param {number} at
 * @param {number} [length] the field's size (to the end when absent)
 */
export function fieldText(bytes, at, length = bytes.length - at) {
  const end = Math.min(bytes.length, at + length);
  let text = '';
  for (let i = at; i < end && bytes[i] !== 0; i++) text += String.fromCharCode(bytes[i]);
  return text;
}

/**
 * Whether every byte of [start, end) is zero.
 * @param {Uint8Array} bytes @param {number} start @param {number} end
 */
export function allZero(bytes, start, end) {
  for (let i = start; i < end; i++) if (bytes[i] !== 0) return false;
  return true;
}
