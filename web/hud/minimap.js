import { onTeamColourSettings, onTeamRootAttributes } from '../classic/team-colours.js';
import { makeElement } from '../shell/dom.js';
import { hudSettings } from './hud-settings.js';
import { paintArrow, paintBase } from './minimap-drawing.js';
import { loadMapPicture } from './minimap-picture.js';
import { BASE_HEIGHT, BASE_WIDTH, placeMinimap, placeMinimapTopLeft } from './minimap-placement.js';
import { gridPlan, parseColour } from './minimap-plan.js';
import { MinimapRedraw } from './minimap-redraw.js';
import { MINIMAP_SIZES, minimapKeyChange, minimapKeyMessage, minimapSettingText, readMinimapSetting } from './minimap-setting.js';

/**
 * The arena's small map in the bottom right corner: it finds a place clear of the other panels,
 * shrinks when it must, and paints only when what it shows changed enough to matter. The map
 * picture is decoded once per arena; without one (or with one that does not decode) it paints
 * the plan drawn from the grid.
 *
 * @typedef {import('./minimap-drawing.js').MinimapScene} MinimapScene
 * @typedef {import('./minimap-drawing.js').MinimapPalette} MinimapPalette
 * @typedef {import('./minimap-plan.js').PlanGrid} PlanGrid
 * @typedef {import('./minimap-plan.js').MapPicture} MapPicture
 * @typedef {object} MinimapHost
 * @property {boolean} touch a touch screen
 * @property {() => boolean} classic the Classic interface runs
 * @property {import('./minimap-picture.js').MapFiles} files the game files
 * @property {number} gridId
 * @property {PlanGrid} grid
 * @property {() => MinimapScene} scene the arena's state as the map shows it
 * @property {(text: string) => void} toast
 * @property {() => boolean} [modernBeta] the new Modern layout
 * @property {(listener: () => void) => () => void} [onPaletteChange] the team colours changed; the team colour settings and the page's team attributes by default
 * @property {HTMLElement} [parent] where the minimap goes; the page body by default
 */

const LAYOUT_EVERY_MS = 500;
const RATIO_CAP = 2;
const PANELS = ['.bottom-hud', '.classic-vials', '.game-chat', '.effects', '.pool-meter', '.orb-carry', '#hud-help', '.arena-buttons',
  '.touch-controls > .tc-button', '.tc-top', '.match-banner', '.valhalla-view', '.ghost-view', '.invuln-badge'];
const SETTING = 'minimap';

/** @type {Readonly<Record<string, [string, string]>>} palette field to the style sheet's property and its default */
const PALETTE = {
  bg: ['--cv-bg', '#0d1b2a'],
  neutral: ['--cv-team-neutral', '#b8c7d6'],
  chaos: ['--cv-team-chaos', '#ff6b6b'],
  order: ['--cv-team-order', '#6ea8ff'],
  balance: ['--cv-team-balance', '#7ee0a0'],
  bounty: ['--cv-bounty', '#ffd54f'],
  goblin: ['--cv-goblin', '#b8ff5a'],
  arrow: ['--cv-accent-2', '#7fdbff'],
  text: ['--cv-text', '#e6f4ff'],
  floor: ['--cv-surface-2', '#1b3350'],
  edge: ['--cv-accent', '#4fc3f7'],
};

/**
 * The palette as the style sheet gives it; a value that is no plain colour takes its default.
 * @returns {MinimapPalette}
 */
export function readMinimapPalette() {
  const style = getComputedStyle(document.documentElement);
  /** @type {Record<string, string>} */
  const colours = {};
  for (const [field, [property, fallback]] of Object.entries(PALETTE)) {
    const value = style.getPropertyValue(property).trim();
    colours[field] = /^#[0-9a-f]{3,8}$/i.test(value) ? value : fallback;
  }
  return {
    bg: colours.bg, bounty: colours.bounty, goblin: colours.goblin, arrow: colours.arrow, text: colours.text, floor: colours.floor, edge: colours.edge,
    team: [colours.neutral, colours.chaos, colours.order, colours.balance],
  };
}

/** @param {Element} element displayed, visible and at least 5 % opaque */
function counts(element) {
  if (element.getClientRects().length === 0) return false;
  const style = getComputedStyle(element);
  return style.display !== 'none' && style.visibility !== 'hidden' && Number(style.opacity || '1') >= 0.05;
}

/** @param {Element} element */
function boxOf(element) {
  const box = element.getBoundingClientRect();
  return { left: box.left, top: box.top, right: box.right, bottom: box.bottom };
}

export class Minimap {
  /** @type {MapPicture | null} the arena's own map picture */
  #picture = null;
  /** @type {{ image: CanvasImageSource, offsetX: number, offsetY: number } | null} the picture or the plan, as drawn */
  #mapImage = null;
  #imageVersion = 0;
  #paletteVersion = 0;
  #layoutAt = -Infinity;
  #layoutDue = true;
  #shown = false;
  shrunk = false;
  #disposed = false;
  /** @type {HTMLElement | null} */
  #cutRoster = null;
  #view = { width: 0, height: 0, size: 0, ratio: 1, zoom: 1, rotate: false, image: 0, palette: 0 };
  draws = 0;

  /**
   * @param {MinimapHost} host
   * @param {{ settings?: import('./hud-settings.js').HudSettings }} [options]
   */
  constructor(host, { settings = hudSettings } = {}) {
    this.host = host;
    this.settings = settings;
    this.canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas.mm-canvas'));
    this.label = makeElement('div.mm-label', { hidden: true }, 'In Valhalla');
    this.element = makeElement('div.minimap', { 'aria-hidden': 'true', hidden: true }, this.canvas, this.label);
    this.base = document.createElement('canvas');
    (host.parent ?? document.body).appendChild(this.element);
    this.redraw = new MinimapRedraw();
    this.setting = readMinimapSetting(settings.text(SETTING));
    this.palette = readMinimapPalette();
    this.unsubscribe = settings.subscribe((key) => {
      if (key !== SETTING) return;
      this.setting = readMinimapSetting(settings.text(SETTING));
      this.relayout();
    });
    this.unlistenPalette = (host.onPaletteChange ?? teamColourChanges)(() => {
      this.palette = readMinimapPalette();
      this.#paletteVersion += 1;
      if (!this.#picture) this.#usePlan();
    });
    this.#usePlan();
    loadMapPicture(host.files, host.gridId).then((picture) => {
      if (!picture || this.#disposed) return;
      this.#picture = picture;
      this.#mapImage = { image: imageOf(picture), offsetX: picture.offsetX, offsetY: picture.offsetY };
      this.#imageVersion += 1;
    });
  }

  /**
   * The minimap key: on and off, or with `size` on at the next size.
   * @param {boolean} size
   */
  key(size) {
    const next = minimapKeyChange(this.setting, size);
    this.settings.set(SETTING, minimapSettingText(next));
    this.#layout();
    this.host.toast(minimapKeyMessage(next, { phone: this.#phone(), shrunk: this.shrunk }));
  }

  /**
   * Hides it when off or in the Classic interface; else lays it out again at most every 500 ms.
   * @param {number} now
   */
  place(now) {
    if (!this.setting.on || this.host.classic() || this.#phone()) {
      this.#hide();
      return;
    }
    if (!this.#layoutDue && now - this.#layoutAt < LAYOUT_EVERY_MS) return;
    this.#layoutAt = now;
    this.#layout();
  }

  /**
   * Paints when due; a paint that fails paints in full next time and never breaks the frame.
   * @param {number} now
   */
  frame(now) {
    if (!this.#shown) return;
    let scene;
    try {
      scene = this.host.scene();
    } catch {
      return;
    }
    const view = this.#view;
    view.rotate = this.setting.rotate;
    view.image = this.#imageVersion;
    view.palette = this.#paletteVersion;
    const sceneKey = sceneHash(scene);
    const paint = this.redraw.decide(view, scene.me, sceneKey, now);
    if (paint === 'none') return;
    try {
      this.#paint(paint, scene);
      this.redraw.painted(paint, view, scene.me, sceneKey, now);
      this.draws += 1;
    } catch {
      this.redraw.failed();
    }
    if (this.label.hidden === scene.valhalla) this.label.hidden = !scene.valhalla;
  }

  relayout() {
    this.#layoutDue = true;
  }

  dispose() {
    this.#disposed = true;
    this.unsubscribe();
    this.unlistenPalette();
    this.#giveBackRoster();
    this.element.remove();
  }

  #phone() {
    return this.host.touch && (window.innerWidth < 900 || window.innerHeight < 600);
  }

  #hide() {
    if (this.#shown || !this.element.hidden) this.element.hidden = true;
    this.#shown = false;
    this.#giveBackRoster();
  }

  #giveBackRoster() {
    if (!this.#cutRoster) return;
    this.#cutRoster.style.removeProperty('max-height');
    this.#cutRoster.style.removeProperty('overflow');
    this.#cutRoster = null;
  }

  #layout() {
    this.#layoutDue = false;
    if (!this.setting.on || this.host.classic() || this.#phone()) {
      this.#hide();
      return;
    }
    const scale = hudScale();
    const factor = MINIMAP_SIZES[this.setting.size].factor;
    const size = { width: BASE_WIDTH * factor * scale, height: BASE_HEIGHT * factor * scale };
    const viewWidth = window.innerWidth;
    const viewHeight = window.innerHeight;
    let placed;
    if (this.host.modernBeta?.()) {
      placed = placeMinimapTopLeft({ viewWidth, viewHeight, ...size });
    } else {
      this.#giveBackRoster();
      const panels = [];
      for (const element of document.querySelectorAll(PANELS.join(','))) {
        if (!this.element.contains(element) && counts(element)) panels.push(boxOf(element));
      }
      const rosterElement = document.getElementById('hud-players');
      const roster = rosterElement && counts(rosterElement) ? boxOf(rosterElement) : null;
      const style = getComputedStyle(this.element);
      const inset = (/** @type {string} */ name) => Number.parseFloat(style.getPropertyValue(name)) || 0;
      const input = { viewWidth, viewHeight, panels, roster, insets: { r: inset('--mm-safe-r'), b: inset('--mm-safe-b'), t: inset('--mm-safe-t') } };
      if (this.setting.size === 'xl') {
        const large = MINIMAP_SIZES.l.factor;
        placed = placeMinimap({ ...input, width: BASE_WIDTH * large * scale, height: BASE_HEIGHT * large * scale }, { extraLarge: size });
      } else {
        placed = placeMinimap({ ...input, ...size });
      }
      if (placed?.rosterMaxHeight != null && rosterElement) {
        rosterElement.style.maxHeight = `${placed.rosterMaxHeight}px`;
        rosterElement.style.overflow = 'hidden';
        this.#cutRoster = rosterElement;
      }
    }
    if (!placed) {
      this.shrunk = false;
      this.#hide();
      return;
    }
    this.shrunk = placed.shrunk;
    const { style } = this.element;
    style.left = `${placed.left}px`;
    style.top = `${placed.top}px`;
    style.width = `${placed.width}px`;
    style.height = `${placed.height}px`;
    const ratio = Math.min(RATIO_CAP, window.devicePixelRatio || 1);
    const view = this.#view;
    view.width = Math.round(placed.width);
    view.height = Math.round(placed.height);
    view.size = factor;
    view.ratio = ratio;
    view.zoom = placed.width / BASE_WIDTH;
    // Setting a canvas's size clears it, even to the same size: only a new size is set, and
    // that changes the view numbers, so the next frame paints in full.
    const pixelsWide = Math.round(view.width * ratio);
    const pixelsHigh = Math.round(view.height * ratio);
    for (const canvas of [this.canvas, this.base]) {
      if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
      if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
    }
    this.canvas.style.width = `${view.width}px`;
    this.canvas.style.height = `${view.height}px`;
    this.element.hidden = false;
    this.#shown = true;
  }

  /**
   * @param {'full' | 'arrow'} paint
   * @param {MinimapScene} scene
   */
  #paint(paint, scene) {
    const view = this.#view;
    const context = this.canvas.getContext('2d');
    if (!context) throw new Error('no 2D canvas');
    if (paint === 'full') {
      const base = this.base.getContext('2d');
      if (!base) throw new Error('no 2D canvas');
      base.setTransform(view.ratio, 0, 0, view.ratio, 0, 0);
      paintBase(base, view, scene, this.#mapImage, this.palette);
    }
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.drawImage(this.base, 0, 0);
    context.setTransform(view.ratio, 0, 0, view.ratio, 0, 0);
    paintArrow(context, view, scene.me, this.palette);
  }

  #usePlan() {
    const plan = gridPlan(this.host.grid, parseColour(this.palette.floor, [27, 51, 80]), parseColour(this.palette.edge, [79, 195, 247]));
    this.#mapImage = { image: imageOf(plan), offsetX: 0, offsetY: 0 };
    this.#imageVersion += 1;
  }
}

/**
 * A canvas holding the picture's pixels.
 * @param {MapPicture} picture
 */
function imageOf(picture) {
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, picture.width);
  canvas.height = Math.max(1, picture.height);
  const context = canvas.getContext('2d');
  if (context && picture.width > 0 && picture.height > 0) context.putImageData(new ImageData(picture.rgba, picture.width, picture.height), 0, 0);
  return canvas;
}

/**
 * Tells of a change of the team colour settings or of the page's team attributes, which
 * switch the style sheet's team colours.
 * @param {() => void} listener
 */
function teamColourChanges(listener) {
  const settings = onTeamColourSettings(listener);
  const attributes = onTeamRootAttributes(listener);
  return () => {
    settings();
    attributes();
  };
}

function hudScale() {
  const value = Number.parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--hud-scale'));
  return Number.isFinite(value) && value > 0 ? value : 1;
}

/**
 * @param {number} hash
 * @param {number} value
 */
const mix = (hash, value) => Math.imul(hash ^ (Math.round(value * 16) | 0), 16777619) >>> 0;

/**
 * A number that changes when anything drawn besides the player changes.
 * @param {MinimapScene} scene
 */
export function sceneHash(scene) {
  let hash = scene.valhalla ? 7 : 3;
  for (const mate of scene.mates) hash = mix(mix(mix(mix(mix(hash, mate.x), mate.y), mate.team), mate.ghost ? 1 : 0), mate.orb);
  for (const site of scene.shrines) hash = mix(mix(mix(hash, site.team), site.fallen ? 1 : 0), site.cells.length);
  for (const site of scene.pools) hash = mix(mix(hash, site.team), site.cells.length);
  for (const orb of scene.orbs) hash = mix(mix(mix(mix(hash, orb.x), orb.y), orb.team), orb.home ? 1 : 0);
  if (scene.bounty) hash = mix(mix(hash, scene.bounty.x), scene.bounty.y);
  if (scene.goblin) hash = mix(mix(hash, scene.goblin.x), scene.goblin.y);
  return hash;
}
