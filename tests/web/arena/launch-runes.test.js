import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { LaunchRunes, OwnMovement, runeAffects } from '../../../web/arena/index.js';
import { EFFECT, RUNE } from '../../fixtures/spells/spell-file-builder.js';
import { DT, room, seeded, spellsOf } from './spell-kit.js';

const spells = spellsOf([
  [20, 'Launch Rune', RUNE, { death_spell_effect: 21, width: 32, tall: 16 }],
  [21, 'Expulse Effect', EFFECT, { effect: 20, level: 40, duration: 600 }],
  [22, 'Blast Rune', RUNE, { death_spell_effect: 21, width: 32, tall: 16, damage_base: 5 }],
  [23, 'Swift Rune', RUNE, { death_spell_effect: 24, width: 32, tall: 16 }],
  [24, 'Swift Effect', EFFECT, { effect: 16, level: 20 }],
  [25, 'Weak Launch', RUNE, { death_spell_effect: 26, width: 32, tall: 16 }],
  [26, 'Weak Expulse', EFFECT, { effect: 20, level: 10 }],
]);
const row = (extra = {}) => ({ id: 7, kind: 2, state: 0, spellId: 20, ownerId: 2, team: 1, x: 300, y: 300, z: 0, ...extra });

function setup(facts = {}) {
  const movement = { body: { air: false }, crouching: false, pendingLaunch: null };
  const state = { now: 5000, selfId: 1, expulseLevel: 0, ...facts };
  return { movement, state, runes: new LaunchRunes({ spells, movement, facts: () => state }) };
}

describe('launch runes', () => {
  test('stepping onto a launch rune launches at 150 + level × 150 / 100 for the effect\'s duration, once', () => {
    const { runes, movement } = setup();
    runes.note([row()]);
    runes.reported({ x: 200, y: 300, z: 0 });
    assert.equal(movement.pendingLaunch, null);
    runes.reported({ x: 290, y: 300, z: 0 });
    assert.deepEqual(movement.pendingLaunch, { speed: 210, until: 5600 });
    movement.pendingLaunch = null;
    runes.reported({ x: 200, y: 300, z: 0 });
    runes.reported({ x: 300, y: 300, z: 0 });
    assert.equal(movement.pendingLaunch, null, 'a rune is taken once');
  });

  test('a straight path over the rune between two reports hits it when under 192 apart', () => {
    for (let seed = 1; seed <= 10; seed++) {
      seeded(seed, (random) => {
        const { runes, movement } = setup();
        runes.note([row()]);
        const half = random.int(50, 95);
        runes.reported({ x: 300 - half, y: 300, z: 0 });
        runes.reported({ x: 300 + half, y: 300, z: 0 });
        assert.equal(movement.pendingLaunch?.speed, 210);
      });
    }
    const far = setup();
    far.runes.note([row()]);
    far.runes.reported({ x: 200, y: 300, z: 0 });
    far.runes.reported({ x: 400, y: 300, z: 0 });
    assert.equal(far.movement.pendingLaunch, null, '200 apart is a jump, not a path');
  });

  test('a rune the player laid under itself waits until the player has stepped off it', () => {
    const { runes, movement } = setup();
    runes.reported({ x: 310, y: 300, z: 0 });
    runes.note([row({ ownerId: 1 })]);
    runes.reported({ x: 320, y: 300, z: 0 });
    assert.equal(movement.pendingLaunch, null, 'still unarmed');
    runes.reported({ x: 400, y: 300, z: 0 });
    runes.reported({ x: 305, y: 300, z: 0 });
    assert.equal(movement.pendingLaunch?.speed, 210, 'armed once left');
  });

  test('no launch from a weaker rune than the Expulse already active, nor in the air or crouching', () => {
    const weak = setup({ expulseLevel: 20 });
    weak.runes.note([row({ spellId: 25 })]);
    weak.runes.reported({ x: 300, y: 300, z: 0 });
    assert.equal(weak.movement.pendingLaunch, null);
    const flying = setup();
    flying.movement.body.air = true;
    flying.runes.note([row()]);
    flying.runes.reported({ x: 300, y: 300, z: 0 });
    assert.equal(flying.movement.pendingLaunch, null);
    assert.equal(flying.runes.taken.has(7), true, 'the rune is spent all the same');
    const above = setup();
    above.runes.note([row()]);
    above.runes.reported({ x: 300, y: 300, z: 40 });
    assert.equal(above.movement.pendingLaunch, null, 'above its box');
  });

  test('runes that harm or launch nobody are not launch runes; a removed rune goes', () => {
    const { runes } = setup();
    runes.note([row({ id: 1, spellId: 22 }), row({ id: 2, spellId: 23 }), row({ id: 3, spellId: 999 }), row({ id: 4 })]);
    assert.deepEqual([...runes.runes.keys()], [4]);
    runes.note([row({ id: 4, state: 4 })]);
    assert.equal(runes.runes.size, 0);
  });

  test('whom runes act on', () => {
    assert.equal(runeAffects(spells, spells.get(20)), 'everyone');
    assert.equal(runeAffects(spells, spells.get(23)), 'everyone');
    assert.equal(runeAffects(spells, spells.get(22)), 'enemies');
  });

  test('the own movement takes the launch when it reports its place', () => {
    const world = room(10, 10);
    const sent = [];
    const sender = { offer: (move) => sent.push(move), clear() {} };
    const movement = new OwnMovement({ arena: world.arena, sender, spawn: { x: 290, y: 300, z: 0 } });
    const runes = new LaunchRunes({ spells, movement, facts: () => ({ now: 1000, selfId: 1 }) });
    movement.launches = runes;
    runes.note([row()]);
    movement.update(DT, 1000, {});
    movement.update(DT, 1100, {});
    assert.ok(movement.body.vz > 0 || movement.body.z > 0, `launched: vz ${movement.body.vz}, z ${movement.body.z}`);
  });
});
