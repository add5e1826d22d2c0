// The Wild Hotbar's hand on the spell bar and in the casts, and the aim assist's view: the
// drawn view's half angles and the renderer's projection.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { screenPick } from '../../../web/arena/index.js';
import { AimView } from '../../../web/arena-screen/aim-view.js';
import { HudFeed } from '../../../web/arena-screen/hud-feed.js';
import { barSpells, wildLevelOf } from '../../../web/arena-screen/wild-hand.js';
import { projectPoint } from '../../../web/render/view-queries.js';
import { EFFECT, PROJECTILE } from '../../fixtures/spells/spell-file-builder.js';
import { bodyAt, open, room, spellsOf } from '../arena/spell-kit.js';

const ECHO = 538;
const EAST = 3072;
const spells = spellsOf([
  [1, 'Spark', PROJECTILE, { fatigue: 10 }],
  [5, 'Frost Lance', PROJECTILE, { fatigue: 10 }],
  [9, 'Stone Fist', PROJECTILE, { fatigue: 10 }],
  [ECHO, 'Echo', EFFECT, {}],
]);
const hand = (keys, levels) => ({ wildHotbar: { keys, levels, deaths: 0, every: 2 } });

describe('the wild hand', () => {
  test('the bar holds the dealt spells while a hand is dealt, else the own readied ones', () => {
    const cases = [
      ['no hand', {}, [1, 0, 2]],
      ['the hand cleared', { wildHotbar: null }, [1, 0, 2]],
      ['a hand of three', hand([5, 9, 1], [7, 2, 4]), [5, 9, 1]],
      ['an empty or broken key is an empty slot', hand([5, 0, -3, 2.5], [7, 0, 1, 1]), [5, 0, 0, 0]],
      ['an empty hand empties the bar', hand([], []), []],
    ];
    for (const [what, session, bar] of cases) assert.deepEqual(barSpells(session, [1, 0, 2]), bar, what);
  });

  test('a cast takes the dealt level: the selected slot\'s, else the first slot holding the spell', () => {
    const session = hand([5, 9, 5], [7, 2, 4]);
    const cases = [
      [0, 5, 7],
      [2, 5, 4],
      [1, 5, 7],
      [1, 9, 2],
      [0, 1, null],
    ];
    for (const [selected, id, level] of cases) assert.equal(wildLevelOf(session, selected)({ id }), level, `slot ${selected}, spell ${id}`);
    assert.equal(wildLevelOf({}, 0)({ id: 5 }), null, 'no hand: the own level');
    assert.equal(wildLevelOf(hand([5], []), 0)({ id: 5 }), null, 'a slot without its level');
  });

  test('the spell bar shows the hand with what each dealt spell costs at its level', () => {
    const session = {
      ...hand([5, 0, ECHO, 1], [7, 0, 4, 2]),
      vitals: { hp: 10, maxHp: 10, mana: 100000, maxMana: 100000, fatigue: 10000, maxFatigue: 10000 },
      progress: { level: 10 },
      castDelayMs: 400,
    };
    const facts = {
      session, spellBook: spells, slots: () => barSpells(session, [1, 9]), lastCastAt: () => -Infinity, quickness: () => 80, spellLevel: () => 3,
    };
    const feed = new HudFeed(/** @type {any} */ ({}), /** @type {any} */ (facts));
    const bar = feed.slotsView(10000).map((slot) => slot && [slot.spellId, slot.sp, slot.usable]);
    assert.deepEqual(bar, [[5, 700, true], null, [ECHO, 400, true], [1, 200, true]], 'Echo costs its dealt level in the hand');
    session.wildHotbar = null;
    const own = feed.slotsView(10000).map((slot) => slot && [slot.spellId, slot.sp]);
    assert.deepEqual(own, [[1, 300], [9, 300]], 'the own spells at their list level once the hand ends');
  });
});

describe('the aim assist\'s view', () => {
  // A tall room; the eye at 40 looks east along y = 300.
  const world = room(14, 14, { '.': open(0, 1000) });
  const eye = { x: 100, y: 300, z: 40 };
  const camera = { x: eye.x, y: eye.y, z: eye.z, yaw: 0, pitch: 0 };
  const renderer = { screenPoint: (x, y, z, out) => projectPoint(camera, true, x, y, z, out) };
  const aim = { from: eye, direction: EAST, pitch: 0, range: 1000 };
  // 300 ahead: one body 32 degrees above the aim, one 38 degrees beside it.
  const high = bodyAt(1, 400, 300, 40 + Math.round(300 * Math.tan((32 * Math.PI) / 180)));
  const beside = bodyAt(2, 400, 300 + Math.round(300 * Math.tan((38 * Math.PI) / 180)), 13);

  test('its half angles follow the field of view and the drawn view\'s shape', () => {
    const view = new AimView(() => renderer);
    assert.deepEqual([view.halfWidthDeg, view.halfHeightDeg], [45, 30], 'before the view is sized');
    view.fit(2 * Math.atan(1.6 * 0.7), 1024, 640);
    assert.ok(Math.abs(view.halfWidthDeg - (Math.atan(1.12) * 180) / Math.PI) < 1e-9);
    assert.ok(Math.abs(view.halfHeightDeg - (Math.atan(0.7) * 180) / Math.PI) < 1e-9);
    view.fit(Number.NaN, 0, 640);
    assert.ok(Math.abs(view.halfHeightDeg - (Math.atan(0.7) * 180) / Math.PI) < 1e-9, 'a view without a size keeps the last');
  });

  test('a body high in the drawn view is picked, where the default view\'s 30 degrees would leave it out', () => {
    const view = new AimView(() => renderer);
    assert.equal(screenPick(world.arena, { ...aim, bodies: [high, beside], ...view })?.id, 2, 'the default view');
    view.fit(2 * Math.atan(1.6 * 0.7), 1024, 640);
    assert.equal(screenPick(world.arena, { ...aim, bodies: [high, beside], ...view })?.id, 1);
  });

  test('the renderer\'s projection picks as the flat geometry does, and skips what it cannot see', () => {
    const view = new AimView(() => renderer);
    view.fit(2 * Math.atan(1.6 * 0.7), 1024, 640);
    const left = bodyAt(3, 400, 300 - 60, 13);
    const right = bodyAt(4, 400, 300 + 40, 13);
    for (const bodies of [[left, right], [right, left], [left, beside], [high, left]]) {
      const projected = screenPick(world.arena, { ...aim, bodies, ...view });
      const flat = screenPick(world.arena, { ...aim, bodies, ...view, project: null });
      assert.equal(projected?.id, flat?.id, bodies.map((body) => body.id).join());
    }
    const blind = new AimView(() => ({ screenPoint: () => null }));
    assert.equal(screenPick(world.arena, { ...aim, bodies: [left], ...blind }), null);
    const none = new AimView(() => null);
    assert.equal(screenPick(world.arena, { ...aim, bodies: [left], ...none }), null, 'no renderer drawing yet');
  });
});
