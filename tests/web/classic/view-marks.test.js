// The Classic view's status lines in their order, the arena feed in the view (team-coloured
// names, what it takes, what stays in the chat, where it fits) and the countdown's frames.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FEED_LIFE_MS } from '../../../web/hud/arena-feed-model.js';
import { countdownFrame } from '../../../web/hud/countdown-frame.js';
import { matchPhaseLine, statusLines } from '../../../web/classic/hud/status-lines.js';
import { ClassicViewFeed, feedPieces } from '../../../web/classic/hud/view-feed.js';
import { COUNTDOWN_SCALE, drawCountdown } from '../../../web/classic/hud/view-countdown.js';

const table = (state = 0) => ({ match: 3, state, winner: 0, countdown: 0, nextMatch: 30, remaining: 300, at: 1000, timeLimit: 900, killLimit: 0, flags: 0, shrines: [], players: [] });
const context = { now: 1000, me: 1, mode: 0, arena: 'Fort', pools: [0, 0, 0, 0], showBots: false, labelOf: () => null, markOf: () => '', ascensionOf: () => '' };

/** @param {Partial<Parameters<typeof statusLines>[0]>} parts */
const lines = (parts) => statusLines({
  given: {}, match: null, players: 1, valhalla: false, pool: null, wall: null, invulnerable: { on: false, god: false }, orbs: null, effects: [], castBlock: '', ...parts,
}).map((line) => line.text);

describe('status lines', () => {
  test('every kind of line in its order', () => {
    const shown = lines({
      given: { status: ['On Ladder'], score: ['Score 3 : 1'], guard: ['Guarded'], god: ['God line'], arena: ['Event', 'Arena'], orbs: ['Orb line'] },
      match: { table: table(), context }, players: 4, valhalla: true,
      pool: { kind: 'pool', id: 1, team: 2, myTeam: 1, bias: 40, inside: true, biasing: false, inert: false, power: 7 },
      wall: { label: 'Walls 2 / 3', flash: true }, invulnerable: { on: true, god: false },
      orbs: { carrying: 1, list: [{ team: 2, words: 'at home', captures: 1 }] },
      effects: [{ name: 'Haste', remainingMs: 4100 }, { name: 'Boost', remainingMs: 9000, xp: {} }], castBlock: 'Too tired to cast',
    });
    assert.deepEqual(shown, [
      'Time left 00:05:00 - 4 mages', 'In Valhalla', 'On Ladder', 'In Mana Pool', 'Order Manapool', 'Power: 7', 'Order: 40%', '',
      'Score 3 : 1', 'Guarded', 'Walls 2 / 3', 'INVULNERABLE', 'God line', 'Event', 'Arena', 'Order orb: at home - 1 cap',
      'You carry the Chaos orb - take it to your shrine', 'Orb line', 'Haste 5', 'Too tired to cast',
    ]);
  });

  test('the match phase follows the scoreboard\'s words; a shrine the player stands in says so', () => {
    assert.equal(matchPhaseLine(null, 3), '');
    assert.equal(matchPhaseLine({ table: table(1), context: { ...context, mode: 2 } }, 1), 'A draw - next match in 30 s - 1 mage');
    const shrine = lines({ pool: { kind: 'shrine', id: 1, team: 1, myTeam: 1, bias: 0, inside: true, biasing: false, inert: false, power: 2 } });
    assert.deepEqual(shrine.slice(0, 2), ['In Shrine', 'Destroyed Chaos Shrine Power: 2']);
    assert.deepEqual(lines({ invulnerable: { on: true, god: true } }), ['GOD']);
  });
});

describe('the arena feed in the view', () => {
  const prefs = (stored) => ({ get: (name) => stored[name] ?? '' });
  const feedback = { hitText: false, killBanners: false };
  const measure = (text) => text.length * 6;
  const view = { x: 110, y: 10, w: 420, h: 313 };

  test('names of known mages become team-coloured runs, whole words only', () => {
    const mages = [{ name: 'Ash', team: 1 }, { name: 'Ashen Lord', team: 2 }, { name: 'Bo', team: 3 }];
    assert.deepEqual(feedPieces('Ashen Lord slew Ash near Bob', mages), [
      { text: 'Ashen Lord', team: 2 }, { text: ' slew ' }, { text: 'Ash', team: 1 }, { text: ' near Bob' },
    ]);
    assert.deepEqual(feedPieces('', mages), []);
  });

  test('it takes the lines of its mode, merges repeats, and keeps them in the chat unless told not to', () => {
    const feed = new ClassicViewFeed(prefs({ 'hud.arenaFeed': 'kills', 'hud.arenaFeedChat': '0' }));
    assert.equal(feed.offer('Ash slew Bo', 'kills', () => [{ text: 'Ash slew Bo' }], feedback, 0), false, 'shown in the feed, left out of the chat');
    assert.equal(feed.offer('hello', 'chat', () => [{ text: 'hello' }], feedback, 0), true, 'a chat line is not the feed\'s');
    feed.offer('Ash slew Bo', 'kills', () => [{ text: 'Ash slew Bo' }], feedback, 10);
    assert.deepEqual(feed.texts(), ['Ash slew Bo x2']);
    assert.equal(feed.offer('Cy slew Di', 'kills', () => [{ text: 'Cy slew Di' }], { hitText: false, killBanners: true }, 20), false, 'kills still go to the feed when banners show');
    const off = new ClassicViewFeed(prefs({}));
    assert.equal(off.offer('Ash slew Bo', 'kills', () => { throw new Error('not asked'); }, feedback, 0), true, 'off by default in Classic');
  });

  test('its lines lie in the band clear of the status lines, fade at the end of their life and go', () => {
    const feed = new ClassicViewFeed(prefs({ 'hud.arenaFeed': 'all', 'hud.arenaFeedSize': 'small' }));
    feed.offer('Ash slew Bo', 'kills', () => [{ text: 'Ash', team: 1 }, { text: ' slew Bo' }], feedback, 0);
    const obstacles = [{ left: 4, top: 40, right: 100, bottom: 53 }];
    const [line] = feed.lines(view, 0, [], measure, 100);
    assert.equal(line.y, 36, 'from 32 + 4 below the view\'s top');
    assert.equal(line.x, 4);
    assert.equal(line.opacity, 1);
    const below = feed.lines(view, 39, obstacles, measure, 100)[0];
    assert.equal(below.y, 43, 'below the shrine bars');
    assert.equal(below.x, 108, 'right of the status line it meets');
    assert.equal(feed.fading(FEED_LIFE_MS - 500), true);
    assert.ok(feed.lines(view, 0, obstacles, measure, FEED_LIFE_MS - 450)[0].opacity < 1);
    assert.deepEqual(feed.lines(view, 0, obstacles, measure, FEED_LIFE_MS + 1), []);
    assert.deepEqual(feed.lines({ ...view, h: 100 }, 0, [], measure, 0), [], 'no band in a view too low for two lines');
  });
});

describe('the countdown in the view', () => {
  /** A kit that records what it writes. */
  function recordingKit() {
    const written = [];
    return { written, measure: (text) => text.length * 6, outlined: (_ctx, text, x, y) => written.push({ text, x, y }) };
  }
  const ctx = { save() {}, restore() {}, translate(x, y) { this.at = [x, y]; }, scale(s) { this.s = s; }, globalAlpha: 1 };
  const view = { x: 110, y: 10, w: 420, h: 313 };

  test('before the start the line at 32 % and the number at 55 %; before the end 64 below the top', () => {
    const kit = recordingKit();
    const frame = countdownFrame({ phase: 2, countS: 5, leftMs: 3000, at: 0, goAt: 3000 }, 500, true);
    const box = drawCountdown(ctx, kit, view, frame);
    assert.deepEqual(kit.written.map((entry) => entry.text), ['Match starting in', '3']);
    assert.deepEqual(ctx.at, [320, 10 + Math.round(313 * 0.55)]);
    assert.equal(ctx.s, COUNTDOWN_SCALE, 'with reduced motion the number does not pop');
    assert.equal(box.w, 6 * COUNTDOWN_SCALE);
    const end = countdownFrame({ phase: 4, countS: 0, leftMs: 5000, at: 0, goAt: 0 }, 1000, true);
    drawCountdown(ctx, kit, view, end);
    assert.deepEqual(ctx.at, [320, 74]);
    assert.equal(drawCountdown(ctx, kit, view, countdownFrame(null, 0, true)), null);
  });
});

test('a feed turned on after a repaint while it was off takes the next line', () => {
  const stored = { 'hud.arenaFeed': 'off' };
  const feed = new ClassicViewFeed({ get: (name) => stored[name] ?? '' });
  assert.deepEqual(feed.lines({ x: 0, y: 0, w: 420, h: 313 }, 0, [], (text) => text.length * 6, 0), []);
  stored['hud.arenaFeed'] = 'all';
  feed.offer('Ash slew Bo', 'kills', () => [{ text: 'Ash slew Bo' }], { hitText: false, killBanners: false }, 0);
  assert.deepEqual(feed.texts(), ['Ash slew Bo']);
});
