import { BillboardPainter } from './billboard-painter.js';
import { PLAIN_STEP, cellSteps } from './cell-sample.js';
import { clampCamera, makeCamera } from './camera.js';
import { ColumnCaster, distanceLight } from './column-caster.js';
import { FrameBuffers, TRANS_FIELDS } from './frame-buffers.js';
import { LabelPainter } from './label-painter.js';
import { gradedAbgr, moodGrade, moodKey } from './mood-grade.js';
import { Projection } from './projection.js';
import { FOV, FULL_LIGHT, RESOLUTION_SCALE, SKY_COLOUR } from './render-constants.js';
import { ShadeTables } from './shade-tables.js';
import { SkyPainter } from './sky-painter.js';
import { SpellWallPainter } from './spell-wall-painter.js';
import { SteepView } from './steep-view.js';
import { hitscanBillboards, projectPoint } from './view-queries.js';
import { WorldLooks } from './world-looks.js';

/**
 * The CPU renderer: the game's column renderer. For every screen column a ray walks the cell
 * grid and paints floors, ceilings, walls and upper storeys from palette textures through the
 * shade tables; then spell walls and billboards, and the frame is put on the canvas. Columns
 * are independent, so strips of them can be cast by render workers with the same camera
 * (`prepare`, `columns`, `stripOut` there; `acceptStrip` and `finish` here).
 *
 * @typedef {import('./billboard.js').Billboard} Billboard
 * @typedef {import('./camera.js').Camera} Camera
 * @typedef {{ width: number, height: number, abgr: Uint32Array, horizonRow: number, pixelsPerRadian: number }} Sky
 * @typedef {{ width: number, height: number, getContext: (kind: '2d') => any }} CanvasLike
 */

const TORCH_AHEAD = 128;

export class Raycaster {
  /**
   * @param {CanvasLike | null} canvas
   * @param {{ resolutionScale?: number, transposed?: boolean }} [options]
   */
  constructor(canvas, { resolutionScale = RESOLUTION_SCALE, transposed = false } = {}) {
    this.canvas = canvas;
    this.resolutionScale = resolutionScale;
    this.transposed = transposed;
    /** @type {{ width: number, height: number } | null} */
    this.bufferSize = null;
    this.fov = FOV;
    this.perspective = true;
    this.steepView = true;
    this.steepBudget = 0.8;
    this.steepSmooth = false;
    this.torch = false;
    /** the page advances the texture bank's animations; a worker is handed their state */
    this.animate = true;
    /** @type {import('../arena/grid-map.js').GridMap | null} */
    this.grid = null;
    /** @type {import('../art/texture-set.js').TextureSet | null} */
    this.textures = null;
    /** @type {import('../art/art-store.js').ArtStore | null} */
    this.sprites = null;
    /** @type {import('../arena/door-set.js').DoorSet | null} */
    this.doors = null;
    /** @type {import('../arena/arena-lighting.js').ArenaLighting | null} */
    this.lighting = null;
    /** @type {import('../art/translucency.js').Translucency | null} */
    this.translucency = null;
    /** @type {Sky | null} */
    this.sky = null;
    /** @type {import('./spell-wall-painter.js').SpellWall[]} */
    this.spellWalls = [];
    this.mood = 0;
    this.cellStep = new Uint8Array(0);
    this.eye = makeCamera();
    this.torchCell = { sx: 0, sy: 0 };
    /** the screen's frame */
    this.screen = new FrameBuffers();
    /** the steep view's panorama */
    this.panorama = new FrameBuffers();
    /** the frame being cast: the screen's, or between `prepare` and `finish` in the steep view the panorama */
    this.buffers = this.screen;
    this.steep = new SteepView();
    this.steepOn = false;
    this.projection = new Projection();
    this.shadeTables = new ShadeTables();
    this.looks = new WorldLooks(this.shadeTables);
    this.caster = new ColumnCaster();
    this.caster.r = this;
    this.skyPainter = new SkyPainter();
    this.skyPainter.r = this;
    this.billboards = new BillboardPainter();
    this.billboards.r = this;
    this.billboards.decals.r = this;
    this.spellWallPainter = new SpellWallPainter();
    this.spellWallPainter.r = this;
    this.aimRow = 0;
    this.prepared = false;
    this.frameStart = 0;
    this.castMs = 0;
    /** @type {LabelPainter | null} */
    this.labelPainter = null;
    /** @type {{ canvas: any, context: any, image: ImageData | null, pixels: Uint32Array | null } | null} */
    this.present = null;
    this.skyColour = 0;
    this.lastStats = { columns: 0, steps: 0, walls: 0, billboards: 0, labels: 0, castMs: 0, finishMs: 0, totalMs: 0, minDepth: Infinity, centreDepth: Infinity };
    this.stepCount = 0;
    this.wallCount = 0;
  }

  /**
   * A new arena.
   * @param {import('../arena/grid-map.js').GridMap} grid
   * @param {import('../art/texture-set.js').TextureSet} textures
   * @param {import('../art/art-store.js').ArtStore} [sprites]
   */
  setWorld(grid, textures, sprites) {
    this.grid = grid;
    this.textures = textures;
    this.looks.textures = textures;
    if (sprites) this.sprites = sprites;
    this.cellStep = cellSteps(grid);
  }

  /** @param {import('../art/art-store.js').ArtStore} sprites */
  setSpriteBank(sprites) {
    this.sprites = sprites;
  }

  /** @param {import('../arena/door-set.js').DoorSet} doors */
  setDoors(doors) {
    this.doors = doors;
  }

  /** @param {import('../arena/arena-lighting.js').ArenaLighting} lighting */
  setLighting(lighting) {
    this.lighting = lighting;
  }

  /** @param {number} code */
  setMood(code) {
    this.mood = moodKey(Number.isFinite(code) ? code : 0);
  }

  /** @param {CanvasLike | null} canvas the overlay for name labels */
  set labelCanvas(canvas) {
    this.labelPainter = canvas ? new LabelPainter(canvas) : null;
  }

  /** Fine units (of 4 world units) per sub-cell step. @param {number} cx @param {number} cy */
  stepOf(cx, cy) {
    const grid = /** @type {import('../arena/grid-map.js').GridMap} */ (this.grid);
    return cx >= 0 && cy >= 0 && cx < grid.width && cy < grid.height ? this.cellStep[cy * grid.width + cx] : PLAIN_STEP;
  }

  /** The frame's size (a record the next call reuses). */
  frameSize() {
    const size = this.#size;
    if (this.bufferSize) {
      size.width = Math.max(1, Math.floor(this.bufferSize.width) || 1);
      size.height = Math.max(1, Math.floor(this.bufferSize.height) || 1);
      return size;
    }
    const canvas = this.canvas;
    const width = canvas ? (this.transposed ? canvas.height : canvas.width) : 1;
    const height = canvas ? (this.transposed ? canvas.width : canvas.height) : 1;
    size.width = Math.max(1, Math.round(width * this.resolutionScale));
    size.height = Math.max(1, Math.round(height * this.resolutionScale));
    return size;
  }

  #size = { width: 1, height: 1 };
  #grade = new Float64Array(3);

  /**
   * Sets up a frame: projection, rays, sky rows and columns. False without a world.
   * @param {Partial<Camera>} camera
   * @param {number} now
   * @param {boolean} [withSky]
   */
  prepare(camera, now, withSky = true) {
    this.prepared = false;
    if (!this.grid || !this.textures) return false;
    this.frameStart = performance.now();
    clampCamera(camera, this.eye);
    const { width, height } = this.frameSize();
    this.screen.size(width, height);
    const fov = Number.isFinite(this.fov) ? Math.max(0.2, Math.min(3, this.fov)) : FOV;
    const P = width / 2 / Math.tan(fov / 2);
    const budget = Number.isFinite(this.steepBudget) ? Math.max(0.1, Math.min(1, this.steepBudget)) : 0.8;
    this.steepOn = this.steepView && this.perspective && this.steep.layout(width, height, P, this.eye.pitch, budget, this.steepSmooth === true);
    if (this.steepOn) {
      this.panorama.size(this.steep.width, this.steep.height);
      this.buffers = this.panorama;
      this.projection.setPanorama(this.steep, this.eye, fov);
    } else {
      this.buffers = this.screen;
      this.projection.set(width, height, this.eye, fov, this.perspective);
    }
    this.aimRow = Math.min(height - 1, Math.floor(height / 2));
    this.castAimRow = this.steepOn ? Math.max(0, Math.min(this.steep.height - 1, Math.round(this.projection.rowFor(Math.tan(this.eye.pitch), 1)))) : this.aimRow;
    const time = Number.isFinite(now) ? now : 0;
    if (this.animate) this.textures.updateAnimations(time);
    this.looks.begin(time, this.mood);
    if (this.torch) {
      this.torchCell.sx = Math.floor((this.eye.x + Math.cos(this.eye.yaw) * TORCH_AHEAD) / 16);
      this.torchCell.sy = Math.floor((this.eye.y + Math.sin(this.eye.yaw) * TORCH_AHEAD) / 16);
    }
    const grade = moodGrade(this.mood, this.#grade);
    this.skyColour = gradedAbgr(SKY_COLOUR.r, SKY_COLOUR.g, SKY_COLOUR.b, grade);
    if (withSky) this.skyPainter.prepare(this.sky, this.mood);
    this.stepCount = 0;
    this.wallCount = 0;
    this.caster.steps = 0;
    this.caster.walls = 0;
    this.prepared = true;
    return true;
  }

  /** Casts and paints columns x0 to x1 − 1. @param {number} x0 @param {number} x1 */
  columns(x0, x1) {
    if (!this.prepared) return;
    const start = performance.now();
    const { width: W, height: H } = this.buffers;
    const from = Math.max(0, Math.min(W, Math.floor(x0)));
    const to = Math.max(from, Math.min(W, Math.floor(x1)));
    const depth = this.buffers.depth;
    const surface = this.buffers.surfaceDepth;
    for (let x = from; x < to; x++) {
      this.caster.cast(x);
      depth[x] = surface[x * H + this.castAimRow];
    }
    this.stepCount += this.caster.steps;
    this.wallCount += this.caster.walls;
    this.caster.steps = 0;
    this.caster.walls = 0;
    this.castMs += performance.now() - start;
  }

  /**
   * Copies columns x0 to x1 − 1 out of the frame into strip buffers.
   * @param {number} x0 @param {number} x1
   * @param {Uint32Array} cols @param {Float32Array} surface @param {Float64Array} colDepth @param {Float64Array} trans
   */
  stripOut(x0, x1, cols, surface, colDepth, trans) {
    const H = this.buffers.height;
    cols.set(this.buffers.cols.subarray(x0 * H, x1 * H));
    surface.set(this.buffers.surfaceDepth.subarray(x0 * H, x1 * H));
    colDepth.set(this.buffers.depth.subarray(x0, x1));
    trans.set(this.buffers.transCol.subarray(x0 * TRANS_FIELDS, x1 * TRANS_FIELDS));
  }

  /**
   * Copies a strip cast elsewhere into the frame.
   * @param {number} x0 @param {number} x1
   * @param {Uint32Array} cols @param {Float32Array} surface @param {Float64Array} colDepth @param {Float64Array} trans
   * @param {number} steps @param {number} walls
   */
  acceptStrip(x0, x1, cols, surface, colDepth, trans, steps, walls) {
    const H = this.buffers.height;
    const n = (x1 - x0) * H;
    this.buffers.cols.set(n === cols.length ? cols : cols.subarray(0, n), x0 * H);
    this.buffers.surfaceDepth.set(n === surface.length ? surface : surface.subarray(0, n), x0 * H);
    this.buffers.depth.set(colDepth.subarray(0, x1 - x0), x0);
    this.buffers.transCol.set(trans.subarray(0, (x1 - x0) * TRANS_FIELDS), x0 * TRANS_FIELDS);
    this.stepCount += steps;
    this.wallCount += walls;
  }

  /**
   * Spell walls, billboards, presentation and name labels, after the columns.
   * @param {Billboard[] | null | undefined} billboards
   */
  finish(billboards) {
    if (!this.prepared) return false;
    const start = performance.now();
    if (this.spellWalls.length) this.spellWallPainter.paint(this.spellWalls);
    this.billboards.paint(billboards ?? []);
    if (this.steepOn) {
      this.steep.remap(this.panorama, this.screen, this.aimRow);
      this.buffers = this.screen;
    }
    this.#present();
    this.#labels();
    const end = performance.now();
    const { depth, width } = this.buffers;
    let minDepth = Infinity;
    for (let x = 0; x < width; x++) if (depth[x] < minDepth) minDepth = depth[x];
    const stats = this.lastStats;
    stats.columns = width;
    stats.steps = this.stepCount;
    stats.walls = this.wallCount;
    stats.billboards = this.billboards.drawn;
    stats.labels = this.billboards.labelCount;
    stats.castMs = this.castMs;
    stats.finishMs = end - start;
    stats.totalMs = end - this.frameStart;
    stats.minDepth = minDepth;
    stats.centreDepth = depth[width >> 1];
    this.castMs = 0;
    return true;
  }

  /**
   * @param {Partial<Camera>} camera
   * @param {Billboard[] | null | undefined} billboards
   * @param {number} now
   */
  render(camera, billboards, now) {
    if (!this.prepare(camera, now)) return false;
    this.columns(0, this.buffers.width);
    return this.finish(billboards);
  }

  /**
   * Where a label anchored at a point of the cast frame stands on the screen: the same place,
   * or in the steep view the point's place in a true perspective; null off the screen.
   * @param {number} x @param {number} y the anchor in the cast frame
   * @param {number} wx @param {number} wy @param {number} wz the point in the world
   */
  labelSpot(x, y, wx, wy, wz) {
    const spot = this.#spot;
    if (!this.steepOn) {
      spot.x = x;
      spot.y = y;
      return spot;
    }
    const { width: W, height: H } = this.screen;
    const P = W / 2 / Math.tan(this.projection.fov / 2);
    const point = projectPoint(this.eye, true, wx, wy, wz, this.#point);
    if (!point) return null;
    spot.x = W / 2 + point.x * P;
    spot.y = H / 2 - point.y * P;
    return spot.x >= 0 && spot.x < W && spot.y >= 0 && spot.y < H ? spot : null;
  }

  #spot = { x: 0, y: 0 };
  #point = { x: 0, y: 0 };

  /** The frame's counts and milliseconds. */
  stats() {
    return { ...this.lastStats };
  }

  /** @param {Billboard[]} billboards @param {Partial<Camera>} camera */
  hitscan(billboards, camera) {
    const eye = clampCamera(camera, makeCamera());
    return hitscanBillboards(billboards ?? [], eye, this.wallDistanceAhead());
  }

  /** @param {number} x @param {number} y @param {number} z @param {{ x: number, y: number }} [out] */
  screenPoint(x, y, z, out) {
    return projectPoint(this.eye, this.projection.perspective, x, y, z, out);
  }

  /** The depth of the surface under the screen's centre, infinite on open sky. */
  wallDistanceAhead() {
    // The screen's last finished frame (while a steep frame is cast, the panorama is being drawn).
    const { width, height, surfaceDepth } = this.screen;
    if (!width || !this.prepared) return Infinity;
    return surfaceDepth[(width >> 1) * height + this.aimRow];
  }

  /** A flat's light: the light map's square, or the distance. */
  flatLevel(px, py, d) {
    const lighting = this.lighting;
    if (!lighting) return distanceLight(d, 0);
    if (this.torch) return lighting.level(px, py, 0, this.torchCell);
    let sx = Math.floor(px / 16);
    let sy = Math.floor(py / 16);
    if (sx < 0) sx = 0;
    else if (sx >= lighting.width) sx = lighting.width - 1;
    if (sy < 0) sy = 0;
    else if (sy >= lighting.height) sy = lighting.height - 1;
    const level = lighting.levels[sy * lighting.width + sx];
    return level < 0 ? 0 : level > FULL_LIGHT ? FULL_LIGHT : level;
  }

  /** The light at a point with a light offset. */
  pointLevel(x, y, offset, d) {
    const lighting = this.lighting;
    if (!lighting) return distanceLight(d, offset);
    return lighting.level(x, y, offset, this.torch ? this.torchCell : undefined);
  }

  /** A billboard's light, once at its feet. */
  spriteLevel(x, y, glow, d) {
    const level = this.lighting ? this.lighting.level(x, y, 0) + glow : distanceLight(d, 0) + glow;
    return level < 0 ? 0 : level > FULL_LIGHT ? FULL_LIGHT : Math.round(level);
  }

  /** The see-through table of a thin wall's texture, or −1. @param {number} slot */
  thinSeeThrough(slot) {
    const thin = this.doors?.thins.get(slot);
    if (!thin || !this.translucency) return -1;
    const frame = this.looks.frame(thin.texture);
    return frame.translucent && this.translucency.tables.has(frame.colorTable) ? frame.colorTable : -1;
  }

  /** Fills what nothing covered in a column with the sky. @param {number} x */
  paintSky(x) {
    this.skyPainter.paint(x);
  }

  #present() {
    const canvas = this.canvas;
    if (!canvas || this.transposed) return;
    const { width: W, height: H, cols } = this.buffers;
    let present = this.present;
    if (!present) {
      const context = canvas.getContext('2d');
      if (!context) return;
      present = { canvas: null, context, image: null, pixels: null };
      this.present = present;
    }
    if (!present.image || present.image.width !== W || present.image.height !== H) {
      present.image = new ImageData(W, H);
      present.pixels = new Uint32Array(present.image.data.buffer);
    }
    const pixels = /** @type {Uint32Array} */ (present.pixels);
    for (let bx = 0; bx < W; bx += 32) {
      const xEnd = Math.min(W, bx + 32);
      for (let by = 0; by < H; by += 32) {
        const yEnd = Math.min(H, by + 32);
        for (let x = bx; x < xEnd; x++) {
          const base = x * H;
          for (let y = by; y < yEnd; y++) pixels[y * W + x] = cols[base + y];
        }
      }
    }
    if (canvas.width === W && canvas.height === H) {
      present.context.putImageData(present.image, 0, 0);
      return;
    }
    if (!present.canvas || present.canvas.width !== W || present.canvas.height !== H) {
      present.canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(W, H) : Object.assign(document.createElement('canvas'), { width: W, height: H });
    }
    present.canvas.getContext('2d').putImageData(present.image, 0, 0);
    present.context.imageSmoothingEnabled = false;
    present.context.drawImage(present.canvas, 0, 0, canvas.width, canvas.height);
  }

  #labels() {
    const { labels, labelCount } = this.billboards;
    const { width, height } = this.buffers;
    if (this.labelPainter) {
      this.labelPainter.paint(labels, labelCount, width, height);
      return;
    }
    if (!this.canvas || this.transposed || labelCount === 0) return;
    this.labelPainter = new LabelPainter(this.canvas, { overlay: false, shadow: '#000' });
    this.labelPainter.paint(labels, labelCount, width, height);
  }
}
