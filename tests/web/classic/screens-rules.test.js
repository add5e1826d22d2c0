// The pure rules of the Classic screens: the menu's hot areas of a click picture, the paging
// of a list that may not fit, the tavern's Tab order, the wide tavern and the failure panel's
// choices.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { clickRegions } from '../../../web/classic/screens/click-regions.js';
import { classicListPaging } from '../../../web/classic/screens/list-paging.js';
import { nextFocus, tavernFocusOrder } from '../../../web/classic/screens/tavern-focus.js';
import { ScreenFileMissing, requireTextures, screenFailure } from '../../../web/classic/screens/screen-failure.js';
import { wideTavern } from '../../../web/classic/settings/wide-tavern.js';
import { FetchFailure } from '../../../web/gamefiles/index.js';

/** A picture of index 255 with rectangles of other indices painted in. */
function picture(width, height, boxes) {
  const pixels = new Uint8Array(width * height).fill(255);
  for (const [x, y, w, h, index] of boxes) {
    for (let j = y; j < y + h; j++) for (let i = x; i < x + w; i++) pixels[j * width + i] = index;
  }
  return { width, height, pixels };
}

describe('clickRegions', () => {
  test('six menu areas come out in scan order with their boxes', () => {
    // Two columns of three; the right one starts higher, so it is met first in its row band.
    const made = picture(200, 200, [
      [10, 20, 40, 20, 1], [120, 10, 40, 20, 2], [10, 80, 40, 20, 3],
      [120, 70, 40, 20, 4], [10, 140, 40, 20, 5], [120, 130, 40, 20, 6],
    ]);
    const regions = clickRegions(made);
    assert.deepEqual(regions.map(({ x, y, w, h }) => [x, y, w, h]), [
      [120, 10, 40, 20], [10, 20, 40, 20], [120, 70, 40, 20], [10, 80, 40, 20], [120, 130, 40, 20], [10, 140, 40, 20],
    ]);
  });

  test('areas are 4-connected: pixels touching only at a corner are two areas, and any index but 255 counts', () => {
    const made = picture(10, 10, [[2, 2, 2, 2, 0], [4, 4, 2, 2, 7]]);
    const regions = clickRegions(made);
    assert.equal(regions.length, 2);
    assert.equal(regions[0].contains(3, 3), true);
    assert.equal(regions[0].contains(4, 4), false);
    assert.equal(regions[1].contains(4.5, 4.9), true);
  });

  test('contains follows the shape, not its box', () => {
    // An L: the box holds a corner that is not part of the area.
    const made = picture(20, 20, [[0, 0, 10, 2, 1], [0, 0, 2, 10, 1]]);
    const [area] = clickRegions(made);
    assert.deepEqual([area.x, area.y, area.w, area.h], [0, 0, 10, 10]);
    assert.equal(area.contains(1, 9), true);
    assert.equal(area.contains(8, 8), false);
    assert.equal(area.contains(-1, 0), false);
    assert.equal(area.contains(25, 0), false);
  });

  test('a picture that is one 640 by 480 area is filled without running out of stack', () => {
    const whole = { width: 640, height: 480, pixels: new Uint8Array(640 * 480) };
    const regions = clickRegions(whole);
    assert.equal(regions.length, 1);
    assert.deepEqual([regions[0].x, regions[0].y, regions[0].w, regions[0].h], [0, 0, 640, 480]);
  });

  test('a picture without pixels or shorter than its size has no areas', () => {
    assert.deepEqual(clickRegions({ width: 4, height: 4, pixels: null }), []);
    assert.deepEqual(clickRegions({ width: 4, height: 4, pixels: new Uint8Array(3) }), []);
    assert.deepEqual(clickRegions({ width: 0, height: 0, pixels: new Uint8Array(0) }), []);
    assert.equal(clickRegions({ width: 2, height: 1, indices: Uint8Array.of(1, 255) }).length, 1, 'a decoded picture gives its indices');
  });
});

describe('classicListPaging', () => {
  const cases = [
    ['a short list keeps its step and shows every row', [5, 258, 13, -1], { step: 13, visible: 5, first: 0 }],
    ['a long list shrinks its step to fit', [30, 258, 13, -1], { step: 8, visible: 27, first: 0 }],
    ['the step never shrinks below 8', [100, 258, 13, 0], { step: 8, visible: 27, first: 0 }],
    ['a wanted step below 8 stays', [10, 258, 6, -1], { step: 6, visible: 10, first: 0 }],
    ['a list between fits with a step in between', [20, 258, 13, -1], { step: 11, visible: 20, first: 0 }],
    ['the selected row below the page moves the first row', [100, 258, 13, 50], { step: 8, visible: 27, first: 24 }],
    ['the last row selected shows the last page', [100, 258, 13, 99], { step: 8, visible: 27, first: 73 }],
    ['an empty list shows one row place', [0, 258, 13, -1], { step: 13, visible: 1, first: 0 }],
    ['a top below the bottom still shows one row', [5, 480, 13, 2], { step: 8, visible: 1, first: 2 }],
  ];
  for (const [name, args, want] of cases) test(name, () => assert.deepEqual(classicListPaging(...args), want));

  test('an earlier first row is clamped into the list and kept while the selection shows', () => {
    assert.deepEqual(classicListPaging(100, 258, 13, 30, 20), { step: 8, visible: 27, first: 20 });
    assert.deepEqual(classicListPaging(100, 258, 13, 10, 20), { step: 8, visible: 27, first: 10 });
    assert.deepEqual(classicListPaging(30, 258, 13, -1, 90), { step: 8, visible: 27, first: 3 });
  });
});

describe('the tavern focus order', () => {
  const region = (id, x, y) => ({ id, rect: { x, y, w: 10, h: 10 } });
  test('rows of 24 pixels first, then x; the same row band ignores small differences in y', () => {
    const regions = [region('exit', 374, 270), region('tab', 4, 2), region('show', 24, 272), region('team', 132, 71), region('who', 465, 50), region('chat', 15, 460)];
    assert.deepEqual(tavernFocusOrder(regions).map((r) => r.id), ['tab', 'team', 'who', 'show', 'exit', 'chat'], 'y 50 and 71 are both row 2');
    assert.deepEqual(tavernFocusOrder([region('b', 20, 48), region('a', 10, 71)]).map((r) => r.id), ['a', 'b'], 'y 48 and 71 share the row 2');
    assert.deepEqual(tavernFocusOrder([region('b', 10, 48), region('a', 20, 47)]).map((r) => r.id), ['a', 'b'], 'y 47 is row 1, y 48 row 2');
  });

  test('Tab and Shift+Tab wrap; nothing focused starts at either end', () => {
    const ordered = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];
    assert.equal(nextFocus(ordered, null, false), 'a');
    assert.equal(nextFocus(ordered, null, true), 'c');
    assert.equal(nextFocus(ordered, 'c', false), 'a');
    assert.equal(nextFocus(ordered, 'a', true), 'c');
    assert.equal(nextFocus([], 'a', false), null);
  });
});

describe('the wide tavern', () => {
  const cases = [
    ['plain Classic is never wide', ['classic', '1', false], false],
    ['Classic Wide unset is wide', ['classic-wide', '', false], true],
    ['Hybrid unset is not', ['hybrid', '', false], false],
    ['Hybrid with "1" is', ['hybrid', '1', false], true],
    ['Classic Wide with "0" is not', ['classic-wide', '0', false], false],
    ['a small touch screen never is', ['classic-wide', '1', true], false],
    ['Modern is not', ['modern', '1', false], false],
  ];
  for (const [name, args, want] of cases) test(name, () => assert.equal(wideTavern(...args), want));
});

describe('the failure panel', () => {
  test('a missing file names it and offers a reload and the Modern screens', () => {
    const model = screenFailure(new ScreenFileMissing('Textures/Dialog.pcx'), { signedIn: true });
    assert.equal(model.title, 'Could not open this screen');
    assert.match(model.detail, /Textures\/Dialog\.pcx/);
    assert.deepEqual(model.actions, [{ action: 'reload', label: 'Try again' }, { action: 'modern', label: 'Switch to Modern' }]);
  });

  test('game data the server does not have is missing too: the page reload and the Modern screens', () => {
    const model = screenFailure(new FetchFailure('/game-derived/data/classic.json: 404', 'missing', 404), { signedIn: true });
    assert.equal(model.detail, 'Missing or broken: /game-derived/data/classic.json: 404');
    assert.deepEqual(model.actions.map((entry) => entry.action), ['reload', 'modern']);
  });

  test('a connection failure tries again in place; an ended sign-in asks to sign in', () => {
    const lost = screenFailure(new FetchFailure('the server could not be reached', 'connection'), { signedIn: true });
    assert.deepEqual(lost.actions, [{ action: 'retry', label: 'Try again' }]);
    assert.equal(lost.detail, 'the server could not be reached');
    assert.deepEqual(screenFailure(new FetchFailure('401', 'signed-out', 401), { signedIn: true }).actions, [{ action: 'sign-in', label: 'Sign in' }]);
    assert.deepEqual(screenFailure(new Error('Not signed in.'), { signedIn: false }).actions, [{ action: 'sign-in', label: 'Sign in' }]);
  });

  test('loading textures: a file not there or not decodable is missing; a lost connection goes on as it is', async () => {
    const kit = (answers) => ({
      texture: async (path) => {
        const answer = answers[path];
        if (answer instanceof Error) throw answer;
        return answer;
      },
      art: null,
    });
    await assert.rejects(requireTextures(kit({ 'A.pcx': {}, 'B.pcx': null }), ['A.pcx', 'B.pcx']), (error) => error instanceof ScreenFileMissing && error.file === 'B.pcx');
    await assert.rejects(requireTextures(kit({ 'A.pcx': new FetchFailure('404', 'missing', 404) }), ['A.pcx']), (error) => error instanceof ScreenFileMissing && error.file === 'A.pcx');
    const lost = new FetchFailure('down', 'connection');
    await assert.rejects(requireTextures(kit({ 'A.pcx': lost }), ['A.pcx']), (error) => error === lost);
    assert.equal((await requireTextures(kit({ 'A.pcx': { ok: 1 } }), ['A.pcx'])).length, 1);
  });
});
