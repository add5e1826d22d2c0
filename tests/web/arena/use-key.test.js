import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ArenaMechanics, useKeyAction } from '../../../web/arena/index.js';
import { encodeClientMessage } from '../../../web/wire/index.js';
import { encodeTriggers } from '../../fixtures/gamefiles/trigger.js';
import { course } from './movement-course.js';

const open = { wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 400, roofH: 32767 };

/** An arena with a switch (trigger 7) on the thin wall from 64, 64 to 64, 120, and a plain wall beyond. */
function switchArena() {
  const thins = [{ kind: 3, x1: 64, y1: 64, x2: 64, y2: 120, trigger: 7, texture: 9 }, { kind: 3, x1: 300, y1: 200, x2: 300, y2: 260, texture: 9 }];
  const setup = course(['########', '#......#', '#......#', '#......#', '#......#', '########'], { '.': open }, { thins });
  const mechanics = new ArenaMechanics();
  mechanics.load(encodeTriggers([{ n: 7, keys: [['type', 'toggle']] }]), setup.grid, setup.misc.enabledThins, setup.doors);
  return mechanics;
}

test('the use key: ladder, then rising, then the nearest control within reach of the eye, else a door', () => {
  const mechanics = switchArena();
  const beside = { x: 100, y: 92, eyeZ: 54 };
  const table = [
    ['beside the switch', { ...beside }, 'control'],
    ['on a ladder beside the switch', { ...beside, onLadder: true }, 'ladder'],
    ['a ghost beside the switch', { ...beside, dead: true }, 'rise'],
    ['96 or more from its middle', { ...beside, x: 64 + 96 }, 'door'],
    ['crouched: the eye still within its height', { ...beside, eyeZ: 28 }, 'control'],
    ['the eye above its top + 48', { ...beside, eyeZ: 300 }, 'door'],
    ['beside a wall without a trigger', { x: 300, y: 230, eyeZ: 54 }, 'door'],
  ];
  for (const [label, state, kind] of table) {
    const action = useKeyAction({ onLadder: false, dead: false, mechanics, ...state });
    assert.equal(action.kind, kind, label);
    if (kind === 'control') assert.deepEqual(action.message, { type: 'activatedTrigger', triggerId: 7 }, label);
  }
  assert.equal(useKeyAction({ onLadder: false, dead: false, ...beside, mechanics: null }).kind, 'door', 'an arena without mechanics');
});

test('the control message goes out as the server reads it: pad 3, then the trigger id', () => {
  const action = useKeyAction({ onLadder: false, dead: false, x: 100, y: 92, eyeZ: 54, mechanics: switchArena() });
  assert.equal(action.kind, 'control');
  const { code, payload } = encodeClientMessage(/** @type {any} */ (action).message);
  assert.deepEqual([code, [...payload]], [49, [0, 0, 0, 7]]);
});
