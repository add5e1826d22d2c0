import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  EVENTS, EventAnnouncer, FINALES, METEOR_ON_YOU, arenaEventsState, clockText, eventByCode, eventFigure, eventStatusLines, finaleByCode,
  finaleKinds, goblinBar, isEventId, isFinaleId, themeOfCodes, themedEvent, themedFinale,
} from '../../../web/catalogue/index.js';

describe('event and finale tables', () => {
  test('codes, ids, names and danger', () => {
    assert.deepEqual(EVENTS.map((row) => row.code), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14]);
    assert.deepEqual(EVENTS.filter((row) => row.dangerous).map((row) => row.id), ['exploding-corpses', 'chaos-goblin', 'wild-magic', 'glass-cannon', 'meteor-shower', 'monsters']);
    assert.equal(eventByCode(13).name, 'Wild Hotbar');
    assert.equal(eventByCode(13).id, 'random-spells');
    for (const [code, id, theme, name] of [[15, 'monsters', 'harvest', 'Harvest monsters'], [16, 'monsters', 'frostfall', 'Frostfall monsters'], [17, 'chaos-goblin', 'frostfall', 'Santa']]) {
      const row = eventByCode(code);
      assert.deepEqual([row.id, row.theme, row.name, row.dangerous], [id, theme, name, true]);
      assert.equal(themedEvent(id, theme), row);
    }
    assert.equal(eventByCode(15).start, 'The harvest monsters are loose! Wild turkeys, gobblers and pilgrim musketeers attack everyone in sight.');
    assert.equal(themedEvent('monsters', 'halloween'), eventByCode(14));
    assert.equal(themedEvent('haste', 'frostfall'), eventByCode(8));
    assert.equal(eventByCode(0), undefined);
    assert.equal(eventByCode(18), undefined);
    assert.equal(isEventId('bounty'), true);
    assert.equal(isEventId('santa'), false);
  });

  test('finales, their themed forms and kinds', () => {
    assert.deepEqual(FINALES.map((row) => [row.code, row.id, row.name]), [
      [1, 'blood-moon', 'Blood Moon'], [2, 'hallows-eve', "Hallow's Eve"], [3, 'arcane-storm', 'Arcane Storm'],
      [4, 'hallows-eve', 'Harvest Feast'], [5, 'hallows-eve', 'Krampusnacht'],
    ]);
    assert.equal(themedFinale('hallows-eve', 'harvest'), finaleByCode(4));
    assert.equal(themedFinale('hallows-eve', 'frostfall'), finaleByCode(5));
    assert.equal(themedFinale('hallows-eve'), finaleByCode(2));
    assert.equal(themedFinale('blood-moon', 'frostfall'), finaleByCode(1));
    assert.equal(finaleByCode(6), undefined);
    assert.deepEqual(['blood-moon', 'hallows-eve', 'arcane-storm', 'santa'].map(isFinaleId), [true, true, true, false]);
    assert.deepEqual(FINALES.map(finaleKinds), [
      'Vampiric Magic + Bounty + a short night', 'Halloween monsters + a short blackout', 'Wild Hotbar + Mana Surge',
      'Harvest monsters + a short night', 'Frostfall monsters + a short night',
    ]);
    assert.deepEqual([[15, 0], [1, 4], [16, 0], [17, 0], [2, 5], [14, 2], [0, 0]].map(([e, f]) => themeOfCodes(e, f)), ['harvest', 'harvest', 'frostfall', 'frostfall', 'frostfall', undefined, undefined]);
    assert.equal(eventFigure('frostfall').name, 'Santa');
    assert.equal(eventFigure('frostfall').fallbackArt, 'chaos-goblin');
    assert.deepEqual([eventFigure('harvest').name, eventFigure().lookWire], ['Chaos Goblin', 252]);
  });

  test('clockText and goblinBar', () => {
    assert.deepEqual([61001, -5, 0, 1, 1000, 59999, 600000].map(clockText), ['1:02', '0:00', '0:00', '0:01', '0:01', '1:00', '10:00']);
    assert.equal(goblinBar(25, 100), 'Chaos Goblin [###-------] 25%');
    assert.equal(goblinBar(150, 100, 4, 'Santa'), 'Santa [####] 100%');
    assert.equal(goblinBar(5, 0), 'Chaos Goblin [----------] 0%');
    assert.equal(goblinBar(-5, 10, 5), 'Chaos Goblin [-----] 0%');
  });
});

describe('arena events state and status lines', () => {
  test('reading the mirror: unknown codes dropped, finale only with events, first theme', () => {
    assert.deepEqual(arenaEventsState({ phases: [{ kind: 99, phase: 1, endsAt: 5000 }], finale: 1, goblin: null, bountyId: 0 }), { events: [] });
    const state = arenaEventsState({ phases: [{ kind: 8, phase: 2, endsAt: 9000 }, { kind: 15, phase: 1, endsAt: 7000 }], finale: 2, goblin: { id: 40, hp: 3, maxHp: 9 }, bountyId: 12 });
    assert.deepEqual(state, { events: [{ id: 'haste', phase: 2, until: 9000 }, { id: 'monsters', phase: 1, until: 7000 }], theme: 'harvest', goblin: { id: 40, hp: 3, maxHp: 9 }, bountyId: 12, finale: 'hallows-eve' });
    assert.deepEqual(arenaEventsState(null), { events: [] });
  });

  test('lines of events and of a finale', () => {
    const events = { events: [{ id: 'haste', phase: 1, until: 61001 }, { id: 'monsters', phase: 2, until: 30000 }, { id: 'bounty', phase: 2, until: 500 }], theme: 'frostfall' };
    assert.deepEqual(eventStatusLines(events, 0), ['Event: Haste in 1:02!', 'Event: Frostfall monsters \u2013 0:30', 'Event: Bounty \u2013 0:01']);
    assert.deepEqual(eventStatusLines(events, 1000, '-'), ['Event: Haste in 1:01!', 'Event: Frostfall monsters - 0:29']);
    const finale = { events: [{ id: 'monsters', phase: 1, until: 100 }, { id: 'monsters', phase: 1, until: 20000 }], finale: 'hallows-eve', theme: 'harvest' };
    assert.deepEqual(eventStatusLines(finale, 1000), ['FINALE: Harvest Feast in 0:19!', 'Event: Harvest monsters + a short night']);
    finale.events[1].phase = 2;
    assert.deepEqual(eventStatusLines(finale, 1000), ['FINALE: Harvest Feast! \u2013 0:19', 'Event: Harvest monsters + a short night']);
    assert.deepEqual(eventStatusLines(finale, 30000), []);
  });
});

describe('announcements over refreshes', () => {
  test('warning, start, nothing again, end, each once', () => {
    const announcer = new EventAnnouncer();
    const at = (phase, until) => ({ events: [{ id: 'chaos-goblin', phase, until }] });
    assert.deepEqual(announcer.refresh(at(1, 5000), 0), [
      { kind: 'notice', text: 'Something cackles in the dark... a Chaos Goblin is coming!', tone: 'warning' }, { kind: 'sound', id: 92 },
    ]);
    assert.deepEqual(announcer.refresh(at(1, 5000), 250), [], 'the same phase again shows nothing');
    assert.deepEqual(announcer.refresh(at(2, 60000), 5000).map((a) => a.text ?? a.id), ['A Chaos Goblin bursts into the arena! Everyone, bring it down!', 92]);
    assert.deepEqual(announcer.refresh(at(2, 60000), 60900), [], 'shown for a second after its end');
    assert.deepEqual(announcer.refresh(at(2, 60000), 61001), [{ kind: 'notice', text: 'The Chaos Goblin vanishes...', tone: 'warning' }]);
    assert.deepEqual(announcer.refresh(at(2, 60000), 61250), []);
  });

  test('themed texts and sounds, good news, the end under its theme', () => {
    const announcer = new EventAnnouncer();
    const out = announcer.refresh({ events: [{ id: 'chaos-goblin', phase: 2, until: 9000 }, { id: 'haste', phase: 2, until: 9000 }, { id: 'monsters', phase: 2, until: 9000 }], theme: 'frostfall' }, 0);
    assert.deepEqual(out, [
      { kind: 'notice', text: 'Santa is loose in the arena! Bring him down for his sack of gifts!', tone: 'warning' },
      { kind: 'sound', id: 1219, fallback: 92 },
      { kind: 'notice', text: 'Haste! Everyone moves faster - and can cast on the run.', tone: 'good' },
      { kind: 'notice', text: "Santa's unruly helpers are loose! Mischief elves, nutcrackers, Krampus and snowmen attack everyone in sight.", tone: 'warning' },
      { kind: 'sound', id: 68 },
    ]);
    assert.deepEqual(announcer.refresh({ events: [] }, 100).map((a) => a.text), ['Santa vanishes up the chimney...', 'The haste wears off.', 'The Frostfall monsters melt back into the snow.']);
  });

  test('a finale: no event notices, the call by its highest phase, its end once', () => {
    const announcer = new EventAnnouncer();
    const finale = (phases) => ({ events: phases.map((phase) => ({ id: 'vampiric-magic', phase, until: 50000 })).concat([{ id: 'bounty', phase: phases[0], until: 50000 }]), finale: 'blood-moon' });
    assert.deepEqual(announcer.refresh(finale([0, 0]), 0), [], 'every event in phase 0: no finale banner');
    assert.deepEqual(announcer.refresh(finale([0, 1]), 250), [{ kind: 'finale', text: 'FINALE: Blood Moon is coming!', notice: 'The moon turns red... the FINALE is coming: a Blood Moon!' }]);
    assert.deepEqual(announcer.refresh(finale([1, 1]), 500), []);
    assert.deepEqual(announcer.refresh(finale([2, 2]), 750), [{ kind: 'finale', text: 'FINALE: Blood Moon!', notice: 'FINALE: Blood Moon! Vampiric Magic and a Bounty at once - feed on your foes and hunt the marked mage.' }]);
    assert.deepEqual(announcer.refresh({ events: [] }, 60000), [{ kind: 'notice', text: 'The Blood Moon sets: the finale is over.', tone: 'good' }], 'no end notices for the finale\'s events');
    assert.deepEqual(announcer.refresh({ events: [] }, 60250), []);
  });

  test('meteors on the player, told once each', () => {
    const announcer = new EventAnnouncer();
    const marks = [{ targetId: 7, endsAt: 3000 }, { targetId: 8, endsAt: 3100 }];
    const meteor = { kind: 'notice', text: METEOR_ON_YOU, tone: 'warning' };
    assert.deepEqual(announcer.refresh({ events: [] }, 0, { marks, me: 7 }), [meteor]);
    assert.deepEqual(announcer.refresh({ events: [] }, 250, { marks, me: 7 }), []);
    assert.deepEqual(announcer.refresh({ events: [] }, 500, { marks: [...marks, { targetId: 7, endsAt: 4000 }], me: 7 }), [meteor]);
    for (let i = 0; i < 60; i++) announcer.refresh({ events: [] }, 1000, { marks: [{ targetId: 7, endsAt: 10000 + i }], me: 7 });
    assert.ok(announcer.told.size <= 51);
  });
});
