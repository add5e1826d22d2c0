// Event banners, the wall counter and the match countdown as data.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { BannerQueue, bannerOpacity } from '../../../web/hud/banner-queue.js';
import { countdownFrame, countdownPhase, countdownSizes } from '../../../web/hud/countdown-frame.js';
import { adminBanner, orbBanner, shrineBanner } from '../../../web/hud/event-banner-texts.js';
import { wallCounterView } from '../../../web/hud/wall-counter-view.js';

describe('event banner builders', () => {
  test('shrines: fallen for every shrine, restored only from 0', () => {
    const rows = [
      ['own restored from 0 to 10', { team: 2, amount: 10, bias: 10 }, 2, { text: 'Your Order shrine is restored', team: 2, mine: false }],
      ['other restored from 0', { team: 1, amount: 25, bias: 25 }, 2, { text: 'Chaos shrine restored', team: 1, mine: false }],
      ['own from 40 to 50', { team: 2, amount: 10, bias: 50 }, 2, null],
      ['own fallen', { team: 2, amount: 156, bias: 0 }, 2, { text: 'Your Order shrine has fallen', team: 2, mine: true }],
      ['other fallen', { team: 3, amount: 156, bias: 0 }, 2, { text: 'Balance shrine has fallen', team: 3, mine: false }],
      ['damaged', { team: 3, amount: 246, bias: 30 }, 2, null],
      ['full', { team: 2, amount: 100, bias: 100 }, 2, null],
      ['failed', { team: 2, amount: 0, bias: 0 }, 2, null],
    ];
    for (const [name, event, own, banner] of rows) assert.deepEqual(shrineBanner(event, own), banner, name);
  });

  test('orbs: only captures, named from the player\'s side', () => {
    const rows = [
      ['own orb, capturer known', { event: 5, team: 1 }, 2, 1, { text: 'Your Chaos orb was captured by Order', team: 2, mine: true }],
      ['own orb, capturer unknown', { event: 5, team: 1 }, 0, 1, { text: 'Your Chaos orb was captured', team: 0, mine: true }],
      ['other orb', { event: 5, team: 3 }, 1, 2, { text: 'Chaos captured the Balance orb', team: 1, mine: false }],
      ['other orb, capturer unknown', { event: 5, team: 3 }, 0, 2, { text: 'Someone captured the Balance orb', team: 0, mine: false }],
      ['picked up', { event: 1, team: 3 }, 1, 2, null],
      ['returned', { event: 3, team: 3 }, 1, 2, null],
    ];
    for (const [name, event, capturer, own, banner] of rows) assert.deepEqual(orbBanner(event, capturer, own), banner, name);
  });

  test('administrator banners last 12 s', () => {
    assert.deepEqual(adminBanner('Server restarts in 5 minutes'), { text: '[Admin] Server restarts in 5 minutes', team: 0, mine: false, admin: true, lifeMs: 12000 });
  });
});

describe('banner queue', () => {
  test('a fourth banner pushes the oldest out at once', () => {
    const queue = new BannerQueue();
    for (let i = 0; i < 3; i++) queue.push({ text: `b${i}`, team: 0, mine: false }, i * 100);
    const { dropped } = queue.push({ text: 'b3', team: 0, mine: false }, 300);
    assert.deepEqual(dropped.map((entry) => entry.banner.text), ['b0']);
    assert.deepEqual(queue.shown.map((entry) => entry.banner.text), ['b1', 'b2', 'b3']);
  });

  test('a banner is opaque until its last 600 ms and gone at the end of its life', () => {
    const queue = new BannerQueue();
    const { entry } = queue.push({ text: 'x', team: 0, mine: false }, 1000);
    assert.deepEqual([0, 4400, 4700, 5000].map((age) => bannerOpacity(entry, 1000 + age)), [1, 1, 0.5, 0]);
    assert.deepEqual(queue.expire(5999).length, 0);
    assert.deepEqual(queue.expire(6000).map((gone) => gone.id), [entry.id]);
    assert.equal(queue.shown.length, 0);
  });
});

describe('wall counter', () => {
  const record = (extra) => ({ walls: 0, most: 3, ...extra });

  test('shows for 4 s after the last wall fell, then hides', () => {
    assert.equal(wallCounterView(record({ fellAt: 0 }), 3900, true).label, 'Walls 0 / 3');
    assert.equal(wallCounterView(record({ fellAt: 0 }), 4100, true), null);
    assert.equal(wallCounterView(record({ castAt: 0 }), 3999, true).text, '0 / 3');
    assert.equal(wallCounterView(record({}), 0, true), null, 'no wall, no recent cast or fall');
    assert.equal(wallCounterView(record({ walls: 2 }), 0, false), null, 'setting off');
    assert.equal(wallCounterView(null, 0, true), null);
  });

  test('full and flashing titles', () => {
    assert.deepEqual(wallCounterView(record({ walls: 3 }), 0, true), {
      walls: 3, most: 3, text: '3 / 3', label: 'Walls 3 / 3', full: true, flash: false,
      title: 'Your walls: 3 standing of at most 3. At the most: your next wall replaces your oldest.',
    });
    const replaced = wallCounterView(record({ walls: 3, replacedAt: 1000, replaced: 1 }), 2499, true);
    assert.equal(replaced.flash, true);
    assert.equal(replaced.title, 'Your walls: 3 standing of at most 3. Your newest wall replaced your oldest.');
    assert.match(wallCounterView(record({ walls: 3, replacedAt: 1000, replaced: 2 }), 2000, true).title, /your oldest \(×2\)\.$/);
    assert.equal(wallCounterView(record({ walls: 3, replacedAt: 1000 }), 2500, true).flash, false);
    assert.equal(wallCounterView(record({ walls: 2 }), 0, true).title, 'Your walls: 2 standing of at most 3.');
  });
});

describe('countdownFrame', () => {
  const START = { phase: 1, countS: 5, leftMs: 8000, at: 0, goAt: 8000 };
  const frameAt = (phase, now, reduced = false) => countdownFrame(phase, now, reduced);
  const close = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-4, `${what}: ${actual} against ${expected}`);

  test('waiting: one, two, then three dots, fading in and pulsing', () => {
    const lines = [0, 400, 800, 1200].map((now) => frameAt(START, now).line1);
    assert.deepEqual(lines, ['Waiting for players.', 'Waiting for players..', 'Waiting for players...', 'Waiting for players.']);
    const first = frameAt(START, 0);
    assert.equal(first.kind, 'waiting');
    assert.equal(first.alpha, 0, 'fades in over 300 ms');
    assert.equal(first.big, '');
    assert.equal(first.key, '');
    close(frameAt(START, 800).alpha, 0.85 + 0.15 * Math.cos(Math.PI), 'half a pulse');
    const reduced = frameAt(START, 400, true);
    assert.deepEqual([reduced.line1, reduced.alpha], ['Waiting for players...', 1]);
  });

  test('the count pops each number in and fades it over its last 250 ms', () => {
    const rows = [
      [3000.001, 'count', '5', 0, 1.5],
      [3075, 'count', '5', 0.5, 1.5 - 0.5 * (1 - 0.7 ** 3)],
      [3250, 'count', '5', 1, 1],
      [3875, 'count', '5', 0.5, 1],
      [4000, 'count', '4', 0, 1.5],
      [7999, 'count', '1', 0.004, 1],
    ];
    for (const [now, kind, big, alpha, scale] of rows) {
      const frame = frameAt(START, now);
      assert.equal(frame.kind, kind, `${now}`);
      assert.equal(frame.big, big, `${now}`);
      assert.equal(frame.line1, 'Match starting in');
      assert.equal(frame.alpha1, 1);
      assert.equal(frame.key, `count:${big}`);
      close(frame.alpha, alpha, `alpha at ${now}`);
      close(frame.scale, scale, `scale at ${now}`);
    }
    const reduced = frameAt(START, 3875, true);
    assert.deepEqual([reduced.alpha, reduced.scale], [1, 1]);
  });

  test('NOW! for 1.4 s after the start, growing by 20 % and fading from 55 % of it', () => {
    const rows = [[8000, 1, 1], [8000 + 770, 1, 1 + 0.2 * (1 - 0.45 ** 3)], [8000 + 1085, 0.5, 1 + 0.2 * (1 - 0.225 ** 3)], [9399, 1 / 1400 / 0.45, 1.2]];
    for (const [now, alpha, scale] of rows) {
      const frame = frameAt(START, now);
      assert.deepEqual([frame.kind, frame.big, frame.key], ['now', 'NOW!', 'now'], `${now}`);
      close(frame.alpha, alpha, `alpha at ${now}`);
      close(frame.alpha1, alpha, `line alpha at ${now}`);
      close(frame.scale, scale, `scale at ${now}`);
    }
    assert.equal(frameAt(START, 9400).kind, 'none');
    assert.equal(frameAt({ phase: 3, countS: 5, leftMs: 0, at: 8000, goAt: 8000 }, 8500).kind, 'now');
    const reduced = frameAt(START, 9000, true);
    assert.deepEqual([reduced.alpha, reduced.scale], [1, 1]);
  });

  test('the end counts the last seconds down to nothing', () => {
    const end = { phase: 4, countS: 0, leftMs: 10000, at: 50000, goAt: 50000 };
    const numbers = [50000, 51000, 59000, 59999].map((now) => frameAt(end, now).big);
    assert.deepEqual(numbers, ['10', '9', '1', '1']);
    const frame = frameAt(end, 55500);
    assert.deepEqual([frame.kind, frame.line1, frame.key, frame.n], ['end', '', 'end:5', 5]);
    assert.equal(frameAt(end, 60000).kind, 'none');
  });

  test('no phase and unknown phases show nothing', () => {
    for (const phase of [null, undefined, { phase: 7, countS: 0, leftMs: 0, at: 0, goAt: 0 }]) assert.equal(frameAt(phase, 0).kind, 'none');
  });

  test('a frame can be filled in place', () => {
    const into = countdownFrame(null, 0, false);
    assert.equal(countdownFrame(START, 3500, false, into), into);
    assert.equal(into.big, '5');
    assert.equal(countdownFrame(null, 0, false, into).big, '');
  });

  test('the session\'s phase record reads as the countdown\'s phase', () => {
    assert.deepEqual(countdownPhase({ phase: 1, countS: 5, leftMs: 8000, startsAt: 18000 }), { phase: 1, countS: 5, leftMs: 8000, at: 10000, goAt: 18000 });
    assert.deepEqual(countdownPhase({ phase: 4, countS: 0, leftMs: 9000, startsAt: 40000 }), { phase: 4, countS: 0, leftMs: 9000, at: 40000, goAt: 40000 });
    assert.equal(countdownPhase(null), null);
  });

  test('text sizes follow the window', () => {
    assert.deepEqual(countdownSizes(1280, 800), { big: 160, line1: 48, end: 128 });
    assert.deepEqual(countdownSizes(450, 720), { big: 80, line1: 24, end: 64 });
    assert.deepEqual(countdownSizes(100, 100), { big: 56, line1: 17, end: 45 });
  });
});

describe('countdown lettering from an HD font pack', () => {
  test('glyphs come from the 4× atlas by character code; missing ones have none', async () => {
    const { smoothGlyphPack } = await import('../../../web/hud/countdown-text.js');
    const glyphs = Array.from({ length: 256 }, () => [0, 0, 0, 0, 0, 0]);
    glyphs[51] = [9, 8, 20, 0, 40, 0];
    const atlas = { width: 1024, height: 64 };
    const pack = smoothGlyphPack({ lineHeight: 13, glyphs }, atlas);
    assert.equal(pack.atlas, atlas);
    assert.deepEqual(pack.glyph('3'), { sx: 40, sy: 0, sw: 32, sh: 52, advance: 36 });
    assert.equal(pack.glyph('4'), null);
    assert.equal(pack.glyph('Ω'), null);
  });
});
