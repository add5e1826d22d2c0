import { attemptWebGl2 } from '../render/gl-attempt.js';

/**
 * What the device can draw with: a WebGL2 attempt without forcing (hardware), else one with
 * forcing whose driver name tells software from a graphics chip the browser flags as slow.
 * Made once per page and kept.
 *
 * @typedef {{ hardware: boolean, any: boolean, renderer?: string, maxTexture?: number, caveat?: boolean, reason?: string }} ProbeResult
 */

const SOFTWARE = ['swiftshader', 'llvmpipe', 'lavapipe', 'softpipe', 'osmesa', 'mesa offscreen', 'basic render', 'software'];
const MAKERS = [
  'nvidia', 'geforce', 'quadro', 'tesla', 'radeon', 'intel', 'iris', 'uhd graphics', 'hd graphics', 'mali', 'adreno',
  'powervr', 'videocore', 'tegra', 'immortalis', 'xclipse', 'vivante', 'nouveau',
];
// Short names count only as whole words ("amd", not "lamda").
const WHOLE_WORDS = /\b(amd|ati|arc|nvk|zink|virgl)\b|\bapple\s*(m\d|gpu)/;

/** @param {string} name @returns {'software' | 'hardware' | 'unknown'} */
export function classifyRenderer(name) {
  const lower = name.toLowerCase();
  if (SOFTWARE.some((word) => lower.includes(word))) return 'software';
  if (MAKERS.some((word) => lower.includes(word)) || WHOLE_WORDS.test(lower)) return 'hardware';
  return 'unknown';
}

/**
 * @param {(force: boolean) => import('../render/gl-attempt.js').GlAttempt} attempt
 * @returns {ProbeResult}
 */
export function probeWith(attempt) {
  const plain = attempt(false);
  if (plain.ok) return { hardware: true, any: true, renderer: plain.renderer, maxTexture: plain.maxTexture };
  const forced = attempt(true);
  if (!forced.ok) return { hardware: false, any: false, reason: 'no WebGL2' };
  const { renderer, maxTexture } = forced;
  if (classifyRenderer(renderer) === 'hardware') return { hardware: true, any: true, renderer, maxTexture, caveat: true };
  return { hardware: false, any: true, renderer, maxTexture, reason: `software WebGL (${renderer || 'unnamed'})` };
}

/** @type {ProbeResult | null} */
let kept = null;

/** The page's probe, made on first use. */
export function probeWebGl2() {
  kept ??= probeWith((force) => attemptWebGl2(force));
  return kept;
}
