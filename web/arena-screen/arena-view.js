import { crispCanvas, fieldOfView } from '../arena/index.js';
import { GRAPHICS_PROFILES, GlRenderer, Raycaster, RenderWorkerPool, graphicsSetting, onGraphicsSettingChange, pageRenderWorkerCount } from '../render/index.js';
import { AutoScale, learntScale } from '../shell/auto-scale.js';
import { makeElement } from '../shell/dom.js';
import { lookFor } from '../shell/interface-modes.js';
import { interfaceMode, prefStore } from '../shell/settings.js';
import { chooseRenderer } from '../shell/renderer-choice.js';
import { viewScaleMode, viewSize } from '../shell/view-size.js';
import { probeWebGl2 } from '../shell/webgl-probe.js';
import { HdHandOver } from './hd-hand-over.js';
import { AimView } from './aim-view.js';

/**
 * The arena's 3D view: the CPU canvas, the name canvas and the GPU canvas, the renderer that
 * draws each frame (the GPU renderer when usable, else the render workers when ready, else
 * the CPU renderer), the buffer sizes fitted to the window, and the renderer's reports.
 *
 * @typedef {import('../shell/renderer-choice.js').Decision} Decision
 * @typedef {object} ViewParts
 * @property {any} record the loaded arena
 * @property {any} session the game client
 * @property {(text: string, cls: string, category?: string) => void} line a chat line
 * @property {() => string} scaleMode "cv.view.scale"
 * @property {() => number} frameMs this screen's own frame work, for the automatic scale
 * @property {(decision: Decision) => void} [decided] hears every renderer decision
 * @property {() => { left: number, top: number, width: number, height: number } | null} [place] the window box the view
 *   fills (the Classic display's view rectangle), none for the whole window
 */

const MIN_W = 320;
const MIN_H = 200;
const SCALE_KEY = 'view.scale';
const SETTLE_KEY = 'view.autoSettle';

/** @param {unknown} error */
const reasonOf = (error) => (error instanceof Error ? error.message : String(error));
/** @param {number} ms */
const ms1 = (ms) => `${Number.isFinite(ms) ? ms.toFixed(1) : '?'} ms`;

/**
 * Puts a canvas over a window box, or back to its own styling for the whole window.
 * @param {HTMLCanvasElement} canvas @param {{ left: number, top: number, width: number, height: number } | null} box
 */
function placeCanvas(canvas, box) {
  const style = canvas.style;
  if (!box) {
    for (const name of ['left', 'top', 'width', 'height']) style.removeProperty(name);
    return;
  }
  Object.assign(style, { left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`, height: `${box.height}px` });
}

export class ArenaView {
  /** @type {{ renderer: any, canvas: HTMLCanvasElement, why: string, name: string } | null} */
  gpu = null;
  /** @type {RenderWorkerPool | null} */
  parallel = null;
  gpuDrew = false;
  /** @type {'gpu' | 'workers' | 'cpu'} */
  drewWith = 'cpu';
  /** @type {Decision} */
  renderDecision = { gpu: false, force: false, choice: 'auto', why: 'CPU', code: 'auto' };
  buffer = { width: 1, height: 1, scale: 1 };
  lastCostMs = 0;
  settleNoted = false;
  moodCode = 0;
  /** @type {import('../render/graphics-setting.js').GraphicsProfile} the GPU renderer's look, "cv.graphics" */
  graphics = GRAPHICS_PROFILES.enhanced;

  /**
   * @param {ViewParts} parts
   * @param {HTMLCanvasElement} canvas the CPU canvas ("view")
   */
  constructor(parts, canvas) {
    this.parts = parts;
    this.canvas = canvas;
    canvas.classList.remove('hidden');
    this.names = /** @type {HTMLCanvasElement} */ (makeElement('canvas.view-names', { 'aria-hidden': 'true' }));
    this.cpu = new Raycaster(canvas, { resolutionScale: 1 });
    this.cpu.labelCanvas = this.names;
    this.autoScale = new AutoScale({ kind: 'cpu' });
    const { record } = parts;
    this.cpu.setWorld(record.grid, record.textures, record.sprites);
    if (record.doors) this.cpu.setDoors(record.doors);
    if (record.lighting) this.cpu.setLighting(record.lighting);
    if (record.translucency) this.cpu.translucency = record.translucency;
    if (record.sky) this.cpu.sky = record.sky;
    this.stopGraphics = onGraphicsSettingChange(() => this.fit());
    /** The aim assist's view: the drawn view's half angles and the drawing renderer's projection. */
    this.aim = new AimView(() => (this.gpuDrew ? this.gpu?.renderer ?? null : this.cpu));
    /** The arena's HD art, for the renderers that draw and those that start later. */
    this.hd = new HdHandOver({ cpu: this.cpu, gpu: () => this.gpu?.renderer ?? null, workers: () => this.parallel });
  }

  /** The arena's mood: the lighting's levels and every renderer's colours. @param {number} code */
  setMood(code) {
    this.moodCode = code;
    this.parts.record.lighting?.setMood?.(code);
    this.cpu.setMood(code);
    this.gpu?.renderer.setMood?.(code);
  }

  /** The GPU holder can draw. */
  gpuUsable() {
    return Boolean(this.gpu?.renderer && !this.gpu.renderer.isLost());
  }

  /** Sizes the buffers and the name canvas to the window. */
  /** Stores the resolution mode ("cv.view.scale") and fits again. @param {string} mode */
  setScaleMode(mode) {
    prefStore.set(SCALE_KEY, mode);
    this.fit();
  }

  /** Stores what the automatic resolution holds when it settles, and gives it to `AutoScale`. @param {string} mode */
  setSettleMode(mode) {
    const settle = mode === 'retail' ? 'retail' : 'lower';
    prefStore.set(SETTLE_KEY, settle);
    this.autoScale.settleMode = settle;
  }

  fit() {
    const box = this.parts.place?.() ?? null;
    const W = Math.max(MIN_W, Math.floor(box ? box.width : globalThis.innerWidth || 0));
    const H = Math.max(MIN_H, Math.floor(box ? box.height : globalThis.innerHeight || 0));
    for (const canvas of [this.canvas, this.names, this.gpu?.canvas]) if (canvas) placeCanvas(canvas, box);
    const ratio = globalThis.devicePixelRatio || 1;
    const kind = this.gpuUsable() ? 'gpu' : 'cpu';
    if (this.autoScale.kind !== kind) this.autoScale.setRenderer(kind);
    const mode = viewScaleMode(this.parts.scaleMode());
    const learnt = mode === 'auto' ? this.autoScale.scale : learntScale(kind);
    const device = kind === 'gpu' ? { kind: 'gpu', pixelRatio: ratio, maxSide: probeWebGl2().maxTexture } : { kind: 'cpu' };
    const cpuBuffer = viewSize(mode, W, H, learnt, { kind: 'cpu' });
    this.graphics = GRAPHICS_PROFILES[graphicsSetting(lookFor(interfaceMode(), 'arena'))];
    // A graphics profile with its own scale sizes the GPU buffer itself.
    const gpuMode = this.graphics.bufferScale ?? mode;
    this.buffer = kind === 'gpu' ? viewSize(gpuMode, W, H, learnt, /** @type {any} */ (device)) : cpuBuffer;
    this.cpu.bufferSize = { width: cpuBuffer.width, height: cpuBuffer.height };
    this.canvas.width = cpuBuffer.width;
    this.canvas.height = cpuBuffer.height;
    const nameScale = Math.min(2, ratio);
    this.names.width = Math.round(W * nameScale);
    this.names.height = Math.round(H * nameScale);
    this.cpu.fov = fieldOfView(cpuBuffer.width, cpuBuffer.height);
    this.aim.fit(this.cpu.fov, this.buffer.width, this.buffer.height);
    const gpu = this.gpu;
    if (gpu?.renderer) {
      gpu.renderer.graphics = this.graphics;
      gpu.renderer.bufferSize = { width: this.buffer.width, height: this.buffer.height };
      gpu.canvas.width = this.buffer.width;
      gpu.canvas.height = this.buffer.height;
      gpu.renderer.fov = this.cpu.fov;
      gpu.canvas.classList.toggle('crisp', crispCanvas(W, ratio, this.buffer.width));
    }
  }

  /**
   * Takes a fresh decision and starts or stops the GPU renderer.
   * @param {boolean} announce
   */
  applyRenderer(announce) {
    const decision = chooseRenderer(Boolean(this.parts.session.isAdmin));
    this.renderDecision = decision;
    if (decision.gpu) {
      const had = this.gpu !== null;
      if (this.startGpu(decision.force, announce)) {
        if (!had && announce) this.parts.line(`Renderer: GPU (${this.gpu?.name || 'unknown driver'}) - a true perspective looking up and down.`, 'sys');
      } else {
        this.startWorkers();
      }
    } else {
      const had = this.gpu !== null;
      this.stopGpu();
      if (had && announce) this.parts.line(`Renderer: CPU (${decision.why}).`, 'sys');
      this.startWorkers();
    }
    this.reportRenderer(false);
    this.parts.decided?.(this.renderDecision);
  }

  /**
   * @param {boolean} force
   * @param {boolean} announce
   * @returns {boolean} whether a GPU renderer runs
   */
  startGpu(force, announce) {
    if (this.gpu) return true;
    const failed = (/** @type {string} */ reason) => {
      this.renderDecision = { ...this.renderDecision, gpu: false, why: `CPU: the GPU renderer could not start (${reason})`, code: 'failed' };
      if (announce) queueMicrotask(() => this.parts.line(`GPU renderer unavailable (${reason}): the CPU renderer draws.`, 'warn', 'system'));
      return false;
    };
    const probe = probeWebGl2();
    if (!probe.any) return failed(probe.reason ?? 'no WebGL2');
    const canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas#glview.view-gl', { 'aria-hidden': 'true' }));
    this.canvas.after(canvas);
    let renderer;
    try {
      renderer = new GlRenderer(canvas, { force });
      const { record } = this.parts;
      renderer.setWorld(record.grid, record.textures, record.sprites);
      if (record.doors) renderer.setDoors(record.doors);
      if (record.lighting) renderer.setLighting(record.lighting);
      renderer.setMood(this.moodCode);
      if (record.translucency) renderer.translucency = record.translucency;
      if (record.sky) renderer.sky = record.sky;
      this.hd.startedGpu(renderer);
      renderer.labelCanvas = this.names;
    } catch (error) {
      renderer?.dispose?.();
      canvas.remove();
      return failed(reasonOf(error));
    }
    this.cpu.labelCanvas = null;
    renderer.onContextChange = (/** @type {'lost' | 'restored'} */ state) => {
      if (state === 'lost') {
        canvas.classList.remove('on');
        this.parts.line('GPU renderer: the graphics context was lost - the CPU renderer draws until it is back.', 'warn');
      } else {
        this.parts.line('GPU renderer: the graphics context is back.', 'sys');
      }
      this.reportRenderer(state === 'lost');
    };
    this.gpu = { renderer, canvas, why: '', name: probe.renderer ?? '' };
    this.disposeWorkers();
    queueMicrotask(() => this.fit());
    return true;
  }

  stopGpu() {
    const gpu = this.gpu;
    if (!gpu) return;
    this.gpu = null;
    try {
      gpu.renderer.dispose?.();
    } finally {
      gpu.canvas.remove();
      this.gpuDrew = false;
      this.clearNames();
      this.cpu.labelCanvas = this.names;
    }
  }

  startWorkers() {
    if (this.parallel || this.gpu) return;
    const count = pageRenderWorkerCount();
    if (count <= 0) return;
    try {
      this.parallel = new RenderWorkerPool(this.cpu, this.parts.record, this.parts.record.gridId, count, {
        warn: (text) => this.parts.line(text, 'warn', 'system'),
      });
      this.hd.startedWorkers(this.parallel);
    } catch {
      this.parallel = null;
    }
  }

  disposeWorkers() {
    const pool = this.parallel;
    this.parallel = null;
    pool?.dispose();
  }

  /**
   * Tells the server the renderer in use.
   * @param {boolean} lost the GPU renderer's context is lost
   */
  reportRenderer(lost) {
    const session = this.parts.session;
    if (typeof session.reportRenderer !== 'function') return;
    if (lost) session.reportRenderer('cpu', 'lost');
    else if (this.gpuUsable()) session.reportRenderer('gpu', this.renderDecision.code);
    else if (this.renderDecision.gpu) session.reportRenderer('cpu', 'failed');
    else session.reportRenderer('cpu', this.renderDecision.code);
  }

  clearNames() {
    this.names.getContext('2d')?.clearRect(0, 0, this.names.width, this.names.height);
  }

  /**
   * Draws one frame with the renderer that can.
   * @param {any} camera
   * @param {() => any[]} billboards built only for the renderer that draws
   * @param {number} now
   * @returns {any} the renderer that drew
   */
  draw(camera, billboards, now) {
    const useGpu = this.gpuUsable();
    if (useGpu !== this.gpuDrew) {
      this.gpuDrew = useGpu;
      this.gpu?.canvas.classList.toggle('on', useGpu);
      this.clearNames();
      this.cpu.labelCanvas = useGpu ? null : this.names;
      if (this.autoScale.kind !== (useGpu ? 'gpu' : 'cpu')) this.fit();
    }
    const started = performance.now();
    if (useGpu && this.gpu) {
      this.gpu.renderer.render(camera, billboards(), now);
      this.drewWith = 'gpu';
      this.lastCostMs = performance.now() - started;
      return this.gpu.renderer;
    }
    const pool = this.parallel;
    if (pool && pool.failed) {
      this.disposeWorkers();
    } else if (pool?.ready) {
      pool.draw(camera, null, now);
      pool.sprites(billboards());
      this.drewWith = 'workers';
      this.lastCostMs = performance.now() - started;
      return this.cpu;
    }
    this.cpu.render(camera, billboards(), now);
    this.drewWith = 'cpu';
    this.lastCostMs = performance.now() - started;
    return this.cpu;
  }

  /**
   * The automatic render scale's step of this frame.
   * @param {number} frameMs @param {number} now
   * @returns {boolean} whether the scale changed
   */
  autoStep(frameMs, now) {
    if (viewScaleMode(this.parts.scaleMode()) !== 'auto' || this.profileScaled()) return false;
    const cost = Math.max(this.lastCostMs, this.parts.frameMs());
    const changed = this.autoScale.update(frameMs, cost, now, this.gpuDrew ? this.gpu?.renderer?.frameStats?.gpuMs ?? undefined : undefined);
    if (changed) this.fit();
    if (!this.settleNoted && this.autoScale.settles > 0) {
      this.settleNoted = true;
      this.parts.line(`Auto render scale settled at ${Math.round(this.autoScale.scale * 100)}% for smoother play - change it under Render scale in the Config menu.`, 'sys auto-scale-note');
    }
    return changed;
  }

  /** The spell walls to draw this frame, for whichever renderer draws. @param {any[]} faces */
  spellWalls(faces) {
    this.cpu.spellWalls = faces;
    if (this.gpu) this.gpu.renderer.spellWalls = faces;
  }

  /** The GPU renderer draws at its graphics profile's own scale. */
  profileScaled() {
    return this.gpuUsable() && this.graphics.bufferScale !== null;
  }

  /** The scale as the status line and the information line read it. */
  scaleText() {
    if (this.profileScaled()) return `${this.graphics.bufferScale}% (Graphics: ${this.graphics.label})`;
    const mode = viewScaleMode(this.parts.scaleMode());
    if (mode === 'auto') return `auto ${Math.round(this.autoScale.scale * 100)}%${this.autoScale.state().held ? ' held' : ''}`;
    return mode === 'retail' ? 'retail' : `${mode}%`;
  }

  /**
   * The renderer status line for administrators.
   * @param {{ fps: number, frameMs: number, offer: string }} figures
   */
  gpuStatus({ fps, frameMs, offer }) {
    const parts = [`${this.renderDecision.why || '?'} [setting ${this.renderDecision.choice}, server ${offer}]`];
    const size = `${this.buffer.width}x${this.buffer.height} ${this.scaleText()}`;
    const gpu = this.gpu;
    if (gpu) {
      const stats = gpu.renderer.stats?.() ?? {};
      const info = gpu.renderer.info?.() ?? {};
      const probe = probeWebGl2();
      parts.push(`${gpu.renderer.isLost() ? 'CPU (context lost)' : 'GPU'} drawing`);
      parts.push(`${Math.round(fps)} fps, ${ms1(frameMs)}, GPU ${ms1(stats.gpuMs ?? NaN)}, ${size}, ${stats.drawCalls ?? 0} draws`);
      parts.push(gpu.name || 'unknown driver');
      parts.push(`max texture ${probe.maxTexture ?? '?'}, layers ${gpu.renderer.tables?.layerSize ?? '?'}`);
      parts.push(`${((info.vertexBytes ?? 0) / 1048576).toFixed(1)} MB mesh, ${((info.textureBytes ?? 0) / 1048576).toFixed(1)} MB textures`);
    } else {
      const stats = this.cpu.stats();
      const probe = probeWebGl2();
      const kind = probe.hardware ? 'hardware' : probe.any ? 'software' : 'none';
      parts.push('CPU drawing');
      parts.push(`${Math.round(fps)} fps, ${ms1(frameMs)}, CPU ${ms1(stats.totalMs)}, ${size}${this.parallel ? `, ${this.parallel.workers} workers` : ''}`);
      parts.push(`WebGL2 ${kind}${probe.renderer ? `: ${probe.renderer}` : ''}${probe.maxTexture ? `, max texture ${probe.maxTexture}` : ''}`);
    }
    return parts.join('; ');
  }

  dispose() {
    this.stopGraphics();
    this.disposeWorkers();
    this.stopGpu();
    this.clearNames();
    this.names.remove();
    this.canvas.classList.add('hidden');
  }
}
