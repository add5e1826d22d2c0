// The minimap as data: its setting read field by field, the key, placement against panels and
// the player list, the redraw decision, the plan drawn from a grid and a broken "map.pcx".
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { encodePcx, makePalette } from '../../fixtures/gamefiles/pcx.js';
import { loadMapPicture, mapOffset } from '../../../web/hud/minimap-picture.js';
import { gridPlan, parseColour } from '../../../web/hud/minimap-plan.js';
import { placeMinimap, placeMinimapTopLeft } from '../../../web/hud/minimap-placement.js';
import { MinimapRedraw, headingStep } from '../../../web/hud/minimap-redraw.js';
import { minimapKeyChange, minimapKeyMessage, minimapSettingRows, readMinimapSetting } from '../../../web/hud/minimap-setting.js';

describe('minimap setting', () => {
  test('broken fields take their default, the rest is kept', () => {
    const rows = [
      ['', { on: true, size: 'm', rotate: false }],
      ['not json', { on: true, size: 'm', rotate: false }],
      ['[1,2]', { on: true, size: 'm', rotate: false }],
      ['null', { on: true, size: 'm', rotate: false }],
      ['{"on":false,"size":"xxl","rotate":true}', { on: false, size: 'm', rotate: true }],
      ['{"on":"yes","size":"xl"}', { on: true, size: 'xl', rotate: false }],
      ['{"on":false,"size":"s","rotate":1}', { on: false, size: 's', rotate: false }],
      ['{"size":"toString"}', { on: true, size: 'm', rotate: false }],
    ];
    for (const [text, setting] of rows) assert.deepEqual(readMinimapSetting(text), setting, text);
  });

  test('the key toggles, and with size goes round the sizes', () => {
    const on = { on: true, size: 'm', rotate: false };
    assert.deepEqual(minimapKeyChange(on, false), { ...on, on: false });
    const sizes = [];
    let setting = on;
    for (let i = 0; i < 4; i++) sizes.push((setting = minimapKeyChange(setting, true)).size);
    assert.deepEqual(sizes, ['l', 'xl', 's', 'm']);
    assert.deepEqual(minimapKeyChange({ ...on, on: false }, true), { on: true, size: 'l', rotate: false });
  });

  test('key messages and settings rows', () => {
    const xl = { on: true, size: 'xl', rotate: false };
    assert.equal(minimapKeyMessage(xl, { phone: false, shrunk: true }), 'Minimap: Extra large (smaller here: no room for its full size)');
    assert.equal(minimapKeyMessage(xl, { phone: false, shrunk: false }), 'Minimap: Extra large');
    assert.equal(minimapKeyMessage({ ...xl, size: 's' }, { phone: true, shrunk: false }), 'Minimap on (hidden on a phone\'s screen)');
    assert.equal(minimapKeyMessage({ ...xl, on: false }, { phone: false, shrunk: false }), 'Minimap off');
    const [size, map] = minimapSettingRows(xl, true, 'N');
    assert.equal(size.choices.at(-1).label, 'Extra large (fit)');
    assert.match(size.title, /shown at the largest size that fits\.$/);
    assert.equal(map.disabled, false);
    assert.equal(minimapSettingRows({ ...xl, on: false }, false, 'N')[1].disabled, true);
    assert.equal(minimapSettingRows({ ...xl, on: false }, false, 'N')[0].value, 'off');
  });
});

describe('minimap placement', () => {
  const view = { viewWidth: 1280, viewHeight: 800, insets: { r: 0, b: 0, t: 0 } };
  const box = (left, top, right, bottom) => ({ left, top, right, bottom });
  const medium = { width: 234, height: 156 };

  test('the bottom right corner when nothing is in the way', () => {
    assert.deepEqual(placeMinimap({ ...view, ...medium, panels: [], roster: null }), { left: 1034, top: 632, width: 234, height: 156, scale: 1, shrunk: false, rosterMaxHeight: null });
  });

  test('moves up above a panel under it, keeping 8 px', () => {
    const placed = placeMinimap({ ...view, ...medium, panels: [box(900, 700, 1280, 800)], roster: null });
    assert.deepEqual([placed.left, placed.top, placed.scale], [1034, 700 - 8 - 156, 1]);
  });

  test('shrinks when the room above the panels is short, and hides when none is left', () => {
    const tall = box(1000, 150, 1280, 800);
    const placed = placeMinimap({ ...view, ...medium, panels: [tall], roster: null });
    assert.equal(placed.scale, 0.8);
    assert.ok(placed.top >= 12);
    assert.ok(placed.top + placed.height <= 150 - 8);
    assert.equal(placeMinimap({ ...view, ...medium, panels: [box(0, 40, 1280, 800)], roster: null }), null);
  });

  test('the player list is cut when it keeps at least 140 px above the minimap', () => {
    const panels = [box(400, 740, 880, 800)];
    const roster = box(1040, 60, 1280, 700);
    const placed = placeMinimap({ ...view, ...medium, panels, roster });
    assert.deepEqual([placed.top, placed.scale], [632, 1]);
    assert.equal(placed.rosterMaxHeight, 632 - 8 - 60);
  });

  test('the cut keeps 140 px of list and not one less', () => {
    const panels = [box(900, 464, 1280, 800)];
    const kept = placeMinimap({ ...view, ...medium, panels, roster: box(1040, 152, 1280, 600) });
    assert.deepEqual([kept.top, kept.scale, kept.rosterMaxHeight], [300, 1, 140]);
    const shrunk = placeMinimap({ ...view, ...medium, panels, roster: box(1040, 153, 1280, 600) });
    assert.deepEqual([shrunk.scale, shrunk.rosterMaxHeight], [0.85, null]);
  });

  test('below 140 px of list the minimap shrinks instead', () => {
    const roster = box(1040, 120, 1280, 380);
    const placed = placeMinimap({ ...view, ...medium, panels: [box(900, 400, 1280, 800)], roster });
    assert.equal(placed.rosterMaxHeight, null, 'cut, the list would keep 108 px');
    assert.equal(placed.scale, 0.6);
    assert.ok(placed.top + placed.height <= 120 - 8, 'above the list');
  });

  test('Extra large shrinks to fit no higher than Large, and says so', () => {
    const large = { width: 288, height: 192 };
    const extraLarge = { width: 388.8, height: 259.2 };
    const full = placeMinimap({ ...view, ...large, panels: [], roster: null }, { extraLarge });
    assert.deepEqual([full.width, full.shrunk], [388.8, false]);
    const small = { ...view, viewWidth: 960, viewHeight: 600 };
    const panels = [box(0, 330, 560, 600)];
    const shrunk = placeMinimap({ ...small, ...large, panels: [...panels, box(560, 0, 600, 340)], roster: null }, { extraLarge });
    assert.equal(shrunk.shrunk, true);
    assert.ok(shrunk.width < 388.8 && shrunk.width >= 288, `${shrunk.width}`);
  });

  test('the new layout\'s top left place is at most 42 % high and 30 % wide', () => {
    assert.deepEqual(placeMinimapTopLeft({ viewWidth: 1280, viewHeight: 800, width: 234, height: 156 }), { left: 12, top: 12, width: 234, height: 156, scale: 1, shrunk: false, rosterMaxHeight: null });
    const small = placeMinimapTopLeft({ viewWidth: 600, viewHeight: 400, width: 388.8, height: 259.2 });
    assert.equal(small.width, 180);
    assert.equal(small.shrunk, true);
  });
});

describe('minimap redraw decision', () => {
  const view = { width: 234, height: 156, size: 1.3, ratio: 1, zoom: 1.3, rotate: false, image: 1, palette: 1 };
  const me = (x, y, yaw = 0, orb = 0) => ({ x, y, yaw, orb });

  /** Frames of 16 ms; returns the paints. */
  function run(redraw, frames) {
    const paints = [];
    for (const [now, self, scene, drawnView = view] of frames) {
      const paint = redraw.decide(drawnView, self, scene, now);
      redraw.painted(paint, drawnView, self, scene, now);
      paints.push(paint);
    }
    return paints;
  }

  test('standing still while a teammate moves paints at most every 50 ms', () => {
    const redraw = new MinimapRedraw();
    const frames = [];
    for (let i = 0; i <= 12; i++) frames.push([i * 16, me(640, 640), i]);
    const paints = run(redraw, frames);
    const times = paints.map((paint, i) => (paint === 'full' ? i * 16 : null)).filter((at) => at !== null);
    assert.deepEqual(times, [0, 64, 128, 192]);
  });

  test('moving a whole canvas pixel paints at once, less waits 150 ms', () => {
    const redraw = new MinimapRedraw();
    const step = 64 / 3 / 1.3;
    const paints = run(redraw, [[0, me(0, 0), 0], [16, me(step, 0), 0], [32, me(step + 1, 0), 0], [48, me(step + 2, 0), 0], [166, me(step + 3, 0), 0]]);
    assert.deepEqual(paints, ['full', 'full', 'none', 'none', 'full']);
  });

  test('north up: turning repaints only the arrow', () => {
    const redraw = new MinimapRedraw();
    const paints = run(redraw, [[0, me(0, 0, 0), 0], [16, me(0, 0, 0.5), 0], [32, me(0, 0, 0.5 + 1e-5), 0], [200, me(0, 0, 0.5 + 2e-5), 0], [216, me(0, 0, 0.5 + 2e-5, 2), 0]]);
    assert.deepEqual(paints, ['full', 'arrow', 'none', 'arrow', 'arrow']);
  });

  test('turning with the player: the heading paints in full; view changes and failures too', () => {
    const turning = { ...view, rotate: true };
    const redraw = new MinimapRedraw();
    const step = headingStep(turning);
    assert.ok(step < Math.PI / 180);
    const paints = run(redraw, [[0, me(0, 0, 0), 0, turning], [16, me(0, 0, step), 0, turning], [32, me(0, 0, step * 1.2), 0, turning], [48, me(0, 0, step * 1.2), 0, { ...turning, palette: 2 }]]);
    assert.deepEqual(paints, ['full', 'full', 'none', 'full']);
    redraw.failed();
    assert.equal(redraw.decide({ ...turning, palette: 2 }, me(0, 0, step * 1.2), 0, 64), 'full');
  });

  test('nothing changed paints nothing', () => {
    const redraw = new MinimapRedraw();
    assert.deepEqual(run(redraw, [[0, me(5, 5), 3], [1000, me(5, 5), 3]]), ['full', 'none']);
  });
});

describe('minimap plan and picture', () => {
  const FLOOR = [10, 20, 30];
  const EDGE = [200, 210, 220];
  // "#" closed, "." open, " " void.
  function grid(rows) {
    return {
      width: rows[0].length,
      height: rows.length,
      isOpen: (x, y) => rows[y][x] === '.',
      isVoid: (x, y) => rows[y][x] === ' ',
    };
  }
  const pixel = (plan, x, y) => [...plan.rgba.subarray((y * plan.width + x) * 4, (y * plan.width + x) * 4 + 4)];

  test('open cells are floor, their sides along closed and void cells are edge', () => {
    const plan = gridPlan(grid(['###', '#..', '#. ']), FLOOR, EDGE);
    assert.deepEqual([plan.width, plan.height], [9, 9]);
    assert.deepEqual(pixel(plan, 0, 0), [0, 0, 0, 0], 'a closed cell is left clear');
    assert.deepEqual(pixel(plan, 4, 4), [...FLOOR, 255], 'the middle of an open cell');
    assert.deepEqual(pixel(plan, 3, 4), [...EDGE, 255], 'west side along a wall');
    assert.deepEqual(pixel(plan, 4, 3), [...EDGE, 255], 'north side along a wall');
    assert.deepEqual(pixel(plan, 5, 4), [...FLOOR, 255], 'east side along an open cell');
    assert.deepEqual(pixel(plan, 8, 4), [...EDGE, 255], 'the grid\'s own edge');
    assert.deepEqual(pixel(plan, 4, 5), [...FLOOR, 255]);
    assert.deepEqual(pixel(plan, 5, 7), [...EDGE, 255], 'east side along a void cell');
    assert.deepEqual(pixel(plan, 7, 7), [0, 0, 0, 0], 'a void cell is left clear');
  });

  test('colours from the style sheet', () => {
    assert.deepEqual(parseColour(' #4fc3f7 ', [0, 0, 0]), [79, 195, 247]);
    assert.deepEqual(parseColour('#fff', [0, 0, 0]), [255, 255, 255]);
    assert.deepEqual(parseColour('rgb(1,2,3)', [9, 9, 9]), [9, 9, 9]);
  });

  function files(entries) {
    return {
      list: async (folder) => (folder === 'Grids/Grid07' ? Object.keys(entries) : []),
      read: async (path) => entries[path.split('/').at(-1)],
    };
  }
  const palette = makePalette((i) => [i, 255 - i, 7]);
  const picture = encodePcx({ width: 4, height: 2, indices: new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]), palette, paletteKind: 'tail' });

  test('"map.pcx" in any letter case, offset by world.dat in cells of 3 pixels', async () => {
    const source = files({ 'MAP.PCX': picture, 'World.dat': new TextEncoder().encode('[Map]\r\nmap_x_offset = 2\r\nmap_y_offset=5 ; cells\r\n') });
    const loaded = await loadMapPicture(source, 7);
    assert.deepEqual([loaded.width, loaded.height, loaded.offsetX, loaded.offsetY], [4, 2, 6, 15]);
    assert.deepEqual([...loaded.rgba.subarray(4, 8)], [2, 253, 7, 255]);
    assert.equal((await loadMapPicture(files({ 'map.pcx': picture }), 7)).offsetX, 0, 'no world.dat');
    assert.deepEqual(mapOffset('[other]\nmap_x_offset=9\n'), { x: 0, y: 0 });
  });

  test('a corrupt, cut or missing picture counts as absent', async () => {
    const corrupt = picture.slice();
    corrupt[0] = 0;
    assert.equal(await loadMapPicture(files({ 'map.pcx': corrupt }), 7), null, 'corrupt');
    assert.equal(await loadMapPicture(files({ 'map.pcx': picture.slice(0, 100) }), 7), null, 'shorter than its header');
    assert.equal(await loadMapPicture(files({ 'map.pcx': encodePcx({ width: 200, height: 200, indices: new Uint8Array(40000), cutData: 600 }) }), 7), null, 'cut');
    assert.equal(await loadMapPicture(files({ 'Grid.dat': new Uint8Array(4) }), 7), null, 'missing');
    const failing = { list: async () => { throw new Error('offline'); }, read: async () => undefined };
    assert.equal(await loadMapPicture(failing, 7), null, 'the listing failed');
  });
});
