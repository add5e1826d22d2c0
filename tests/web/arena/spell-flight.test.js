import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  DEFAULT_LIFE_MS, boltFlight, boltRay, checkFromOrigin, launchFlights, rescaleFlight, stepFlight,
} from '../../../web/arena/index.js';
import {
  SpellLists, defaultLightningRules, defaultMendingRules, lightningRulesFromWire, mendingRulesFromWire, setLightningRules, setMendingRules,
} from '../../../web/spells/index.js';
import { PROJECTILE, BOLT, gameSpellFile } from '../../fixtures/spells/spell-file-builder.js';
import { DT, bodyAt, cellMiddle, near, open, room, seeded, spellArena, spellsOf } from './spell-kit.js';

const EAST = 3072;
const spells = spellsOf([
  [1, 'Triple', PROJECTILE, { num_projectiles: 3, projectile_spacing: 20, cast_distance: 10, velocity: 400 }],
  [2, 'Pair', PROJECTILE, { num_projectiles: 3, projectile_spacing: 20, cast_distance: 10, velocity: 400, side_by_side: 1 }],
  [3, 'Column', PROJECTILE, { num_projectiles: 3, projectile_spacing: 20, cast_distance: 10, velocity: 400, side_by_side: 2 }],
  [4, 'Fan', PROJECTILE, { num_projectiles: 3, projectile_spacing: 20, cast_distance: 10, velocity: 400, side_by_side: 4 }],
  [5, 'Far Reach', PROJECTILE, { cast_distance: 50, velocity: 400, width: 4, tall: 4 }],
  [6, 'Fast', PROJECTILE, { velocity: 922, width: 16, tall: 16 }],
  [7, 'Roller', PROJECTILE, { velocity: 200, gravity: 1, max_step: 0, width: 4, tall: 4, duration_timer: 20000 }],
  [8, 'Climber', PROJECTILE, { velocity: 200, gravity: 1, max_step: 8, width: 4, tall: 4, duration_timer: 20000 }],
  [9, 'Lance', BOLT, { range: 800, max_timer: 400 }],
  [10, 'Huge', PROJECTILE, { num_projectiles: 100000, velocity: 1e9, width: -5, tall: 1e7, projectile_spacing: 3 }],
  [11, 'Backward', PROJECTILE, { num_projectiles: -4, velocity: -300 }],
  [12, 'Instant', BOLT, { range: 5e9, max_timer: 0 }],
  [13, 'Nowhere', BOLT, { range: -40, max_timer: -5 }],
  [273, 'Ghost Bolt', PROJECTILE, { velocity: 400, duration_timer: 20000 }],
]);
const spell = (id) => spells.get(id);
const launchEast = (id, x = 300, y = 300, extra = {}) => launchFlights(spell(id), { x, y, z: 0, eye: 54, direction: EAST, pitch: 0, ...extra });

/** Steps a flight at the fixed frame time until it stops (at most `frames`). */
function fly(arena, flight, targets = [], frames = 2000, thinDoorsSolid = true) {
  for (let i = 0; i < frames; i++) {
    const stop = stepFlight(arena, flight, DT, targets, thinDoorsSolid);
    if (stop) return stop;
  }
  return null;
}

describe('launching a cast', () => {
  const cases = [
    { id: 1, label: 'a file along the aim: 40, 20 and 0 ahead of the spawn point', places: [[350, 300, 54], [330, 300, 54], [310, 300, 54]] },
    { id: 2, label: 'side by side: two beside the aim, the rest in the middle', places: [[310, 310, 54], [310, 290, 54], [310, 300, 54]] },
    { id: 3, label: 'a column: one above, one in the middle, one below', places: [[310, 300, 34], [310, 300, 54], [310, 300, 74]] },
    { id: 4, label: 'the fan of four: two below beside the aim, then the middle', places: [[310, 310, 34], [310, 290, 34], [310, 300, 54]] },
  ];
  for (const { id, label, places } of cases) {
    test(label, () => {
      const flights = launchEast(id);
      assert.equal(flights.length, places.length);
      flights.forEach((flight, i) => {
        near(flight.x, places[i][0], 1e-9, `x of ${i}`);
        near(flight.y, places[i][1], 1e-9, `y of ${i}`);
        near(flight.z, places[i][2], 1e-9, `z of ${i}`);
        assert.equal(flight.index, i);
        near(flight.vx, 400 * 1.085, 1e-9, 'speed');
        assert.deepEqual([flight.ox, flight.oy, flight.oz], [300, 300, 54]);
      });
    });
  }

  test('counts, speeds and sizes out of bounds are kept to what the wire carries', () => {
    const huge = launchEast(10);
    assert.equal(huge.length, 256);
    assert.equal(huge.at(-1).index, 255);
    near(Math.hypot(huge[0].vx, huge[0].vy, huge[0].vz), 65535 * 1.085, 1e-6, 'speed');
    assert.equal(huge[0].rh, 1);
    assert.equal(huge[0].rv, 512);
    const backward = launchEast(11);
    assert.equal(backward.length, 1);
    assert.ok(backward[0].vx < 0, 'a negative velocity flies backwards');
    const odd = launchFlights(spell(1), { x: NaN, y: 300, z: Infinity, eye: 54, direction: NaN, pitch: NaN });
    for (const flight of odd) assert.ok([flight.x, flight.y, flight.z, flight.vx, flight.vy, flight.vz].every(Number.isFinite));
  });

  test('a rescale keeps the direction and takes the server speed', () => {
    const [flight] = launchEast(5, 300, 300, { pitch: 30 });
    const before = Math.atan2(flight.vz, flight.vx);
    rescaleFlight(flight, 1000);
    near(Math.hypot(flight.vx, flight.vy, flight.vz), 1085, 1e-9, 'speed');
    near(Math.atan2(flight.vz, flight.vx), before, 1e-12, 'direction');
  });

  test('a Mending Burst rank flies over its range in the current mending rules', () => {
    const book = new SpellLists(gameSpellFile());
    const life = (id) => launchFlights(book.get(id), { x: 300, y: 300, z: 0, eye: 54, direction: EAST, pitch: 0 })[0].lifeMs;
    // Mana Ball I's velocity 500: a range r takes round(r / 542.5 s).
    assert.deepEqual([355, 357, 363].map(life), [1888, 2831, 5663], 'the table\'s ranges');
    setMendingRules(mendingRulesFromWire({
      radius: 128, primaryPct: 100, burstPct: 75, edgePct: 50, maxTargets: 4, fatiguePct: 115, range: 900,
      range2: 2000, radius2: 150, range3: 0, radius3: 0, range4: 0, radius4: 0, range5: 0, radius5: 0,
    }));
    try {
      assert.deepEqual([355, 357, 363].map(life), [1659, 3687, 5663], 'the message\'s ranges');
      assert.equal(life(146), book.get(146).rec.duration_timer, 'other spells keep their records\' flight time');
    } finally {
      setMendingRules(defaultMendingRules());
    }
  });
});

describe('checking from the origin', () => {
  test('a missile whose spawn point lies inside a wall stops at once against the wall, not beyond it', () => {
    const world = spellArena(['#####', '#.###', '#####']);
    const [flight] = launchEast(5, 96, 96);
    assert.ok(flight.x > 128, 'the spawn point is inside the solid cell');
    const stop = checkFromOrigin(world.arena, flight, [], true);
    assert.equal(stop?.kind, 'wall');
    assert.ok(stop.x < 128 && stop.x > 96, `stopped at ${stop.x}`);
    assert.equal(flight.done, true);
    assert.equal(stepFlight(world.arena, flight, DT, [], true), null, 'a stopped flight stays stopped');
  });

  test('a body between the hands and the spawn point takes the missile; one the box already touches does not', () => {
    const world = room(8, 8);
    const [flight] = launchEast(5, 200, 200);
    const between = bodyAt(7, 225, 200, 0);
    const touching = bodyAt(8, 203, 200, 0);
    const stop = checkFromOrigin(world.arena, flight, [touching, between], true);
    assert.equal(stop?.kind, 'player');
    assert.equal(stop.target, 7);
  });

  test('nothing in the way leaves the missile at its spawn point', () => {
    const world = room(8, 8);
    const [flight] = launchEast(5, 200, 200);
    assert.equal(checkFromOrigin(world.arena, flight, [], true), null);
    assert.equal(flight.x, 250);
    assert.equal(flight.done, false);
  });
});

describe('stepping a flight', () => {
  test('a missile of speed 1000 with a 16-unit box does not pass through a body 20 units wide in one frame', () => {
    const world = room(12, 6);
    for (let seed = 1; seed <= 40; seed++) {
      seeded(seed, (random) => {
        const [flight] = launchEast(6, 150, cellMiddle(2), { z: 0, eye: 30 });
        const ahead = flight.x + random.int(20, 48);
        const body = { ...bodyAt(3, ahead, cellMiddle(2) + random.int(-8, 8), 0), half: 10 };
        const stop = stepFlight(world.arena, flight, 1 / 20, [bodyAt(1, 600, 100), body, bodyAt(2, 100, 300)], true);
        assert.equal(stop?.kind, 'player');
        assert.equal(stop.target, 3);
        assert.ok(stop.x <= body.x - body.half - 8 + 1e-9, `stopped at ${stop.x} for a body at ${body.x}`);
      });
    }
  });

  test('a falling missile with max_step 0 stops on the first floor; with max_step 8 it rolls on over a 6-unit step', () => {
    const world = spellArena(['##########', '#AAABBBBB#', '##########'], { A: open(0), B: open(6) });
    const start = { z: 0, eye: 10 };
    const [stiff] = launchEast(7, 80, 96, start);
    const stop = fly(world.arena, stiff);
    assert.equal(stop?.kind, 'floor');
    assert.ok(stop.x < 4 * 64, `landed at ${stop.x}`);
    const [rolling] = launchEast(8, 80, 96, start);
    const end = fly(world.arena, rolling);
    assert.ok(rolling.x > 5 * 64, `rolled to ${rolling.x}`);
    assert.equal(end?.kind, 'wall');
    near(end.z, 6 + 1 + 2, 1e-9, 'rests on the step');
    assert.equal(rolling.vz <= 0, true);
  });

  test('an ethereal missile passes walls, floors, doors and spell walls and stops only outside the grid', () => {
    const world = spellArena(['##########', '#...#....#', '##########'], {}, { thins: [{ kind: 1, x1: 400, y1: 64, x2: 400, y2: 128, thickness: 8 }] });
    world.walls.add({ id: 1, x: 480, y: 96, z: 0, direction: EAST, length: 64, thick: 8, startHeight: 200, maxHeight: 200, bornAt: 0, cv: 0, seeThrough: false });
    const [flight] = launchFlights(spell(273), { x: 100, y: 96, z: -30, eye: 54, direction: EAST, pitch: 0 });
    assert.equal(flight.ethereal, true);
    const stop = fly(world.arena, flight);
    assert.equal(stop?.kind, 'outside');
    assert.ok(stop.x >= 9 * 64, `left at ${stop.x}`);
    const [plain] = launchFlights(spell(5), { x: 100, y: 96, z: 0, eye: 54, direction: EAST, pitch: 0 });
    assert.equal(fly(world.arena, plain)?.kind, 'wall');
  });

  test('an ethereal missile still stops on a body and when it expires', () => {
    const world = room(40, 4);
    const [hit] = launchFlights(spell(273), { x: 100, y: 96, z: 0, eye: 30, direction: EAST, pitch: 0 });
    assert.equal(fly(world.arena, hit, [bodyAt(4, 500, 96)])?.target, 4);
    const [lost] = launchFlights({ ...spell(273), rec: { ...spell(273).rec, duration_timer: 500 } }, { x: 100, y: 96, z: 0, eye: 30, direction: EAST, pitch: 0 });
    const stop = fly(world.arena, lost);
    assert.equal(stop?.kind, 'expired');
    near(lost.ageMs, 500, DT * 1000, 'age');
  });

  test('doors, thin walls with thickness, spell walls and ceilings stop missiles', () => {
    const world = spellArena(['##########', '#........#', '##########'], { c: open(0, 40) }, {
      thins: [
        { kind: 1, x1: 200, y1: 64, x2: 200, y2: 128, thickness: 0 },
        { kind: 2, x1: 300, y1: 64, x2: 300, y2: 128, thickness: 6 },
        { kind: 2, x1: 250, y1: 64, x2: 250, y2: 128, thickness: 0 },
      ],
    });
    const shoot = (x, doorsSolid = true) => fly(world.arena, launchFlights(spell(5), { x, y: 96, z: 0, eye: 30, direction: EAST, pitch: 0 })[0], [], 2000, doorsSolid);
    assert.equal(shoot(100).kind, 'thin', 'a door');
    const past = shoot(100, false);
    assert.equal(past.kind, 'thin');
    assert.ok(past.x > 250 && past.x < 300, 'a pane without thickness lets it by, the thick wall does not');
    world.walls.add({ id: 9, x: 420, y: 96, z: 0, direction: EAST, length: 64, thick: 0, startHeight: 100, maxHeight: 100, bornAt: 0, cv: 0, seeThrough: true });
    const wall = shoot(320);
    assert.equal(wall.kind, 'spellWall');
    assert.equal(wall.wall, 9);
    near(wall.x, 418, 0.01, 'at the wall face');
    world.walls.delete(9);
    world.walls.add({ id: 10, x: 420, y: 96, z: 0, direction: EAST, length: 64, thick: 0, startHeight: 100, maxHeight: 100, bornAt: 0, cv: 40, seeThrough: true });
    assert.equal(shoot(320).kind, 'spellWall', 'a wall that bodies may cross stops missiles too');
    const low = spellArena(['######', '#..cc#', '######'], { c: open(0, 40) });
    assert.equal(fly(low.arena, launchFlights(spell(5), { x: 100, y: 96, z: 0, eye: 54, direction: EAST, pitch: 0 })[0]).kind, 'ceiling');
  });

  test('a flight with a life of 0 lives the default 8000 milliseconds', () => {
    const world = room(400, 3);
    const [flight] = launchFlights(spell(5), { x: 100, y: 96, z: 0, eye: 30, direction: EAST, pitch: 0 });
    assert.equal(flight.lifeMs, 0);
    fly(world.arena, flight, [], 10000);
    near(flight.ageMs, DEFAULT_LIFE_MS, DT * 1000, 'age');
  });
});

describe('bolts', () => {
  test('a Lightning rank\'s bolt reaches as far as the current lightning rules say', () => {
    const book = new SpellLists(gameSpellFile());
    const reach = (id) => {
      const flight = boltFlight(book.get(id), { from: { x: 0, y: 0, z: 0 }, direction: EAST, pitch: 0 });
      return Math.round(Math.hypot(flight.vx, flight.vy, flight.vz) * flight.lifeMs) / 1000;
    };
    assert.deepEqual([85, 166].map(reach), [175, 350], 'the patched records\' ranges');
    setLightningRules(lightningRulesFromWire({
      forkRadius: 192, forkPct: 40, forkSplitPct: 28, manaPct: 80, fatiguePct: 50,
      ranks: [{ base: 15, numDice: 3, dice: 12, forkChancePct: 20, forks: 1, range: 220 }],
    }));
    try {
      assert.deepEqual([85, 166].map(reach), [220, 350], 'rank I from the message, rank V its default');
    } finally {
      setLightningRules(defaultLightningRules());
    }
  });

  test('a bolt with range 800 and max_timer 400 flies at 2000 units per second for 400 milliseconds', () => {
    const world = room(20, 3);
    const flight = boltFlight(spell(9), { from: { x: 100, y: 96, z: 54 }, direction: EAST, pitch: 0 });
    near(flight.vx, 2000, 1e-9, 'speed');
    assert.equal(flight.lifeMs, 400);
    assert.equal(flight.rh, 2);
    const stop = fly(world.arena, flight);
    assert.equal(stop?.kind, 'expired');
    near(flight.travelled, 800, 2000 * DT, 'distance');
    near(flight.ageMs, 400, DT * 1000, 'age');
  });

  test('bolts with a max_timer of 0, a huge or a negative range keep finite speeds and lives', () => {
    const instant = boltFlight(spell(12), { from: { x: 100, y: 96, z: 54 }, direction: EAST, pitch: 0 });
    near(instant.vx, 65535, 1e-9, 'the speed cap');
    assert.equal(instant.lifeMs, (32767 / 65535) * 1000);
    const nowhere = boltFlight(spell(13), { from: { x: 100, y: 96, z: 54 }, direction: EAST, pitch: 0 });
    assert.equal(nowhere.vx, 1);
    assert.equal(nowhere.lifeMs, 1);
    const odd = boltFlight(spell(9), { from: { x: NaN, y: 96, z: 54 }, direction: NaN, pitch: Infinity, speed: NaN });
    assert.ok([odd.x, odd.vx, odd.vy, odd.vz, odd.lifeMs].every(Number.isFinite));
  });

  test('a bolt ray gives the first stop and its distance, at most the range', () => {
    const world = spellArena(['#########', '#.....#.#', '#########']);
    const from = { x: 100, y: 96, z: 54 };
    const free = boltRay(world.arena, from, EAST, 0, 200, []);
    assert.equal(free.kind, 'expired');
    near(free.distance, 200, 1e-6, 'the far end');
    const wall = boltRay(world.arena, from, EAST, 0, 2000, []);
    assert.equal(wall.kind, 'wall');
    near(wall.distance, 284, 2, 'the wall');
    const body = boltRay(world.arena, from, EAST, 0, 2000, [bodyAt(5, 250, 96 + 14, 0)], { rh: 8, rv: 15 });
    assert.equal(body.target, 5, 'the aim-assist box reaches a body beside the line');
    assert.equal(boltRay(world.arena, from, EAST, 0, 2000, [bodyAt(5, 250, 96 + 14, 0)]).kind, 'wall');
  });
});
