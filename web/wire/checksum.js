/**
 * The client frame checksum over bytes [start, end), as the two bytes that
 * follow them: (a - 256 * (s + a)) mod 65536, big-endian.
 * @param {Uint8Array} bytes
 * @param {number} start
 * @param {number} end
 * @returns {number}
 */
export function frameChecksum(bytes, start, end) {
  let s = 126;
  let a = 126;
  for (let at = start; at < end; at++) {
    s = (s + bytes[at]) & 255;
    a = (a + s) & 255;
  }
  return (((256 - ((s + a) & 255)) & 255) << 8) | a;
}
