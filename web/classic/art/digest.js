/**
 * The SHA-256 of some bytes in lower-case hexadecimal, or null where the platform offers no
 * digest (outside a secure context).
 * @param {Uint8Array} bytes
 * @returns {Promise<string | null>}
 */
export async function sha256Hex(bytes) {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) return null;
  const digest = new Uint8Array(await subtle.digest('SHA-256', bytes));
  let hex = '';
  for (const byte of digest) hex += byte.toString(16).padStart(2, '0');
  return hex;
}
