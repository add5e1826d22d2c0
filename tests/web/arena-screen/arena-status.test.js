// The Modern display's status lines: the songs', then the meteor, the bounty, the events or
// the finale, the arena's own lines and the event figure's health, with their en dashes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { modernStatusLines } from '../../../web/arena-screen/arena-status.js';

const NOW = 100_000;
const ME = 7;

const facts = (given = {}) => ({
  me: ME,
  nameOf: (id) => (id === 9 ? 'Vexa' : null),
  songs: [],
  events: null,
  marks: [],
  wild: null,
  fx: null,
  ...given,
});

const event = (kind, phase, msLeft) => ({ kind, phase, endsAt: NOW + msLeft });

test('the lines in their order, each from the session\'s mirror', () => {
  for (const [name, given, lines] of [
    ['nothing going on', {}, []],
    ['the songs alone', { songs: ['Song: Rally 3 s'] }, ['Song: Rally 3 s']],
    ['everything at once', {
      songs: ['Song: Rally 3 s'],
      marks: [{ targetId: 9, endsAt: NOW + 4_000 }, { targetId: ME, endsAt: NOW + 2_340 }],
      events: { phases: [event(3, 2, 60_000), event(12, 2, 60_000), event(11, 1, 5_000)], bountyId: 9, goblin: { id: 500, hp: 25, maxHp: 100 }, finale: 0 },
      wild: { deaths: 1, every: 3 },
      fx: { flyUntil: NOW + 10_000, pauseUntil: NOW + 5_000, light: 1, lightUntil: NOW + 65_000, lightEvent: false },
    }, [
      'Song: Rally 3 s',
      'Meteor on you \u2013 move! 2.3 s',
      'Bounty: Vexa',
      'Event: Chaos Goblin \u2013 1:00',
      'Event: Bounty \u2013 1:00',
      'Event: Meteor Shower in 0:05!',
      'Wild Hotbar: re-roll in 2 deaths',
      'Arena: everyone can fly \u2013 0:10',
      'Arena: spells paused \u2013 0:05',
      'Arena: night \u2013 1:05',
      'Chaos Goblin [###-------] 25%',
    ]],
    ['a bounty on the player, a fallen meteor, an unknown target', {
      marks: [{ targetId: ME, endsAt: NOW - 1 }],
      events: { phases: [event(12, 2, 30_000)], bountyId: ME, finale: 0 },
    }, ['Bounty: on you \u2013 everyone hunts you!', 'Event: Bounty \u2013 0:30']],
    ['a bounty on someone the page does not know', { events: { phases: [], bountyId: 44, finale: 0 } }, ['Bounty: #44']],
    ['a finale and Santa', {
      events: { phases: [event(10, 2, 30_000), event(17, 2, 30_000)], goblin: { id: 500, hp: 50, maxHp: 100 }, finale: 1 },
    }, ['FINALE: Blood Moon! \u2013 0:30', 'Event: Vampiric Magic + Bounty + a short night', 'Santa [#####-----] 50%']],
    ['a figure without a maximum shows no bar', { events: { phases: [event(3, 2, 9_000)], goblin: { id: 500, hp: 5, maxHp: 0 }, finale: 0 } }, ['Event: Chaos Goblin \u2013 0:09']],
  ]) assert.deepEqual(modernStatusLines(facts(given), NOW), lines, name);
});
