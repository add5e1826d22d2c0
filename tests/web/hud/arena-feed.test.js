import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FEED_LIFE_MS, FeedModel, feedTakes, keepInChat, readFeedSettings } from '../../../web/hud/arena-feed-model.js';
import { classicFeedArea, classicFeedLayout, feedPlacement } from '../../../web/hud/arena-feed-place.js';

const settings = (mode, fields = {}) => ({ mode, size: 'medium', keepInChat: true, ...fields });
const quiet = { hitText: false, killBanners: false };

describe('arena feed model', () => {
  test('the same kill line twice within 6 s shows once with a count; after 6 s it starts again', () => {
    const model = new FeedModel();
    model.capacity = 6;
    model.add('Ann slew Cass.', 'kills', 'a', 1000);
    model.add('Brogan slew Dorn.', 'kills', 'b', 2000);
    model.add('Ann slew Cass.', 'kills', 'c', 3000);
    assert.deepEqual(model.rows.map((row) => [row.text, row.n, row.data, row.at]), [
      ['Brogan slew Dorn.', 1, 'b', 2000], ['Ann slew Cass.', 2, 'c', 3000],
    ]);
    model.add('Ann slew Cass.', 'kills', 'd', 3000 + FEED_LIFE_MS);
    assert.deepEqual(model.rows.map((row) => [row.text, row.n]), [['Ann slew Cass.', 1]]);
    assert.equal(model.nextExpiry(), 3000 + 2 * FEED_LIFE_MS);
  });

  test('a medium feed squeezed to room for 3 lines keeps the 3 newest rows', () => {
    const model = new FeedModel();
    model.capacity = 6;
    for (let i = 1; i <= 5; i++) model.add(`line ${i}`, 'kills', null, i);
    model.capacity = 3;
    model.trim();
    assert.deepEqual(model.rows.map((row) => row.text), ['line 3', 'line 4', 'line 5']);
  });

  test('which lines the feed takes', () => {
    const cases = [
      [settings('kills'), true, 'kills', null, quiet, true],
      [settings('kills'), true, 'combat', null, quiet, false],
      [settings('off'), true, 'kills', null, quiet, false],
      [settings('kills'), false, 'kills', null, quiet, false],
      [settings('combat'), true, 'healing', null, quiet, true],
      [settings('combat'), true, 'chat', null, quiet, false],
      [settings('all'), true, 'system', null, quiet, true],
      [settings('all'), true, 'whisper', null, quiet, false],
      [settings('all'), true, 'combat', 'hitText', { hitText: true, killBanners: false }, false],
      [settings('combat'), true, 'combat', 'hitText', { hitText: true, killBanners: false }, false],
      [settings('all'), true, 'combat', 'hitText', quiet, true],
      [settings('kills'), true, 'kills', 'killBanner', { hitText: false, killBanners: true }, false],
      [settings('kills'), true, 'kills', 'killBanner', { hitText: true, killBanners: false }, true],
    ];
    for (const [feed, placed, category, source, feedback, taken] of cases) {
      assert.equal(feedTakes(feed, placed, category, source, feedback), taken, `${feed.mode} ${category} ${source}`);
    }
  });

  test('"Also keep these in chat" off leaves out only the lines the feed showed', () => {
    assert.equal(keepInChat(true, settings('kills', { keepInChat: false })), false);
    assert.equal(keepInChat(false, settings('kills', { keepInChat: false })), true);
    assert.equal(keepInChat(true, settings('kills')), true);
  });

  test('settings: defaults by layout and unknown values', () => {
    const prefs = (entries) => ({ get: (name) => entries[name] ?? '' });
    assert.deepEqual(readFeedSettings(prefs({}), false), settings('off'));
    assert.deepEqual(readFeedSettings(prefs({}), true), settings('kills'));
    assert.deepEqual(readFeedSettings(prefs({ 'hud.arenaFeed': 'all', 'hud.arenaFeedSize': 'huge', 'hud.arenaFeedChat': '0' }), false),
      settings('all', { keepInChat: false }));
    assert.deepEqual(readFeedSettings(prefs({ 'hud.arenaFeed': 'constructor' }), false).mode, 'off');
  });
});

describe('arena feed placement', () => {
  const view = { width: 1280, height: 800 };
  const base = { view, side: 'right', anchor: null, obstacles: [], scale: 1, size: 'medium' };

  test('a window narrower than 500 px at scale 1 has no feed', () => {
    assert.equal(feedPlacement({ ...base, view: { width: 499, height: 800 } }), null);
    assert.deepEqual(feedPlacement({ ...base, view: { width: 500, height: 800 } }), { left: 328, top: 12, width: 160, lines: 6 });
  });

  test('right side, clear of the player list; left side beside an anchor', () => {
    const players = { left: 1040, top: 10, right: 1270, bottom: 220 };
    assert.deepEqual(feedPlacement({ ...base, obstacles: [players] }), { left: 908, top: 228, width: 360, lines: 6 });
    const anchor = { left: 0, top: 0, right: 200, bottom: 60 };
    assert.deepEqual(feedPlacement({ ...base, side: 'left', obstacles: [{ left: 0, top: 0, right: 300, bottom: 780 }], anchor }),
      null, 'both left candidates meet the tall panel');
    assert.deepEqual(feedPlacement({ ...base, side: 'left', anchor }).left, 12);
  });

  test('the line count shrinks to the room down to 2 lines, then the next candidate', () => {
    const below = { left: 900, top: 80, right: 1280, bottom: 800 };
    assert.deepEqual(feedPlacement({ ...base, obstacles: [below] }), { left: 908, top: 12, width: 360, lines: 2 });
    const tighter = { left: 900, top: 50, right: 1280, bottom: 800 };
    const anchor = { left: 600, top: 0, right: 700, bottom: 40 };
    assert.equal(feedPlacement({ ...base, obstacles: [tighter] }), null);
    assert.deepEqual(feedPlacement({ ...base, obstacles: [tighter], anchor }), { left: 232, top: 12, width: 360, lines: 6 });
  });

  test('the HUD scale widens the feed within a third of the view', () => {
    assert.deepEqual(feedPlacement({ ...base, scale: 2, view: { width: 1920, height: 1080 } }), { left: 1282, top: 24, width: 614, lines: 6 });
  });

  test('Classic: the band across the top, rows broken at blanks but not in names or before tags', () => {
    const area = classicFeedArea({ width: 640, height: 480 }, 20, 'small');
    assert.deepEqual(area, { left: 4, top: 36, width: 632, bottom: 216, lines: 4, step: 19 });
    assert.equal(classicFeedArea({ width: 640, height: 100 }, 20, 'small'), null);
    const measure = (text) => text.length * 10;
    const narrow = { ...area, width: 200 };
    const rows = [{ pieces: [{ text: 'Big Ann Smith', team: 1 }, { text: ' slew ' }, { text: 'Cass', team: 2 }, { text: ' [Arena] with fire' }], n: 2, at: 0 }];
    const lines = classicFeedLayout(narrow, rows, [], measure, 0);
    assert.deepEqual(lines.map((line) => line.pieces.map((piece) => piece.text).join('')), ['Big Ann Smith slew ', 'Cass [Arena] with ', 'fire x2']);
    assert.deepEqual(lines.map((line) => [line.x, line.y]), [[4, 36], [4, 55], [4, 74]]);
    assert.equal(lines[0].pieces[0].team, 1);
  });

  test('Classic: the third line is cut, obstacles push lines right, the oldest rows give way', () => {
    const area = { left: 4, top: 36, width: 200, lines: 3, step: 19 };
    const measure = (text) => text.length * 10;
    const long = [{ pieces: [{ text: 'one two three four five six seven eight nine ten eleven twelve' }], n: 1, at: 0 }];
    const cut = classicFeedLayout(area, long, [], measure, 0);
    assert.equal(cut.length, 3);
    assert.match(cut[2].pieces.map((piece) => piece.text).join(''), /\.\.\.$/);
    const pushed = classicFeedLayout(area, [{ pieces: [{ text: 'short' }], n: 1, at: 0 }], [{ left: 0, top: 30, right: 60, bottom: 50 }], measure, 0);
    assert.equal(pushed[0].x, 68);
    const many = [1, 2, 3, 4].map((i) => ({ pieces: [{ text: `row ${i}` }], n: 1, at: 5100 }));
    const kept = classicFeedLayout(area, many, [], measure, 6000);
    assert.deepEqual(kept.map((line) => line.row), [1, 2, 3]);
    assert.equal(kept[0].opacity, 1);
    assert.ok(Math.abs(classicFeedLayout(area, many, [], measure, 5550)[0].opacity - 1) < 1e-9);
    assert.ok(Math.abs(classicFeedLayout(area, many.slice(0, 1), [], measure, 5100 + 5550)[0].opacity - 0.5) < 1e-9);
  });
});
