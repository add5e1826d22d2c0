// The renderers' harness: loads the generated arena from "/game" as the page does and builds
// the CPU renderer, the CPU renderer with render workers, or the WebGL2 renderer on a canvas;
// frames come back as column-major ABGR pixels so that they compare directly.
import { BillboardPool, DruidEffects, MarkMasks, encodeMood, loadArena, makeArena, MOOD_NIGHT } from '../../../../web/arena/index.js';
import { cutFrame, frameLevels, TexturePack } from '../../../../web/art/index.js';
import { crc32, GameFileStore } from '../../../../web/gamefiles/index.js';
import { GlRenderer } from '../../../../web/render/gl-renderer.js';
import { Raycaster } from '../../../../web/render/raycaster.js';
import { RenderWorkerPool } from '../../../../web/render/render-worker-pool.js';

const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('view'));
let arena = null;
let renderer = null;
let pool = null;
let size = { width: 96, height: 60 };
let loseExtension = null;

/** The GL frame turned into the CPU renderer's order: column-major, top row first, ABGR. */
function glPixels(gl, W, H) {
  const rgba = new Uint8Array(W * H * 4);
  gl.readPixels(0, 0, W, H, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
  const words = new Uint32Array(rgba.buffer);
  const out = new Uint32Array(W * H);
  for (let y = 0; y < H; y++) for (let x = 0; x < W; x++) out[x * H + y] = words[(H - 1 - y) * W + x];
  return out;
}

async function load() {
  arena = await loadArena(new GameFileStore({ base: '/game', listing: 'manifest' }), 7);
  // Image 10 is the walk of class 0's default model, which the players' billboards show.
  await Promise.all([arena.sprites.preload(1), arena.sprites.preload(10)]);
}

function setWorld(r) {
  r.setWorld(arena.grid, arena.textures, arena.sprites);
  r.setDoors(arena.doors);
  r.setLighting(arena.lighting);
  if (r instanceof GlRenderer) r.setTranslucency(arena.translucency ?? null);
  else r.translucency = arena.translucency ?? null;
  r.sky = arena.sky ?? null;
  r.bufferSize = size;
}

window.harness = {
  ready: true,
  load,
  /** @param {'cpu' | 'pool' | 'gpu'} kind */
  async make(kind, { workers = 2, width = 96, height = 60 } = {}) {
    size = { width, height };
    pool?.dispose();
    pool = null;
    renderer?.dispose?.();
    if (kind === 'gpu') {
      const glCanvas = document.createElement('canvas');
      glCanvas.width = width;
      glCanvas.height = height;
      document.body.append(glCanvas);
      renderer = new GlRenderer(glCanvas, { force: true });
      renderer.perspective = true;
    } else {
      canvas.width = width;
      canvas.height = height;
      renderer = new Raycaster(canvas, { resolutionScale: 1 });
    }
    setWorld(renderer);
    if (kind === 'pool') {
      pool = new RenderWorkerPool(renderer, arena, 7, workers);
      const until = Date.now() + 20000;
      while (!pool.ready && !pool.failed && Date.now() < until) await new Promise((resolve) => setTimeout(resolve, 20));
      if (!pool.ready) throw new Error('the render workers did not start');
    }
    return renderer instanceof GlRenderer ? renderer.gl.getParameter(renderer.gl.VERSION) : 'cpu';
  },
  /** Draws a frame; answers its pixels, or null when the renderer did not draw. */
  async frame(camera, now, billboards = []) {
    if (pool) {
      const done = new Promise((resolve) => {
        if (!pool.draw(camera, billboards, now, resolve)) resolve('refused');
      });
      if ((await done) === 'refused') return null;
      return Array.from(renderer.buffers.cols);
    }
    if (!renderer.render(camera, billboards, now)) return null;
    if (renderer instanceof GlRenderer) {
      // A call the GL refused draws nothing and says nothing: ask.
      const error = renderer.gl.getError();
      if (error !== renderer.gl.NO_ERROR && !renderer.isLost()) throw new Error(`GL error ${error}`);
      return Array.from(glPixels(renderer.gl, size.width, size.height));
    }
    return Array.from(renderer.buffers.cols);
  },
  /**
   * An HD texture pack made from the wall texture "stone" (twice its size, a pattern of its
   * own), put in the arena's texture set and handed to the renderer again, and to the render
   * workers when there are some; none takes it away.
   * @param {boolean} on
   */
  hd(on) {
    let pack = null;
    if (on) {
      const slot = arena.textures.slots.find((candidate) => candidate?.bases[0] === 'stone');
      const native = slot.native[0];
      const levels = [];
      const data = [];
      for (let w = native.width * 2, h = native.height * 2; ; w = Math.max(1, w >> 1), h = Math.max(1, h >> 1)) {
        levels.push({ w, h, offset: data.length });
        for (let u = 0; u < w; u++) for (let v = 0; v < h; v++) data.push(((u * 2) / w + (v * 2) / h) & 1 ? 160 : 190);
        if (w === 1 && h === 1) break;
      }
      const texture = { name: 'stone', nativeW: native.width, nativeH: native.height, nativeCrc: crc32(native.columns), colorTable: native.colorTable, keyed: false, levels };
      pack = new TexturePack('grid07', 2, false, 'harness', [texture], Uint8Array.from(data));
    }
    const stats = arena.textures.setHd(pack);
    setWorld(renderer);
    pool?.setHdTextures(pack);
    return stats.slots;
  },
  /**
   * Full-colour art for image 1 (a 16 × 32 frame with its halvings: a colour ramp, a glowing
   * band, a half-transparent band and a hole), also as every spell skin's frame, or the game's
   * sprite again.
   * @param {boolean} on
   */
  colourArt(on) {
    arena.sprites.providers = [];
    arena.sprites.skins = undefined;
    if (!on) return;
    const w = 16;
    const h = 32;
    const rgba = new Uint8Array(w * h * 4);
    const glow = new Uint8Array(w * h * 4);
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        const at = (y * w + x) * 4;
        rgba.set([60 + x * 12, 220 - y * 5, 40 + ((x * y) % 7) * 20, x >= 12 && x < 14 ? 128 : x >= 14 ? 0 : 255], at);
        glow[at] = y < 6 ? 255 : 0;
      }
    }
    const frame = cutFrame({ width: w, height: h, rgba }, 0, 0, w, h, w, h, 0, 0, 1, 1, { width: w, height: h, rgba: glow });
    frame.levels = frameLevels(frame, 4).slice(1);
    const look = { frame, mirrored: false, colorTable: 0, worldW: 24, worldH: 40, rgba: /** @type {true} */ (true) };
    arena.sprites.providers = [{ look: (/** @type {number} */ n) => (n === 1 ? look : undefined) }];
    // The same frame as every spell skin's.
    arena.sprites.skins = /** @type {any} */ ({ count: () => 1, want: () => {}, frame: () => frame });
  },
  /**
   * A Bard skin drawn from 8 directions: "bard-sharp-note" with a flight of 32 frames, each a
   * colour of its own, beside the full-colour art of `colourArt`.
   */
  directedSkin() {
    this.colourArt(true);
    const frames = Array.from({ length: 32 }, (_, n) => {
      const rgba = new Uint8Array(16 * 32 * 4);
      for (let at = 0; at < rgba.length; at += 4) rgba.set([40 + (n % 8) * 28, 60 + Math.floor(n / 8) * 45, 200 - n * 5, 255], at);
      const made = cutFrame({ width: 16, height: 32, rgba }, 0, 0, 16, 32, 16, 32, 0, 0, 1, 1);
      made.levels = frameLevels(made, 4).slice(1);
      return made;
    });
    const plain = arena.sprites.skins;
    arena.sprites.skins = /** @type {any} */ ({
      count: (/** @type {string} */ key, /** @type {string} */ part) => (key === 'bard-sharp-note' && part === 'flight' ? 32 : plain.count()),
      want: () => {},
      frame: (/** @type {string} */ key, /** @type {string} */ part, /** @type {number} */ n) => (key === 'bard-sharp-note' && part === 'flight' ? frames[n % 32] : plain.frame()),
    });
  },
  /** The world changing on the page: a door, a cell's height, a light square and the mood. */
  change() {
    arena.doors.doors.get(0).openness = 0.5;
    arena.grid.cells[(6 * 14 + 9) * 19 + 3] = 64;
    arena.lighting.patch(10, 10, 14, 14, arena.lighting.levels.map((v, i) => (i % 2 ? v - 8 : v)));
    const mood = encodeMood({ mode: MOOD_NIGHT, step: 10 });
    arena.lighting.setMood(mood);
    renderer.setMood(mood);
  },
  hitscan(billboards, camera) {
    const hit = renderer.hitscan(billboards, camera);
    return hit ? billboards.findIndex((b) => b.x === hit.x && b.y === hit.y) : -1;
  },
  wallAhead() {
    return renderer.wallDistanceAhead();
  },
  stats() {
    return renderer.stats();
  },
  poolFailed() {
    return pool?.failed ?? null;
  },
  loseContext() {
    // A lost context offers no extensions: the one that restores it is kept from before.
    loseExtension = renderer.gl.getExtension('WEBGL_lose_context');
    loseExtension.loseContext();
  },
  restoreContext() {
    loseExtension.restoreContext();
  },
  lost() {
    return renderer.isLost();
  },
  /** The GPU renderer's view tint: three 3 × 3 matrices, or none. */
  viewTint(matrices) {
    renderer.viewTint = matrices;
  },
  /**
   * A spell wall of the door's texture across the room, drawn from now on; with `skin` in that
   * skin's art while the bank has it, and without `palette` in nothing else.
   * @param {{ key: string, part: string } | null} [skin] @param {boolean} [palette]
   */
  spellWall(skin = null, palette = true) {
    const frame = palette ? arena.textures.slots[3].frames[0] : undefined;
    renderer.spellWalls = [{ x1: 420, y1: 280, x2: 440, y2: 420, z: 0, top: 90, frame, skin, step: 0 }];
  },
  /**
   * The Druid's art as the arena screen builds it, its art all ready: Snaring Roots' floor mark
   * by the door (on the floor mask the closed door cuts) and a Vine Lash yank on a target,
   * turned along the lash; as plain records, or with `unmasked` without the masks.
   * @param {boolean} [unmasked]
   */
  druidArt(unmasked = false) {
    const art = { ready: () => true, request() {}, frames: () => 1, frameMs: () => 100 };
    const bodies = [{ id: 5, x: 352, y: 352, z: 0, dead: false }, { id: 7, x: 460, y: 400, z: 0, dead: false }];
    const world = {
      placeOf: (id) => bodies.find((body) => body.id === id) ?? null, bodies: () => bodies, allies: () => false, self: () => 1,
      signs: () => [], walls: () => [],
    };
    const druid = new DruidEffects(art, world, unmasked ? null : new MarkMasks({ arena: makeArena({ grid: arena.grid, doors: arena.doors }) }));
    druid.impact({ casterId: 5, spellId: 401, x: 450, y: 352, z: 0, targetId: 0 }, 0);
    druid.impact({ casterId: 5, spellId: 443, x: 460, y: 400, z: 0, targetId: 7 }, 0);
    const pool = new BillboardPool();
    let list = [];
    for (const now of [10, 20]) {
      list = [];
      pool.reset();
      druid.billboards(list, pool, now);
    }
    return list.map((b) => ({
      ...b, skin: b.skin && { ...b.skin }, travel: b.travel && { ...b.travel },
      decal: b.decal && { ...b.decal, mask: b.decal.mask && { n: b.decal.mask.n, cells: Array.from(b.decal.mask.cells) } },
    }));
  },
  /** For the benchmark: what the harness holds. */
  parts() {
    return { arena, renderer, pool };
  },
};
