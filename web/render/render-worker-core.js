import { applyRects } from './light-rects.js';
import { checkSkyIndex, fitSky } from '../art/sky-pack.js';
import { TexturePack } from '../art/texture-pack.js';
import { arenaMoodSpots } from './mood-spots.js';
import { Raycaster } from './raycaster.js';
import { applyAnimationState } from './world-looks.js';

/**
 * What a render worker does with the page's messages: loads its own copy of the arena, keeps
 * it in step with the page's (heights, moving thin walls, light levels, mood, texture
 * animation) and casts the strip of columns each frame asks for into the buffers that came
 * with it, which go back with the answer.
 *
 * @typedef {(message: object, transfer?: Transferable[]) => void} Post
 */

export class RenderWorkerCore {
  /**
   * @param {{ load: (gridId: number) => Promise<import('../arena/load-arena.js').ArenaRecord>, post: Post,
   *   canvas?: import('./raycaster.js').CanvasLike | null }} options
   */
  constructor({ load, post, canvas = null }) {
    this.load = load;
    this.post = post;
    this.canvas = canvas;
    /** @type {Promise<boolean> | null} */
    this.loading = null;
    /** @type {import('../arena/load-arena.js').ArenaRecord | null} */
    this.arena = null;
    /** @type {Raycaster | null} */
    this.renderer = null;
    /** @type {import('./raycaster.js').Sky | null} */
    this.nativeSky = null;
    this.broken = false;
  }

  /** @param {string} message */
  #error(message) {
    this.broken = true;
    this.post({ type: 'error', message });
  }

  /** @param {any} message */
  handle(message) {
    if (!message || typeof message !== 'object') return;
    if (message.type === 'init') {
      this.loading = this.#init(Number(message.gridId));
      return;
    }
    if (!this.loading) {
      this.#error(`${message.type} before init`);
      return;
    }
    this.loading.then((ok) => {
      if (!ok || this.broken) return;
      try {
        if (message.type === 'frame') this.#frame(message);
        else if (message.type === 'hdsky') this.#hdSky(message);
        else if (message.type === 'hdtex') this.#hdTextures(message);
        else throw new Error(`unknown message ${String(message.type)}`);
      } catch (error) {
        this.#error(error instanceof Error ? error.message : String(error));
      }
    });
  }

  /** @param {number} gridId */
  async #init(gridId) {
    try {
      const arena = await this.load(gridId);
      const r = new Raycaster(this.canvas, { resolutionScale: 1, transposed: true });
      r.animate = false;
      r.setWorld(arena.grid, arena.textures, arena.sprites);
      r.setDoors(arena.doors);
      r.setLighting(arena.lighting);
      r.translucency = arena.translucency ?? null;
      r.sky = arena.sky ?? null;
      const { spots, seed } = arenaMoodSpots(arena);
      arena.lighting.setMoodSpots(spots, seed);
      this.arena = arena;
      this.renderer = r;
      this.nativeSky = arena.sky ?? null;
      this.post({ type: 'ready' });
      return true;
    } catch (error) {
      this.#error(error instanceof Error ? error.message : String(error));
      return false;
    }
  }

  /** @param {any} m */
  #frame(m) {
    const start = performance.now();
    const arena = /** @type {import('../arena/load-arena.js').ArenaRecord} */ (this.arena);
    const r = /** @type {Raycaster} */ (this.renderer);
    const cells = arena.grid.cells;
    if (m.heights instanceof Int16Array) {
      const n = Math.min(m.heights.length / 3, arena.grid.width * arena.grid.height);
      for (let i = 0; i < n; i++) {
        cells[i * 19 + 3] = m.heights[i * 3];
        cells[i * 19 + 4] = m.heights[i * 3 + 1];
        cells[i * 19 + 5] = m.heights[i * 3 + 2];
      }
    }
    if (m.cells instanceof Int32Array) {
      const total = arena.grid.width * arena.grid.height;
      for (let at = 0; at + 4 <= m.cells.length; at += 4) {
        const cell = m.cells[at];
        if (cell < 0 || cell >= total) throw new Error(`frame: cell ${cell} outside the grid`);
        cells[cell * 19 + 3] = m.cells[at + 1];
        cells[cell * 19 + 4] = m.cells[at + 2];
        cells[cell * 19 + 5] = m.cells[at + 3];
      }
    }
    if (m.thins instanceof Float64Array) this.#thins(m.thins);
    const lighting = arena.lighting;
    if (m.levels instanceof Int32Array) {
      if (m.levels.length !== lighting.levels.length) throw new Error('frame: light table of another size');
      lighting.levels.set(m.levels);
    } else if (m.light instanceof Int32Array) {
      applyRects(m.light, lighting);
    }
    // The levels from the page already carry the mood: only its bookkeeping is taken.
    const mood = Number.isFinite(m.mood) ? m.mood : 0;
    lighting.adoptMood(mood);
    r.setMood(mood);
    if (m.anim) applyAnimationState(arena.textures, m.anim);
    r.bufferSize = { width: m.W, height: m.H };
    r.fov = m.fov;
    r.perspective = m.perspective !== false;
    r.steepView = m.steepView !== false;
    if (Number.isFinite(m.steepBudget)) r.steepBudget = m.steepBudget;
    if (!r.prepare(m.cam, m.now)) throw new Error('frame: nothing to draw');
    const castW = r.buffers.width;
    const x0 = Math.max(0, Math.min(castW, m.x0 | 0));
    const x1 = Math.max(x0, Math.min(castW, m.x1 | 0));
    r.columns(x0, x1);
    const H = r.buffers.height;
    const columns = x1 - x0;
    const fits = m.cols?.length >= columns * H && m.depth?.length >= columns * H && m.colDepth?.length >= columns && m.trans?.length >= columns * 8;
    if (!fits) throw new Error('frame: strip buffers too small');
    r.stripOut(x0, x1, m.cols, m.depth, m.colDepth, m.trans);
    this.post(
      { type: 'strip', id: m.id, x0, x1, cols: m.cols, depth: m.depth, colDepth: m.colDepth, trans: m.trans, elapsedMs: performance.now() - start, steps: r.stepCount, walls: r.wallCount },
      [m.cols.buffer, m.depth.buffer, m.colDepth.buffer, m.trans.buffer],
    );
  }

  /** Moves thin walls as the page has them: nine values each. @param {Float64Array} values */
  #thins(values) {
    const doors = /** @type {import('../arena/load-arena.js').ArenaRecord} */ (this.arena).doors;
    /** @type {number[] | null} */
    let moved = null;
    for (let at = 0; at + 9 <= values.length; at += 9) {
      const slot = values[at];
      const thin = doors.thins.get(slot);
      if (!thin) continue;
      if (thin.x1 !== values[at + 1] || thin.y1 !== values[at + 2] || thin.x2 !== values[at + 3] || thin.y2 !== values[at + 4]) {
        thin.x1 = values[at + 1];
        thin.y1 = values[at + 2];
        thin.x2 = values[at + 3];
        thin.y2 = values[at + 4];
        (moved ??= []).push(slot);
      }
      thin.z = values[at + 5];
      thin.texture = values[at + 6];
      const door = doors.doors.get(slot);
      if (door) {
        door.openness = values[at + 7];
        door.managed = values[at + 8] === 1;
      }
    }
    if (moved) doors.reindex(moved);
  }

  /** The page's HD sky pack fitted to this copy's sky, or the plain sky. @param {{ index?: unknown, data?: Uint8Array }} m */
  #hdSky(m) {
    const r = /** @type {Raycaster} */ (this.renderer);
    r.sky = this.nativeSky;
    if (!this.nativeSky || m.index === undefined || !(m.data instanceof Uint8Array)) return;
    const fitted = fitSky(checkSkyIndex(m.index, m.data, true), this.nativeSky);
    if ('sky' in fitted) r.sky = fitted.sky;
  }

  /**
   * The page's HD texture pack, given to this copy's texture bank; without a pack the bank
   * goes back to its own textures.
   * @param {{ index?: any, data?: Uint8Array }} m
   */
  #hdTextures(m) {
    const textures = /** @type {import('../arena/load-arena.js').ArenaRecord} */ (this.arena).textures;
    const index = m.index;
    const pack = index && m.data instanceof Uint8Array ? new TexturePack(index.key, index.scale, index.placeholder, index.source, index.textures, m.data) : null;
    textures.setHd(pack, { dropLevels: Number.isInteger(index?.dropLevels) ? index.dropLevels : 0 });
  }
}
