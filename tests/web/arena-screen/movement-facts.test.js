// The facts the arena screen hands the own movement: the session's effects become speed and
// flight through their spell records, a swarm sways the view, and the steep-look setting is read.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { movementFacts } from '../../../web/arena-screen/movement-facts.js';
import { MoveSender, OwnMovement, lookLimit } from '../../../web/arena/index.js';
import { saveMouseSettings } from '../../../web/input/index.js';
import { EFFECT } from '../../fixtures/spells/spell-file-builder.js';
import { spellsOf } from '../arena/spell-kit.js';
import { DT, course } from '../arena/movement-course.js';

const HASTE = 1;
const FLY = 2;
const spellBook = spellsOf([
  [HASTE, 'Haste', EFFECT, { effect: 16, level: 50 }],
  [FLY, 'Fly', EFFECT, { effect: 10, level: 200 }],
  [425, 'Swarm', EFFECT, { level: 3 }],
]);

const open = { wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 1024, roofH: 32767 };
const room = () => course(['############', ...Array.from({ length: 10 }, () => '#..........#'), '############'], { '.': open });
const link = { open: () => true, buffered: () => 0, send: () => {} };

/** Where the body is after a second of holding the keys, with the session's effects. */
function afterASecond(effects, held) {
  const session = { rules: {}, vitals: { dead: false, fatigue: 10000 }, effects: effects.map((spellId) => ({ spellId })) };
  const movement = new OwnMovement({
    arena: room().arena, sender: new MoveSender(link), spawn: { x: 384, y: 384, z: 0 }, yaw: 0,
    facts: () => movementFacts(session, { strength: 80, agility: 80 }, spellBook, false),
  });
  let now = 1000;
  for (let i = 0; i < 60; i++) {
    now += DT * 1000;
    movement.update(DT, now, held);
  }
  return movement;
}

describe('the own movement\'s facts', () => {
  afterEach(() => saveMouseSettings({ steepLook: false }));

  test('a haste effect speeds the walk and a fly effect lifts the body, by their spell records', () => {
    const plain = afterASecond([], { forward: true });
    const hasted = afterASecond([HASTE], { forward: true });
    const walked = (movement) => Math.hypot(movement.body.x - 384, movement.body.y - 384);
    assert.ok(walked(plain) > 20, `walked ${walked(plain)}`);
    assert.ok(walked(hasted) > walked(plain) * 1.3, `hasted ${walked(hasted)} against ${walked(plain)}`);
    assert.equal(afterASecond([], { jump: true }).body.z < 80, true, 'a jump falls back');
    const flying = afterASecond([FLY], { jump: true });
    assert.ok(flying.body.z > 80, `a flier rises: ${flying.body.z}`);
  });

  test('a swarm sways the view; the steep-look setting reaches the movement', () => {
    const session = { rules: {}, vitals: null, effects: [{ spellId: 425 }] };
    assert.equal(movementFacts(session, null, spellBook, false).swarm, true);
    assert.equal(movementFacts({ ...session, effects: [] }, null, spellBook, false).swarm, false);
    const swayed = afterASecond([425], {});
    assert.notEqual(swayed.pitch, 0, 'the pitch sways');
    assert.equal(movementFacts(session, null, null, false).steepLook, false);
    saveMouseSettings({ steepLook: true });
    assert.equal(movementFacts(session, null, null, false).steepLook, true);
    assert.equal(lookLimit(50, true), (50 * Math.PI) / 180, 'an arena\'s own limit above 30 degrees holds with steep look');
    assert.equal(lookLimit(50, false), (30 * Math.PI) / 180);
  });
});
