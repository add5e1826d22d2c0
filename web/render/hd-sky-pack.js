import { crc32 } from '../gamefiles/crc32.js';

/**
 * An HD sky pack ("CVY1": a JSON index and its pixel data) fitted to the arena's own sky:
 * every index field is checked ("HD sky pack: " and the reason); a pack made for another sky
 * (another size or CRC-32 of its colour bytes) is not used and says why.
 *
 * @typedef {import('./raycaster.js').Sky} Sky
 */

const KEY = /^[a-z0-9][a-z0-9-]{0,23}$/;

/** @param {unknown} value @param {number} lo @param {number} hi */
const intIn = (value, lo, hi) => Number.isInteger(value) && /** @type {number} */ (value) >= lo && /** @type {number} */ (value) <= hi;

/** @param {string} reason */
function fail(reason) {
  return new Error(`HD sky pack: ${reason}`);
}

/**
 * @param {unknown} index the parsed JSON index
 * @param {Uint8Array} data
 */
export function readHdSkyIndex(index, data) {
  const p = /** @type {Record<string, any>} */ (typeof index === 'object' && index !== null ? index : {});
  if (p.format !== 'CVY1' || p.version !== 1) throw fail('not an CVY1 index');
  if (typeof p.key !== 'string' || !KEY.test(p.key)) throw fail('bad key');
  if (!intIn(p.scale, 2, 8) || (p.scale & (p.scale - 1)) !== 0) throw fail('bad scale');
  if (p.kind !== 'indexed' && p.kind !== 'rgba') throw fail(`kind ${p.kind} not supported`);
  if (typeof p.placeholder !== 'boolean' || typeof p.source !== 'string') throw fail('bad header fields');
  if (!intIn(p.nativeW, 1, 2048) || !intIn(p.nativeH, 1, 2048) || !intIn(p.nativeCrc, 0, 4294967295)) throw fail('bad native fields');
  if (p.width !== p.nativeW * p.scale || p.height !== p.nativeH * p.scale) {
    throw fail(`${p.width}x${p.height} is not ${p.scale}x ${p.nativeW}x${p.nativeH}`);
  }
  if (p.kind === 'indexed' && !(Array.isArray(p.palette) && p.palette.length === 768 && p.palette.every((v) => intIn(v, 0, 255)))) throw fail('bad palette');
  if (!(data instanceof Uint8Array) || data.length !== p.width * p.height * (p.kind === 'indexed' ? 1 : 4)) throw fail('pixel data size');
  return /** @type {{ width: number, height: number, scale: number, kind: 'indexed' | 'rgba', nativeW: number, nativeH: number, nativeCrc: number, palette?: number[] }} */ (p);
}

/** The CRC-32 of a sky's colour bytes (red, green, blue per pixel). @param {Sky} sky */
export function skyCrc(sky) {
  const bytes = new Uint8Array(sky.width * sky.height * 3);
  for (let i = 0; i < sky.width * sky.height; i++) {
    const c = sky.abgr[i];
    bytes[i * 3] = c & 255;
    bytes[i * 3 + 1] = (c >>> 8) & 255;
    bytes[i * 3 + 2] = (c >>> 16) & 255;
  }
  return crc32(bytes) >>> 0;
}

/**
 * The sky to draw with a pack: the bigger one when it fits the native sky, else the native sky
 * and a note of why not.
 * @param {Sky} native
 * @param {unknown} index
 * @param {Uint8Array} data
 * @returns {{ sky: Sky, note?: string }}
 */
export function fitHdSky(native, index, data) {
  const pack = readHdSkyIndex(index, data);
  if (native.width !== pack.nativeW || native.height !== pack.nativeH) {
    return { sky: native, note: `native size ${native.width}x${native.height}, the pack's ${pack.nativeW}x${pack.nativeH}` };
  }
  if (skyCrc(native) !== pack.nativeCrc) return { sky: native, note: 'native sky differs (another Backgrnd.pcx)' };
  const abgr = new Uint32Array(pack.width * pack.height);
  for (let i = 0; i < abgr.length; i++) {
    const [r, g, b] = pack.kind === 'indexed'
      ? [0, 1, 2].map((c) => /** @type {number[]} */ (pack.palette)[data[i] * 3 + c])
      : [data[i * 4], data[i * 4 + 1], data[i * 4 + 2]];
    abgr[i] = ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0;
  }
  return { sky: { width: pack.width, height: pack.height, abgr, horizonRow: native.horizonRow * pack.scale, pixelsPerRadian: native.pixelsPerRadian * pack.scale } };
}
