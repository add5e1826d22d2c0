import { prefStore } from '../../shell/pref-store.js';
import { onClassicFontStyle } from '../kit/font-style.js';
import { onTeamRootAttributes } from '../team-colours.js';
import { CanvasRecorder } from '../recorder/index.js';
import { CrispImages } from './crisp-images.js';
import { LOGICAL_H, LOGICAL_W, classicLayout, layoutToLocal } from './classic-layout.js';
import { drawTooltip } from './tooltip.js';

/**
 * The one object that owns the Classic canvas: it lays the 640 by 480 picture out in the
 * window, hands pointer, wheel and keys to the screen it shows in logical coordinates,
 * collects the regions the screen declares while painting and repaints at most once per
 * animation frame, through the recorder unless that is switched off.
 *
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 * @typedef {{ id?: string, rect: Rect, label?: string, focusable?: boolean, onClick?: (x: number, y: number) => void }} RegionInput
 * @typedef {{ id: string, rect: Rect, label?: string, focusable?: boolean, onClick?: (x: number, y: number) => void }} Region
 * @typedef {{ render: (ctx: CanvasRenderingContext2D, stage: ClassicStage) => void, onWheel?: (dy: number, x: number, y: number) => void,
 *   onKey?: (event: KeyboardEvent) => void, dispose?: () => void }} ClassicScreen
 */

/** Every live stage, for the font and art events. */
export const liveStages = new Set();

export class ClassicStage {
  /**
   * @param {{ wide?: () => boolean, passThrough?: boolean, cache?: boolean, kit?: import('../kit/classic-kit.js').ClassicKit | null,
   *   padFocus?: () => boolean }} [options]
   */
  constructor({ wide = () => false, passThrough = false, cache = prefStore.get('classic.hudCache') !== '0', kit = null, padFocus = () => false } = {}) {
    this.wide = wide;
    this.kit = kit;
    this.padFocus = padFocus;
    this.root = document.createElement('div');
    this.root.className = passThrough ? 'classic-stage pass-through' : 'classic-stage';
    this.root.dataset.classic = '1';
    this.layer = document.createElement('div');
    this.layer.className = 'classic-layer';
    this.canvas = document.createElement('canvas');
    this.canvas.className = 'classic-canvas';
    this.layer.append(this.canvas);
    this.root.append(this.layer);
    this.real = /** @type {CanvasRenderingContext2D} */ (this.canvas.getContext('2d'));
    this.recorder = new CanvasRecorder(this.real);
    this.cacheOn = cache;
    this.crisp = new CrispImages({ unstable: (reason) => this.recorder.volatile(reason), recording: () => this.cacheOn });
    /** @type {ClassicScreen | null} */
    this.screen = null;
    /** @type {Region[]} */
    this.regions = [];
    /** @type {Region[]} */
    this.painting = [];
    /** @type {{ x: number, y: number } | null} */
    this.pointer = null;
    /** @type {string | null} */
    this.hoveredId = null;
    /** @type {string | null} */
    this.focused = null;
    this.held = false;
    this.shiftX = 0;
    this.queued = 0;
    this.repaints = { count: 0, totalMs: 0 };
    this.lastRepaint = 0;
    /** @type {HTMLInputElement[]} */
    this.inputs = [];
    this.layout = classicLayout({ width: innerWidth, height: innerHeight, dpr: devicePixelRatio, wide: this.wide() });
    /** @type {(() => void)[]} */
    this.stops = [];
    this.#listen();
    this.relayout();
    liveStages.add(this);
    globalThis.cvClassicStage = this;
  }

  #listen() {
    /** @param {EventTarget} target @param {string} type @param {(event: any) => void} handler @param {AddEventListenerOptions} [options] */
    const on = (target, type, handler, options) => {
      target.addEventListener(type, handler, options);
      this.stops.push(() => target.removeEventListener(type, handler, options));
    };
    on(window, 'resize', () => this.relayout());
    this.#watchResolution();
    // A burst of these (pictures decoding one after another) is painted once, on the next
    // animation frame; what the recorder forgot stays forgotten until then.
    const fontsChanged = () => {
      this.recorder.fontsChanged();
      this.invalidate();
    };
    const canvasChanged = () => {
      this.recorder.invalidateCanvas();
      this.kit?.refreshColours();
      this.invalidate();
    };
    on(window, 'cv-classic-fonts', fontsChanged);
    if (document.fonts) on(document.fonts, 'loadingdone', fontsChanged);
    this.stops.push(onClassicFontStyle(fontsChanged));
    if (this.kit) this.stops.push(this.kit.onChange(() => this.invalidate()));
    on(window, 'cv-classic-art', canvasChanged);
    on(document, 'visibilitychange', () => {
      if (document.visibilityState === 'visible') canvasChanged();
    });
    on(window, 'focus', canvasChanged);
    on(window, 'blur', canvasChanged);
    on(window, 'pageshow', canvasChanged);
    on(this.canvas, 'contextrestored', canvasChanged);
    // The theme's colours are read again when the theme changes; team colours are asked for
    // while painting, so a change of them only needs a repaint.
    const theme = new MutationObserver(canvasChanged);
    theme.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme'] });
    this.stops.push(() => theme.disconnect());
    this.stops.push(onTeamRootAttributes(() => this.invalidate()));
    on(window, 'pointermove', (event) => this.#pointerMove(event));
    on(window, 'pointerdown', (event) => this.#pointerDown(event));
    on(window, 'pointerup', () => this.#release());
    on(window, 'pointercancel', () => this.#release());
    on(window, 'wheel', (event) => this.#wheel(event), { passive: true });
    on(window, 'keydown', (event) => {
      if (this.root.isConnected) this.screen?.onKey?.(event);
    });
  }

  /** A change of the device pixel ratio lays out again; the query is renewed each time. */
  #watchResolution() {
    let query = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    const changed = () => {
      query.removeEventListener('change', changed);
      query = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
      query.addEventListener('change', changed);
      this.relayout();
    };
    query.addEventListener('change', changed);
    this.stops.push(() => query.removeEventListener('change', changed));
  }

  /** @param {Element | null} target */
  #overStage(target) {
    return !target?.closest?.('[data-over-stage]');
  }

  /** @param {PointerEvent} event */
  #pointerMove(event) {
    if (document.pointerLockElement || !this.root.isConnected || !this.#overStage(/** @type {Element} */ (event.target))) return;
    this.pointer = this.toLocal(event.clientX, event.clientY);
    const hit = this.pointer ? this.#hit(this.pointer.x, this.pointer.y) : null;
    const id = hit?.id ?? null;
    if (id !== this.hoveredId || hit?.label) {
      this.hoveredId = id;
      this.invalidate();
    }
  }

  /** @param {PointerEvent} event */
  #pointerDown(event) {
    if (event.button !== 0 || !this.root.isConnected) return;
    const point = this.toLocal(event.clientX, event.clientY);
    if (!point) return;
    this.pointer = point;
    this.held = true;
    this.focused = null;
    const target = /** @type {Element} */ (event.target);
    if (!(target instanceof HTMLInputElement)) event.preventDefault();
    this.#hit(point.x, point.y)?.onClick?.(point.x, point.y);
    this.invalidate();
  }

  #release() {
    if (!this.held) return;
    this.held = false;
    this.invalidate();
  }

  /** @param {WheelEvent} event */
  #wheel(event) {
    if (document.pointerLockElement || !this.root.isConnected || !this.#overStage(/** @type {Element} */ (event.target))) return;
    const point = this.toLocal(event.clientX, event.clientY);
    if (!point || !this.screen?.onWheel) return;
    this.screen.onWheel(event.deltaY, point.x, point.y);
    this.invalidate();
  }

  /** The topmost region under a point: the last declared wins. @param {number} x @param {number} y */
  #hit(x, y) {
    for (let i = this.regions.length - 1; i >= 0; i--) {
      const { rect } = this.regions[i];
      if (x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h) return this.regions[i];
    }
    return null;
  }

  /** Lays out for the window; a change of resolution, width or canvas size repaints at once. */
  relayout() {
    const next = classicLayout({ width: innerWidth, height: innerHeight, dpr: devicePixelRatio, wide: this.wide() });
    const before = this.layout;
    this.layout = next;
    const { origin, scale, canvas, res, w, shrunk } = next;
    this.layer.style.transform = `translate(${origin.x}px, ${origin.y}px) scale(${scale})`;
    const cssWidth = w !== LOGICAL_W && !shrunk ? `${canvas.width / res}px` : '';
    this.layer.style.width = cssWidth || `${LOGICAL_W}px`;
    this.canvas.style.width = cssWidth || `${LOGICAL_W}px`;
    this.canvas.style.height = `${LOGICAL_H}px`;
    this.canvas.classList.toggle('shrunk', shrunk);
    const resized = this.canvas.width !== canvas.width || this.canvas.height !== canvas.height;
    if (resized || before.res !== res || before.w !== w) {
      this.canvas.width = canvas.width;
      this.canvas.height = canvas.height;
      this.recorder.invalidateCanvas();
      this.crisp.clear();
      this.kit?.art?.setScale(res);
      this.repaint();
    }
  }

  /** @param {Element} parent */
  mount(parent) {
    parent.append(this.root);
    this.relayout();
    this.repaint();
  }

  /** @param {ClassicScreen} screen */
  show(screen) {
    if (this.screen && this.screen !== screen) this.screen.dispose?.();
    this.screen = screen;
    this.hoveredId = null;
    this.focused = null;
    this.clearInputs();
    this.recorder.invalidateCanvas();
    this.repaint();
  }

  /** One repaint on the next animation frame; calls before it coalesce. */
  invalidate() {
    if (this.queued) return;
    this.queued = requestAnimationFrame(() => {
      this.queued = 0;
      this.repaint();
    });
  }

  /** @param {RegionInput} region */
  region(region) {
    const rect = { ...region.rect, x: region.rect.x + this.shiftX };
    const made = { ...region, id: region.id ?? `r${this.painting.length}`, rect };
    this.painting.push(made);
    return made;
  }

  /** @param {Rect} rect */
  over(rect) {
    if (!this.pointer) return false;
    const x = this.pointer.x - this.shiftX;
    const { y } = this.pointer;
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
  }

  /** @param {Rect} rect */
  pressed(rect) {
    return this.held && this.over(rect);
  }

  /**
   * Paints a step moved right by dx, with regions and hover tests following.
   * @param {CanvasRenderingContext2D} ctx @param {number} dx @param {() => void} step
   */
  centred(ctx, dx, step) {
    const before = this.shiftX;
    ctx.save();
    ctx.translate(dx, 0);
    this.shiftX = before + dx;
    try {
      step();
    } finally {
      this.shiftX = before;
      ctx.restore();
    }
  }

  /** @param {number} clientX @param {number} clientY */
  toLocal(clientX, clientY) {
    return layoutToLocal(this.layout, clientX, clientY);
  }

  /** @param {Rect} rect */
  toClient(rect) {
    const { origin, scale } = this.layout;
    return { left: origin.x + rect.x * scale, top: origin.y + rect.y * scale, width: rect.w * scale, height: rect.h * scale };
  }

  /**
   * A text input over the picture: its value is only ever text.
   * @param {Rect} rect @param {Record<string, string | number | boolean>} [attributes]
   */
  input(rect, attributes = {}) {
    const input = document.createElement('input');
    input.className = 'classic-input';
    for (const [name, value] of Object.entries(attributes)) {
      if (value === false) continue;
      input.setAttribute(name, value === true ? '' : String(value));
    }
    Object.assign(input.style, { position: 'absolute', left: `${rect.x}px`, top: `${rect.y}px`, width: `${rect.w}px`, height: `${rect.h}px` });
    for (const type of ['input', 'focus', 'blur']) input.addEventListener(type, () => this.invalidate());
    this.layer.append(input);
    this.inputs.push(input);
    return input;
  }

  clearInputs() {
    for (const input of this.inputs) input.remove();
    this.inputs = [];
  }

  /**
   * What a screen draws for an input: its value (asterisks for a password) and "|" while it
   * has the focus, cut from the front to the width.
   * @param {HTMLInputElement} input @param {number} font @param {number} width
   */
  inputText(input, font, width) {
    const value = input.type === 'password' ? '*'.repeat(input.value.length) : input.value;
    let shown = document.activeElement === input ? `${value}|` : value;
    while (shown && this.kit && this.kit.measure(shown, font) > width) shown = shown.slice(1);
    return shown;
  }

  /** @param {string | null} id */
  focusRegion(id) {
    this.focused = id;
    this.invalidate();
  }

  focusedId() {
    return this.focused;
  }

  focusables() {
    return this.regions.filter((region) => region.onClick && (region.focusable || this.padFocus()));
  }

  activateFocused() {
    const region = this.regions.find((r) => r.id === this.focused);
    if (!region?.onClick) return false;
    region.onClick(region.rect.x + region.rect.w / 2, region.rect.y + region.rect.h / 2);
    this.invalidate();
    return true;
  }

  padTargets() {
    return this.regions.filter((region) => region.onClick).map((region) => ({ id: region.id, box: this.toClient(region.rect) }));
  }

  hitAreas() {
    return this.regions.map(({ id, rect, label }) => ({ id, rect, label }));
  }

  /** @param {boolean} enabled @param {boolean} [partial] */
  setCache(enabled, partial = true) {
    this.cacheOn = enabled;
    this.recorder.partial = partial;
    this.recorder.invalidateCanvas();
    this.repaint();
  }

  /** Paints the screen now. */
  repaint() {
    if (this.queued) {
      cancelAnimationFrame(this.queued);
      this.queued = 0;
    }
    const started = performance.now();
    this.painting = [];
    const res = this.layout.res;
    let base = this.real;
    if (this.cacheOn) {
      this.recorder.begin();
      base = this.recorder.ctx;
    } else {
      // Painting straight into the canvas starts clear too.
      base.setTransform(1, 0, 0, 1, 0, 0);
      base.clearRect(0, 0, this.canvas.width, this.canvas.height);
    }
    const ctx = Number.isInteger(res) ? base : this.crisp.wrap(base);
    ctx.save();
    ctx.setTransform(res, 0, 0, res, 0, 0);
    ctx.imageSmoothingEnabled = false;
    this.screen?.render(ctx, this);
    ctx.restore();
    if (this.cacheOn) this.recorder.section();
    this.regions = this.painting;
    ctx.save();
    ctx.setTransform(res, 0, 0, res, 0, 0);
    ctx.imageSmoothingEnabled = false;
    this.#overlay(ctx);
    ctx.restore();
    if (this.cacheOn) this.recorder.end();
    this.repaints.count += 1;
    this.repaints.totalMs += performance.now() - started;
    this.lastRepaint = performance.now();
  }

  /** The tooltip of the hovered region and the focus ring. @param {CanvasRenderingContext2D} ctx */
  #overlay(ctx) {
    const kit = this.kit;
    const hovered = this.regions.find((region) => region.id === this.hoveredId);
    if (kit && hovered?.label && this.pointer) drawTooltip(ctx, kit, hovered.label, this.pointer, this.layout.w);
    const focused = this.regions.find((region) => region.id === this.focused);
    if (focused && (focused.focusable || this.padFocus())) {
      ctx.strokeStyle = kit?.colours.selectLine ?? '#ffec9a';
      ctx.lineWidth = 2;
      ctx.strokeRect(focused.rect.x - 1, focused.rect.y - 1, focused.rect.w + 2, focused.rect.h + 2);
    }
  }

  dispose() {
    for (const stop of this.stops.splice(0)) stop();
    if (this.queued) cancelAnimationFrame(this.queued);
    this.queued = 0;
    this.screen?.dispose?.();
    this.screen = null;
    this.clearInputs();
    this.root.remove();
    liveStages.delete(this);
    // A stage over another (the arena's HUD over the screens) hands the handle back on its way out.
    if (globalThis.cvClassicStage === this) globalThis.cvClassicStage = [...liveStages].at(-1);
  }
}
