import { parseIni } from '../gamefiles/index.js';
import { DirtyRects } from './dirty-rects.js';
import { CELL, NO_CEILING } from './grid-constants.js';
import { builtInKernels, kernelSample } from './light-kernels.js';
import { MOOD_HALLOWEEN, MOOD_NORMAL, MOOD_TUNING, SPOT_KINDS, decodeMood, hash01 } from './mood-code.js';
import { LOADABLE_SLOTS } from './objects-dat.js';
import { seededRandom } from './seeded-random.js';

/**
 * Light levels (0 dark to 32 full) of the whole arena on 16-unit squares, 4 × 4 per cell: a
 * base from the world's ambient and outdoor light softened at the edges of open sky, then the
 * lights of placed and generated objects (with flicker), of spell effects and of the light a
 * player carries, and the mood (night or Halloween). Every change is recorded as a rectangle
 * for the render copies' watchers.
 *
 * @typedef {import('./light-kernels.js').LightKernel} LightKernel
 * @typedef {{ sx: number, sy: number, kernel: LightKernel, amplitude: number, chance: number, period: number,
 *   elapsed: number, on: boolean, flicker: number, stamped: boolean, stampedFlicker: number }} Light
 * @typedef {{ x: number, y: number, kind: keyof typeof SPOT_KINDS }} MoodSpot
 * @typedef {{ sx: number, sy: number, axis: number, direction: number, level: number, flicker: number }} Carried
 */

const SQUARE = 16;
const PER_CELL = CELL / SQUARE;
const OPEN_SKY_CEILING = 768;
const DEFAULT_AMBIENT = 17;
const DEFAULT_OUTDOOR = 31;
const SEED_SPACING = 384;
const TRIES_PER_SEED = 60;
const TORCH_KERNEL = 10;

/** @param {string | undefined} text @param {string} key */
function lightValue(text, key) {
  const value = parseIni(text ?? '').sections.get('light')?.[key];
  const number = value === undefined ? NaN : Number.parseInt(value, 10);
  return Number.isFinite(number) ? number : undefined;
}

export class ArenaLighting {
  /**
   * @param {import('./grid-map.js').GridMap} grid
   * @param {string} [worldText] the arena's World.dat
   * @param {string} [topWorldText] the game's top World.dat
   */
  constructor(grid, worldText, topWorldText) {
    this.grid = grid;
    this.width = grid.width * PER_CELL;
    this.height = grid.height * PER_CELL;
    this.levels = new Int32Array(this.width * this.height);
    this.cellOpen = new Uint8Array(grid.width * grid.height);
    for (let cy = 0; cy < grid.height; cy++) {
      for (let cx = 0; cx < grid.width; cx++) {
        const raw = grid.fields(cx, cy);
        this.cellOpen[cy * grid.width + cx] = raw[4] - raw[3] >= 64 ? 1 : 0;
      }
    }
    this.ambient = lightValue(worldText, 'ambient') ?? lightValue(topWorldText, 'ambient') ?? DEFAULT_AMBIENT;
    this.outdoor = lightValue(worldText, 'outdoor') ?? lightValue(topWorldText, 'outdoor') ?? DEFAULT_OUTDOOR;
    this.#lightBase();
    this.base = this.levels.slice();
    this.dirty = new DirtyRects(this.width, this.height);
    /** @type {(LightKernel | null)[]} */
    this.kernels = builtInKernels();
    /** @type {Light[]} */
    this.objectLights = [];
    /** @type {Map<string, Light & { x: number, y: number }>} */
    this.generated = new Map();
    /** @type {Map<string, Light & { pattern: number, sticky: boolean }>} */
    this.effects = new Map();
    /** @type {Int32Array | null} lights of ended sticky effects */
    this.kept = null;
    /** @type {Carried | null} */
    this.carried = null;
    /** @type {Map<number, Int32Array>} */
    this.carriedKernels = new Map();
    this.mood = 0;
    this.moodChange = new Int32Array(this.width * this.height);
    this.moodSpotLayer = new Int32Array(this.width * this.height);
    /** @type {MoodSpot[]} */
    this.fixedSpots = [];
    this.spotSeed = 0;
    /** @type {{ seed: number, spots: MoodSpot[] } | null} */
    this.generatedSpots = null;
    /** @type {number | null} */
    this.lastUpdate = null;
  }

  /** @param {number} sx @param {number} sy */
  #skyAt(sx, sy) {
    if (sx < 0 || sy < 0 || sx >= this.width || sy >= this.height) return false;
    const ceiling = this.grid.fields(Math.floor(sx / PER_CELL), Math.floor(sy / PER_CELL))[4];
    return ceiling === NO_CEILING || ceiling === OPEN_SKY_CEILING;
  }

  #lightBase() {
    const { width, height, levels, ambient, outdoor } = this;
    const sky = new Uint8Array(width * height);
    for (let sy = 0; sy < height; sy++) {
      for (let sx = 0; sx < width; sx++) {
        sky[sy * width + sx] = this.#skyAt(sx, sy) ? 1 : 0;
        levels[sy * width + sx] = sky[sy * width + sx] ? outdoor : ambient;
      }
    }
    const isSky = (sx, sy) => sx >= 0 && sy >= 0 && sx < width && sy < height && sky[sy * width + sx] === 1;
    const gain = (sx, sy, amount) => {
      if (sx >= 0 && sy >= 0 && sx < width && sy < height) levels[sy * width + sx] += amount;
    };
    const d = outdoor - ambient;
    if (d > 0) {
      for (let sy = 4; sy < height - 4; sy++) {
        for (let sx = 4; sx < width - 4; sx++) {
          if (!isSky(sx, sy)) continue;
          for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
            if (isSky(sx + dx, sy + dy)) continue;
            gain(sx + dx, sy + dy, Math.trunc(d / 2));
            gain(sx + 2 * dx, sy + 2 * dy, Math.trunc(d / 3));
            gain(sx + 3 * dx, sy + 3 * dy, Math.trunc(d / 6));
          }
          for (const [dx, dy] of [[1, 1], [1, -1], [-1, 1], [-1, -1]]) {
            if (isSky(sx + dx, sy) || isSky(sx, sy + dy) || isSky(sx + dx, sy + dy)) continue;
            gain(sx + dx, sy + dy, Math.trunc(d / 3));
            gain(sx + 2 * dx, sy + dy, Math.trunc(d / 4));
            gain(sx + dx, sy + 2 * dy, Math.trunc(d / 4));
            gain(sx + 2 * dx, sy + 2 * dy, Math.trunc(d / 8));
          }
        }
      }
    }
    this.#darkenHighEdges();
  }

  /** Open cells lose a little light along an edge where the neighbour rises high above them. */
  #darkenHighEdges() {
    const { grid, levels, width } = this;
    /** @param {Int16Array} raw */
    const top = (raw) => (raw[4] === NO_CEILING || raw[4] < raw[5] ? raw[3] : raw[4] + 64);
    for (let cy = 1; cy < grid.height - 1; cy++) {
      for (let cx = 1; cx < grid.width - 1; cx++) {
        const raw = grid.fields(cx, cy);
        if (raw[4] !== NO_CEILING && raw[4] !== OPEN_SKY_CEILING) continue;
        if (cy >= 2 && top(grid.fields(cx, cy - 1)) - raw[3] > 32) {
          for (let i = 0; i < PER_CELL; i++) levels[cy * PER_CELL * width + cx * PER_CELL + i] -= 2;
        }
        if (cx >= 2 && top(grid.fields(cx - 1, cy)) - raw[3] > 32) {
          for (let i = 0; i < PER_CELL; i++) levels[(cy * PER_CELL + i) * width + cx * PER_CELL] -= 2;
        }
      }
    }
  }

  /**
   * @param {number} sx @param {number} sy @param {LightKernel} kernel
   * @param {{ maxFlicker?: number, flickerAmount?: number, flickerRate?: number }} [def]
   * @returns {Light}
   */
  #makeLight(sx, sy, kernel, def = {}) {
    return {
      sx,
      sy,
      kernel,
      amplitude: Math.max(0, def.maxFlicker ?? 0),
      chance: Math.max(0, Math.min(100, def.flickerAmount ?? 0)),
      period: Math.max(0, def.flickerRate ?? 0),
      elapsed: 0,
      on: true,
      flicker: 0,
      stamped: false,
      stampedFlicker: 0,
    };
  }

  /** @param {Light} light @param {1 | -1} sign @param {Int32Array} [layer] also written to */
  #stamp(light, sign, layer) {
    if (sign > 0) {
      if (!light.on) return;
      light.stamped = true;
      light.stampedFlicker = light.flicker;
    } else {
      if (!light.stamped) return;
      light.stamped = false;
    }
    const { sx, sy, kernel } = light;
    const r = kernel.radius;
    for (let dy = -r; dy <= r; dy++) {
      const y = sy + dy;
      if (y < 0 || y >= this.height) continue;
      for (let dx = -r; dx <= r; dx++) {
        const x = sx + dx;
        if (x < 0 || x >= this.width) continue;
        const s = kernelSample(kernel, dx, dy);
        if (s === 0) continue;
        const value = sign * (s + (s > 1 ? light.stampedFlicker : 0));
        this.levels[y * this.width + x] += value;
        if (layer) layer[y * this.width + x] += value;
      }
    }
    this.dirty.add(sx - r, sy - r, sx + r, sy + r);
  }

  /** @param {number} pattern */
  #kernel(pattern) {
    const kernel = this.kernels[pattern];
    return kernel && kernel.radius > 0 ? kernel : null;
  }

  /** @param {number} x @param {number} y */
  #square(x, y) {
    return { sx: Math.floor(x / SQUARE), sy: Math.floor(y / SQUARE) };
  }

  /**
   * Places the lights of the arena's objects.
   * @param {import('./grid-map.js').GridMap} grid
   * @param {import('./objects-dat.js').ObjectsDat} objects
   * @param {(LightKernel | null)[]} kernels
   */
  setObjects(grid, objects, kernels) {
    for (const light of this.objectLights) this.#stamp(light, -1);
    this.objectLights = [];
    this.kernels = kernels;
    for (const object of grid.objects) {
      const def = objects.byType(object.type);
      if (!def || def.slot >= LOADABLE_SLOTS) continue;
      const kernel = this.#kernel(def.lightPattern);
      if (!kernel || !grid.objectPlaced(object, def.height)) continue;
      const { sx, sy } = this.#square(object.x, object.y);
      const light = this.#makeLight(sx, sy, kernel, def);
      this.objectLights.push(light);
      this.#stamp(light, 1);
    }
  }

  /** @param {{ key: string, def: import('./objects-dat.js').ObjectDef, x: number, y: number }[]} objects */
  syncGeneratedObjects(objects) {
    const seen = new Set();
    for (const { key, def, x, y } of objects) {
      seen.add(key);
      const { sx, sy } = this.#square(x, y);
      const old = this.generated.get(key);
      if (old && old.sx === sx && old.sy === sy) continue;
      if (old) this.#stamp(old, -1);
      this.generated.delete(key);
      const kernel = def ? this.#kernel(def.lightPattern) : null;
      if (!kernel || !this.grid.inside(Math.floor(x / CELL), Math.floor(y / CELL))) continue;
      const light = { ...this.#makeLight(sx, sy, kernel, def), x, y };
      this.generated.set(key, light);
      this.#stamp(light, 1);
    }
    for (const [key, light] of this.generated) {
      if (seen.has(key)) continue;
      this.#stamp(light, -1);
      this.generated.delete(key);
    }
  }

  /** @param {{ key: string, x: number, y: number, pattern: number, sticky?: boolean }[]} effects */
  syncEffects(effects) {
    const seen = new Set();
    for (const { key, x, y, pattern, sticky = false } of effects) {
      seen.add(key);
      const { sx, sy } = this.#square(x, y);
      const old = this.effects.get(key);
      if (old && old.sx === sx && old.sy === sy && old.pattern === pattern) {
        old.sticky = sticky;
        continue;
      }
      if (old) this.#stamp(old, -1);
      this.effects.delete(key);
      const kernel = this.#kernel(pattern);
      if (!kernel) continue;
      const light = { ...this.#makeLight(sx, sy, kernel), pattern, sticky };
      this.effects.set(key, light);
      this.#stamp(light, 1);
    }
    for (const [key, light] of this.effects) {
      if (seen.has(key)) continue;
      this.effects.delete(key);
      if (light.sticky) {
        // Its light stays: moved from the live effects to the kept layer.
        this.kept ??= new Int32Array(this.width * this.height);
        this.#stamp(light, -1);
        this.#stamp(light, 1, this.kept);
      } else {
        this.#stamp(light, -1);
      }
    }
  }

  clearEffects() {
    for (const light of this.effects.values()) this.#stamp(light, -1);
    this.effects.clear();
    if (this.kept) {
      for (let i = 0; i < this.levels.length; i++) this.levels[i] -= this.kept[i];
      this.kept = null;
    }
    this.dirty.all();
  }

  /** @param {number} level the kernel of a carried light of this level, 64 × 64 */
  #carriedKernel(level) {
    let kernel = this.carriedKernels.get(level);
    if (!kernel) {
      kernel = new Int32Array(64 * 64);
      const top = Math.min(level, 32);
      for (let dy = -32; dy < 32; dy++) {
        for (let dx = -32; dx < 32; dx++) {
          const value = level === 0 ? 0 : Math.trunc(((top - Math.trunc(Math.sqrt(dx * dx + dy * dy))) * level) / top);
          kernel[(dy + 32) * 64 + dx + 32] = Math.max(0, Math.min(32, value));
        }
      }
      this.carriedKernels.set(level, kernel);
    }
    return kernel;
  }

  /**
   * The light a player carries, or nothing. Squares more than 2 behind it (along the axis it
   * faces most) stay dark.
   * @param {{ x: number, y: number, yaw: number, level: number, flicker?: number } | null | undefined} carried
   */
  setCarried(carried) {
    /** @type {Carried | null} */
    let next = null;
    if (carried) {
      const { sx, sy } = this.#square(carried.x, carried.y);
      const axis = Math.abs(Math.cos(carried.yaw)) >= Math.abs(Math.sin(carried.yaw)) ? 0 : 1;
      const facing = axis === 0 ? Math.cos(carried.yaw) : Math.sin(carried.yaw);
      next = { sx, sy, axis, direction: facing < 0 ? -1 : 1, level: Math.max(0, Math.round(carried.level)), flicker: Math.round(carried.flicker ?? 0) };
    }
    const now = this.carried;
    if (now && next && now.sx === next.sx && now.sy === next.sy && now.axis === next.axis && now.direction === next.direction && now.level === next.level && now.flicker === next.flicker) return;
    if (!now && !next) return;
    if (now) this.#applyCarried(now, -1);
    this.carried = next;
    if (next) this.#applyCarried(next, 1);
  }

  /** @param {Carried} carried @param {1 | -1} sign */
  #applyCarried({ sx, sy, axis, direction, level, flicker }, sign) {
    const kernel = this.#carriedKernel(level);
    const x0 = Math.max(0, sx - 32);
    const y0 = Math.max(0, sy - 32);
    const x1 = Math.min(this.width - 1, sx + 31);
    const y1 = Math.min(this.height - 1, sy + 31);
    for (let y = y0; y <= y1; y++) {
      for (let x = x0; x <= x1; x++) {
        const dx = x - sx;
        const dy = y - sy;
        if ((axis === 0 ? dx : dy) * direction < -2) continue;
        const v = kernel[(dy + 32) * 64 + dx + 32];
        if (v) this.levels[y * this.width + x] += sign * (v + (v > 5 ? flicker : 0));
      }
    }
    this.dirty.add(x0, y0, x1, y1);
  }

  /**
   * Advances the flicker of object and generated lights.
   * @param {number} now milliseconds
   * @param {() => number} random 0 to 1
   */
  update(now, random) {
    const dt = this.lastUpdate === null ? 0 : Math.max(0, now - this.lastUpdate);
    this.lastUpdate = now;
    for (const light of [...this.objectLights, ...this.generated.values()]) {
      if (light.period <= 0 || (light.amplitude <= 0 && light.chance <= 0)) continue;
      light.elapsed += dt;
      if (light.elapsed <= light.period) continue;
      light.elapsed = 0;
      this.#stamp(light, -1);
      if (light.amplitude > 0) {
        if (light.on) light.flicker = Math.floor(random() * (light.amplitude + 1));
      } else if (light.on) {
        if (Math.floor(random() * 100) < 100 - light.chance) light.on = false;
      } else if (Math.floor(random() * 100) < light.chance) {
        light.on = true;
      }
      this.#stamp(light, 1);
    }
  }

  /**
   * The level at a world point, 4 to 32.
   * @param {number} x @param {number} y @param {number} [offset]
   * @param {{ sx: number, sy: number }} [torch] a torch's square: its light is added near it
   */
  level(x, y, offset = 0, torch) {
    const sx = Math.max(0, Math.min(this.width - 1, Math.floor(x / SQUARE)));
    const sy = Math.max(0, Math.min(this.height - 1, Math.floor(y / SQUARE)));
    let extra = 0;
    if (torch) {
      const dx = sx - torch.sx;
      const dy = sy - torch.sy;
      const kernel = this.kernels[TORCH_KERNEL] ?? builtInKernels()[TORCH_KERNEL];
      if (kernel && Math.abs(dx) <= 7 && Math.abs(dy) <= 7) extra = kernelSample(kernel, dx, dy);
    }
    return Math.max(4, Math.min(32, this.levels[sy * this.width + sx] + offset + extra));
  }

  table() {
    return { levels: this.levels, width: this.width, height: this.height };
  }

  /**
   * Copies a rectangle of another copy's table (of the same size) into this one.
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
   * @param {ArrayLike<number>} levels
   */
  patch(x0, y0, x1, y1, levels) {
    for (let y = Math.max(0, y0); y <= Math.min(this.height - 1, y1); y++) {
      for (let x = Math.max(0, x0); x <= Math.min(this.width - 1, x1); x++) this.levels[y * this.width + x] = levels[y * this.width + x];
    }
    this.dirty.add(x0, y0, x1, y1);
  }

  watchDirty() {
    return this.dirty.watch();
  }

  /**
   * Fixed spots (pools, shrines) and the seed of the generated ones.
   * @param {MoodSpot[]} spots
   * @param {number} seed
   */
  setMoodSpots(spots, seed) {
    this.fixedSpots = spots;
    this.spotSeed = seed;
  }

  /** @param {number} code */
  setMood(code) {
    this.#mood(code, true);
  }

  /** The same bookkeeping for levels that already carry the mood. @param {number} code */
  adoptMood(code) {
    this.#mood(code, false);
  }

  /** @param {number} code @param {boolean} apply */
  #mood(code, apply) {
    const next = decodeMood(code);
    const normalised = next.mode === MOOD_NORMAL ? 0 : code;
    const previous = this.mood;
    if (normalised === previous) return;
    this.mood = normalised;
    this.dirty.all();
    if (apply) for (let i = 0; i < this.levels.length; i++) this.levels[i] -= this.moodSpotLayer[i];
    this.moodSpotLayer.fill(0);
    if ((normalised & 255) !== (previous & 255)) {
      const change = this.#levelChange(next);
      if (apply) for (let i = 0; i < this.levels.length; i++) this.levels[i] += change[i] - this.moodChange[i];
      this.moodChange = change;
    }
    if (next.mode !== MOOD_NORMAL) this.#stampSpots(next, apply);
  }

  /** @param {ReturnType<typeof decodeMood>} mood */
  #levelChange(mood) {
    const change = new Int32Array(this.levels.length);
    if (mood.mode === MOOD_NORMAL) return change;
    const { scale } = MOOD_TUNING[mood.mode];
    const s = (mood.step / 16) * (mood.reduce ? 0.5 : 1);
    const table = new Int32Array(128);
    for (let v = -64; v < 64; v++) table[v + 64] = (v <= 4 ? v : Math.round(v + (4 + (v - 4) * scale - v) * s)) - v;
    for (let i = 0; i < change.length; i++) {
      const v = this.base[i];
      change[i] = v >= -64 && v < 64 ? table[v + 64] : 0;
    }
    return change;
  }

  /** @param {ReturnType<typeof decodeMood>} mood @param {boolean} apply */
  #stampSpots(mood, apply) {
    const halloween = mood.mode === MOOD_HALLOWEEN;
    const spots = halloween ? [...this.fixedSpots, ...this.#generatedSpots()] : this.fixedSpots;
    const s = (mood.step / 16) * (mood.reduce ? 0.5 : 1);
    spots.forEach((spot, index) => {
      const kind = SPOT_KINDS[spot.kind];
      const level = kind ? (halloween ? kind.halloween : kind.night) : 0;
      if (!level) return;
      const shimmer = halloween && !mood.reduce ? 0.85 + 0.3 * hash01(mood.flicker, index) : 1;
      const { sx, sy } = this.#square(spot.x, spot.y);
      const r = kind.radius;
      for (let y = Math.max(0, sy - r); y <= Math.min(this.height - 1, sy + r); y++) {
        for (let x = Math.max(0, sx - r); x <= Math.min(this.width - 1, sx + r); x++) {
          const d = Math.hypot(x - sx, y - sy);
          if (d >= r) continue;
          const f = 1 - d / r;
          const value = Math.round(level * s * shimmer * f * Math.sqrt(f));
          this.moodSpotLayer[y * this.width + x] += value;
          if (apply) this.levels[y * this.width + x] += value;
        }
      }
    });
  }

  /** Torch spots at half the object lights (at most 8) and seed spots in open cells, once per seed. */
  #generatedSpots() {
    if (this.generatedSpots?.seed === this.spotSeed) return this.generatedSpots.spots;
    const random = seededRandom(this.spotSeed);
    /** @type {MoodSpot[]} */
    const spots = [];
    const lights = [...this.objectLights];
    for (let i = lights.length - 1; i > 0; i--) {
      const j = Math.floor(random() * (i + 1));
      [lights[i], lights[j]] = [lights[j], lights[i]];
    }
    for (const light of lights.slice(0, Math.min(8, Math.ceil(lights.length / 2)))) {
      spots.push({ x: light.sx * SQUARE + SQUARE / 2, y: light.sy * SQUARE + SQUARE / 2, kind: 'torch' });
    }
    const openCells = [];
    for (let cell = 0; cell < this.cellOpen.length; cell++) if (this.cellOpen[cell]) openCells.push(cell);
    const area = this.grid.width * CELL * this.grid.height * CELL;
    const wanted = Math.max(4, Math.min(24, Math.round(area / (4096 * 144))));
    const taken = [...this.fixedSpots, ...spots];
    // Without open cells there is nowhere to put a seed spot.
    for (let tries = 0, made = 0; openCells.length > 0 && made < wanted && tries < wanted * TRIES_PER_SEED; tries++) {
      const cell = openCells[Math.floor(random() * openCells.length)];
      const x = (cell % this.grid.width) * CELL + random() * CELL;
      const y = Math.floor(cell / this.grid.width) * CELL + random() * CELL;
      if (taken.some((spot) => Math.hypot(spot.x - x, spot.y - y) < SEED_SPACING)) continue;
      const seed = { x, y, kind: /** @type {const} */ ('seed') };
      spots.push(seed);
      taken.push(seed);
      made += 1;
    }
    this.generatedSpots = { seed: this.spotSeed, spots };
    return spots;
  }
}
