/**
 * One WebGL2 attempt: the renderer choice's probe and the GPU renderer ask for a context the
 * same way. Without forcing, the browser's "major performance caveat" refuses a slow device,
 * and a software driver's name refuses it here.
 *
 * @typedef {{ ok: boolean, renderer: string, maxTexture?: number, reason?: string }} GlAttempt
 */

const SOFTWARE_NAMES = ['swiftshader', 'llvmpipe', 'softpipe', 'software', 'basic render', 'lavapipe'];

/** The context attributes both ask with. @param {boolean} force */
export function glContextAttributes(force) {
  return {
    alpha: false,
    antialias: false,
    depth: true,
    stencil: true,
    powerPreference: /** @type {const} */ ('high-performance'),
    failIfMajorPerformanceCaveat: !force,
    preserveDrawingBuffer: false,
  };
}

/** The driver's name: the unmasked one when the browser offers it. @param {WebGL2RenderingContext} gl */
export function glRendererName(gl) {
  const debug = gl.getExtension('WEBGL_debug_renderer_info');
  const name = debug ? gl.getParameter(debug.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
  return typeof name === 'string' ? name : '';
}

/**
 * @param {boolean} force allow a device the browser flags as slow
 * @param {() => { getContext: (kind: string, options?: object) => unknown }} [makeCanvas]
 * @returns {GlAttempt}
 */
export function attemptWebGl2(force, makeCanvas = () => document.createElement('canvas')) {
  /** @type {WebGL2RenderingContext | null} */
  let gl = null;
  try {
    gl = /** @type {WebGL2RenderingContext | null} */ (makeCanvas().getContext('webgl2', glContextAttributes(force)));
  } catch {
    gl = null;
  }
  if (!gl) return { ok: false, renderer: '', reason: force ? 'no WebGL2' : 'no WebGL2, or only a software one (major performance caveat)' };
  let renderer = '';
  let maxTexture;
  try {
    renderer = glRendererName(gl);
    const size = gl.getParameter(gl.MAX_TEXTURE_SIZE);
    if (typeof size === 'number') maxTexture = size;
  } finally {
    gl.getExtension('WEBGL_lose_context')?.loseContext();
  }
  const lower = renderer.toLowerCase();
  if (!force && SOFTWARE_NAMES.some((word) => lower.includes(word))) {
    return { ok: false, renderer, maxTexture, reason: `software renderer (${renderer})` };
  }
  return { ok: true, renderer, maxTexture };
}
