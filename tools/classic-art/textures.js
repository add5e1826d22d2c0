import { GLYPH_ROWS, glyph } from './glyphs.js';
import { Indexed, ramp, rampPalette, seeded } from './raster.js';

/**
 * The generated retail textures: every sheet at its size and cell layout, drawn from a
 * palette of ramps with the project's own pixel alphabet for printed labels.
 *
 * @typedef {{ path: string, picture: Indexed, palette: Uint8Array }} Texture
 */

export const R = { stone: 0, wood: 1, paper: 2, red: 3, blue: 4, green: 5, gold: 6, violet: 7, teal: 8, grey: 9 };
export const PALETTE = rampPalette([
  [[24, 24, 30], [176, 172, 160]],
  [[38, 20, 8], [190, 128, 70]],
  [[120, 96, 60], [238, 222, 184]],
  [[60, 6, 4], [236, 84, 60]],
  [[8, 14, 60], [120, 160, 240]],
  [[6, 36, 12], [110, 200, 120]],
  [[70, 48, 6], [255, 220, 110]],
  [[30, 8, 50], [190, 130, 230]],
  [[4, 40, 44], [110, 210, 210]],
  [[0, 0, 0], [255, 255, 255]],
]);
/** Index 255: the background of the click map. */
PALETTE.set([255, 0, 255], 255 * 3);

const STEPS = 24;

/**
 * Prints a text into a picture with the pixel alphabet; returns its width.
 * @param {Indexed} picture @param {string} text @param {number} x @param {number} y @param {number} index
 */
export function print(picture, text, x, y, index, { bold = false } = {}) {
  let pen = x;
  for (const character of text) {
    if (character === ' ') {
      pen += 3;
      continue;
    }
    const g = glyph(character, { bold });
    if (!g) continue;
    for (let j = 0; j < GLYPH_ROWS; j++) for (let i = 0; i < g.width; i++) if (g.ink[j * g.width + i] === 1) picture.set(pen + i, y + j, index);
    pen += g.width + 1;
  }
  return pen - x;
}

/** The width `print` would give. @param {string} text */
export function printWidth(text, bold = false) {
  let width = 0;
  for (const character of text) width += character === ' ' ? 3 : (glyph(character, { bold })?.width ?? -1) + 1;
  return width;
}

/** A surface of one ramp with soft noise and a slow gradient. */
function surface(picture, x, y, w, h, r, { base = 10, spread = 6, seed = 1, vertical = 0 } = {}) {
  const random = seeded(seed);
  picture.fill(x, y, w, h, (i, j) => ramp(r, base + (random() - 0.5) * spread + vertical * ((j - y) / Math.max(1, h) - 0.5)));
}

/** A button plate with a bevel and a centred printed label. */
function plate(picture, x, y, w, h, r, label, { hover = false, ink = ramp(R.blue, 6), seed = 3 } = {}) {
  surface(picture, x, y, w, h, r, { base: hover ? 17 : 13, spread: 3, seed });
  picture.bevel(x, y, w, h, ramp(r, 21), ramp(r, 4), 2);
  if (label) print(picture, label, x + Math.floor((w - printWidth(label)) / 2), y + Math.floor((h - 7) / 2), hover ? ramp(R.stone, 2) : ink);
}

/** A 640 by 480 screen: a field, a border and a title band. */
function screen(r, title, seed, extra = () => {}) {
  const picture = new Indexed(640, 480);
  surface(picture, 0, 0, 640, 480, r, { base: 9, spread: 5, seed, vertical: 8 });
  picture.bevel(0, 0, 640, 480, ramp(R.gold, 18), ramp(R.gold, 5), 4);
  picture.bevel(8, 8, 624, 464, ramp(r, 4), ramp(r, 16), 2);
  if (title) print(picture, title, 320 - printWidth(title, true) / 2, 16, ramp(R.gold, 20), { bold: true });
  extra(picture);
  return picture;
}

/** A sheet of cells: `paint(picture, column, row, x, y)` for each. */
function sheet(columns, rows, w, h, paint) {
  const picture = new Indexed(columns * w, rows * h);
  for (let row = 0; row < rows; row++) for (let column = 0; column < columns; column++) paint(picture, column, row, column * w, row * h);
  return picture;
}

const CHAT_LABELS = ['send', 'whisper', 'team', 'all', 'clear', 'close', 'help', 'quit'];
const CHAR_LABELS = ['new', 'delete', 'play', 'study', 'back', 'spells'];
const WIDE_LABELS = ['create character', 'choose class', 'research', 'return'];
const CLASS_HUES = [R.violet, R.gold, R.teal, R.red];

/** A class's emblem in a 90 by 90 cell: a disc, a ring and a simple shape per row. */
function classButton(picture, column, row, x, y) {
  const selected = column === 0;
  picture.fill(x, y, 90, 90, () => 0);
  const hue = CLASS_HUES[row % CLASS_HUES.length];
  const random = seeded(40 + row * 7 + column);
  picture.fill(x, y, 90, 90, (i, j) => {
    const d = Math.hypot(i - x - 44.5, j - y - 44.5);
    if (d > 44) return 0;
    if (d > 39) return ramp(R.gold, selected ? 19 : 10);
    return ramp(R.stone, (selected ? 9 : 5) + random() * 3);
  });
  const shapes = [
    (i, j) => Math.abs(i) + Math.abs(j) < 20,
    (i, j) => Math.abs(i) < 6 || Math.abs(j) < 6,
    (i, j) => Math.hypot(i, j) < 20 && Math.hypot(i - 8, j) > 14,
    (i, j) => j > -18 && j < 18 && Math.abs(i) < 18 - Math.abs(j) / 2,
  ];
  const inside = shapes[row % shapes.length];
  picture.fill(x + 20, y + 20, 50, 50, (i, j) => (inside(i - x - 45, j - y - 45) ? ramp(hue, selected ? 19 : 11) : picture.get(i, j)));
}

/** @returns {Texture[]} */
export function retailTextures() {
  /** @type {[string, Indexed][]} */
  const made = [];
  const add = (path, picture) => made.push([path, picture]);

  add('Textures/Arcanum.pcx', screen(R.violet, '', 11, (p) => {
    surface(p, 120, 150, 400, 120, R.violet, { base: 5, spread: 2, seed: 12 });
    p.bevel(120, 150, 400, 120, ramp(R.gold, 20), ramp(R.gold, 6), 3);
    const title = 'CORVANTIS';
    for (let k = 0; k < 3; k++) print(p, title, 320 - printWidth(title, true) / 2 + k, 200 + k, ramp(R.gold, 22 - k * 6), { bold: true });
  }));
  add('Textures/Study.pcx', screen(R.wood, 'The Study', 21, (p) => {
    for (let shelf = 0; shelf < 4; shelf++) {
      surface(p, 40, 70 + shelf * 90, 330, 12, R.wood, { base: 5, spread: 2, seed: 22 + shelf });
      for (let book = 0; book < 14; book++) p.fill(46 + book * 23, 38 + shelf * 90, 18, 32, () => ramp([R.red, R.blue, R.green, R.gold][(book + shelf) % 4], 8 + (book % 3) * 3));
    }
    surface(p, 420, 60, 180, 360, R.paper, { base: 14, spread: 3, seed: 26 });
  }));
  add('Textures/Click.pcx', (() => {
    const p = new Indexed(640, 480, 255);
    for (let i = 0; i < 6; i++) p.fill(430, 96 + i * 56, 170, 36, () => 1 + i);
    return p;
  })());
  // The play screen around the 3D view: the view's hole, the panel with four vials on the
  // left, the mages list on the right, the chat and the tabbed box below.
  add('Textures/Playback.pcx', screen(R.stone, '', 31, (p) => {
    p.fill(110, 10, 420, 313, () => ramp(R.grey, 1));
    p.bevel(106, 6, 428, 321, ramp(R.gold, 18), ramp(R.gold, 5), 4);
    for (const x of [13, 37, 61, 83]) {
      p.fill(x, 181, 16, 72, () => ramp(R.stone, 2));
      p.bevel(x - 2, 179, 20, 76, ramp(R.gold, 16), ramp(R.gold, 4), 2);
    }
    surface(p, 538, 8, 94, 322, R.stone, { base: 12, spread: 4, seed: 32 });
    surface(p, 8, 336, 420, 136, R.wood, { base: 9, spread: 4, seed: 33 });
    surface(p, 434, 356, 198, 116, R.wood, { base: 6, spread: 3, seed: 34 });
  }));
  add('Textures/Chatback.pcx', screen(R.teal, 'Tavern', 41));
  add('Textures/Charman.pcx', screen(R.stone, 'Characters', 51, (p) => {
    for (let slot = 0; slot < 6; slot++) p.bevel(40 + slot * 96, 260, 84, 150, ramp(R.gold, 18), ramp(R.gold, 4), 2);
  }));
  add('Textures/Blank.pcx', screen(R.paper, '', 61, (p) => {
    p.bevel(24, 12, 592, 448, ramp(R.wood, 6), ramp(R.wood, 16), 2);
  }));
  add('Textures/Dialog.pcx', screen(R.blue, '', 71, (p) => {
    surface(p, 208, 190, 224, 100, R.paper, { base: 15, spread: 3, seed: 72 });
    p.bevel(208, 190, 224, 100, ramp(R.gold, 20), ramp(R.gold, 5), 2);
  }));
  add('Textures/Chatbtns.pcx', sheet(2, CHAT_LABELS.length, 64, 20, (p, column, row, x, y) => plate(p, x, y, 64, 20, R.stone, CHAT_LABELS[row], { hover: column === 1, seed: 80 + row })));
  add('Textures/Charbtns.pcx', sheet(2, CHAR_LABELS.length, 64, 20, (p, column, row, x, y) => plate(p, x, y, 64, 20, R.wood, CHAR_LABELS[row], { hover: column === 1, seed: 90 + row })));
  add('Textures/Charbtn2.pcx', sheet(2, WIDE_LABELS.length, 128, 20, (p, column, row, x, y) => plate(p, x, y, 128, 20, R.wood, WIDE_LABELS[row], { hover: column === 1, seed: 100 + row })));
  add('Textures/Chattabs.pcx', sheet(1, 2, 460, 32, (p, column, row, x, y) => {
    surface(p, x, y, 460, 32, R.wood, { base: 4, spread: 2, seed: 110 + row });
    for (let tab = 0; tab < 5; tab++) {
      const active = row === 1;
      plate(p, x + tab * 92, y + 2, 88, 30, active ? R.gold : R.stone, ['chat', 'players', 'arenas', 'news', 'help'][tab], { seed: 112 + tab });
    }
  }));
  add('Textures/Chartabs.pcx', sheet(2, 3, 192, 32, (p, column, row, x, y) => plate(p, x, y, 192, 32, column ? R.gold : R.wood, ['spells', 'stats', 'looks'][row], { seed: 120 + row })));
  add('Textures/Chattms.pcx', sheet(4, 1, 16, 16, (p, column, row, x, y) => p.fill(x + 2, y + 2, 12, 12, () => ramp([R.grey, R.red, R.blue, R.green][column], 14))));
  add('Textures/Arrwbtns.pcx', sheet(2, 2, 20, 20, (p, column, row, x, y) => {
    p.fill(x, y, 20, 20, (i, j) => (Math.hypot(i - x - 9.5, j - y - 9.5) < 10 ? ramp(R.gold, column === 0 ? 20 : 12) : 0));
    p.fill(x, y, 20, 20, (i, j) => {
      const dx = row === 0 ? i - x - 7 : x + 12 - i;
      return dx >= 0 && dx < 7 && Math.abs(j - y - 9.5) < 7 - dx ? ramp(R.wood, 3) : p.get(i, j);
    });
  }));
  add('Textures/Profbtns.pcx', sheet(2, 4, 90, 90, classButton));
  add('Textures/Charport.pcx', sheet(4, 2, 90, 90, (p, column, row, x, y) => {
    surface(p, x, y, 90, 90, [R.violet, R.gold, R.teal, R.red][column], { base: 8 + row * 4, spread: 3, seed: 130 + column + row * 4 });
    p.fill(x + 30, y + 14, 30, 30, (i, j) => (Math.hypot(i - x - 45, j - y - 29) < 14 ? ramp(R.paper, 16) : p.get(i, j)));
    p.fill(x + 20, y + 46, 50, 44, (i, j) => (Math.abs(i - x - 45) < 10 + (j - y - 46) / 2 ? ramp(R.wood, 6 + column * 3) : p.get(i, j)));
    p.bevel(x, y, 90, 90, ramp(R.gold, 19), ramp(R.gold, 5), 1);
  }));
  // Row 0, 1 or 2: the map, spells or ready tab in front.
  add('Textures/Playtabs.pcx', sheet(1, 3, 208, 22, (p, column, row, x, y) => {
    surface(p, x, y, 208, 22, R.wood, { base: 5, spread: 2, seed: 140 + row });
    [[7, 60, 'map'], [67, 58, 'spells'], [125, 59, 'ready']].forEach(([at, w, label], tab) => {
      plate(p, x + Number(at), y, Number(w), 22, tab === row ? R.gold : R.stone, String(label), { seed: 143 + tab });
    });
  }));
  add('Textures/Playbtns.pcx', sheet(6, 2, 18, 17, (p, column, row, x, y) => p.fill(x, y, 18, 17, (i, j) => {
    const d = Math.abs(i - x - 8.5) / 9 + Math.abs(j - y - 8) / 8.5;
    return d < 1 ? ramp([R.red, R.blue, R.green, R.gold, R.violet, R.teal][column], (row ? 10 : 18) - d * 8) : 0;
  })));
  add('Textures/Jewels.pcx', sheet(8, 2, 8, 8, (p, column, row, x, y) => p.fill(x, y, 8, 8, (i, j) => (Math.hypot(i - x - 3.5, j - y - 3.5) < 4 ? ramp(column % 10, row ? 9 : 17) : 0))));
  add('Textures/Teamsymb.pcx', sheet(4, 2, 60, 60, (p, column, row, x, y) => {
    surface(p, x, y, 60, 60, [R.grey, R.red, R.blue, R.green][column], { base: row ? 8 : 15, spread: 3, seed: 150 + column });
    p.bevel(x, y, 60, 60, ramp(R.gold, 20), ramp(R.gold, 5), 2);
    print(p, ['', 'C', 'O', 'B'][column], x + 27, y + 26, ramp(R.grey, 23), { bold: true });
  }));
  // One band of 32 rows per team: a full column, its empty one, a damaged one and its empty one.
  add('Textures/Shrine.pcx', sheet(1, 3, 72, 32, (p, column, row, x, y) => {
    [18, 4, 12, 4].forEach((base, i) => surface(p, x + i * 18, y, 18, 32, [R.red, R.blue, R.green][row], { base, spread: 4, seed: 160 + row * 4 + i, vertical: 6 }));
  }));
  for (const [name, r] of [['Hbar', R.red], ['Fbar', R.blue], ['Pbar', R.green], ['Lbar', R.gold]]) {
    add(`Textures/${name}.pcx`, sheet(1, 1, 16, 72, (p, column, row, x, y) => surface(p, x, y, 16, 72, r, { base: 15, spread: 3, seed: 170 + r, vertical: 8 })));
  }
  for (const [name, r] of [['Qmage0', R.violet], ['Qmage1', R.gold], ['Delete0', R.red], ['Delete1', R.gold]]) {
    add(`Textures/${name}.pcx`, (() => {
      const p = new Indexed(64, 64);
      surface(p, 0, 0, 64, 64, r, { base: 10, spread: 5, seed: 180 + r });
      p.bevel(0, 0, 64, 64, ramp(R.gold, 20), ramp(R.gold, 4), 2);
      return p;
    })());
  }
  for (const [name, w, h] of [['Large', 76, 126], ['Medium', 60, 112], ['Small', 49, 101]]) {
    add(`Statues/${name}.pcx`, sheet(7, 1, w, h, (p, column, row, x, y) => p.fill(x, y, w, h, (i, j) => {
      const u = (i - x) / w - 0.5;
      const v = (j - y) / h;
      const body = v > 0.18 ? Math.abs(u) < 0.18 + v * 0.25 : Math.hypot(u, v - 0.1) < 0.1;
      return body ? ramp(R.stone, 6 + column * 2 + (1 - v) * 6) : 0;
    })));
  }
  return made.map(([path, picture]) => ({ path, picture, palette: PALETTE }));
}

export { STEPS };
