import { BoundedCache } from '../kit/bounded-cache.js';
import { stableCanvas } from '../kit/canvas-tools.js';
import { CONTROLS_BY_ID } from './own-controls.js';
import { eraseRetailLabel, eraseSiblingLabel, labelPixels, resizePlate } from './control-synthesis.js';

/**
 * Draws one of the interface's own controls in its state: from HD art, from a sibling's HD
 * art with a new label, as a retail-style plate made from the retail sheets, or as a text
 * link. Disabled controls are dimmed and get no region.
 *
 * @typedef {{ x?: number, y?: number, disabled?: boolean, active?: boolean, glyph?: CanvasImageSource | null,
 *   onClick?: () => void, onYes?: () => void, onNo?: () => void, linkFont?: number }} ControlOptions
 */

const TITLE = 6;
const LIST = 0;
const BLUE = 2;
const PLATES = 64;

/** @type {BoundedCache<{ canvas: HTMLCanvasElement, box?: number[] | null, colour?: string } | null>} */
const plates = new BoundedCache(PLATES);

/** @param {import('./own-controls.js').OwnControl} control */
function retailSheet(control) {
  if (control.kind === 'tab') return 'Textures/Chattabs.pcx';
  if (control.size[0] > 64) return 'Textures/Charbtn2.pcx';
  if (control.screen === 'charman' || control.screen === 'loadouts') return 'Textures/Charbtns.pcx';
  return 'Textures/Chatbtns.pcx';
}

/** @param {HTMLCanvasElement} source @param {number} sx @param {number} sy @param {number} w @param {number} h */
function pixelsOf(source, sx, sy, w, h) {
  const canvas = document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d', { willReadFrequently: true }));
  ctx.drawImage(source, sx, sy, w, h, 0, 0, w, h);
  return ctx.getImageData(0, 0, w, h);
}

/** @param {ImageData} image */
function imageCanvas(image) {
  const canvas = stableCanvas(image.width, image.height);
  /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).putImageData(image, 0, 0);
  return canvas;
}

/**
 * The retail-style plate of a control in a state, or null while its sheet loads.
 * @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('./own-controls.js').OwnControl} control @param {string} state
 */
function retailPlate(kit, control, state) {
  const sheetPath = retailSheet(control);
  const sheet = kit.loaded(sheetPath);
  if (!sheet) return null;
  const plateState = state === 'pressed' ? 'hover' : state === 'active' && control.kind !== 'tab' ? 'rest' : state;
  return plates.get(`retail|${control.id}|${plateState}`, () => {
    const [w, h] = control.size;
    if (control.kind === 'tab') {
      const row = plateState === 'active' ? 1 : 0;
      const image = pixelsOf(sheet.canvas, 0, row * 32, 92, 32);
      eraseRetailLabel(image, row === 1 ? 23 : 11);
      return { canvas: imageCanvas(resizePlate(cropRows(image, h), w)) };
    }
    const cellW = control.size[0] > 64 ? 128 : 64;
    const rows = Math.floor(sheet.height / 20);
    let best = 0;
    let least = Infinity;
    for (let row = 0; row < rows; row++) {
      const count = labelPixels(pixelsOf(sheet.canvas, 0, row * 20, cellW, 20)).count;
      if (count < least) {
        least = count;
        best = row;
      }
    }
    const image = pixelsOf(sheet.canvas, plateState === 'hover' ? cellW : 0, best * 20, cellW, 20);
    eraseRetailLabel(image, 7);
    return { canvas: imageCanvas(resizePlate(image, w)) };
  });
}

/** The first `h` rows of a picture. @param {ImageData} image @param {number} h */
function cropRows(image, h) {
  if (image.height <= h) return image;
  return new ImageData(image.data.slice(0, image.width * h * 4), image.width, h);
}

/**
 * A control drawn from its sibling's HD art with the label erased, or null.
 * @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('./classic-art.js').ClassicArt} art
 * @param {import('./own-controls.js').OwnControl} control @param {string} state @param {number} level
 */
function siblingPlate(kit, art, control, state, level) {
  const sibling = control.derivedFrom ? art.ours(control.derivedFrom) : null;
  if (!sibling) return null;
  const picture = art.picture(sibling.asset, level);
  if (!picture) return null;
  const [w, h] = control.size;
  const fontKind = kit.smooth.ready && kit.smooth.faceFor(/** @type {any} */ (kit.font(TITLE))) ? 'smooth' : 'pcx';
  return plates.get(`hd|${control.id}|${state}|${level}|${fontKind}`, () => {
    const frame = stateFrameOf(sibling.control, state);
    if (!frame) return null;
    const image = pixelsOf(picture.image, frame[0] * level, frame[1] * level, frame[2] * level, frame[3] * level);
    const { box, colour } = eraseSiblingLabel(image, level);
    const canvas = stableCanvas(w * level, h * level);
    const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    ctx.drawImage(imageCanvas(image), 0, 0, canvas.width, canvas.height);
    const label = control.drawn ?? control.label;
    const font = kit.font(TITLE);
    const ink = state === 'hover' || state === 'pressed' ? '#121216' : colour;
    const iconSpace = control.iconSpace ?? 0;
    const labelW = kit.measure(label, TITLE) || 1;
    const cap = Math.max(1, font.inkRows.baseline - font.inkRows.capTop + 1);
    const inkRows = box ? (box[3] - box[1] + 1) / level - 4 : cap;
    const scale = Math.min(inkRows / cap, (w - 10 - iconSpace) / labelW, 1.2);
    const baseline = box ? (box[3] + 1) / level - 2 : h - 5;
    const left = iconSpace + (w - iconSpace - labelW * scale) / 2;
    for (const shift of [0, 0.35 / level]) {
      ctx.save();
      ctx.scale(level, level);
      ctx.translate(left + shift, baseline - font.inkRows.baseline * scale - scale);
      ctx.scale(scale, scale);
      kit.text(ctx, label, TITLE, ink, 0, 0);
      ctx.restore();
    }
    return { canvas };
  });
}

/** @param {{ states: string[], frames: number[][] }} control @param {string} state */
function stateFrameOf(control, state) {
  const order = { hover: ['hover', 'rest'], pressed: ['hover', 'rest'], active: ['active', 'rest'], rest: ['rest'] }[state] ?? ['rest'];
  for (const name of order) {
    const at = control.states.indexOf(name);
    if (at >= 0) return control.frames[at];
  }
  return null;
}

/**
 * @param {CanvasRenderingContext2D} ctx
 * @param {import('../stage/classic-stage.js').ClassicStage} stage
 * @param {import('../kit/classic-kit.js').ClassicKit} kit
 * @param {string} id
 * @param {ControlOptions} [options]
 */
export function drawOwnControl(ctx, stage, kit, id, options = {}) {
  const control = CONTROLS_BY_ID.get(id);
  if (!control) return;
  const [x, y] = [options.x ?? control.at?.[0] ?? 0, options.y ?? control.at?.[1] ?? 0];
  const [w, h] = control.size;
  const rect = { x, y, w, h };
  const art = kit.art;
  const hoverBand = control.kind === 'dialog' ? dialogBand(stage, rect) : null;
  const hovered = !options.disabled && (stage.over(rect) || stage.focusedId() === `t:${control.label}:${x},${y}`);
  let state = 'rest';
  if (options.disabled) state = 'rest';
  else if (control.kind === 'dialog') state = hoverBand ?? 'rest';
  else if (hovered && stage.held) state = 'pressed';
  else if (options.active) state = 'active';
  else if (hovered) state = 'hover';

  const drawn = drawPicture(ctx, kit, art, control, state, rect);
  if (!drawn) {
    const linkFont = options.linkFont ?? TITLE;
    kit.text(ctx, control.drawn ?? control.label, linkFont, hovered ? 1 : 0, x, y + Math.max(0, Math.floor((h - kit.lineHeight(linkFont)) / 2)));
  }
  if (options.glyph) ctx.drawImage(options.glyph, x + 3, y + Math.floor((h - 14) / 2), 14, 14);
  if (options.disabled) {
    ctx.save();
    ctx.fillStyle = 'rgba(0,0,0,0.45)';
    ctx.fillRect(x, y, w, h);
    ctx.restore();
    return;
  }
  if (control.kind === 'dialog') {
    stage.region({ id: `${control.id}:yes`, rect: { x, y: y + 20, w, h: 30 }, onClick: () => options.onYes?.() });
    stage.region({ id: `${control.id}:no`, rect: { x, y: y + 50, w, h: 30 }, onClick: () => options.onNo?.() });
    return;
  }
  stage.region({ id: `t:${control.label}:${x},${y}`, rect, focusable: true, label: control.key ? control.label : undefined, onClick: () => options.onClick?.() });
}

/** The dialog band under the pointer: "top", "bottom" or null. */
function dialogBand(stage, rect) {
  if (stage.over({ x: rect.x, y: rect.y + 20, w: rect.w, h: 30 })) return 'top';
  if (stage.over({ x: rect.x, y: rect.y + 50, w: rect.w, h: 30 })) return 'bottom';
  return null;
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {import('../kit/classic-kit.js').ClassicKit} kit
 * @param {import('./classic-art.js').ClassicArt | null} art @param {import('./own-controls.js').OwnControl} control
 * @param {string} state @param {{ x: number, y: number, w: number, h: number }} rect
 */
function drawPicture(ctx, kit, art, control, state, rect) {
  const hdOn = art?.enabled() === true && art.pack !== null;
  if (hdOn) {
    if (art.ours(control.id)) return art.drawOurs(ctx, control.id, state, rect.x, rect.y);
    const level = art.levelFor(ctx);
    const made = siblingPlate(kit, art, control, state, level);
    if (made) {
      ctx.save();
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'low';
      ctx.drawImage(made.canvas, rect.x, rect.y, rect.w, rect.h);
      ctx.restore();
      return true;
    }
    if (control.derivedFrom && art.ours(control.derivedFrom)) return false;
  }
  if (hdOn || control.kind === 'dialog') return false;
  const plate = retailPlate(kit, control, state);
  if (!plate) return false;
  ctx.drawImage(plate.canvas, rect.x, rect.y);
  const label = control.drawn ?? control.label;
  const font = kit.measure(label, TITLE) > rect.w - 8 ? LIST : TITLE;
  const baseline = control.kind === 'tab' ? 21 : 15;
  const ink = state === 'hover' || state === 'pressed' ? 0 : control.ink === 1 || control.ink === 3 ? control.ink : BLUE;
  const top = rect.y + baseline - kit.font(font).inkRows.baseline - 1;
  kit.textCentred(ctx, label, font, ink, rect.x + Math.floor(rect.w / 2), top);
  return true;
}
