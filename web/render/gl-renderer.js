import { billboardLook, lookTable } from './billboard-look.js';
import { GPU_TINT_NUMBERS } from './body-tints.js';
import { cellSteps } from './cell-sample.js';
import { clampCamera, makeCamera } from './camera.js';
import { CHUNK, ChunkBuilder, checkPackedRange } from './chunk-mesh.js';
import { decalShade } from './decal-painter.js';
import { glContextAttributes } from './gl-attempt.js';
import { makeProgram } from './gl-programs.js';
import { SKY_FRAGMENT, SKY_VERTEX, SPRITE_FRAGMENT, SPRITE_VERTEX, WALL_FRAGMENT, WALL_VERTEX, WORLD_FRAGMENT, WORLD_VERTEX } from './gl-shaders.js';
import { GlState } from './gl-state.js';
import { GlWorldTables, IDS, SPELL_WALL_IDS } from './gl-world-tables.js';
import { GRAPHICS_PROFILES } from './graphics-setting.js';
import { LabelPainter } from './label-painter.js';
import { gradedAbgr, moodGrade, moodKey } from './mood-grade.js';
import { CELL_SIZE, FOV, FULL_LIGHT, OPEN_SKY, RESOLUTION_SCALE, SKY_COLOUR, distanceLevel } from './render-constants.js';
import { ShadeTables } from './shade-tables.js';
import { skinTurn } from './skin-turn.js';
import { hitscanBillboards, projectPoint } from './view-queries.js';
import { WorldLooks } from './world-looks.js';

/**
 * The WebGL2 renderer: the same arena as the CPU renderer, drawn on the graphics chip with a
 * true perspective, keeping its look (palette textures through the shade tables, the light
 * map's squares, the sky cylinder, one-sided surfaces). The static world sits in per-chunk
 * buffers of packed vertices, rebuilt only where cell heights changed; thin walls, spell walls
 * and sprites are drawn each frame; see-through items blend with a copy of the frame under
 * them. A lost context stops drawing until it is restored, when everything is made again.
 *
 * @typedef {import('./billboard.js').Billboard} Billboard
 * @typedef {{ vertices: Uint16Array, count: number, box: Float64Array, buffer: WebGLBuffer | null, vao: WebGLVertexArrayObject | null, stale: boolean }} Chunk
 */

/** Skins turn in their upright plane, as in the CPU renderer. */
const WORLD_UP = Float64Array.of(0, 0, 1);
const NEAR = 1;
const FAR = 20000;
const NEAREST_SPRITE = 24;
const LABEL_REACH = 2048;
const WALL_FLOATS = 8;
const TURN = 4096;
const AHEAD_STEP = 4;
const AHEAD_MOST = 4096;

export class GlRenderer {
  /**
   * @param {HTMLCanvasElement | OffscreenCanvas} canvas
   * @param {{ force?: boolean }} [options] create it even on a device flagged as slow
   */
  constructor(canvas, { force = false } = {}) {
    const gl = /** @type {WebGL2RenderingContext | null} */ (canvas?.getContext?.('webgl2', glContextAttributes(force)) ?? null);
    if (!gl) throw new Error('WebGL2 unavailable');
    this.canvas = canvas;
    this.gl = gl;
    this.lost = false;
    /** @type {((state: 'lost' | 'restored') => void) | null} */
    this.onContextChange = null;
    this.resolutionScale = RESOLUTION_SCALE;
    /** @type {{ width: number, height: number } | null} */
    this.bufferSize = null;
    this.fov = FOV;
    this.skyByElevation = false;
    /** @type {import('./graphics-setting.js').GraphicsProfile} */
    this.graphics = GRAPHICS_PROFILES.classic;
    /** @type {[ArrayLike<number>, ArrayLike<number>, ArrayLike<number>] | null} three 3 × 3 matrices, row by row */
    this.viewTint = null;
    this.grid = /** @type {import('../arena/grid-map.js').GridMap | null} */ (null);
    this.textures = /** @type {import('../art/texture-set.js').TextureSet | null} */ (null);
    this.sprites = /** @type {import('../art/art-store.js').ArtStore | null} */ (null);
    this.doors = /** @type {import('../arena/door-set.js').DoorSet | null} */ (null);
    this.lighting = /** @type {import('../arena/arena-lighting.js').ArenaLighting | null} */ (null);
    this.lightWatch = /** @type {{ take: () => [number, number, number, number][], close: () => void } | null} */ (null);
    /** @type {import('../art/translucency.js').Translucency | null} */
    this.seeThroughTables = null;
    /** @type {import('./raycaster.js').Sky | null} */
    this.sky = null;
    /** @type {import('./spell-wall-painter.js').SpellWall[]} */
    this.spellWalls = [];
    this.mood = 0;
    this.shadeTables = new ShadeTables();
    this.looks = new WorldLooks(this.shadeTables);
    const coarse = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
    this.tables = new GlWorldTables(this.shadeTables, coarse ? 256 : 512);
    this.state = new GlState(gl);
    /** @type {Chunk[]} */
    this.chunks = [];
    this.chunksWide = 0;
    /** @type {Int16Array | null} */
    this.heights = null;
    this.cellStep = new Uint8Array(0);
    this.eye = makeCamera();
    this.view = { fwd: new Float64Array(3), right: new Float64Array(3), up: new Float64Array(3), P: 1, W: 1, H: 1 };
    this.viewProj = new Float32Array(16);
    this.wallData = new Float32Array(WALL_FLOATS * 6 * 64);
    /** @type {LabelPainter | null} */
    this.labelPainter = null;
    /** @type {import('./label-layout.js').PlacedLabel[]} */
    this.labels = [];
    this.labelCount = 0;
    this.frameStats = { drawCalls: 0, chunksDrawn: 0, chunks: 0, cpuMs: 0, gpuMs: /** @type {number | null} */ (null), rebuildMs: 0, sprites: 0, seeThrough: 0 };
    this.rebuildMs = 0;
    this.timer = /** @type {any} */ (null);
    /** @type {WebGLQuery | null} */
    this.query = null;
    this.frameNumber = 0;
    this.#onLost = (event) => {
      event.preventDefault();
      this.lost = true;
      this.query = null;
      this.onContextChange?.('lost');
    };
    this.#onRestored = () => {
      this.lost = false;
      try {
        this.#createGpu();
        this.onContextChange?.('restored');
      } catch {
        this.lost = true;
      }
    };
    canvas.addEventListener?.('webglcontextlost', /** @type {any} */ (this.#onLost));
    canvas.addEventListener?.('webglcontextrestored', this.#onRestored);
    this.#createGpu();
  }

  /** @type {(event: Event) => void} */
  #onLost;
  /** @type {() => void} */
  #onRestored;

  #createGpu() {
    const gl = this.gl;
    this.state.reset();
    this.programs = {
      world: makeProgram(gl, WORLD_VERTEX, WORLD_FRAGMENT),
      wall: makeProgram(gl, WALL_VERTEX, WALL_FRAGMENT),
      sprite: makeProgram(gl, SPRITE_VERTEX, SPRITE_FRAGMENT),
      sky: makeProgram(gl, SKY_VERTEX, SKY_FRAGMENT),
    };
    this.emptyVao = gl.createVertexArray();
    this.wallBuffer = gl.createBuffer();
    this.wallVao = gl.createVertexArray();
    gl.bindVertexArray(this.wallVao);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.wallBuffer);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 3, gl.FLOAT, false, WALL_FLOATS * 4, 0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 1, gl.FLOAT, false, WALL_FLOATS * 4, 12);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 4, gl.FLOAT, false, WALL_FLOATS * 4, 16);
    gl.bindVertexArray(null);
    this.sceneTexture = null;
    this.sceneSize = [0, 0];
    this.timer = gl.getExtension('EXT_disjoint_timer_query_webgl2');
    this.tables.attach(gl);
    for (const chunk of this.chunks) this.#uploadChunk(chunk);
  }

  /** @returns {boolean} */
  isLost() {
    return this.lost || this.gl.isContextLost();
  }

  /** Texture and vertex memory on the chip, in bytes. */
  info() {
    let vertexBytes = 0;
    for (const chunk of this.chunks) vertexBytes += chunk.count * 8;
    return { textureBytes: this.tables.bytes, vertexBytes: vertexBytes + this.wallData.byteLength, chunks: this.chunks.length };
  }

  /**
   * A new arena; throws for one whose vertices do not fit the packing.
   * @param {import('../arena/grid-map.js').GridMap} grid
   * @param {import('../art/texture-set.js').TextureSet} textures
   * @param {import('../art/art-store.js').ArtStore} [sprites]
   */
  setWorld(grid, textures, sprites) {
    checkPackedRange(grid);
    this.grid = grid;
    this.textures = textures;
    this.looks.textures = textures;
    if (sprites) this.sprites = sprites;
    this.cellStep = cellSteps(grid);
    this.tables.setTextures(textures, [this.looks.frame(0)]);
    for (const chunk of this.chunks) this.#releaseChunk(chunk);
    this.builder = new ChunkBuilder(grid, (cx, cy) => this.cellStep[cy * grid.width + cx]);
    this.chunksWide = Math.ceil(grid.width / CHUNK);
    const high = Math.ceil(grid.height / CHUNK);
    this.chunks = [];
    for (let ky = 0; ky < high; ky++) {
      for (let kx = 0; kx < this.chunksWide; kx++) {
        const built = this.builder.build(kx, ky);
        const chunk = { ...built, buffer: null, vao: null, stale: false };
        this.chunks.push(chunk);
        if (!this.isLost()) this.#uploadChunk(chunk);
      }
    }
    this.heights = new Int16Array(grid.width * grid.height * 3);
    this.#snapshotHeights(null);
  }

  /** @param {import('../art/art-store.js').ArtStore} sprites */
  setSpriteBank(sprites) {
    this.sprites = sprites;
  }

  /** @param {import('../arena/door-set.js').DoorSet} doors */
  setDoors(doors) {
    this.doors = doors;
  }

  /** @param {import('../arena/arena-lighting.js').ArenaLighting | null} lighting */
  setLighting(lighting) {
    this.lightWatch?.close();
    this.lighting = lighting;
    this.lightWatch = lighting ? lighting.watchDirty() : null;
    this.tables.setLight(lighting ? lighting.table() : null);
  }

  /** @param {import('../art/translucency.js').Translucency | null} translucency */
  setTranslucency(translucency) {
    this.seeThroughTables = translucency;
    this.tables.setTranslucency(translucency);
  }

  /** The see-through tables, as on the CPU renderer. */
  get translucency() {
    return this.seeThroughTables;
  }

  set translucency(translucency) {
    this.setTranslucency(translucency);
  }

  /** @param {number} code */
  setMood(code) {
    this.mood = moodKey(Number.isFinite(code) ? code : 0);
  }

  /** @param {import('./raycaster.js').CanvasLike | null} canvas */
  set labelCanvas(canvas) {
    this.labelPainter = canvas ? new LabelPainter(canvas, { shadow: '#05080c' }) : null;
  }

  /** @param {Chunk} chunk */
  #uploadChunk(chunk) {
    const gl = this.gl;
    if (chunk.count === 0) return;
    chunk.buffer = gl.createBuffer();
    chunk.vao = gl.createVertexArray();
    gl.bindVertexArray(chunk.vao);
    gl.bindBuffer(gl.ARRAY_BUFFER, chunk.buffer);
    gl.bufferData(gl.ARRAY_BUFFER, chunk.vertices, gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribIPointer(0, 4, gl.UNSIGNED_SHORT, 8, 0);
    gl.bindVertexArray(null);
  }

  /** @param {Chunk} chunk */
  #releaseChunk(chunk) {
    if (chunk.buffer) this.gl.deleteBuffer(chunk.buffer);
    if (chunk.vao) this.gl.deleteVertexArray(chunk.vao);
    chunk.buffer = null;
    chunk.vao = null;
  }

  /** Notes the cells' heights; with a callback, each changed cell first. @param {((cell: number) => void) | null} changed */
  #snapshotHeights(changed) {
    const grid = /** @type {import('../arena/grid-map.js').GridMap} */ (this.grid);
    const heights = /** @type {Int16Array} */ (this.heights);
    const cells = grid.cells;
    for (let i = 0; i < grid.width * grid.height; i++) {
      const f = cells[i * 19 + 3];
      const c = cells[i * 19 + 4];
      const r = cells[i * 19 + 5];
      if (changed && (heights[i * 3] !== f || heights[i * 3 + 1] !== c || heights[i * 3 + 2] !== r)) changed(i);
      heights[i * 3] = f;
      heights[i * 3 + 1] = c;
      heights[i * 3 + 2] = r;
    }
  }

  /** A changed cell makes its chunk and those of its four neighbours stale. */
  #markStale(cell) {
    const grid = /** @type {import('../arena/grid-map.js').GridMap} */ (this.grid);
    const cx = cell % grid.width;
    const cy = Math.floor(cell / grid.width);
    for (const [dx, dy] of [[0, 0], [1, 0], [-1, 0], [0, 1], [0, -1]]) {
      const x = cx + dx;
      const y = cy + dy;
      if (!grid.inside(x, y)) continue;
      const chunk = this.chunks[Math.floor(y / CHUNK) * this.chunksWide + Math.floor(x / CHUNK)];
      if (chunk) chunk.stale = true;
    }
  }

  /** The drawing buffer's size. */
  #size() {
    const size = this.#sizeRecord;
    if (this.bufferSize) {
      size.width = Math.max(1, Math.floor(this.bufferSize.width) || 1);
      size.height = Math.max(1, Math.floor(this.bufferSize.height) || 1);
      return size;
    }
    const canvas = /** @type {any} */ (this.canvas);
    const ratio = typeof devicePixelRatio === 'number' ? devicePixelRatio : 1;
    const width = (canvas.clientWidth || canvas.width || 64) * ratio * this.resolutionScale;
    const height = (canvas.clientHeight || canvas.height || 48) * ratio * this.resolutionScale;
    size.width = Math.max(64, Math.round(width));
    size.height = Math.max(48, Math.round(height));
    return size;
  }

  #sizeRecord = { width: 1, height: 1 };

  /** Keeps the eye clear of walls: probes along the axes and steps back from what is near. */
  #clearEye() {
    const grid = /** @type {import('../arena/grid-map.js').GridMap} */ (this.grid);
    const eye = this.eye;
    const open = (x, y) => {
      const cx = Math.floor(x / CELL_SIZE);
      const cy = Math.floor(y / CELL_SIZE);
      if (!grid.inside(cx, cy) || grid.isVoid(cx, cy)) return false;
      const raw = grid.fields(cx, cy);
      return eye.z >= raw[3] && (raw[4] === OPEN_SKY || eye.z < raw[4] || (raw[5] !== OPEN_SKY && eye.z >= raw[5]));
    };
    if (!open(eye.x, eye.y)) return;
    for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      for (let d = 0.25; d <= 2; d += 0.25) {
        if (open(eye.x + dx * d, eye.y + dy * d)) continue;
        const back = 2 - d + 0.25;
        if (open(eye.x - dx * back, eye.y - dy * back)) {
          eye.x -= dx * back;
          eye.y -= dy * back;
        }
        break;
      }
    }
  }

  /** The view and its projection, pixels sampled at their top-left corners as the CPU's rays. */
  #camera(W, H) {
    const { yaw, pitch } = this.eye;
    const cy = Math.cos(yaw);
    const sy = Math.sin(yaw);
    const cp = Math.cos(pitch);
    const sp = Math.sin(pitch);
    const view = this.view;
    const { fwd, right, up } = view;
    fwd[0] = cy * cp;
    fwd[1] = sy * cp;
    fwd[2] = sp;
    right[0] = -sy;
    right[1] = cy;
    right[2] = 0;
    up[0] = -cy * sp;
    up[1] = -sy * sp;
    up[2] = cp;
    const P = W / 2 / Math.tan(this.fov / 2);
    view.P = P;
    view.W = W;
    view.H = H;
    const A = (FAR + NEAR) / (FAR - NEAR);
    const B = (-2 * FAR * NEAR) / (FAR - NEAR);
    const e = this.eye;
    const m = this.viewProj;
    // The view's rows (side, up, ahead) with their offsets, then the projection's rows over them.
    const rows = this.#viewRows;
    for (let k = 0; k < 3; k++) {
      const axis = k === 0 ? right : k === 1 ? up : fwd;
      rows[k * 4] = axis[0];
      rows[k * 4 + 1] = axis[1];
      rows[k * 4 + 2] = axis[2];
      rows[k * 4 + 3] = -(axis[0] * e.x + axis[1] * e.y + axis[2] * e.z);
    }
    for (let c = 0; c < 4; c++) {
      const side = rows[c];
      const rise = rows[4 + c];
      const ahead = rows[8 + c];
      const one = c === 3 ? 1 : 0;
      m[c * 4] = ((2 * P) / W) * side + ahead / W;
      m[c * 4 + 1] = ((2 * P) / H) * rise - ahead / H;
      m[c * 4 + 2] = A * ahead + B * one;
      m[c * 4 + 3] = ahead;
    }
  }

  #viewRows = new Float64Array(12);

  /** Whether a box may be seen: in front of the eye, within the draw distance, in the view's wedge. */
  #boxVisible(box, drawDistance) {
    const { fwd, right, up, P, W, H } = this.view;
    const e = this.eye;
    let ahead = -Infinity;
    let nearest = Infinity;
    let left = false;
    let rightOut = true;
    let leftOut = true;
    let above = true;
    let below = true;
    for (let i = 0; i < 8; i++) {
      const x = (i & 1 ? box[3] : box[0]) - e.x;
      const y = (i & 2 ? box[4] : box[1]) - e.y;
      const z = (i & 4 ? box[5] : box[2]) - e.z;
      const f = x * fwd[0] + y * fwd[1] + z * fwd[2];
      const s = x * right[0] + y * right[1];
      const u = x * up[0] + y * up[1] + z * up[2];
      ahead = Math.max(ahead, f);
      nearest = Math.min(nearest, Math.hypot(x, y, z));
      const fx = Math.max(f, 1e-6);
      if ((s * P) / fx < W / 2 + 2) rightOut = false;
      if ((s * P) / fx > -W / 2 - 2) leftOut = false;
      if ((u * P) / fx < H / 2 + 2) above = false;
      if ((u * P) / fx > -H / 2 - 2) below = false;
      if (f <= 0) left = true;
    }
    if (ahead <= 0) return false;
    if (drawDistance > 0 && nearest > drawDistance + 128) return false;
    return left || !(rightOut || leftOut || above || below);
  }

  /**
   * @param {Partial<import('./camera.js').Camera>} camera
   * @param {Billboard[] | null | undefined} billboards
   * @param {number} now
   */
  render(camera, billboards, now) {
    if (this.isLost() || !this.grid || !this.textures || !this.programs) return false;
    const start = performance.now();
    const gl = this.gl;
    const state = this.state;
    state.drawCalls = 0;
    this.#gpuTime();
    clampCamera(camera, this.eye);
    this.#clearEye();
    const { width: W, height: H } = this.#size();
    if (this.canvas.width !== W) this.canvas.width = W;
    if (this.canvas.height !== H) this.canvas.height = H;
    gl.viewport(0, 0, W, H);
    this.#camera(W, H);
    const time = Number.isFinite(now) ? now : 0;
    this.textures.updateAnimations(time);
    this.looks.begin(time, this.mood);
    const profile = this.graphics ?? GRAPHICS_PROFILES.classic;
    const drawDistance = Number.isFinite(profile.drawDistanceCells) ? profile.drawDistanceCells * CELL_SIZE : 0;

    // Chunks whose cells changed height.
    this.#snapshotHeights((cell) => this.#markStale(cell));
    let rebuilt = 0;
    const rebuildStart = performance.now();
    for (let i = 0; i < this.chunks.length; i++) {
      const chunk = this.chunks[i];
      if (!chunk.stale || !this.#boxVisible(chunk.box, drawDistance)) continue;
      const fresh = /** @type {ChunkBuilder} */ (this.builder).build(i % this.chunksWide, Math.floor(i / this.chunksWide));
      this.#releaseChunk(chunk);
      Object.assign(chunk, fresh, { stale: false });
      this.#uploadChunk(chunk);
      rebuilt++;
    }
    if (rebuilt) this.rebuildMs = performance.now() - rebuildStart;

    // Texture ids for this moment (animations), thin walls and see-through lists.
    for (let n = 0; n < 256; n++) {
      const frame = this.looks.frame(n);
      const table = this.textures.colFor(n);
      this.tables.setId(n, frame, table, frame.translucent > 0);
    }
    const walls = this.#thinWalls(profile);
    this.tables.sync(this.mood);
    if (this.lightWatch) this.tables.patchLight(this.lightWatch.take());
    this.tables.syncSky(this.sky, this.mood);

    const grade = moodGrade(this.mood, this.#grade);
    const sky = gradedAbgr(SKY_COLOUR.r, SKY_COLOUR.g, SKY_COLOUR.b, grade);
    const clear = this.#tinted(sky);
    gl.clearColor(clear[0], clear[1], clear[2], 1);
    gl.clearDepth(1);
    gl.clearStencil(0);
    state.setDepthMask(true);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT | gl.STENCIL_BUFFER_BIT);
    this.#drawSky(sky);
    state.setDepthTest(true);
    gl.depthFunc(gl.LEQUAL);
    state.setBlend(false);
    const world = /** @type {any} */ (this.programs).world;
    this.#useWorldProgram(world, profile, drawDistance);
    let drawn = 0;
    for (const chunk of this.chunks) {
      if (!chunk.vao || !this.#boxVisible(chunk.box, drawDistance)) continue;
      gl.bindVertexArray(chunk.vao);
      gl.drawArrays(gl.TRIANGLES, 0, chunk.count);
      state.countDraw();
      drawn++;
    }
    gl.bindVertexArray(null);
    const seeThrough = walls.seeThrough;
    this.#drawWalls(walls.opaque, -1, profile, drawDistance);
    const spriteStats = this.#sprites(billboards ?? [], profile, drawDistance, seeThrough);
    if (seeThrough.length) this.#drawSeeThrough(seeThrough, profile, drawDistance);
    this.#endGpuTime();
    if (this.labelPainter) this.labelPainter.paint(this.labels, this.labelCount, W, H);
    const stats = this.frameStats;
    stats.drawCalls = state.drawCalls;
    stats.chunksDrawn = drawn;
    stats.chunks = this.chunks.length;
    stats.cpuMs = performance.now() - start;
    stats.rebuildMs = this.rebuildMs;
    stats.sprites = spriteStats;
    stats.seeThrough = seeThrough.length;
    this.frameNumber++;
    return true;
  }

  /** Binds the world tables and the shared uniforms to a program. */
  #useWorldProgram(program, profile, drawDistance) {
    const gl = this.gl;
    const state = this.state;
    const t = this.tables.textures;
    state.useProgram(program.program);
    gl.uniformMatrix4fv(program.at('uViewProj'), false, this.viewProj);
    state.uniform3f(program.at('uEye'), this.eye.x, this.eye.y, this.eye.z);
    gl.uniform2f(program.at('uForward'), Math.cos(this.eye.yaw), Math.sin(this.eye.yaw));
    const units = this.#units;
    units[0][2] = t.ids;
    units[1][2] = t.array;
    units[2][2] = t.shades;
    units[3][2] = t.light;
    units[4][2] = t.tra;
    units[5][2] = t.see;
    units[6][2] = this.sceneTexture;
    for (let unit = 0; unit < units.length; unit++) {
      const [name, target, texture] = units[unit];
      state.bindTexture(unit, target === 'array' ? gl.TEXTURE_2D_ARRAY : gl.TEXTURE_2D, texture);
      state.uniform1i(program.at(name), unit);
    }
    const table = this.lighting ? this.lighting.table() : null;
    gl.uniform2i(program.at('uLightSize'), table?.width ?? 1, table?.height ?? 1);
    state.uniform1i(program.at('uHasLight'), table && t.light ? 1 : 0);
    state.uniform1i(program.at('uSmooth'), profile.smoothLight ? 1 : 0);
    state.uniform1f(program.at('uDrawDistance'), drawDistance);
    state.uniform1i(program.at('uStipple'), profile.stipple ? 1 : 0);
    this.#tintUniforms(program);
  }

  /** The world programs' samplers on units 0 to 6. @type {[string, string, WebGLTexture | null][]} */
  #units = [['uIds', '2d', null], ['uTex', 'array', null], ['uShades', '2d', null], ['uLight', '2d', null], ['uTra', '2d', null], ['uSeeTables', '2d', null], ['uScene', '2d', null]];

  #tintUniforms(program) {
    const gl = this.gl;
    const tint = this.viewTint;
    this.state.uniform1i(program.at('uViewTint'), tint ? 1 : 0);
    if (!tint) return;
    tint.forEach((m, i) => gl.uniformMatrix3fv(program.at(`uTint${i}`), true, Float32Array.from(m)));
    gl.uniformMatrix3fv(program.at('uTintInverse'), true, tintInverse(tint));
  }

  #drawSky(skyColour) {
    const gl = this.gl;
    const state = this.state;
    const program = /** @type {any} */ (this.programs).sky;
    state.useProgram(program.program);
    state.setDepthTest(false);
    state.setDepthMask(false);
    state.setBlend(false);
    const sky = this.sky && this.tables.textures.sky ? this.sky : null;
    state.uniform1i(program.at('uHasSky'), sky ? 1 : 0);
    state.uniform1i(program.at('uSky'), 7);
    gl.uniform4f(program.at('uSkyColour'), (skyColour & 255) / 255, ((skyColour >>> 8) & 255) / 255, ((skyColour >>> 16) & 255) / 255, 1);
    if (sky) {
      state.bindTexture(7, gl.TEXTURE_2D, this.tables.textures.sky);
      gl.uniform2f(program.at('uSkySize'), sky.width, sky.height);
      state.uniform1f(program.at('uHorizonRow'), Number.isFinite(sky.horizonRow) ? sky.horizonRow : sky.height / 2);
      state.uniform1f(program.at('uPpr'), sky.pixelsPerRadian);
      state.uniform1f(program.at('uYaw'), this.eye.yaw);
      const { fwd, right, up, P, W, H } = this.view;
      gl.uniform3f(program.at('uFwd'), fwd[0], fwd[1], fwd[2]);
      gl.uniform3f(program.at('uRight'), right[0], right[1], right[2]);
      gl.uniform3f(program.at('uUp'), up[0], up[1], up[2]);
      gl.uniform3f(program.at('uView'), W, H, P);
      state.uniform1i(program.at('uByElevation'), this.skyByElevation ? 1 : 0);
      gl.uniform3fv(program.at('uSkyTop'), this.tables.skyTop);
      gl.uniform3fv(program.at('uSkyBottom'), this.tables.skyBottom);
    }
    this.#tintUniforms(program);
    gl.bindVertexArray(this.emptyVao);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 3);
    state.countDraw();
    state.setDepthMask(true);
  }

  /**
   * The thin walls not fully open, their texture cut to the part not opened; see-through ones
   * apart unless the profile stipples.
   */
  #thinWalls(profile) {
    /** @type {{ x1: number, y1: number, x2: number, y2: number, z0: number, z1: number, a0: number, a1: number, tex: number, offset: number, table: number }[]} */
    const opaque = this.#opaqueWalls;
    const seeThrough = this.#seeThroughItems;
    opaque.length = 0;
    seeThrough.length = 0;
    this.#recordsUsed = 0;
    const doors = this.doors;
    if (!doors) return this.#walls;
    for (const thin of doors.thins.values()) {
      if (thin.texture === 255 || thin.texture === 0) continue;
      const door = doors.doors.get(thin.slot);
      const openness = door && !door.managed ? Math.max(0, Math.min(1, door.openness)) : 0;
      if (openness >= 1) continue;
      const keep = 1 - openness;
      const length = thin.effectiveTexlength();
      const frame = this.looks.frame(thin.texture);
      const table = frame.translucent && this.translucency?.tables.has(frame.colorTable) ? frame.colorTable : -1;
      // The wall's end caps (half its thickness) reach past its ends, drawn with its end texels.
      const cap = doors.caps.get(thin.slot) ?? 0;
      const u0 = -cap;
      const u1 = openness > 0 ? keep : 1 + cap;
      const wx = thin.x2 - thin.x1;
      const wy = thin.y2 - thin.y1;
      const item = this.#wallItem(thin.x1 + wx * u0, thin.y1 + wy * u0, thin.x1 + wx * u1, thin.y1 + wy * u1, thin.z, thin.z + thin.height,
        (u0 + openness) * length, (u1 + openness) * length, openness * length, length, thin.texture, thin.lightOffset, table, false);
      if (table >= 0 && !profile.stipple) seeThrough.push(this.#seeItem('wall', item, -1, this.#distanceTo((item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2)));
      else opaque.push(item);
    }
    this.#spellWalls(opaque, seeThrough, profile);
    return this.#walls;
  }

  /**
   * The frame's spell walls, their art given ids from 256 up; beyond 256 arts the rest are not
   * drawn. Walls in full-colour skin art go to the sprites (`#skinWalls`).
   */
  #spellWalls(opaque, seeThrough, profile) {
    let id = SPELL_WALL_IDS;
    const skinWalls = this.#skinWalls;
    skinWalls.length = 0;
    for (const wall of this.spellWalls) {
      if (!wall || !Number.isFinite(wall.x1 + wall.y1 + wall.x2 + wall.y2 + wall.z + wall.top) || !(wall.top > wall.z)) continue;
      const skin = wall.skin ? this.sprites?.skinFrame(wall.skin.key, wall.skin.part, wall.step ?? 0) : undefined;
      if (skin && skin.cw > 0 && skin.ch > 0) {
        const item = this.#record();
        item.wall = wall;
        item.frame = skin;
        skinWalls.push(item);
        continue;
      }
      if (id >= IDS) break;
      const frame = wall.frame;
      if (!frame) continue;
      const table = this.textures?.colById(frame.colorTable);
      this.tables.setId(id, frame, table, false);
      const seeTable = wall.table !== undefined && this.translucency?.tables.has(wall.table) ? wall.table : -1;
      const t0 = (wall.t0 ?? 0) * CELL_SIZE;
      const t1 = (wall.t1 ?? 1) * CELL_SIZE;
      const item = this.#wallItem(wall.x1, wall.y1, wall.x2, wall.y2, wall.z, wall.top, t0, t1, Math.min(t0, t1), Math.max(t0, t1) - 1e-3, id, 0, seeTable, true);
      id++;
      if (seeTable >= 0 && !profile.stipple) seeThrough.push(this.#seeItem('wall', item, -1, this.#distanceTo((wall.x1 + wall.x2) / 2, (wall.y1 + wall.y2) / 2)));
      else opaque.push(item);
    }
  }

  /** @type {any[]} the frame's spell walls in skin art */
  #skinWalls = [];

  /** @type {any[]} */
  #wallKind = [];
  /** @type {any[]} */
  #opaqueWalls = [];
  /** @type {any[]} */
  #seeThroughItems = [];
  #walls = { opaque: this.#opaqueWalls, seeThrough: this.#seeThroughItems };
  /** @type {any[]} records of walls and see-through items, reused frame after frame */
  #records = [];
  #recordsUsed = 0;

  #record() {
    let record = this.#records[this.#recordsUsed];
    if (!record) {
      record = {};
      this.#records.push(record);
    }
    this.#recordsUsed++;
    return record;
  }

  #wallItem(x1, y1, x2, y2, z0, z1, a0, a1, lo, hi, tex, offset, table, stretch) {
    return Object.assign(this.#record(), { x1, y1, x2, y2, z0, z1, a0, a1, lo, hi, tex, offset, table, stretch });
  }

  #seeItem(kind, item, seeBlock, distance) {
    const record = this.#record();
    record.kind = kind;
    record.item = item;
    record.seeBlock = seeBlock;
    record.distance = distance;
    return record;
  }

  #distanceTo(x, y) {
    return Math.hypot(x - this.eye.x, y - this.eye.y);
  }

  /** Thin walls (texture rows by height) and spell walls (art stretched over them) in two draws. */
  #drawWalls(items, seeBlock, profile, drawDistance) {
    this.#drawWallKind(items, false, seeBlock, profile, drawDistance);
    this.#drawWallKind(items, true, seeBlock, profile, drawDistance);
  }

  /** @param {any[]} all @param {boolean} stretch @param {number} seeBlock */
  #drawWallKind(all, stretch, seeBlock, profile, drawDistance) {
    const items = this.#wallKind;
    items.length = 0;
    for (const item of all) if ((item.stretch === true) === stretch) items.push(item);
    if (!items.length) return;
    const gl = this.gl;
    const needed = items.length * 6 * WALL_FLOATS;
    if (this.wallData.length < needed) this.wallData = new Float32Array(needed * 2);
    const data = this.wallData;
    let at = 0;
    const put = (x, y, z, along, item) => {
      data[at++] = x;
      data[at++] = y;
      data[at++] = z;
      data[at++] = along;
      data[at++] = item.tex;
      data[at++] = item.offset;
      data[at++] = item.lo;
      data[at++] = item.hi;
    };
    for (const item of items) {
      put(item.x1, item.y1, item.z0, item.a0, item);
      put(item.x2, item.y2, item.z0, item.a1, item);
      put(item.x2, item.y2, item.z1, item.a1, item);
      put(item.x1, item.y1, item.z0, item.a0, item);
      put(item.x2, item.y2, item.z1, item.a1, item);
      put(item.x1, item.y1, item.z1, item.a0, item);
    }
    const program = /** @type {any} */ (this.programs).wall;
    this.#useWorldProgram(program, profile, drawDistance);
    this.state.uniform1i(program.at('uSeeBlock'), seeBlock);
    this.state.uniform1i(program.at('uLowSee'), profile.stipple ? 1 : 0);
    this.state.uniform1i(program.at('uStretch'), stretch ? 1 : 0);
    gl.bindVertexArray(this.wallVao);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.wallBuffer);
    gl.bufferData(gl.ARRAY_BUFFER, data.subarray(0, at), gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, items.length * 6);
    this.state.countDraw();
    gl.bindVertexArray(null);
  }

  /** Opaque sprites drawn at once; see-through ones joined to the far-to-near list. */
  #sprites(billboards, profile, drawDistance, seeThrough) {
    const program = /** @type {any} */ (this.programs).sprite;
    const e = this.eye;
    this.labelCount = 0;
    const opaque = this.#opaqueSprites;
    opaque.length = 0;
    const colour = this.#colourSprites;
    colour.length = 0;
    const decals = this.#decals;
    decals.length = 0;
    for (const b of billboards) {
      if (!b || !Number.isFinite(b.x) || !Number.isFinite(b.y) || !Number.isFinite(b.z)) continue;
      if (b.decal) {
        this.#collectDecal(b, drawDistance, decals);
        continue;
      }
      const rx = b.x - e.x;
      const ry = b.y - e.y;
      const ahead = rx * Math.cos(e.yaw) + ry * Math.sin(e.yaw);
      if (ahead <= NEAREST_SPRITE) continue;
      const distance = Math.hypot(rx, ry);
      if (drawDistance > 0 && distance > drawDistance) continue;
      const toViewer = Math.atan2(-ry, -rx);
      const angle = ((((b.facing ?? 0) - (toViewer * TURN) / (2 * Math.PI)) % TURN) + TURN) % TURN;
      const look = billboardLook(this.sprites, b, angle);
      const squash = b.squash ?? 1;
      const art = /** @type {any} */ (look?.frame);
      const lookH = look ? look.worldH || (look.rgba ? art.h : art.height) : 0;
      const height = (typeof b.height === 'number' && b.height > 0 ? b.height : lookH || 56) * squash;
      if (b.nameplate && !b.dying && distance <= LABEL_REACH) this.#label(b, height, ahead);
      if (b.labelOnly || !(height > 0)) continue;
      if (!look && typeof b.fallbackColor !== 'number') continue;
      if (look?.rgba && !(art.cw > 0 && art.ch > 0)) continue;
      const lookW = look ? look.worldW || (look.rgba ? art.w : art.width) : 0;
      const width = look ? (lookH > 0 ? (lookW * height) / lookH : lookW) : 0.6 * height;
      const table = look ? this.textures?.colById(lookTable(b, look)) : this.textures?.defaultTable;
      if (!table) continue;
      const glow = b.glow ?? 0;
      const level = Math.max(0, Math.min(FULL_LIGHT, Math.round((this.lighting ? this.lighting.level(b.x, b.y, 0) : distanceLevel(ahead)) + glow)));
      const gains = look?.rgba ? this.shadeTables.gains(table, this.mood) : null;
      const sprite = this.#record();
      sprite.b = b;
      sprite.wall = null;
      sprite.look = look;
      sprite.width = width;
      sprite.height = height;
      sprite.tableRow = this.tables.tableRow(table);
      sprite.level = level;
      sprite.gains = gains;
      sprite.ahead = ahead;
      sprite.distance = distance;
      sprite.turn ??= { angle: 0, scale: 1, mirrored: false };
      sprite.turned = look?.rgba === true && skinTurn(b, this.view.right, WORLD_UP, sprite.turn);
      const seeBlock = typeof b.translucencyTable === 'number' ? this.tables.seeBlocks.get(b.translucencyTable) : undefined;
      if (seeBlock !== undefined && !profile.stipple) seeThrough.push(this.#seeItem('sprite', sprite, seeBlock, distance));
      else if (look?.rgba) colour.push(sprite);
      else opaque.push(sprite);
    }
    for (const item of this.#skinWalls) this.#skinWall(item, drawDistance, colour);
    if (opaque.length === 0 && colour.length === 0 && decals.length === 0) return 0;
    this.tables.sync(this.mood);
    this.#useWorldProgram(program, profile, drawDistance);
    if (decals.length) this.#drawDecals(program, decals);
    for (const sprite of opaque) this.#drawSprite(program, sprite, -1);
    if (colour.length) {
      // Full-colour art mixes by alpha over what is behind it: far to near.
      colour.sort(farFirst);
      const gl = this.gl;
      gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
      this.state.setBlend(true);
      for (const sprite of colour) this.#drawSprite(program, sprite, -1);
      this.state.setBlend(false);
    }
    return opaque.length + colour.length + decals.length;
  }

  /**
   * A spell wall in skin art as a full-colour sprite standing along the wall, lit at its
   * middle by the default colour table's gains; texels under half alpha are holes.
   * @param {{ wall: import('./spell-wall-painter.js').SpellWall, frame: any }} item @param {number} drawDistance @param {any[]} colour
   */
  #skinWall(item, drawDistance, colour) {
    const { wall, frame } = item;
    const table = this.textures?.colById(0);
    const length = Math.hypot(wall.x2 - wall.x1, wall.y2 - wall.y1);
    if (!table || !(length > 0)) return;
    const x = (wall.x1 + wall.x2) / 2;
    const y = (wall.y1 + wall.y2) / 2;
    const distance = Math.hypot(x - this.eye.x, y - this.eye.y);
    if (drawDistance > 0 && distance - length / 2 > drawDistance) return;
    const sprite = this.#record();
    const b = (sprite.wallBoard ??= { x: 0, y: 0, z: 0, glow: 0 });
    b.x = x;
    b.y = y;
    b.z = wall.z;
    sprite.b = b;
    sprite.look = null;
    sprite.wall = wall;
    sprite.frame = frame;
    sprite.width = length;
    sprite.height = wall.top - wall.z;
    sprite.tableRow = this.tables.tableRow(table);
    const ahead = (x - this.eye.x) * Math.cos(this.eye.yaw) + (y - this.eye.y) * Math.sin(this.eye.yaw);
    sprite.level = Math.max(0, Math.min(FULL_LIGHT, Math.round(this.lighting ? this.lighting.level(x, y, 0) : distanceLevel(Math.max(16, ahead)))));
    sprite.gains = this.shadeTables.gains(table, this.mood);
    sprite.ahead = ahead;
    sprite.distance = distance;
    sprite.turned = false;
    colour.push(sprite);
  }

  /** @type {any[]} */
  #decals = [];

  /**
   * A floor decal of the frame, when its plane is more than 1 unit below the eye and its
   * art is there (a missing art is asked for and skipped this frame).
   * @param {import('./billboard.js').Billboard} b @param {number} drawDistance @param {any[]} decals
   */
  #collectDecal(b, drawDistance, decals) {
    const decal = /** @type {import('./decal-painter.js').Decal} */ (b.decal);
    if (!(decal.size > 0) || !(this.eye.z - b.z > 1) || !this.sprites) return;
    const distance = Math.hypot(b.x - this.eye.x, b.y - this.eye.y);
    if (drawDistance > 0 && distance - decal.size > drawDistance) return;
    const frame = this.sprites.skinFrame(decal.art, decal.part, decal.frame ?? 0);
    if (!frame || !(frame.cw > 0 && frame.ch > 0)) return;
    const reach = Math.max(16, distance);
    const level = Math.max(0, Math.min(FULL_LIGHT, Math.round(this.lighting ? this.lighting.level(b.x, b.y, 0) : distanceLevel(reach))));
    const item = this.#record();
    item.b = b;
    item.decal = decal;
    item.frame = frame;
    item.shade = decalShade(level);
    decals.push(item);
  }

  /** Decals over the world, mixed by alpha, writing no depth. @param {any} program @param {any[]} decals */
  #drawDecals(program, decals) {
    const gl = this.gl;
    const state = this.state;
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    state.setBlend(true);
    state.setDepthMask(false);
    state.uniform1i(program.at('uDecal'), 1);
    // Every sampler on a unit of its own kind, also those a decal does not read.
    state.uniform1i(program.at('uFrame'), 8);
    state.uniform1i(program.at('uColours'), 9);
    state.uniform1i(program.at('uPlanes'), 10);
    state.uniform1i(program.at('uMask'), 11);
    for (const { b, decal, frame, shade } of decals) {
      const textures = this.tables.rgbaTextures(frame);
      state.bindTexture(9, gl.TEXTURE_2D, textures.colours);
      state.bindTexture(10, gl.TEXTURE_2D, textures.planes);
      const mask = decal.mask && decal.mask.n > 0 ? decal.mask : null;
      if (mask) state.bindTexture(11, gl.TEXTURE_2D, this.tables.maskTexture(mask));
      state.uniform1i(program.at('uMaskN'), mask ? mask.n : 0);
      gl.uniform3f(program.at('uFeet'), b.x, b.y, b.z);
      gl.uniform2f(program.at('uSize'), decal.size, decal.size);
      gl.uniform2i(program.at('uFrameSize'), frame.w, frame.h);
      gl.uniform4i(program.at('uCrop'), frame.ox, frame.oy, frame.cw, frame.ch);
      state.uniform1f(program.at('uDecalShade'), shade);
      state.uniform1f(program.at('uDecalBright'), typeof decal.bright === 'number' && decal.bright > 0 ? decal.bright : 1);
      state.uniform1f(program.at('uDecalAlpha'), Math.max(0, Math.min(1, decal.alpha ?? 1)));
      gl.bindVertexArray(this.emptyVao);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      state.countDraw();
    }
    state.uniform1i(program.at('uDecal'), 0);
    state.setBlend(false);
    state.setDepthMask(true);
  }

  /** @type {any[]} */
  #opaqueSprites = [];

  /** @type {any[]} */
  #colourSprites = [];

  /** @param {any} program @param {any} sprite @param {number} seeBlock */
  #drawSprite(program, sprite, seeBlock) {
    const gl = this.gl;
    const state = this.state;
    const { b, look, width, height, tableRow, level } = sprite;
    const { right } = this.view;
    const wall = look ? null : sprite.wall;
    gl.uniform3f(program.at('uFeet'), b.x, b.y, b.z);
    if (wall) gl.uniform3f(program.at('uRight'), (wall.x2 - wall.x1) / width, (wall.y2 - wall.y1) / width, 0);
    else gl.uniform3f(program.at('uRight'), right[0], right[1], right[2]);
    gl.uniform2f(program.at('uSize'), width, height);
    const turn = sprite.turned ? sprite.turn : null;
    gl.uniform2f(program.at('uTurn'), turn ? Math.cos(turn.angle) : 1, turn ? Math.sin(turn.angle) : 0);
    gl.uniform1f(program.at('uAcross'), turn ? turn.scale : 1);
    gl.uniform2f(program.at('uSpan'), wall ? wall.t0 ?? 0 : 0, wall ? wall.t1 ?? 1 : 1);
    state.uniform1i(program.at('uHoles'), wall ? 1 : 0);
    state.uniform1i(program.at('uBox'), look || wall ? 0 : 1);
    state.uniform1i(program.at('uFrame'), 8);
    state.uniform1i(program.at('uColours'), 9);
    state.uniform1i(program.at('uPlanes'), 10);
    state.uniform1i(program.at('uMask'), 11);
    state.uniform1i(program.at('uRgba'), look?.rgba || wall ? 1 : 0);
    if (wall) {
      const frame = sprite.frame;
      const textures = this.tables.rgbaTextures(frame);
      state.bindTexture(9, gl.TEXTURE_2D, textures.colours);
      state.bindTexture(10, gl.TEXTURE_2D, textures.planes);
      gl.uniform2i(program.at('uFrameSize'), frame.w, frame.h);
      gl.uniform4i(program.at('uCrop'), frame.ox, frame.oy, frame.cw, frame.ch);
      const g = sprite.gains;
      gl.uniform3f(program.at('uGain'), g[level * 3], g[level * 3 + 1], g[level * 3 + 2]);
      state.uniform1i(program.at('uMirror'), 0);
    } else if (look?.rgba) {
      const frame = this.#rgbaLevel(look.frame, (width * (turn ? turn.scale : 1) * this.view.P) / sprite.ahead, (height * this.view.P) / sprite.ahead);
      const textures = this.tables.rgbaTextures(frame);
      state.bindTexture(9, gl.TEXTURE_2D, textures.colours);
      state.bindTexture(10, gl.TEXTURE_2D, textures.planes);
      gl.uniform2i(program.at('uFrameSize'), frame.w, frame.h);
      gl.uniform4i(program.at('uCrop'), frame.ox, frame.oy, frame.cw, frame.ch);
      const bright = typeof b.bright === 'number' && b.bright > 0 ? b.bright : 1;
      const g = sprite.gains;
      gl.uniform3f(program.at('uGain'), g[level * 3] * bright, g[level * 3 + 1] * bright, g[level * 3 + 2] * bright);
      state.uniform1i(program.at('uMirror'), look.mirrored !== (turn !== null && turn.mirrored) ? 1 : 0);
    } else if (look) {
      state.bindTexture(8, gl.TEXTURE_2D, this.tables.spriteTexture(look.frame));
      gl.uniform2i(program.at('uFrameSize'), look.frame.width, look.frame.height);
      state.uniform1i(program.at('uMirror'), look.mirrored ? 1 : 0);
    } else {
      state.uniform1i(program.at('uBoxIndex'), /** @type {number} */ (b.fallbackColor) & 255);
    }
    state.uniform1f(program.at('uLevel'), level);
    state.uniform1f(program.at('uGlow'), b.glow ?? 0);
    state.uniform1i(program.at('uTableRow'), tableRow);
    state.uniform1i(program.at('uDither'), b.dither ? 1 : 0);
    state.uniform1i(program.at('uBodyTint'), (b.tint && GPU_TINT_NUMBERS.get(b.tint)) || 0);
    state.uniform1i(program.at('uSeeBlock'), seeBlock);
    state.uniform1f(program.at('uFade'), Math.max(0, Math.min(1, b.seeFade ?? 1)));
    state.uniform1f(program.at('uWaterCut'), typeof b.clipZ === 'number' && this.eye.z > b.clipZ ? b.clipZ : -1e9);
    gl.bindVertexArray(this.emptyVao);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    state.countDraw();
  }

  /**
   * The level of full-colour art drawn at a size on the screen: the first less than twice
   * as wide and as tall, as the CPU renderer takes it.
   * @param {any} frame @param {number} span @param {number} rows
   * @returns {import('../art/rgba-frame.js').RgbaFrame}
   */
  #rgbaLevel(frame, span, rows) {
    let chosen = frame;
    const smaller = frame.levels;
    for (let k = 0; smaller && k < smaller.length && !(chosen.w < 2 * span && chosen.h < 2 * rows); k++) chosen = smaller[k];
    return chosen;
  }

  /** A nameplate at the billboard's top when its body can be seen from the eye. */
  #label(b, height, ahead) {
    const top = b.z + height;
    const point = projectPoint(this.eye, true, b.x, b.y, top, this.#labelPoint);
    if (!point) return;
    const { P, W, H } = this.view;
    const x = W / 2 + point.x * P;
    const y = H / 2 - point.y * P;
    if (x < 0 || x >= W || y < 0 || y >= H) return;
    if (!this.#lineOfSight(b.x, b.y, b.z + height / 2)) return;
    let label = this.labels[this.labelCount];
    if (!label) {
      label = { plate: b.nameplate, x: 0, y: 0, depth: 0 };
      this.labels.push(label);
    }
    label.plate = /** @type {import('./label-layout.js').Nameplate} */ (b.nameplate);
    label.x = x;
    label.y = y;
    label.depth = ahead;
    this.labelCount++;
  }

  /** An ABGR colour through the view tint, as 0..1 channels. @param {number} abgr */
  #tinted(abgr) {
    const c = this.#clear;
    c[0] = (abgr & 255) / 255;
    c[1] = ((abgr >>> 8) & 255) / 255;
    c[2] = ((abgr >>> 16) & 255) / 255;
    for (const m of this.viewTint ?? []) {
      const [r, g, b] = c;
      for (let k = 0; k < 3; k++) c[k] = Math.max(0, Math.min(1, m[k * 3] * r + m[k * 3 + 1] * g + m[k * 3 + 2] * b));
    }
    return c;
  }

  #clear = new Float64Array(3);
  #labelPoint = { x: 0, y: 0 };
  #grade = new Float64Array(3);

  /** The line from the eye to a point, sampled every 16 units, stays in open space. */
  #lineOfSight(x, y, z) {
    const grid = /** @type {import('../arena/grid-map.js').GridMap} */ (this.grid);
    const e = this.eye;
    const length = Math.hypot(x - e.x, y - e.y, z - e.z);
    const steps = Math.max(1, Math.ceil(length / 16));
    for (let i = 1; i < steps; i++) {
      const t = i / steps;
      const px = e.x + (x - e.x) * t;
      const py = e.y + (y - e.y) * t;
      const pz = e.z + (z - e.z) * t;
      const cx = Math.floor(px / CELL_SIZE);
      const cy = Math.floor(py / CELL_SIZE);
      if (!grid.inside(cx, cy)) return false;
      if (grid.isVoid(cx, cy)) continue;
      const raw = grid.fields(cx, cy);
      const inLower = pz >= raw[3] && (raw[4] === OPEN_SKY || pz <= raw[4]);
      const onRoof = raw[5] !== OPEN_SKY && raw[4] !== OPEN_SKY && pz >= raw[5];
      if (!inLower && !onRoof) return false;
    }
    return true;
  }

  /** See-through items far to near, each over a copy of the frame under it. */
  #drawSeeThrough(items, profile, drawDistance) {
    const gl = this.gl;
    items.sort(farFirst);
    const { W, H } = this.view;
    if (!this.sceneTexture || this.sceneSize[0] !== W || this.sceneSize[1] !== H) {
      if (this.sceneTexture) gl.deleteTexture(this.sceneTexture);
      this.sceneTexture = gl.createTexture();
      gl.activeTexture(gl.TEXTURE6);
      gl.bindTexture(gl.TEXTURE_2D, this.sceneTexture);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB8, W, H, 0, gl.RGB, gl.UNSIGNED_BYTE, null);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      this.sceneSize = [W, H];
      this.state.textures[6] = this.sceneTexture;
    }
    this.state.setDepthMask(false);
    for (const entry of items) {
      gl.activeTexture(gl.TEXTURE6);
      gl.bindTexture(gl.TEXTURE_2D, this.sceneTexture);
      this.state.textures[6] = this.sceneTexture;
      gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 0, 0, W, H);
      if (entry.kind === 'wall') {
        this.#drawWalls([entry.item], /** @type {number} */ (this.tables.seeBlocks.get(entry.item.table)), profile, drawDistance);
      } else {
        const program = /** @type {any} */ (this.programs).sprite;
        this.#useWorldProgram(program, profile, drawDistance);
        this.#drawSprite(program, entry.item, entry.seeBlock);
      }
    }
    this.state.setDepthMask(true);
  }

  #gpuTime() {
    const timer = this.timer;
    const gl = this.gl;
    if (!timer) return;
    if (this.query && gl.getQueryParameter(this.query, gl.QUERY_RESULT_AVAILABLE)) {
      const disjoint = gl.getParameter(timer.GPU_DISJOINT_EXT);
      if (!disjoint) {
        const ms = gl.getQueryParameter(this.query, gl.QUERY_RESULT) / 1e6;
        this.frameStats.gpuMs = this.frameStats.gpuMs === null ? ms : this.frameStats.gpuMs * 0.7 + ms * 0.3;
      }
      gl.deleteQuery(this.query);
      this.query = null;
    }
    if (!this.query) {
      this.query = gl.createQuery();
      gl.beginQuery(timer.TIME_ELAPSED_EXT, this.query);
      this.queryOpen = true;
    }
  }

  #endGpuTime() {
    if (this.timer && this.queryOpen) {
      this.gl.endQuery(this.timer.TIME_ELAPSED_EXT);
      this.queryOpen = false;
    }
  }

  /** Counts and milliseconds of the last frame; the chip's time is null without the timer query. */
  stats() {
    return { ...this.frameStats };
  }

  /** @param {Billboard[]} billboards @param {Partial<import('./camera.js').Camera>} camera */
  hitscan(billboards, camera) {
    const eye = clampCamera(camera, makeCamera());
    return hitscanBillboards(billboards ?? [], eye, this.wallDistanceAhead(eye));
  }

  /** @param {number} x @param {number} y @param {number} z @param {{ x: number, y: number }} [out] */
  screenPoint(x, y, z, out) {
    return projectPoint(this.eye, true, x, y, z, out);
  }

  /**
   * Steps of 4 units along the view ray up to 4096: where it leaves the grid, enters a solid
   * cell or passes below the floor or above the ceiling; void cells are passed.
   * @param {import('./camera.js').Camera} [camera]
   */
  wallDistanceAhead(camera = this.eye) {
    const grid = this.grid;
    if (!grid) return Infinity;
    const cp = Math.cos(camera.pitch);
    const dx = Math.cos(camera.yaw) * cp;
    const dy = Math.sin(camera.yaw) * cp;
    const dz = Math.sin(camera.pitch);
    const scratch = this.#aheadScratch;
    for (let d = AHEAD_STEP; d <= AHEAD_MOST; d += AHEAD_STEP) {
      const x = camera.x + dx * d;
      const y = camera.y + dy * d;
      const z = camera.z + dz * d;
      const cx = Math.floor(x / CELL_SIZE);
      const cy = Math.floor(y / CELL_SIZE);
      if (!grid.inside(cx, cy)) return d;
      if (grid.isVoid(cx, cy)) continue;
      const surface = grid.surfaceAt(x, y, scratch);
      if (surface.floorH === surface.ceilH) return d;
      if (z < surface.floorH || (surface.raw[4] !== OPEN_SKY && z > surface.ceilH)) return d;
    }
    return Infinity;
  }

  #aheadScratch = /** @type {any} */ ({ wallTex: 0, floorTex: 0, ceilTex: 0, floorH: 0, ceilH: 0, roofH: 0, tileId: 0, raw: new Int16Array(19) });

  /** Gives the context up. */
  dispose() {
    this.canvas.removeEventListener?.('webglcontextlost', /** @type {any} */ (this.#onLost));
    this.canvas.removeEventListener?.('webglcontextrestored', this.#onRestored);
    this.lightWatch?.close();
    for (const chunk of this.chunks) this.#releaseChunk(chunk);
    this.tables.release();
    this.gl.getExtension('WEBGL_lose_context')?.loseContext();
    this.lost = true;
  }
}

/** 3 × 3 matrices, row by row. */
function multiply(a, b) {
  const out = new Float32Array(9);
  for (let r = 0; r < 3; r++) for (let c = 0; c < 3; c++) out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
  return out;
}

/**
 * The inverse of the tint's product (applied first to last), for reading the frame under
 * see-through items; the identity when it has none.
 * @param {[ArrayLike<number>, ArrayLike<number>, ArrayLike<number>]} tint
 */
export function tintInverse([t0, t1, t2]) {
  const m = multiply(t2, multiply(t1, t0));
  const [a, b, c, d, e, f, g, h, i] = m;
  const det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  if (Math.abs(det) < 1e-9) return Float32Array.of(1, 0, 0, 0, 1, 0, 0, 0, 1);
  return Float32Array.of(
    (e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
    (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
    (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det,
  );
}

/** @param {{ distance: number }} a @param {{ distance: number }} b */
function farFirst(a, b) {
  return b.distance - a.distance;
}
