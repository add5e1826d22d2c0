import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { classicStatus } from '../../../web/arena-screen/classic-status.js';

const NOW = 100_000;
const ME = 7;

/** @param {Partial<import('../../../web/arena-screen/classic-status.js').StatusFacts>} given */
const facts = (given = {}) => ({
  ladder: false,
  me: ME,
  nameOf: (/** @type {number} */ id) => (id === 9 ? 'Vexa' : null),
  songs: [],
  match: null,
  phase: null,
  events: null,
  marks: [],
  wild: null,
  fx: null,
  ...given,
});

/** @param {number} kind @param {number} phase @param {number} msLeft */
const event = (kind, phase, msLeft) => ({ kind, phase, endsAt: NOW + msLeft });

describe('the Classic status lines from the session', () => {
  test('an arena with nothing going on gives no lines', () => {
    assert.deepEqual(classicStatus(facts(), NOW), { status: [], score: [], guard: [], arena: [] });
  });

  test('the ladder, the own score row and the shrine guard', () => {
    const lines = classicStatus(facts({
      ladder: true,
      match: { players: [{ id: 3, score: 40, kills: 4, deaths: 0 }, { id: ME, score: 12, kills: 1, deaths: 2 }] },
      phase: { guardUntil: NOW + 61_001 },
    }), NOW);
    assert.deepEqual(lines.status, ['On Ladder']);
    assert.deepEqual(lines.score, ['Score 12 - 1 kill, 2 deaths']);
    assert.deepEqual(lines.guard, ['Shrines protected for 1:02']);
  });

  test('a guard that has run out and a table without the player show nothing', () => {
    const lines = classicStatus(facts({ match: { players: [{ id: 3, score: 1, kills: 0, deaths: 0 }] }, phase: { guardUntil: NOW } }), NOW);
    assert.deepEqual([lines.score, lines.guard], [[], []]);
  });

  test('running and coming events, with a plain dash', () => {
    const lines = classicStatus(facts({ events: { phases: [event(5, 2, 90_000), event(1, 1, 5_000), event(99, 2, 9_000), event(7, 2, -1)], finale: 0 } }), NOW);
    assert.deepEqual(lines.arena, ['Event: Wild Magic - 1:30', 'Event: Low gravity in 0:05!']);
  });

  test('a finale gives its two lines', () => {
    const lines = classicStatus(facts({ events: { phases: [event(10, 2, 30_000), event(12, 2, 30_000)], finale: 1 } }), NOW);
    assert.deepEqual(lines.arena, ['FINALE: Blood Moon! - 0:30', 'Event: Vampiric Magic + Bounty + a short night']);
  });

  test('the arena lines in their order: songs, meteor, bounty, events, the arena\'s own lines, the figure last', () => {
    const songs = ['Song: Rally 3 s'];
    const marks = [{ targetId: 9, endsAt: NOW + 4_000 }, { targetId: ME, endsAt: NOW + 2_340 }];
    const wild = { deaths: 1, every: 3 };
    const fx = { flyUntil: NOW + 10_000, pauseUntil: NOW + 5_000, light: 1, lightUntil: NOW + 65_000, lightEvent: false };
    const running = { phases: [event(3, 2, 60_000), event(12, 2, 60_000), event(11, 1, 5_000)], bountyId: 9, goblin: { id: 500, hp: 25, maxHp: 100 }, finale: 0 };
    const finale = { phases: [event(10, 2, 30_000), event(12, 2, 30_000)], bountyId: ME, finale: 1 };
    for (const [name, given, arena] of [
      ['everything at once', { songs, marks, events: running, wild, fx }, [
        'Song: Rally 3 s',
        'Meteor on you - move! 2.3 s',
        'Bounty: Vexa',
        'Event: Chaos Goblin - 1:00',
        'Event: Bounty - 1:00',
        'Event: Meteor Shower in 0:05!',
        'Wild Hotbar: re-roll in 2 deaths',
        'Arena: everyone can fly - 0:10',
        'Arena: spells paused - 0:05',
        'Arena: night - 1:05',
        'Chaos Goblin [###-------] 25%',
      ]],
      ['a finale between the bounty and the re-roll', { songs, marks, events: finale, wild }, [
        'Song: Rally 3 s',
        'Meteor on you - move! 2.3 s',
        'Bounty: on you - everyone hunts you!',
        'FINALE: Blood Moon! - 0:30',
        'Event: Vampiric Magic + Bounty + a short night',
        'Wild Hotbar: re-roll in 2 deaths',
      ]],
      ['events after the songs without a meteor or bounty', { songs, events: { phases: [event(5, 2, 90_000)], finale: 0 }, fx }, [
        'Song: Rally 3 s',
        'Event: Wild Magic - 1:30',
        'Arena: everyone can fly - 0:10',
        'Arena: spells paused - 0:05',
        'Arena: night - 1:05',
      ]],
    ]) assert.deepEqual(classicStatus(facts(given), NOW).arena, arena, name);
  });

  test('a bounty on the player, the last death before a re-roll, and flight under its own event', () => {
    const lines = classicStatus(facts({
      events: { phases: [event(4, 2, 60_000), event(17, 2, 60_000)], bountyId: ME, goblin: { id: 500, hp: 10, maxHp: 0 }, finale: 0 },
      wild: { deaths: 5, every: 3 },
      fx: { flyUntil: NOW + 10_000, pauseUntil: 0, light: 0, lightUntil: 0, lightEvent: false },
    }), NOW);
    assert.deepEqual(lines.arena, ['Bounty: on you - everyone hunts you!', 'Event: Everyone flies - 1:00', 'Event: Santa - 1:00', 'Wild Hotbar: re-roll in 1 death']);
  });

  test('Santa is the figure in the frost season', () => {
    const lines = classicStatus(facts({ events: { phases: [event(17, 2, 60_000)], goblin: { id: 500, hp: 50, maxHp: 100 }, finale: 0 } }), NOW);
    assert.deepEqual(lines.arena, ['Event: Santa - 1:00', 'Santa [#####-----] 50%']);
  });
});
