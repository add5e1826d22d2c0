/**
 * The GL state the renderer changes, remembered so that only changes reach the context: the
 * program, the texture on each unit, blending, depth writes and tests, and uniform values.
 */

export class GlState {
  /** @param {WebGL2RenderingContext} gl */
  constructor(gl) {
    this.gl = gl;
    this.reset();
  }

  /** After the context was made again: nothing is known. */
  reset() {
    /** @type {WebGLProgram | null} */
    this.program = null;
    /** @type {(WebGLTexture | null)[]} */
    this.textures = [];
    /** @type {boolean | null} */
    this.blend = null;
    /** @type {boolean | null} */
    this.depthMask = null;
    /** @type {boolean | null} */
    this.depthTest = null;
    /** @type {Map<WebGLUniformLocation, string | number>} */
    this.uniforms = new Map();
    this.drawCalls = 0;
  }

  /** @param {WebGLProgram} program */
  useProgram(program) {
    if (this.program === program) return;
    this.program = program;
    this.gl.useProgram(program);
  }

  /** @param {number} unit @param {number} target @param {WebGLTexture | null} texture */
  bindTexture(unit, target, texture) {
    if (this.textures[unit] === texture) return;
    this.textures[unit] = texture;
    this.gl.activeTexture(this.gl.TEXTURE0 + unit);
    this.gl.bindTexture(target, texture);
  }

  /** @param {boolean} on */
  setBlend(on) {
    if (this.blend === on) return;
    this.blend = on;
    if (on) this.gl.enable(this.gl.BLEND);
    else this.gl.disable(this.gl.BLEND);
  }

  /** @param {boolean} on */
  setDepthMask(on) {
    if (this.depthMask === on) return;
    this.depthMask = on;
    this.gl.depthMask(on);
  }

  /** @param {boolean} on */
  setDepthTest(on) {
    if (this.depthTest === on) return;
    this.depthTest = on;
    if (on) this.gl.enable(this.gl.DEPTH_TEST);
    else this.gl.disable(this.gl.DEPTH_TEST);
  }

  /** @param {WebGLUniformLocation | null} at @param {number} value */
  uniform1i(at, value) {
    if (!at || this.uniforms.get(at) === value) return;
    this.uniforms.set(at, value);
    this.gl.uniform1i(at, value);
  }

  /** @param {WebGLUniformLocation | null} at @param {number} value */
  uniform1f(at, value) {
    if (!at || this.uniforms.get(at) === value) return;
    this.uniforms.set(at, value);
    this.gl.uniform1f(at, value);
  }

  /** @param {WebGLUniformLocation | null} at @param {number} x @param {number} y @param {number} z */
  uniform3f(at, x, y, z) {
    if (!at) return;
    const key = `${x},${y},${z}`;
    if (this.uniforms.get(at) === key) return;
    this.uniforms.set(at, key);
    this.gl.uniform3f(at, x, y, z);
  }

  countDraw() {
    this.drawCalls++;
  }
}
