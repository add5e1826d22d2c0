import {
  addPoint, axisScale, emptyBox, everythingBox, isEmpty, isEverything, meets, multiply, pixelBox, rectBox, unite,
} from './device-box.js';
import { imageState } from './image-stability.js';
import { registerRecorder } from './recorder-registry.js';
import { DRAW_METHODS, PATH_METHODS, QUERY_METHODS, STATE_METHODS, TEXT_TRACKED, TRACKED, contextMembers } from './method-sets.js';

/**
 * Sits between a Classic screen and its canvas: hands the screen a recording 2D context,
 * records every call, compares the frame with the one on the canvas and replays only the
 * changed areas, or nothing. Frames open with a clear of the whole canvas, so a replay never
 * keeps stale pixels where the new frame draws nothing.
 *
 * Entries of the operation list: [0, method, argc, ...args] a state or path call;
 * [1, property, value] a property set; [2, chunk] a memoised run; [3, method, x0, y0, x1, y1,
 * generation, argc, ...args] a draw with its device box.
 *
 * @typedef {import('./device-box.js').Box} Box
 * @typedef {import('./device-box.js').Matrix} Matrix
 * @typedef {any[]} Entry
 * @typedef {{ start: number, key: string, box: Box }} Section
 * @typedef {{ ops: Entry[], sections: Section[] }} Frame
 */

const CALL = 0;
const SET = 1;
const CHUNK = 2;
const DRAW = 3;
const MOST_CHUNKS = 4096;
const MOST_MEASURES = 4096;
const MOST_BOXES = 12;
const FULL_SHARE = 0.55;
const IDENTITY = /** @type {Matrix} */ ([1, 0, 0, 1, 0, 0]);

const members = typeof CanvasRenderingContext2D === 'undefined'
  ? { properties: [], methods: [] }
  : contextMembers(CanvasRenderingContext2D.prototype);

/** @param {unknown} value */
function isObject(value) {
  return (typeof value === 'object' && value !== null) || typeof value === 'function';
}

/** @param {unknown[]} values */
function frozenCopy(values) {
  return Object.freeze([...values]);
}

/** @param {unknown} a @param {unknown} b */
function same(a, b) {
  if (a === b) return true;
  return Array.isArray(a) && Array.isArray(b) && Object.isFrozen(a) && Object.isFrozen(b) && a.join() === b.join();
}

/** @param {Entry} a @param {Entry} b */
function entriesEqual(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (!same(a[i], b[i])) return false;
  return true;
}

/**
 * Calls a method with exactly the entry's arguments (overloads go by the count).
 * @param {any} target @param {string} name @param {Entry} entry @param {number} from @param {number} argc
 */
function callWith(target, name, entry, from, argc) {
  const fn = target[name];
  /** @param {number} i */
  const arg = (i) => {
    const value = entry[from + i];
    return Array.isArray(value) && Object.isFrozen(value) ? [...value] : value;
  };
  switch (argc) {
    case 0: return fn.call(target);
    case 1: return fn.call(target, arg(0));
    case 2: return fn.call(target, arg(0), arg(1));
    case 3: return fn.call(target, arg(0), arg(1), arg(2));
    case 4: return fn.call(target, arg(0), arg(1), arg(2), arg(3));
    case 5: return fn.call(target, arg(0), arg(1), arg(2), arg(3), arg(4));
    case 6: return fn.call(target, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
    case 7: return fn.call(target, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6));
    case 8: return fn.call(target, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7));
    default: return fn.apply(target, Array.from({ length: argc }, (_, i) => arg(i)));
  }
}

function newStats() {
  return {
    renders: 0, drawn: 0, partial: 0, skipped: 0, live: 0,
    /** @type {Record<string, number>} */
    volatile: {},
    recordMs: 0, drawMs: 0, partialPixels: 0, leftOut: 0, textHits: 0, textMisses: 0, memoHits: 0, memoMisses: 0,
  };
}

export class CanvasRecorder {
  /**
   * @param {CanvasRenderingContext2D} real
   * @param {{ shadow?: CanvasRenderingContext2D, partial?: boolean, now?: () => number }} [options]
   */
  constructor(real, { shadow, partial = true, now = () => performance.now() } = {}) {
    this.real = real;
    this.shadow = shadow ?? /** @type {CanvasRenderingContext2D} */ (Object.assign(document.createElement('canvas'), { width: 1, height: 1 }).getContext('2d'));
    this.partial = partial;
    this.now = now;
    this.stats = newStats();
    /** @type {Frame | null} */
    this.shown = null;
    /** @type {Map<string, Entry[]>} */
    this.chunks = new Map();
    /** @type {WeakMap<Entry[], Box>} */
    this.chunkBoxes = new WeakMap();
    /** @type {Map<string, TextMetrics>} */
    this.measures = new Map();
    /** @type {WeakMap<object, number>} */
    this.objectIds = new WeakMap();
    this.nextObjectId = 1;
    this.open = false;
    this.live = false;
    this.resetCalled = false;
    /** @type {string | null} */
    this.volatileReason = null;
    /** @type {Entry[]} */
    this.ops = [];
    /** @type {Section[]} */
    this.sections = [];
    /** @type {Matrix} */
    this.matrix = IDENTITY;
    /** @type {Matrix[]} */
    this.matrixStack = [];
    /** @type {Box} */
    this.pathBox = emptyBox();
    this.frameStart = 0;
    this.ctx = this.#recordingContext();
    registerRecorder(this.ctx, this);
  }

  /** The object that stands in for a 2D context while a frame is recorded. */
  #recordingContext() {
    const recorder = this;
    const ctx = {};
    // Configurable, so that wrappers such as the crisp image draws may stand in front.
    Object.defineProperty(ctx, 'canvas', { get: () => recorder.real.canvas, configurable: true });
    for (const name of members.properties) {
      if (name === 'canvas') continue;
      Object.defineProperty(ctx, name, {
        get: () => recorder.#current()[name],
        set: (value) => recorder.#set(name, value),
        configurable: true,
      });
    }
    for (const name of members.methods) {
      let method;
      if (name === 'measureText') method = (text) => recorder.#measure(String(text));
      else if (QUERY_METHODS.has(name)) method = (...args) => recorder.#current()[name](...args);
      else if (DRAW_METHODS.has(name)) method = (...args) => recorder.#draw(name, args);
      else if (STATE_METHODS.has(name)) method = (...args) => recorder.#state(name, args);
      else method = (...args) => recorder.#other(name, args);
      Object.defineProperty(ctx, name, { value: method, configurable: true });
    }
    return /** @type {CanvasRenderingContext2D} */ (/** @type {unknown} */ (ctx));
  }

  /** The context whose state the screen sees: the shadow while recording, else the canvas's. */
  #current() {
    return /** @type {any} */ (this.open && !this.live ? this.shadow : this.real);
  }

  /** Starts a frame. */
  begin() {
    this.frameStart = this.now();
    this.open = true;
    this.live = false;
    this.resetCalled = false;
    this.volatileReason = null;
    this.ops = [];
    this.sections = [];
    this.shadow.save();
    this.matrix = IDENTITY;
    this.matrixStack = [];
    this.pathBox = emptyBox();
    // The clear has a section of its own, so that a change of the picture's structure
    // repaints only the boxes of what it draws.
    const key = this.#stateKey();
    const { width, height } = this.real.canvas;
    const box = /** @type {Box} */ ([-1, -1, width + 1, height + 1]);
    this.sections.push({ start: 0, key, box: unite(emptyBox(), box) });
    this.ops.push([DRAW, 'clearRect', ...box, 0, 4, 0, 0, width, height]);
    this.sections.push({ start: 1, key, box: emptyBox() });
  }

  /** Opens a new section at the current position: a seam between independent layers. */
  section() {
    if (!this.open || this.live) return;
    this.sections.push({ start: this.ops.length, key: this.#stateKey(), box: emptyBox() });
  }

  /** Marks the frame volatile: drawn in full and not remembered. @param {string} reason */
  volatile(reason) {
    if (!this.open || this.volatileReason !== null) return;
    this.volatileReason = reason;
    this.stats.volatile[reason] = (this.stats.volatile[reason] ?? 0) + 1;
  }

  /** Forgets what is on the canvas: the next frame is drawn in full. */
  invalidateCanvas() {
    this.shown = null;
  }

  /** Forgets measured text and memo chunks, and what is on the canvas. */
  fontsChanged() {
    this.measures.clear();
    this.chunks.clear();
    this.shown = null;
  }

  /**
   * Records a painting step as one reusable chunk under the key.
   * @param {string} key
   * @param {() => void} step
   */
  memo(key, step) {
    if (!this.open || this.live) {
      step();
      return;
    }
    const fullKey = `${key}\u0001${this.#trackedText(TRACKED)}\u0001${this.matrix.join()}`;
    const cached = this.chunks.get(fullKey);
    if (cached) {
      this.stats.memoHits += 1;
      this.ops.push([CHUNK, cached]);
      unite(/** @type {Section} */ (this.sections.at(-1)).box, /** @type {Box} */ (this.chunkBoxes.get(cached)));
      return;
    }
    this.stats.memoMisses += 1;
    const start = this.ops.length;
    const sections = this.sections.length;
    const depth = this.matrixStack.length;
    const volatileBefore = this.volatileReason;
    const openingKey = this.#stateKey();
    step();
    if (this.live || this.volatileReason !== volatileBefore || this.matrixStack.length !== depth || this.sections.length !== sections) return;
    const ops = this.ops.slice(start);
    const box = emptyBox();
    for (const entry of ops) {
      if (entry[0] === CALL && PATH_METHODS.has(entry[1])) return;
      if (entry[0] === DRAW && entry[6] !== 0) return;
      if (entry[0] === DRAW) unite(box, [entry[2], entry[3], entry[4], entry[5]]);
      if (entry[0] === CHUNK) unite(box, /** @type {Box} */ (this.chunkBoxes.get(entry[1])));
    }
    // A run that leaves the state changed would leave later draws wrong when it is skipped
    // or left out of a partial replay.
    if (this.#stateKey() !== openingKey) return;
    this.ops.length = start;
    this.ops.push([CHUNK, ops]);
    if (this.chunks.size >= MOST_CHUNKS) this.chunks.clear();
    this.chunks.set(fullKey, ops);
    this.chunkBoxes.set(ops, box);
  }

  /**
   * Finishes the frame and brings the canvas up to date.
   * @param {boolean} [force] draw in full
   * @returns {boolean} false when nothing had to be drawn
   */
  end(force = false) {
    const recorded = this.now();
    this.open = false;
    this.shadow.restore();
    this.stats.renders += 1;
    this.stats.recordMs += recorded - this.frameStart;
    if (this.live) {
      this.real.restore();
      this.live = false;
      this.shown = null;
      this.stats.live += 1;
      this.stats.drawn += 1;
      this.stats.drawMs += this.now() - recorded;
      return true;
    }
    const frame = { ops: this.ops, sections: this.sections };
    let boxes = null;
    if (!force && this.volatileReason === null && !this.resetCalled && this.shown) {
      boxes = this.#changes(this.shown, frame);
      if (boxes && boxes.length === 0) {
        this.stats.skipped += 1;
        this.shown = frame;
        return false;
      }
    }
    const clipped = boxes && this.partial ? this.#clipBoxes(boxes) : null;
    if (clipped) this.#replayPartial(frame.ops, clipped);
    else this.#replayFull(frame.ops);
    this.shown = this.volatileReason === null ? frame : null;
    this.stats.drawn += 1;
    this.stats.drawMs += this.now() - recorded;
    return true;
  }

  /**
   * The changed boxes between two frames, or null when they cannot be compared.
   * @param {Frame} before @param {Frame} after
   * @returns {Box[] | null}
   */
  #changes(before, after) {
    if (before.sections.length !== after.sections.length) return null;
    /** @type {Box[]} */
    const changed = [];
    for (let s = 0; s < after.sections.length; s++) {
      const a = before.sections[s];
      const b = after.sections[s];
      if (a.key !== b.key) return null;
      const aEnd = before.sections[s + 1]?.start ?? before.ops.length;
      const bEnd = after.sections[s + 1]?.start ?? after.ops.length;
      let differs = aEnd - a.start !== bEnd - b.start;
      for (let i = 0; !differs && i < bEnd - b.start; i++) {
        const x = before.ops[a.start + i];
        const y = after.ops[b.start + i];
        if (entriesEqual(x, y)) continue;
        if ((x[0] === DRAW || x[0] === CHUNK) && (y[0] === DRAW || y[0] === CHUNK)) {
          changed.push(this.#entryBox(x), this.#entryBox(y));
        } else {
          differs = true;
        }
      }
      if (differs) changed.push(a.box, b.box);
    }
    return changed.some(isEverything) ? null : changed.filter((box) => !isEmpty(box));
  }

  /** @param {Entry} entry @returns {Box} */
  #entryBox(entry) {
    return entry[0] === DRAW ? [entry[2], entry[3], entry[4], entry[5]] : /** @type {Box} */ (this.chunkBoxes.get(entry[1]));
  }

  /** The boxes to repaint, or null when a full draw is better. @param {Box[]} boxes */
  #clipBoxes(boxes) {
    const { width, height } = this.real.canvas;
    let kept = boxes
      .map((box) => /** @type {Box} */ ([Math.max(0, box[0]), Math.max(0, box[1]), Math.min(width, box[2]), Math.min(height, box[3])]))
      .filter((box) => box[0] < box[2] && box[1] < box[3]);
    if (kept.length > MOST_BOXES) kept = [kept.reduce((all, box) => unite(all, box), emptyBox())];
    const area = kept.reduce((sum, box) => sum + (box[2] - box[0]) * (box[3] - box[1]), 0);
    if (area > FULL_SHARE * width * height) return null;
    return kept;
  }

  /** @param {Entry[]} ops */
  #replayFull(ops) {
    const real = this.real;
    real.save();
    real.setTransform(1, 0, 0, 1, 0, 0);
    this.#replay(ops, null);
    real.restore();
  }

  /** @param {Entry[]} ops @param {Box[]} boxes */
  #replayPartial(ops, boxes) {
    const real = this.real;
    real.save();
    real.setTransform(1, 0, 0, 1, 0, 0);
    real.beginPath();
    for (const box of boxes) {
      real.rect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
      this.stats.partialPixels += (box[2] - box[0]) * (box[3] - box[1]);
    }
    real.clip();
    real.beginPath();
    this.#replay(ops, boxes);
    real.restore();
    this.stats.partial += 1;
  }

  /** @param {Entry[]} ops @param {Box[] | null} boxes */
  #replay(ops, boxes) {
    const real = /** @type {any} */ (this.real);
    for (const entry of ops) {
      switch (entry[0]) {
        case SET:
          real[entry[1]] = entry[2];
          break;
        case CALL:
          callWith(real, entry[1], entry, 3, entry[2]);
          break;
        case DRAW:
          if (boxes && !boxes.some((box) => meets(box, [entry[2], entry[3], entry[4], entry[5]]))) {
            this.stats.leftOut += 1;
            break;
          }
          callWith(real, entry[1], entry, 8, entry[7]);
          break;
        case CHUNK:
          if (boxes && !boxes.some((box) => meets(box, /** @type {Box} */ (this.chunkBoxes.get(entry[1]))))) {
            this.stats.leftOut += 1;
            break;
          }
          this.#replay(entry[1], boxes);
          break;
        default:
          break;
      }
    }
  }

  /** The frame cannot be recorded from here on: draw what it has and go straight on. */
  #goLive() {
    this.live = true;
    this.real.save();
    this.real.setTransform(1, 0, 0, 1, 0, 0);
    this.#replay(this.ops, null);
  }

  /** @param {string} name @param {unknown[]} args */
  #other(name, args) {
    if (this.open && !this.live) this.#goLive();
    return /** @type {any} */ (this.real)[name](...args);
  }

  /** @param {string} name @param {unknown} value */
  #set(name, value) {
    if (this.live || !this.open) {
      /** @type {any} */ (this.real)[name] = value;
      return;
    }
    if (isObject(value)) this.volatile(`${name}-object`);
    /** @type {any} */ (this.shadow)[name] = value;
    this.ops.push([SET, name, value]);
  }

  /** @param {string} name @param {unknown[]} args */
  #state(name, args) {
    if (this.live || !this.open) return /** @type {any} */ (this.real)[name](...args);
    const stored = args.map((arg) => (Array.isArray(arg) ? frozenCopy(arg) : arg));
    if (stored.some((arg) => isObject(arg) && !Array.isArray(arg))) this.volatile(name === 'clip' ? 'path2d' : `${name}-object`);
    /** @type {any} */ (this.shadow)[name](...args);
    this.#track(name, /** @type {number[]} */ (args));
    this.ops.push([CALL, name, args.length, ...stored]);
    return undefined;
  }

  /** Follows the transform, the save stack and the path box. @param {string} name @param {number[]} a */
  #track(name, a) {
    const m = this.matrix;
    switch (name) {
      case 'save': this.matrixStack.push(m); break;
      case 'restore': if (this.matrixStack.length) this.matrix = /** @type {Matrix} */ (this.matrixStack.pop()); break;
      case 'reset':
        this.resetCalled = true;
        this.matrixStack = [];
        this.matrix = IDENTITY;
        this.pathBox = emptyBox();
        break;
      case 'translate': this.matrix = multiply(m, [1, 0, 0, 1, a[0], a[1]]); break;
      case 'scale': this.matrix = multiply(m, [a[0], 0, 0, a[1], 0, 0]); break;
      case 'rotate': this.matrix = multiply(m, [Math.cos(a[0]), Math.sin(a[0]), -Math.sin(a[0]), Math.cos(a[0]), 0, 0]); break;
      case 'transform': this.matrix = multiply(m, /** @type {Matrix} */ (a.slice(0, 6))); break;
      case 'setTransform':
      case 'resetTransform': {
        const t = this.shadow.getTransform();
        this.matrix = [t.a, t.b, t.c, t.d, t.e, t.f];
        break;
      }
      case 'beginPath': this.pathBox = emptyBox(); break;
      case 'moveTo':
      case 'lineTo': addPoint(this.pathBox, m, a[0], a[1]); break;
      case 'quadraticCurveTo': addPoint(addPoint(this.pathBox, m, a[0], a[1]), m, a[2], a[3]); break;
      case 'bezierCurveTo': addPoint(addPoint(addPoint(this.pathBox, m, a[0], a[1]), m, a[2], a[3]), m, a[4], a[5]); break;
      case 'arc': this.#addSquare(a[0], a[1], a[2]); break;
      case 'arcTo':
        this.#addSquare(a[0], a[1], a[4]);
        this.#addSquare(a[2], a[3], a[4]);
        break;
      case 'ellipse': this.#addSquare(a[0], a[1], Math.max(a[2], a[3])); break;
      case 'rect':
      case 'roundRect': addPoint(addPoint(this.pathBox, m, a[0], a[1]), m, a[0] + a[2], a[1] + a[3]); break;
      default: break;
    }
  }

  /** @param {number} x @param {number} y @param {number} r */
  #addSquare(x, y, r) {
    const m = this.matrix;
    addPoint(this.pathBox, m, x - r, y - r);
    addPoint(this.pathBox, m, x + r, y - r);
    addPoint(this.pathBox, m, x - r, y + r);
    addPoint(this.pathBox, m, x + r, y + r);
  }

  /** @param {string} name @param {any[]} args */
  #draw(name, args) {
    if (this.live || !this.open) return /** @type {any} */ (this.real)[name](...args);
    let generation = 0;
    if (name === 'drawImage') {
      const state = imageState(args[0]);
      if (state.reason) this.volatile(state.reason);
      generation = state.generation;
    } else if (name === 'putImageData') {
      this.volatile('image-data');
    } else {
      for (const arg of args) {
        if (isObject(arg)) this.volatile(typeof Path2D !== 'undefined' && arg instanceof Path2D ? 'path2d' : `${name}-object`);
      }
    }
    const box = this.#drawBox(name, args);
    unite(/** @type {Section} */ (this.sections.at(-1)).box, box);
    this.ops.push([DRAW, name, box[0], box[1], box[2], box[3], generation, args.length, ...args]);
    return undefined;
  }

  /** @param {string} name @param {any[]} a @returns {Box} */
  #drawBox(name, a) {
    const shadow = this.shadow;
    const plain = shadow.globalCompositeOperation === 'source-over' && shadow.filter === 'none' && !this.#visibleShadow();
    if (!plain) return everythingBox();
    const m = this.matrix;
    switch (name) {
      case 'fillRect':
      case 'clearRect': return rectBox(m, a[0], a[1], a[2], a[3]);
      case 'strokeRect': return rectBox(m, a[0], a[1], a[2], a[3], shadow.lineWidth / 2 + 1);
      case 'drawImage':
        if (a.length >= 9) return rectBox(m, a[5], a[6], a[7], a[8]);
        if (a.length >= 5) return rectBox(m, a[1], a[2], a[3], a[4]);
        return rectBox(m, a[1], a[2], a[0]?.naturalWidth ?? a[0]?.width ?? 0, a[0]?.naturalHeight ?? a[0]?.height ?? 0);
      case 'fillText':
      case 'strokeText': {
        const metrics = this.#measure(String(a[0]));
        const left = Number.isFinite(metrics.actualBoundingBoxLeft) ? metrics.actualBoundingBoxLeft : 10000;
        const right = Math.max(Number.isFinite(metrics.actualBoundingBoxRight) ? metrics.actualBoundingBoxRight : 10000, metrics.width);
        const ascent = Number.isFinite(metrics.actualBoundingBoxAscent) ? metrics.actualBoundingBoxAscent : 10000;
        const descent = Number.isFinite(metrics.actualBoundingBoxDescent) ? metrics.actualBoundingBoxDescent : 10000;
        const grow = 3 + (name === 'strokeText' ? shadow.lineWidth : 0);
        return rectBox(m, a[1] - left - grow, a[2] - ascent - grow, left + right + 2 * grow, ascent + descent + 2 * grow);
      }
      case 'fill':
      case 'stroke': {
        if (a.some(isObject)) return everythingBox();
        const path = this.pathBox;
        if (isEmpty(path)) return emptyBox();
        if (!path.every(Number.isFinite)) return everythingBox();
        const grow = name === 'stroke' ? Math.ceil(shadow.lineWidth * Math.max(1, shadow.miterLimit) * axisScale(m)) + 2 : 0;
        return pixelBox([path[0] - grow, path[1] - grow, path[2] + grow, path[3] + grow]);
      }
      default: return everythingBox();
    }
  }

  #visibleShadow() {
    const s = this.shadow;
    if (s.shadowBlur === 0 && s.shadowOffsetX === 0 && s.shadowOffsetY === 0) return false;
    return !/,\s*0\)$/.test(s.shadowColor);
  }

  /** @param {string} text @returns {TextMetrics} */
  #measure(text) {
    if (!this.open || this.live) return this.real.measureText(text);
    const key = `${this.#trackedText(TEXT_TRACKED)}\u0001${text}`;
    const known = this.measures.get(key);
    if (known) {
      this.stats.textHits += 1;
      return known;
    }
    this.stats.textMisses += 1;
    const metrics = this.shadow.measureText(text);
    if (this.measures.size >= MOST_MEASURES) this.measures.clear();
    this.measures.set(key, metrics);
    return metrics;
  }

  /** @param {string[]} names */
  #trackedText(names) {
    const shadow = /** @type {any} */ (this.shadow);
    let out = '';
    for (const name of names) out += `${shadow[name]}\u0002`;
    return out;
  }

  /** The transform, path box, line dash, save depth and every settable property. */
  #stateKey() {
    const shadow = /** @type {any} */ (this.shadow);
    let key = `${this.matrix.join()}|${this.pathBox.join()}|${shadow.getLineDash().join()}|${this.matrixStack.length}`;
    for (const name of members.properties) {
      if (name === 'canvas') continue;
      const value = shadow[name];
      key += `|${isObject(value) ? `#${this.#objectId(value)}` : value}`;
    }
    return key;
  }

  /** @param {object} value */
  #objectId(value) {
    let id = this.objectIds.get(value);
    if (id === undefined) {
      id = this.nextObjectId++;
      this.objectIds.set(value, id);
    }
    return id;
  }
}
