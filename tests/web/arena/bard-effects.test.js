import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { BardEffects, BillboardPool } from '../../../web/arena/index.js';

/** Art that is ready for the keys given (all when none are given), 4 frames of 100 ms, and remembers what was asked. */
function art(readyKeys = null) {
  const asked = [];
  return {
    asked,
    readyKeys,
    ready(key) {
      return this.readyKeys === null || this.readyKeys.includes(key);
    },
    request: (key, part) => asked.push(`${key}|${part}`),
    frames: () => 4,
    frameMs: () => 100,
  };
}

const SELF = 9;
const places = new Map([[3, { x: 100, y: 200, z: 0 }], [4, { x: 500, y: 500, z: 16 }], [5, { x: 700, y: 100, z: 0 }], [SELF, { x: 0, y: 0, z: 0 }]]);
const placeOf = (id) => places.get(id) ?? null;
const song = (fields) => ({ bardId: 3, kind: 0, songId: 531, stacks: 1, flags: 0, radius: 224, durationMs: 0, targets: [], ...fields });
const targets = (...ids) => ids.map((id) => ({ id }));

function frame(effects, now) {
  const out = [];
  const pool = new BillboardPool();
  effects.billboards(out, pool, now, placeOf, SELF);
  return out;
}

/** What a frame shows, as "key@x,y" (decals) or "key^x,y" (standing art). */
function shown(effects, now) {
  return frame(effects, now).map((b) => (b.decal ? `${b.decal.art}@${b.x},${b.y}` : `${b.skin.key}^${b.x},${b.y}`)).sort();
}

describe('BardEffects songs', () => {
  test('a song ring shows at its bard every frame while the song plays, and goes when it stops', () => {
    const effects = new BardEffects(art(['bard-song-ring-gold']));
    effects.bardSong(song({}), 0, placeOf);
    effects.bardSong(song({ songId: 532, flags: 16 }), 0, placeOf);
    const out = frame(effects, 250);
    assert.equal(out.length, 1, 'the green ring\'s art is not ready');
    assert.deepEqual([out[0].x, out[0].y, out[0].decal.art, out[0].decal.part, out[0].decal.frame], [100, 200, 'bard-song-ring-gold', 'flight', 2]);
    assert.ok(Math.abs(out[0].decal.size - 2 * 531.332) < 1e-9);
    effects.bardSong(song({ flags: 2 }), 300, placeOf);
    assert.equal(frame(effects, 350).length, 0);
  });

  test('art that is not loaded is asked for once and nothing is drawn; unknown songs are skipped', () => {
    const unready = art([]);
    const effects = new BardEffects(unready);
    effects.bardSong(song({ flags: 1 }), 0, placeOf);
    effects.bardSong(song({ songId: 9999 }), 0, placeOf);
    effects.bardSong(song({ kind: 2, songId: 9999, targets: targets(4) }), 0, placeOf);
    effects.bardSong(song({ kind: 2, songId: 100, targets: targets(4) }), 0, placeOf);
    for (let now = 0; now < 1000; now += 16) assert.equal(frame(effects, now).length, 0);
    assert.deepEqual(unready.asked, ['bard-march-of-haste-cast|impact', 'bard-song-ring-gold|flight']);
    assert.equal(effects.rings.length, 1);
    assert.equal(effects.overlays.length, 0, 'a one-shot flash whose art is not there is not kept');
  });

  test('the cast flash stands on the bard, never on the player himself', () => {
    const effects = new BardEffects(art(['bard-hymn-of-mending-cast']));
    effects.bardSong(song({ songId: 567, flags: 1 }), 0, placeOf);
    effects.bardSong(song({ bardId: SELF, songId: 532, flags: 1 }), 0, placeOf);
    const out = frame(effects, 120);
    assert.equal(out.length, 1);
    const [flash] = out;
    assert.deepEqual([flash.skin.key, flash.skin.part, flash.step, flash.height, flash.glow, flash.depthBias], ['bard-hymn-of-mending-cast', 'impact', 1, 80, 31, 4]);
    assert.deepEqual([flash.x, flash.y, flash.z], [100, 200, -2.5], 'its feet at 248/256 of its height on the body');
    assert.equal(flash.noTarget, true);
    assert.equal(frame(effects, 451).length, 0);
  });

  test('a refrain ring lasts its time beside the song ring, and the stopped flag ends it', () => {
    const effects = new BardEffects(art());
    effects.bardSong(song({ songId: 534, flags: 4, durationMs: 6000, radius: 112 }), 0, placeOf);
    assert.deepEqual(shown(effects, 100), ['bard-refrain-ring-blue@100,200']);
    assert.equal(frame(effects, 100)[0].decal.size, 531.332);
    assert.equal(effects.rings.length, 0, 'a refrain is not a song ring');
    assert.deepEqual(shown(effects, 6001), []);
    effects.bardSong(song({ songId: 534, flags: 4, durationMs: 6000 }), 7000, placeOf);
    effects.bardSong(song({ songId: 534, flags: 4 | 2 }), 7100, placeOf);
    assert.deepEqual(shown(effects, 7200), []);
  });

  test('a pulse lies on the floor, its motes on the targets for the pulse time and 100 ms, and thousands of targets stay bounded', () => {
    const effects = new BardEffects(art());
    const many = Array.from({ length: 5000 }, (_, i) => ({ id: i % 256 }));
    effects.bardSong(song({ kind: 1, songId: 532, bardId: 4, radius: 112, durationMs: 900, targets: many }), 1000, placeOf);
    assert.ok(effects.overlays.length <= 256);
    const during = frame(effects, 1150);
    const pulse = during.filter((b) => b.decal);
    assert.equal(pulse.length, 1);
    assert.deepEqual([pulse[0].decal.art, pulse[0].decal.part, pulse[0].decal.frame], ['bard-song-pulse-green', 'impact', 1]);
    assert.ok(Math.abs(pulse[0].decal.size - 503.849) < 1e-9);
    const motes = during.filter((b) => b.skin);
    assert.deepEqual(motes.map((b) => b.skin.key).sort(), ['bard-song-mote-green', 'bard-song-mote-green', 'bard-song-mote-green'], 'on the placed targets but the player');
    assert.equal(motes[0].skin.part, 'flight');
    assert.equal(frame(effects, 1451).filter((b) => b.decal).length, 0, 'the pulse is gone after 4 frames and 50 ms');
    assert.equal(frame(effects, 1999).length, 3);
    assert.equal(frame(effects, 2000).length, 0);
  });

  test('a Ballad of Courage pulse also shields its targets; a mark event glints on them', () => {
    const effects = new BardEffects(art());
    effects.bardSong(song({ kind: 1, songId: 579, durationMs: 500, targets: targets(4) }), 0, placeOf);
    effects.bardSong(song({ kind: 3, songId: 410, targets: targets(5) }), 0, placeOf);
    assert.deepEqual(shown(effects, 10), [
      'bard-ballad-of-courage-shield^500,500', 'bard-shared-resist-glint^700,100', 'bard-song-mote-red-gold^500,500', 'bard-song-pulse-red-gold@100,200',
    ]);
  });
});

describe('BardEffects spells', () => {
  // [what, event fields, what shows 10 ms later]
  const cases = [
    ['Discord jars', { kind: 2, songId: 533, durationMs: 2500, targets: targets(4) }, ['bard-discord-jarred^500,500']],
    ['Lullaby marks', { kind: 2, songId: 536, durationMs: 2500, targets: targets(4, 5) }, ['bard-lullaby-mark^500,500', 'bard-lullaby-mark^700,100']],
    ['Hush marks', { kind: 2, songId: 539, durationMs: 1000, targets: targets(4) }, ['bard-hush-mark^500,500']],
    ['Lament marks', { kind: 2, songId: 568, durationMs: 6000, targets: targets(4) }, ['bard-lament-mark^500,500']],
    ['Hymn of Mending heals', { kind: 2, songId: 583, targets: targets(4) }, ['bard-hymn-of-mending-heal^500,500']],
    ['Echo repeats on the bard', { kind: 2, songId: 538 }, ['bard-echo-repeat^100,200']],
    ['Crescendo bursts at the bard', { kind: 2, songId: 540 }, ['bard-crescendo-burst@100,200']],
    ['Resounding Chord pushes, its echo too', { kind: 2, songId: 591, targets: targets(4) }, ['bard-resounding-chord-push^500,500']],
    ['Counterpoint cleanses', { kind: 2, songId: 572, targets: targets(5) }, ['bard-counterpoint-cleanse^700,100']],
    ['Warding Hum casts and shields', { kind: 2, songId: 580, durationMs: 5000, targets: targets(4) }, ['bard-warding-hum-cast^100,200', 'bard-warding-hum-shield^500,500']],
    ['Discordant Wave strips', { kind: 2, songId: 582, targets: targets(4) }, ['bard-discordant-wave-strip^500,500']],
    ['Brace bursts and shells', { kind: 2, songId: 596, targets: targets(4) }, ['bard-brace-cast@100,200', 'bard-brace-shell^500,500']],
    ['Rally bursts and lifts', { kind: 2, songId: 584, targets: targets(5) }, ['bard-rally-burst@100,200', 'bard-rally-lift^700,100']],
    ['Requiem marks', { kind: 2, songId: 587, durationMs: 8000, targets: targets(4) }, ['bard-requiem-mark^500,500']],
    ['a spell of no other class shows nothing', { kind: 2, songId: 410, targets: targets(4) }, []],
  ];
  for (const [what, fields, expected] of cases) {
    test(what, () => {
      const effects = new BardEffects(art());
      effects.bardSong(song(fields), 0, placeOf);
      assert.deepEqual(shown(effects, 10), expected);
    });
  }

  test('burst sizes: Crescendo by the radius, Brace 484, Rally 576', () => {
    const effects = new BardEffects(art());
    effects.bardSong(song({ kind: 2, songId: 540, radius: 112 }), 0, placeOf);
    effects.bardSong(song({ kind: 2, songId: 596, bardId: 4 }), 0, placeOf);
    effects.bardSong(song({ kind: 2, songId: 584, bardId: 5 }), 0, placeOf);
    assert.deepEqual(frame(effects, 10).map((b) => b.decal.size), [448, 484, 576]);
  });

  test('timed marks last the event\'s time, Brace 3000 ms when none is given', () => {
    const effects = new BardEffects(art());
    effects.bardSong(song({ kind: 2, songId: 536, durationMs: 1200, targets: targets(4) }), 0, placeOf);
    effects.bardSong(song({ kind: 2, songId: 596, targets: targets(5) }), 0, placeOf);
    assert.equal(frame(effects, 1199).filter((b) => b.skin).length, 2);
    assert.deepEqual(shown(effects, 1200), ['bard-brace-shell^700,100']);
    assert.deepEqual(shown(effects, 3000), []);
  });

  test('the ended flag takes Warding Hum\'s shields off; a Requiem release ends the mark and bursts at the target', () => {
    const effects = new BardEffects(art());
    effects.bardSong(song({ kind: 2, songId: 580, durationMs: 5000, targets: targets(4, 5) }), 0, placeOf);
    effects.bardSong(song({ kind: 2, songId: 580, flags: 2 }), 1000, placeOf);
    assert.deepEqual(shown(effects, 1010), [], 'an ended hum without targets takes every shield of its bard');
    effects.bardSong(song({ kind: 2, songId: 587, durationMs: 8000, targets: targets(4, 5) }), 2000, placeOf);
    effects.bardSong(song({ kind: 2, songId: 587, flags: 32, targets: targets(5) }), 2500, placeOf);
    const out = frame(effects, 2510);
    assert.deepEqual(out.map((b) => (b.decal ? `${b.decal.art}@${b.x},${b.y}` : `${b.skin.key}^${b.x},${b.y}`)).sort(), ['bard-requiem-mark^500,500', 'bard-requiem-release@700,100']);
    assert.equal(out.find((b) => b.decal).decal.size, 512);
  });

  test('a looping mark whose art loads later shows from then on; it is asked for once', () => {
    const later = art([]);
    const effects = new BardEffects(later);
    effects.bardSong(song({ kind: 2, songId: 568, durationMs: 6000, targets: targets(4) }), 0, placeOf);
    for (let now = 0; now < 500; now += 16) assert.equal(frame(effects, now).length, 0);
    later.readyKeys = ['bard-lament-mark'];
    assert.deepEqual(shown(effects, 600), ['bard-lament-mark^500,500']);
    assert.deepEqual(later.asked, ['bard-lament-mark|flight']);
  });

  test('bad events are skipped, and a bard that leaves takes its rings', () => {
    const effects = new BardEffects(art(['bard-song-ring-gold']));
    for (const bad of [null, 5, { kind: 0 }, { ...song({}), songId: NaN }, { ...song({ kind: 1 }), targets: 'x' }, { ...song({ kind: 2, songId: 536 }), targets: [null, 7] }]) {
      effects.bardSong(bad, 0, placeOf);
    }
    assert.equal(effects.rings.length, 0);
    effects.bardSong(song({}), 0, placeOf);
    effects.bardSong(song({ flags: 4, durationMs: 6000 }), 0, placeOf);
    effects.forget(3);
    assert.equal(effects.rings.length, 0);
    assert.equal(effects.refrains.length, 0);
  });
});

describe('BardEffects impacts and effects', () => {
  const impact = (fields) => ({ type: 'impact', casterId: 3, group: 1, index: 0, spellId: 573, x: 300, y: 300, z: 0, targetId: 0, kind: 0, ...fields });

  test('a war drum stands where it lands, one per place; each beat moves it, keeps it and pulses the floor', () => {
    const effects = new BardEffects(art());
    effects.impact(impact({}), 0);
    effects.impact(impact({ x: 350 }), 10);
    assert.equal(effects.drums.length, 1, 'a second drum within 96 is the same drum');
    assert.deepEqual(shown(effects, 20), ['bard-war-drum-idle^350,300']);
    effects.impact(impact({ spellId: 574, x: 360, y: 310 }), 1000);
    assert.deepEqual(shown(effects, 1010), ['bard-war-drum-idle^360,310', 'bard-war-drum-pulse@360,310']);
    assert.equal(frame(effects, 1010).find((b) => b.decal).decal.size, 256);
    assert.deepEqual(shown(effects, 2299), ['bard-war-drum-idle^360,310']);
    assert.deepEqual(shown(effects, 2300), [], 'kept for the beat interval and 300 ms');
  });

  test('a broken drum plays its death in its place', () => {
    const effects = new BardEffects(art());
    effects.impact(impact({}), 0);
    effects.impact(impact({ spellId: 575, x: 320 }), 100);
    assert.deepEqual(shown(effects, 110), ['bard-war-drum-death^300,300']);
    assert.equal(effects.drums.length, 0);
  });

  test('Shatterpitch on a wall stands its impact centred; a Discordant Wave bursts on the floor; other impacts show nothing', () => {
    const effects = new BardEffects(art());
    effects.impact(impact({ spellId: 589, kind: 7, z: 40 }), 0);
    effects.impact(impact({ spellId: 578, kind: 0, x: 1 }), 0);
    effects.impact(impact({ spellId: 590, x: 600 }), 0);
    effects.impact(impact({ spellId: 12 }), 0);
    effects.impact(null, 0);
    const out = frame(effects, 10);
    assert.deepEqual(out.map((b) => (b.decal ? `${b.decal.art} ${b.decal.size}` : `${b.skin.key} ${b.height} ${b.z}`)).sort(), [
      'bard-discordant-wave-burst 320', 'bard-shatterpitch-wall-impact 192 -56',
    ]);
  });

  test('Echo leaves an afterimage and Encore a flash on a player, never on the player himself', () => {
    const effects = new BardEffects(art());
    effects.effect({ id: 4, spellId: 538 }, 0);
    effects.effect({ id: 5, spellId: 581 }, 0);
    effects.effect({ id: SELF, spellId: 581 }, 0);
    effects.effect({ id: 5, spellId: 1 }, 0);
    assert.deepEqual(shown(effects, 10), ['bard-echo-afterimage^500,500', 'bard-encore-flash^700,100']);
  });
});
