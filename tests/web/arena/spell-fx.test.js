import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { MOST_FLIGHTS, MOST_SECONDARIES, NO_ART, SpellFx } from '../../../web/arena/index.js';
import { BOLT, EFFECT, PROJECTILE, TARGET } from '../../fixtures/spells/spell-file-builder.js';
import { DT, bodyAt, near, room, seeded, spellArena, spellsOf } from './spell-kit.js';

const EAST = 3072;
const spells = spellsOf([
  [1, 'Spark', PROJECTILE, { velocity: 400, death_imagenum: 31, death_image_timer_max: 100, death_sound: 16, effect_sound: 18, imagenum: 30, miss_sound: 44 }],
  [2, 'Shock Bolt', BOLT, { range: 600, max_timer: 300, imagenum: 40, effect_imagenum: 41, effect_sound: 19, object_spacing: 16, duration_timer: 200 }],
  [3, 'Splitter', PROJECTILE, { velocity: 300, death_imagenum: 31, death_effect: 3, death_effect_chance: 100, num_projectiles: 3, duration_timer: 30, horizontal_spread: 1024 }],
  [4, 'Shrapnel', PROJECTILE, { velocity: 300, death_imagenum: 31, death_effect: 5, death_effect_chance: 100, duration_timer: 30 }],
  [5, 'Shard', PROJECTILE, { velocity: 200, num_projectiles: 256, duration_timer: 5000, cast_angle: 80, vertical_spread: 10 }],
  [6, 'Pebble', PROJECTILE, { velocity: 0, gravity: 1, max_step: 8, num_projectiles: 1, duration_timer: 5000 }],
  [7, 'Pebble Burst', PROJECTILE, { velocity: 300, death_effect: 6, death_effect_chance: 100, duration_timer: 20 }],
  [8, 'Glow', EFFECT, { overlay_imagenum: 48, overlay_dur_type: 1, overlay_duration: 1200, overlay_image_timer: 90, overlay_height: 20 }],
  [9, 'Heal Other', TARGET, { target_spell_effect: 8, caster_spell_effect: 10, effect_sound: 21, miss_sound: 22, effect_sound_range: 500 }],
  [10, 'Caster Glow', EFFECT, { imagenum: 50, image_timer: 60 }],
]);
const spell = (id) => spells.get(id);

/** Art that knows every image as 40 × 40 with 10 frames. */
const ART = { ...NO_ART, imageSize: () => ({ width: 40, height: 40 }), frameCount: () => 10 };

function setup({ world = room(20, 8), art = ART, self = { id: 1, x: 100, y: 100, z: 0, height: 54 }, seed = 7 } = {}) {
  const played = [];
  const me = { ...self };
  const fx = new SpellFx({ arena: world.arena, spells, self: () => me, art, sound: { play: (sound, place) => played.push([sound, place]) }, seed });
  return { fx, played, world, me };
}

/** Runs frames at the fixed frame time. */
function frames(fx, count, now, bodies) {
  let t = now;
  for (let i = 0; i < count; i++) {
    t += DT * 1000;
    fx.update(DT, t, bodies);
  }
  return t;
}

const deathSounds = (played) => played.filter(([sound]) => sound === 16).length;

describe('matching flights with the server', () => {
  test('a replayed projectile and spell impact give exactly one burst', () => {
    for (let seed = 1; seed <= 5; seed++) {
      seeded(seed, (random) => {
        const { fx, played } = setup({ seed });
        const target = bodyAt(9, 500 + random.int(0, 200), 200, 0);
        const bodies = [target];
        const projectile = { id: 3, spellId: 1, x: 200, y: 200, z: 0, direction: EAST, pitch: 0, group: 7, speed: 400, crouching: false };
        let now = 1000;
        fx.projectile(projectile, now);
        for (let i = 0; i < 600 && fx.flights.size > 0; i++) now = frames(fx, 1, now, bodies);
        assert.equal(fx.flights.size, 0, 'stopped at the body');
        now += random.int(0, 1400);
        const impact = { casterId: 3, group: 7, index: 0, spellId: 1, x: target.x - 11, y: 200, z: 54, targetId: 9 };
        fx.impact(impact, now);
        fx.projectile(projectile, now + 10);
        fx.impact(impact, now + 20);
        frames(fx, 10, now + 20, bodies);
        assert.equal(deathSounds(played), 1);
        assert.equal(fx.flights.size, 0, 'a replayed flight is not launched again');
      });
    }
  });

  test('the server impact of a flight still in the air ends it there once', () => {
    const { fx, played } = setup();
    fx.projectile({ id: 3, spellId: 1, x: 200, y: 200, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000);
    frames(fx, 5, 1000, []);
    fx.impact({ casterId: 3, group: 1, index: 0, spellId: 1, x: 260, y: 200, z: 54, targetId: 0 }, 1100);
    fx.impact({ casterId: 3, group: 1, index: 0, spellId: 1, x: 260, y: 200, z: 54, targetId: 0 }, 1200);
    assert.equal(fx.flights.size, 0);
    assert.equal(deathSounds(played), 1);
    assert.equal(fx.bursts[0].x, 260);
  });

  test('the server impact for an own predicted missile that already burst at the same body adds no second burst', () => {
    for (const serverFirst of [true, false]) {
      const { fx, played } = setup();
      const target = bodyAt(9, 400, 100, 0);
      fx.predict(spell(1), { owner: 1, x: 100, y: 100, z: 0, eye: 54, direction: EAST, pitch: 0 }, 1000);
      const now = frames(fx, 120, 1000, [target]);
      assert.equal(deathSounds(played), 1, 'burst locally');
      const projectile = { id: 1, spellId: 1, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 4, speed: 400 };
      const impact = { casterId: 1, group: 4, index: 0, spellId: 1, x: 389, y: 100, z: 54, targetId: 9 };
      if (serverFirst) {
        fx.projectile(projectile, now);
        fx.impact(impact, now + 10);
      } else {
        fx.impact(impact, now);
        fx.projectile(projectile, now + 10);
      }
      assert.equal(deathSounds(played), 1, serverFirst ? 'projectile, then impact' : 'impact before the projectile');
      assert.equal(fx.flights.size, 0);
    }
  });

  test('an impact at another body than the local stop bursts at the server\'s point', () => {
    const { fx, played } = setup();
    fx.predict(spell(1), { owner: 1, x: 100, y: 100, z: 0, eye: 54, direction: EAST, pitch: 0 }, 1000);
    const now = frames(fx, 120, 1000, [bodyAt(9, 400, 100, 0)]);
    fx.projectile({ id: 1, spellId: 1, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 4, speed: 400 }, now);
    fx.impact({ casterId: 1, group: 4, index: 0, spellId: 1, x: 300, y: 100, z: 54, targetId: 8 }, now + 10);
    assert.equal(deathSounds(played), 2);
    assert.equal(fx.bursts.at(-1).x, 300);
  });

  test('a refused cast drops its predicted flights; the server speed rescales the next prediction', () => {
    const { fx } = setup();
    fx.predict(spell(1), { owner: 1, x: 100, y: 100, z: 0, eye: 54, direction: EAST, pitch: 0 }, 1000);
    assert.equal(fx.flights.size, 1);
    fx.refused(1);
    assert.equal(fx.flights.size, 0);
    fx.predict(spell(1), { owner: 1, x: 100, y: 100, z: 0, eye: 54, direction: EAST, pitch: 0 }, 1000);
    fx.projectile({ id: 1, spellId: 1, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 2, speed: 800 }, 1010);
    assert.deepEqual([...fx.flights.keys()], ['1:2:0']);
    near(fx.flights.get('1:2:0').flight.vx, 800 * 1.085, 1e-9, 'rescaled');
    fx.predict(spell(1), { owner: 1, x: 100, y: 100, z: 0, eye: 54, direction: EAST, pitch: 0 }, 1020);
    const predicted = [...fx.flights.values()].at(-1).flight;
    near(predicted.vx, 800 * 1.085, 1e-9, 'the last server speed');
  });

  test('a flight of another caster passing the player plays its miss sound once', () => {
    const { fx, played } = setup({ self: { id: 1, x: 300, y: 130, z: 0, height: 54 } });
    fx.projectile({ id: 3, spellId: 1, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000);
    frames(fx, 120, 1000, []);
    assert.equal(played.filter(([sound]) => sound === 44).length, 1);
  });
});

describe('bolts', () => {
  test('a bolt whose server stop lies short of the predicted end drops the segments beyond it and bursts at the stop', () => {
    const { fx, played } = setup({ world: room(20, 4) });
    fx.predictBolt(spell(2), { owner: 1, from: { x: 100, y: 100, z: 54 }, direction: EAST, pitch: 0, distance: 500 }, 1000);
    fx.bolt({ id: 1, spellId: 2, group: 3, speed: 0, targetId: 0, distance: 500, direction: EAST, pitch: 0 }, 1005, { x: 100, y: 100, z: 54 });
    let now = frames(fx, 12, 1005, []);
    const beam = fx.beams.get('1:3');
    assert.ok(beam, 'the prediction takes the server key');
    assert.ok(beam.segments.some((segment) => segment.at > 200), 'the front has passed 200');
    fx.impact({ casterId: 1, group: 3, index: 0, spellId: 2, x: 300, y: 100, z: 54, targetId: 0 }, now);
    near(beam.end, 200, 1e-6, 'the end at the stop');
    assert.ok(beam.segments.every((segment) => segment.at <= 200));
    now = frames(fx, 30, now, []);
    const landing = fx.bursts.find((burst) => burst.field === 'effect_imagenum');
    assert.ok(landing, 'the landing burst');
    near(landing.x, 300, 1e-6, 'at the stop');
    assert.equal(played.filter(([sound]) => sound === 19).length, 1);
    frames(fx, 60, now, []);
    assert.equal(fx.beams.size, 0, 'gone once landed and its segments died');
  });

  test('a bolt with range 600 and max_timer 300 places its segments at 2000 units a second, at most 48', () => {
    const { fx } = setup({ world: room(20, 4) });
    fx.bolt({ id: 3, spellId: 2, group: 1, speed: 0, targetId: 0, distance: 0, direction: EAST, pitch: 0 }, 1000, { x: 100, y: 100, z: 54 });
    const beam = fx.beams.get('3:1');
    near(beam.speed, 2000, 1e-9, 'speed');
    frames(fx, 6, 1000, []);
    assert.ok(beam.segments.length > 0 && beam.segments.at(-1).at <= 2000 * 0.1 + 1e-9);
    frames(fx, 60, 1100, []);
    assert.ok(beam.placed <= 48);
  });

  test('a homing beam is simulated for at most its 10-second life', () => {
    const { fx } = setup({ world: room(20, 20) });
    const target = bodyAt(9, 900, 900, 0);
    fx.update(DT, 1000, [target]);
    fx.bolt({ id: 3, spellId: 2, group: 1, speed: 1, targetId: 0, distance: 32767, direction: EAST, pitch: 0, homeId: 9, homeConeDeg: 180, homeTurnDegS: 720 },
      1000, { x: 100, y: 100, z: 54 });
    const beam = fx.beams.get('3:1');
    assert.ok(beam.path.length <= Math.ceil(10 / 0.033) + 2, `${beam.path.length} points`);
    assert.ok(beam.path.length > 100);
  });
});

describe('bursts and secondary missiles', () => {
  test('a burst at a wall is pulled back into the open along the missile\'s path, at most half the image width', () => {
    const world = spellArena(['######', '#...##', '######']);
    const { fx } = setup({ world });
    fx.projectile({ id: 3, spellId: 1, x: 100, y: 96, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000);
    frames(fx, 60, 1000, []);
    const [burst] = fx.bursts;
    assert.ok(burst.x < 256, `drawn in the open at ${burst.x}`);
    assert.ok(burst.depthBias > 0 && burst.depthBias <= 16);
    near(burst.z, 54 - 20, 1e-9, 'its middle at the point');
  });

  test('a chain of secondary effects stops at depth 8', () => {
    const { fx } = setup({ world: room(40, 40) });
    let deepest = 0;
    fx.projectile({ id: 3, spellId: 3, x: 1200, y: 1200, z: 0, direction: EAST, pitch: 0, group: 1, speed: 300 }, 1000);
    let now = 1000;
    for (let i = 0; i < 600; i++) {
      now += DT * 1000;
      fx.update(DT, now, []);
      for (const flight of fx.flights.values()) deepest = Math.max(deepest, flight.depth);
      assert.ok(fx.secondaries <= MOST_SECONDARIES);
    }
    assert.equal(deepest, 8);
    assert.equal(fx.flights.size, 0, 'the chain ends');
  });

  test('secondary missiles stop at 400 at once, counted before each', () => {
    const { fx } = setup({ world: room(40, 40) });
    fx.projectile({ id: 3, spellId: 4, x: 1200, y: 1200, z: 0, direction: EAST, pitch: 0, group: 1, speed: 300 }, 1000);
    fx.projectile({ id: 3, spellId: 4, x: 1200, y: 1300, z: 0, direction: EAST, pitch: 0, group: 2, speed: 300 }, 1000);
    frames(fx, 10, 1000, []);
    assert.equal(fx.secondaries, MOST_SECONDARIES);
    assert.equal([...fx.flights.values()].filter((flight) => flight.depth === 1).length, 400);
  });

  test('a secondary missile resting on the floor hits nobody', () => {
    const { fx } = setup({ world: room(20, 8) });
    const body = bodyAt(9, 330, 200, 0);
    fx.projectile({ id: 3, spellId: 7, x: 300, y: 200, z: 0, direction: EAST, pitch: 0, group: 1, speed: 300 }, 1000);
    let now = frames(fx, 3, 1000, [body]);
    assert.equal(fx.secondaries, 1);
    now = frames(fx, 120, now, []);
    const [pebble] = fx.flights.values();
    assert.equal(pebble.flight.vz, 0, 'resting');
    pebble.flight.x = 330;
    pebble.flight.y = 200;
    frames(fx, 5, now, [body]);
    assert.equal(fx.flights.size, 1, 'passes the body it lies at');
  });
});

describe('without art or sound and with bad input', () => {
  test('with no art bursts still live their frame time and nothing is drawn', () => {
    const { fx } = setup({ art: NO_ART });
    fx.projectile({ id: 3, spellId: 1, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000);
    fx.impact({ casterId: 3, group: 1, index: 0, spellId: 1, x: 150, y: 100, z: 54, targetId: 0 }, 1000);
    assert.equal(fx.bursts.length, 1);
    assert.equal(fx.bursts[0].frames, 1);
    fx.update(DT, 1099, []);
    assert.equal(fx.bursts.length, 1);
    assert.deepEqual(fx.billboards(1099), []);
    fx.update(DT, 1100, []);
    assert.equal(fx.bursts.length, 0, 'one frame of 100 ms');
    const silent = new SpellFx({ arena: room(4, 4).arena, spells, self: () => ({ id: 1, x: 0, y: 0, z: 0, height: 54 }) });
    silent.projectile({ id: 3, spellId: 1, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 0);
    silent.update(DT, 16, []);
  });

  test('events of unknown spells are skipped', () => {
    const { fx } = setup();
    fx.projectile({ id: 3, spellId: 999, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000);
    fx.impact({ casterId: 3, group: 1, index: 0, spellId: 999, x: 150, y: 100, z: 54, targetId: 0 }, 1000);
    fx.bolt({ id: 3, spellId: 999, group: 1, speed: 0, targetId: 0, distance: 0, direction: EAST, pitch: 0 }, 1000, { x: 0, y: 0, z: 0 });
    fx.fork({ casterId: 3, spellId: 999, x: 0, y: 0, z: 0, forks: [{ targetId: 2, x: 10, y: 10, z: 10 }] }, 1000);
    assert.equal(fx.active(), 0);
  });

  test('10000 projectile messages in a second keep at most 2048 flights and frames bounded', () => {
    const { fx } = setup({ world: room(64, 64) });
    for (let i = 0; i < 10000; i++) {
      fx.projectile({ id: 2 + (i % 8), spellId: 1, x: 200 + (i % 3000), y: 200 + (i % 2000), z: NaN, direction: i, pitch: Infinity, group: i, speed: 1e9 }, 1000 + i / 10);
    }
    assert.ok(fx.flights.size <= MOST_FLIGHTS);
    fx.update(1e9, 2000, [bodyAt(1, 500, 500)]);
    for (const { flight } of fx.flights.values()) assert.ok([flight.x, flight.y, flight.z, flight.vx].every(Number.isFinite));
  });
});

describe('overlays and targeted casts', () => {
  test('a targeted cast puts the effect on the target and the caster, and plays its sound at the target', () => {
    const { fx, played } = setup();
    const target = () => ({ x: 300, y: 300, z: 0 });
    const caster = () => ({ x: 100, y: 100, z: 0 });
    fx.targeted({ id: 3, spellId: 9, targetId: 4, resisted: false }, 1000, { target, caster });
    assert.deepEqual(fx.overlays.map((o) => [o.spellId, o.until - o.bornAt, o.frameMs, o.lift]), [[8, 1200, 90, 20], [10, 700, 60, 16]]);
    assert.deepEqual(played, [[21, { x: 300, y: 300, range: 500 }]]);
    fx.targeted({ id: 3, spellId: 9, targetId: 1, resisted: true }, 1000, { target, caster });
    assert.deepEqual(played.at(-1), [22, undefined], 'resisted on the player himself: the miss sound without a place');
    assert.equal(fx.overlays.length, 3);
    frames(fx, 80, 1000, []);
    assert.equal(fx.overlays.length, 0);
  });

  test('druid moments carry the Druid\'s own sound with the ordinary one as its fall-back; a resisted one stays ordinary', () => {
    const druidSpells = spellsOf([
      [400, 'Thorn Shot', PROJECTILE, { velocity: 600, death_imagenum: 31 }],
      [402, 'Snaring Roots', TARGET, { effect_sound: 31, miss_sound: 22, effect_sound_range: 500 }],
      [404, 'Briar Wall', 2, {}],
    ]);
    const played = [];
    const fx = new SpellFx({ arena: room(20, 8).arena, spells: druidSpells, self: () => ({ id: 1, x: 100, y: 100, z: 0, height: 54 }), art: ART,
      sound: { play: (sound, place) => played.push([sound, place]) } });
    const target = () => ({ x: 300, y: 300, z: 0 });
    fx.impact({ casterId: 3, group: 1, index: 0, spellId: 400, x: 260, y: 200, z: 54, targetId: 0 }, 1000);
    fx.targeted({ id: 3, spellId: 402, targetId: 4, resisted: false }, 1000, { target, caster: target });
    fx.targeted({ id: 3, spellId: 402, targetId: 1, resisted: false }, 1000, { target, caster: target });
    fx.targeted({ id: 3, spellId: 402, targetId: 4, resisted: true }, 1000, { target, caster: target });
    fx.castSounds(druidSpells.get(404));
    assert.deepEqual(played, [
      [0, { x: 260, y: 200, range: 0, gain: 1, druid: 'thorn-shot-impact', spellId: 400 }],
      [31, { x: 300, y: 300, range: 500, druid: 'root-grab', spellId: 402 }],
      [31, { druid: 'root-grab', spellId: 402 }],
      [22, { x: 300, y: 300, range: 500 }],
      [0, { druid: 'briar-wall-rise', spellId: 404 }],
    ]);
  });

  test('an overlay goes early when its keep test says no', () => {
    const { fx } = setup();
    let keep = true;
    fx.effectOn(spell(8), () => ({ x: 1, y: 1, z: 1 }), 1000, () => keep);
    fx.update(DT, 1100, []);
    assert.equal(fx.overlays.length, 1);
    keep = false;
    fx.update(DT, 1116, []);
    assert.equal(fx.overlays.length, 0);
  });

  test('billboards of flights, bursts and beams are never targets', () => {
    const { fx } = setup({ world: room(20, 4) });
    fx.projectile({ id: 3, spellId: 1, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000);
    fx.bolt({ id: 3, spellId: 2, group: 1, speed: 0, targetId: 0, distance: 0, direction: EAST, pitch: 0 }, 1000, { x: 100, y: 100, z: 54 });
    frames(fx, 6, 1000, []);
    const kinds = fx.billboards(1100).map((billboard) => [billboard.kind, billboard.noTarget]);
    assert.ok(kinds.some(([kind]) => kind === 'flight'));
    assert.ok(kinds.some(([kind]) => kind === 'beam'));
    assert.ok(kinds.every(([, noTarget]) => noTarget === true));
  });

  test('a skinned flight shows its skin\'s flight part, and its burst the impact part; the unskinned none', () => {
    const art = { ...ART, skin: (caster) => (caster === 3 ? 'ember' : null) };
    const { fx } = setup({ world: room(20, 4), art });
    fx.projectile({ id: 3, spellId: 1, x: 100, y: 100, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000);
    fx.projectile({ id: 4, spellId: 1, x: 100, y: 150, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000);
    const flying = fx.billboards(1001).map((board) => [board.kind, board.skin && { ...board.skin }, board.fx.field]);
    assert.deepEqual(flying, [['flight', { key: 'ember', part: 'flight' }, 'imagenum'], ['flight', null, 'imagenum']]);
    fx.impact({ casterId: 3, group: 1, index: 0, spellId: 1, x: 300, y: 100, z: 30, targetId: 0 }, 1100);
    fx.impact({ casterId: 4, group: 1, index: 0, spellId: 1, x: 300, y: 150, z: 30, targetId: 0 }, 1100);
    const bursts = fx.billboards(1101).filter((board) => board.kind === 'burst').map((board) => [board.skin && { ...board.skin }, board.fx.field]);
    assert.deepEqual(bursts, [[{ key: 'ember', part: 'impact' }, 'death_imagenum'], [null, 'death_imagenum']]);
  });
});

describe('the remade spells\' look', () => {
  const remade = spellsOf([
    [1, 'Spark', PROJECTILE, { velocity: 400, imagenum: 30, death_imagenum: 31 }],
    [357, 'Mending Burst II', PROJECTILE, { velocity: 400, imagenum: 30, death_imagenum: 31 }],
    [466, 'Shock Ball II', PROJECTILE, { velocity: 400, imagenum: 37, death_imagenum: 16 }],
    [471, 'Druid Bolt', PROJECTILE, { velocity: 400, imagenum: 30, death_imagenum: 31 }],
    [472, 'Druid Glow', PROJECTILE, { velocity: 400, imagenum: 30, death_imagenum: 31 }],
  ]);

  test('flights and bursts are drawn at the rank\'s image scale and brightness', () => {
    const fx = new SpellFx({ arena: room(40, 12).arena, spells: remade, self: () => ({ id: 1, x: 100, y: 100, z: 0, height: 54 }), art: ART, sound: { play: () => {} }, seed: 1 });
    const ids = [1, 357, 466, 471, 472];
    ids.forEach((spellId, i) => fx.projectile({ id: 3 + i, spellId, x: 100, y: 150 + i * 64, z: 0, direction: EAST, pitch: 0, group: 1, speed: 400 }, 1000));
    const flying = fx.billboards(1001).map((board) => [board.spellId, board.kind, board.squash, board.bright]);
    assert.deepEqual(flying, [[1, 'flight', 1, 1], [357, 'flight', 1.1, 1], [466, 'flight', 4, 1], [471, 'flight', 1.25, 1], [472, 'flight', 1, 1.4]]);
    ids.forEach((spellId, i) => fx.impact({ casterId: 3 + i, group: 1, index: 0, spellId, x: 300, y: 150 + i * 64, z: 30, targetId: 0 }, 1100));
    const bursts = fx.billboards(1101).filter((board) => board.kind === 'burst').map((board) => [board.spellId, board.squash, board.bright]);
    assert.deepEqual(bursts, [[1, 1, 1], [357, 1.15, 1], [466, 1.5, 1], [471, 1.25, 1], [472, 1, 1.4]]);
  });
});
