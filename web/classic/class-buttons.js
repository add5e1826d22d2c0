import { BoundedCache } from './kit/bounded-cache.js';
import { stableCanvas } from './kit/canvas-tools.js';
import { BARD, DRUID, GOD_CLASS, classGlyph } from './class-glyphs.js';

/**
 * The class buttons of the classes the 1996 game did not have, made in the manner of the
 * retail buttons: a frame built from the class sheet's third row, and the class's glyph
 * stroked in the rim and line colours and filled with tiles of the sheet.
 */

const SHEET = 'Textures/Profbtns.pcx';
const CELL = 90;
const COLOURS = {
  selected: { rim: 'rgb(114,2,2)', line: 'rgb(196,158,74)' },
  plain: { rim: 'rgb(64,26,4)', line: 'rgb(170,148,110)' },
};

/** @type {BoundedCache<HTMLCanvasElement>} */
const buttons = new BoundedCache(16);

/**
 * @param {CanvasImageSource} sheet @param {number} classId @param {boolean} selected
 */
function buildButton(sheet, classId, selected) {
  const canvas = stableCanvas(CELL, CELL);
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  ctx.imageSmoothingEnabled = false;
  const column = selected ? 0 : 1;
  const sx = column * CELL;
  const sy = 2 * CELL;
  ctx.drawImage(sheet, sx, sy, CELL, 8, 0, 0, CELL, 8);
  for (let strip = 0, y = 8; y < 82; strip++, y += 6) {
    const from = strip % 2 === 0 ? 6 : 78;
    const rows = Math.min(6, 82 - y);
    const mirrored = Math.floor(strip / 2) % 2 === 1;
    ctx.save();
    if (mirrored) {
      ctx.translate(CELL, 0);
      ctx.scale(-1, 1);
    }
    ctx.drawImage(sheet, sx, sy + from, CELL, rows, 0, y, CELL, rows);
    ctx.restore();
  }
  ctx.drawImage(sheet, sx, sy + 82, CELL, 8, 0, 82, CELL, 8);

  const tiles = tileTexture(sheet);
  const { rim, line } = selected ? COLOURS.selected : COLOURS.plain;
  const glyph = classGlyph(classId);
  ctx.lineJoin = 'round';
  ctx.lineCap = 'round';
  for (const path of glyph.paths) {
    ctx.strokeStyle = rim;
    ctx.lineWidth = 7;
    ctx.stroke(path);
    ctx.strokeStyle = line;
    ctx.lineWidth = 4;
    ctx.stroke(path);
    ctx.fillStyle = /** @type {CanvasPattern} */ (ctx.createPattern(tiles, 'repeat'));
    ctx.fill(path);
    ctx.save();
    ctx.globalAlpha = 0.6;
    ctx.strokeStyle = rim;
    ctx.lineWidth = 1;
    ctx.stroke(path);
    ctx.restore();
  }
  for (const { path, width } of glyph.strokes) {
    ctx.strokeStyle = rim;
    ctx.lineWidth = width;
    ctx.stroke(path);
  }
  return canvas;
}

/** Tiles of 15 by 15 from the sheet (row 1, at 37, 9), every second one mirrored in x and y. @param {CanvasImageSource} sheet */
function tileTexture(sheet) {
  const canvas = document.createElement('canvas');
  canvas.width = 30;
  canvas.height = 30;
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  for (let ty = 0; ty < 2; ty++) {
    for (let tx = 0; tx < 2; tx++) {
      ctx.save();
      if ((tx + ty) % 2 === 1) {
        ctx.translate(tx * 15 + 15, ty * 15 + 15);
        ctx.scale(-1, -1);
        ctx.drawImage(sheet, 37, CELL + 9, 15, 15, 0, 0, 15, 15);
      } else {
        ctx.drawImage(sheet, 37, CELL + 9, 15, 15, tx * 15, ty * 15, 15, 15);
      }
      ctx.restore();
    }
  }
  return canvas;
}

/**
 * @param {number} classId
 * @returns {(ctx: CanvasRenderingContext2D, kit: import('./kit/classic-kit.js').ClassicKit, x: number, y: number, selected: boolean) => void}
 */
function buttonDrawer(classId) {
  return (ctx, kit, x, y, selected) => {
    const sheet = kit.loaded(SHEET);
    if (!sheet) return;
    const button = buttons.get(`${classId}|${selected}`, () => buildButton(sheet.canvas, classId, selected));
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, CELL, CELL);
    ctx.clip();
    ctx.drawImage(button, x, y);
    ctx.restore();
  };
}

export const drawGodClassButton = buttonDrawer(GOD_CLASS);
export const drawDruidClassButton = buttonDrawer(DRUID);
export const drawBardClassButton = buttonDrawer(BARD);
