import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FrameSampler, MoveSender, OwnMovement, quantiseReport, wireDirection } from '../../../web/arena/index.js';
import { DT, bodyAt, course } from './movement-course.js';

/** A link that records what it sends; `state` sets whether it is open and how much it holds. */
function fakeLink() {
  const state = { open: true, buffered: 0, sent: /** @type {object[]} */ ([]) };
  return { state, link: { open: () => state.open, buffered: () => state.buffered, send: (move) => state.sent.push(move) } };
}

const move = (x) => ({ x, y: 0, z: 0, direction: 0, status: 0, speed: 0 });

describe('MoveSender', () => {
  test('spacing, coalescing, closed links, a full socket and forced moves', () => {
    /** each row: [operation, argument, now, force] → what was sent so far (x of each move) */
    const rows = [
      ['offer', 1, 0, false, [1]],
      ['offer', 2, 10, false, [1]],
      ['flush', null, 32, false, [1]],
      ['offer', 3, 20, false, [1]],
      ['flush', null, 33, false, [1, 3]],
      ['offer', 4, 40, true, [1, 3, 4]],
      ['buffered', 1025, 0, false, [1, 3, 4]],
      ['offer', 5, 100, false, [1, 3, 4]],
      ['flush', null, 200, false, [1, 3, 4]],
      ['buffered', 1024, 0, false, [1, 3, 4]],
      ['flush', null, 201, false, [1, 3, 4, 5]],
      ['offer', 6, 210, false, [1, 3, 4, 5]],
      ['open', false, 0, false, [1, 3, 4, 5]],
      ['flush', null, 300, false, [1, 3, 4, 5]],
      ['open', true, 0, false, [1, 3, 4, 5]],
      ['flush', null, 400, false, [1, 3, 4, 5]],
    ];
    const { state, link } = fakeLink();
    const sender = new MoveSender(link);
    assert.equal(sender.lastAt, -Infinity);
    for (const [operation, argument, now, force, sent] of rows) {
      if (operation === 'offer') sender.offer(move(argument), now, force);
      else if (operation === 'flush') sender.flush(now);
      else if (operation === 'buffered') state.buffered = argument;
      else state.open = argument;
      assert.deepEqual(state.sent.map((m) => m.x), sent, `${operation} ${argument} at ${now}`);
    }
    assert.deepEqual([sender.sent, sender.coalesced, sender.waiting(), sender.lastAt], [4, 1, false, 201]);
  });

  test('a third move offered before the spacing is up counts as coalesced; clear drops the waiting one', () => {
    const { state, link } = fakeLink();
    const sender = new MoveSender(link);
    sender.offer(move(1), 0);
    sender.offer(move(2), 10);
    sender.offer(move(3), 20);
    assert.deepEqual([sender.coalesced, sender.pending.x, sender.waiting()], [1, 3, true]);
    sender.clear();
    sender.flush(100);
    assert.deepEqual(state.sent.map((m) => m.x), [1]);
  });

  test('a link that fails to send drops the move without an exception', () => {
    const sender = new MoveSender({ open: () => true, buffered: () => NaN, send: () => { throw new Error('closed'); } });
    sender.offer(move(1), 0, true);
    assert.deepEqual([sender.sent, sender.waiting()], [0, false]);
    sender.offer(move(2), 100);
    assert.equal(sender.waiting(), true, 'an unknown buffered amount waits');
  });
});

const open = { wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 256, roofH: 32767 };
const room = () => course(['######', '#....#', '#....#', '#....#', '#....#', '######'], { '.': open });

/** An own movement in an open room, its sender on a fake link, with a clock of frames. */
function ownMovement(facts = {}) {
  const setup = room();
  const { state, link } = fakeLink();
  const sender = new MoveSender(link);
  const movement = new OwnMovement({ arena: setup.arena, sender, spawn: { x: 150.4, y: 160.6, z: 0 }, yaw: 0, facts: () => facts });
  let now = 1000;
  const frames = (count, held, dt = DT) => {
    for (let i = 0; i < count; i++) {
      now += dt * 1000;
      sender.flush(now);
      movement.update(dt, now, held);
    }
  };
  return { setup, state, sender, movement, frames, now: () => now };
}

describe('own movement and its reports', () => {
  test('a body standing still with an unchanged facing sends nothing after its first report; a small turn neither', () => {
    const { state, movement, frames } = ownMovement();
    frames(30, {});
    assert.equal(state.sent.length, 1);
    assert.deepEqual(state.sent[0], { x: 150, y: 161, z: 0, direction: wireDirection(0), status: 0, speed: 0 });
    movement.yaw += 0.0005;
    frames(30, {});
    assert.equal(state.sent.length, 1);
    movement.yaw += 0.01;
    frames(5, {});
    assert.equal(state.sent.length, 2);
  });

  test('walking sends reports at least 66 ms apart, in whole units', () => {
    const { state, frames } = ownMovement();
    frames(60, { forward: true });
    assert.ok(state.sent.length >= 10 && state.sent.length <= 16, `${state.sent.length} reports in a second`);
    assert.ok(state.sent.every((m) => Number.isInteger(m.x) && Number.isInteger(m.y) && Number.isInteger(m.z)));
    assert.equal(state.sent.at(-1).speed, 55);
  });

  test('walking backwards reports status 8 and speed 0; crouching 16; in the air 4', () => {
    const { state, frames } = ownMovement();
    frames(20, { back: true });
    assert.deepEqual([state.sent.at(-1).status, state.sent.at(-1).speed], [8, 0]);
    frames(20, { crouch: true });
    assert.equal(state.sent.at(-1).status & 16, 16);
    frames(40, {});
    frames(3, { jump: true });
    assert.equal(state.sent.at(-1).status & 4, 4);
  });

  test('a frame after a 2 second pause moves the body by at most 0.1 s worth', () => {
    const { movement, frames } = ownMovement();
    frames(60, { forward: true });
    const before = movement.body.x;
    frames(1, { forward: true }, 2);
    assert.ok(movement.body.x - before <= 110 * 0.1 + 1, `${movement.body.x - before}`);
  });

  test('a server correction clears the waiting move, stops the gait and is counted unless expected', () => {
    const { state, sender, movement, frames, now } = ownMovement();
    frames(30, { forward: true });
    sender.offer({ x: 1, y: 1, z: 1, direction: 0, status: 0, speed: 0 }, now());
    assert.equal(sender.waiting(), true);
    movement.yanked({ x: 200, y: 200, z: 0, onTarget: false });
    assert.deepEqual([sender.waiting(), movement.gait.forward, movement.corrections, movement.body.x], [false, 0, 1, 200]);
    sender.flush(now() + 100);
    assert.ok(!state.sent.some((m) => m.x === 1), 'the stale move is never sent');
    movement.yanked({ x: 210, y: 200, z: 0, expected: true });
    assert.equal(movement.corrections, 1);
    movement.yanked({ x: NaN, y: 0, z: 0 });
    assert.equal(movement.body.x, 210);
  });

  test('the resume place is a forced report captured instead of sent', () => {
    const { state, sender, movement, frames } = ownMovement();
    frames(10, {});
    const sent = state.sent.length;
    sender.offer({ x: 9, y: 9, z: 9, direction: 0, status: 0, speed: 0 }, 0);
    const place = movement.resumePlace();
    assert.deepEqual(place, { x: 150, y: 161, z: 0, direction: wireDirection(0), status: 0, speed: 0 });
    assert.equal(state.sent.length, sent);
    assert.equal(sender.waiting(), false);
  });

  test('turn keys turn at up to 1750/4096 of a turn a second; the pitch stays within the look limit', () => {
    const { movement, frames } = ownMovement({ rules: { lookPitchDeg: 80 } });
    frames(120, { turnRight: true });
    const rate = (1750 / 4096) * 2 * Math.PI;
    const last = movement.yaw;
    frames(1, { turnRight: true });
    assert.ok(Math.abs((movement.yaw - last) / DT - rate) < 1e-6);
    frames(10, { lookTurn: 1 });
    assert.ok(Math.abs(movement.pitch - (30 * Math.PI) / 180) < 1e-12, 'never more than 30 degrees without steep look');
  });

  test('while the match is frozen the keys move nothing', () => {
    const { movement, frames } = ownMovement({ frozen: true });
    frames(30, { forward: true, jump: true, turnLeft: true });
    assert.deepEqual([movement.body.x, movement.body.z, movement.yaw], [150, 0, 0]);
  });

  test('NaN and Infinity in the facts and keys leave a finite body', () => {
    const { movement, frames } = ownMovement({ strength: NaN, agility: Infinity, rules: { ghostSpeed: Infinity, physics: { gravity: NaN, jump: Infinity, speed: -1 } }, fatigue: NaN });
    frames(30, { forward: true, jump: true, lookTurn: NaN });
    frames(1, { forward: true }, NaN);
    frames(1, { forward: true }, Infinity);
    assert.ok([movement.body.x, movement.body.y, movement.body.z, movement.yaw, movement.pitch].every(Number.isFinite));
  });
});

describe('quantising a report', () => {
  test('the rounded point, else a neighbour the body can walk to', () => {
    const { arena } = room();
    assert.deepEqual(quantiseReport(arena, bodyAt(100.4, 100.6), null), { x: 100, y: 101, z: 0 });
    assert.deepEqual(quantiseReport(arena, bodyAt(100.4, 100.6, 0.8), null), { x: 100, y: 101, z: 0 }, 'feet within 1 go to the floor');
    assert.deepEqual(quantiseReport(arena, bodyAt(100.4, 100.6, 10.4, { grounded: false }), null), { x: 100, y: 101, z: 10 });
    const nearWall = quantiseReport(arena, bodyAt(292, 100, 0), null);
    assert.deepEqual(nearWall, { x: 292, y: 100, z: 0 });
    assert.equal(quantiseReport(arena, bodyAt(NaN, 0, 0), null), null);
  });
});

describe('FrameSampler', () => {
  test('a report is due after 30 s, then every 60 s; worth sending with 30 frames and 5 s of activity', () => {
    const sampler = new FrameSampler(0);
    for (let i = 0; i < 100; i++) sampler.record(i < 95 ? 16 : 80);
    sampler.record(12000);
    assert.equal(sampler.take(29999), null, 'not due');
    assert.equal(sampler.due(30000), true);
    assert.deepEqual(sampler.take(30000), null, 'only 1.9 s active');
    for (let i = 0; i < 400; i++) sampler.record(i % 100 === 0 ? 60 : 16.04);
    assert.equal(sampler.take(60000), null, 'due again only at 90 s');
    const stats = sampler.take(90000);
    assert.deepEqual(stats, { frames: 400, activeDs: Math.round((396 * 16.04 + 4 * 60) / 100), p50: 160, p95: 160, p99: 160, max: 600, long: 4 });
    sampler.visibilityChanged();
    sampler.record(5000);
    assert.equal(sampler.count, 0, 'the first frame after hiding does not count');
  });

  test('a full buffer makes a report due at once; every frame beyond is dropped', () => {
    const sampler = new FrameSampler(0);
    for (let i = 0; i < 20000; i++) sampler.record(1);
    assert.equal(sampler.due(1), true);
    assert.equal(sampler.take(1).frames, 16384);
  });
});
