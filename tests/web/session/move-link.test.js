import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { MoveSender, OwnMovement } from '../../../web/arena/index.js';
import { moveLink, moveStateMessage } from '../../../web/session/index.js';
import { course } from '../arena/movement-course.js';
import { feed, inArena } from './session-harness.js';

const open = { wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 256, roofH: 32767 };

describe('the session move link', () => {
  test('moves go out as moveState through the real codec: whole units, 12-bit direction, the report delay', async () => {
    const { client, ws } = await inArena([{ playerId: 5, name: 'Bo' }]);
    const sender = new MoveSender(moveLink(client));
    sender.offer({ x: 100.6, y: -20.4, z: 3.5, direction: 4096 + 7, status: 20, speed: 55 }, 0);
    client.motion.configure(true);
    feed(client, { type: 'moveState', id: 5, x: 1, y: 1, z: 0, unknown: 0x8010 });
    sender.offer({ x: 5, y: 6, z: -7, direction: 4095, status: 8, speed: 0 }, 100);
    const moves = ws.sentMessages('moveState').map(({ sequence, ...move }) => move);
    assert.deepEqual(moves, [
      { type: 'moveState', status: 20, speed: 55, z: 4, x: 101, y: -20, direction: 7, unknown: 0 },
      { type: 'moveState', status: 8, speed: 0, z: -7, x: 5, y: 6, direction: 4095, unknown: 100 },
    ]);
  });

  test('the link reports the socket open and its buffered amount; a closed one drops the move', async () => {
    const { client, ws } = await inArena();
    const link = moveLink(client);
    assert.deepEqual([link.open(), link.buffered()], [true, 0]);
    ws.close();
    assert.equal(link.open(), false);
    const sender = new MoveSender(link);
    sender.offer({ x: 1, y: 1, z: 0, direction: 0, status: 0, speed: 0 }, 0);
    assert.deepEqual([sender.sent, sender.waiting()], [0, false]);
  });

  test('values beyond the fields are clamped, not wrapped', () => {
    assert.deepEqual(moveStateMessage({ x: 40000, y: -40000, z: 5000, direction: NaN, status: 300, speed: -1 }, 70000),
      { type: 'moveState', status: 255, speed: 0, z: 2047, x: 32767, y: -32768, direction: 0, unknown: 65535 });
  });

  test('an own movement walking in an arena reports what it sends', async () => {
    const { client, ws } = await inArena();
    const { arena } = course(['#####', '#...#', '#...#', '#####'], { '.': open });
    const sender = new MoveSender(moveLink(client));
    const movement = new OwnMovement({ arena, sender, spawn: { x: 96, y: 96, z: 0 }, yaw: 0 });
    const reported = [];
    for (let frame = 1; frame <= 60; frame++) {
      const now = frame * (1000 / 60);
      sender.flush(now);
      movement.update(1 / 60, now, { forward: true });
      if (movement.lastSent && movement.lastSent.at === now) reported.push(movement.lastSent);
    }
    const sent = ws.sentMessages('moveState');
    assert.ok(sent.length >= 8, `${sent.length} moves sent`);
    for (const move of sent) {
      const match = reported.find((report) => report.x === move.x && report.y === move.y && report.direction === move.direction);
      assert.ok(match, `sent ${JSON.stringify(move)} was reported`);
    }
    assert.equal(sender.sent + (sender.waiting() ? 1 : 0) + sender.coalesced, reported.length);
  });
});
