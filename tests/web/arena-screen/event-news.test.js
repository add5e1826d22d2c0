// What the arena tells of its events as their phases come and go: the notices, the sounds and
// a finale's banner, in the Modern and the Classic interface.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { EventAnnouncer } from '../../../web/catalogue/index.js';
import { eventNews } from '../../../web/arena-screen/event-news.js';

const MODERN = { classic: false, banners: true };

const state = (phase, { finale = 'blood-moon', theme, until = 60000 } = {}) => ({
  events: [{ id: 'vampiric-magic', phase, until }, { id: 'bounty', phase: Math.max(0, phase - 1), until }],
  ...(finale ? { finale } : {}), ...(theme ? { theme } : {}),
});

/** The news of each refresh of one announcer. */
function newsOf(shown = MODERN) {
  const announcer = new EventAnnouncer();
  return (given, now, extra) => eventNews(announcer.refresh(given, now, extra), shown);
}

test('a finale: the warning, the start, nothing while it stays, and its end', () => {
  const take = newsOf();
  const steps = [
    [state(0), null, null],
    [state(1), 'FINALE: Blood Moon is coming!', ['The moon turns red... the FINALE is coming: a Blood Moon!', 'warn']],
    [state(1), null, null],
    [state(2), 'FINALE: Blood Moon!', ['FINALE: Blood Moon! Vampiric Magic and a Bounty at once - feed on your foes and hunt the marked mage.', 'warn']],
    [state(2), null, null],
    [{ events: [] }, null, ['The Blood Moon sets: the finale is over.', 'good']],
    [{ events: [] }, null, null],
  ];
  steps.forEach(([given, banner, notice], i) => {
    const news = take(given, 1000);
    assert.ok(news.banners.length <= 1 && news.toasts.length <= 1, `step ${i}: one banner and one notice at most`);
    assert.equal(news.banners[0]?.text ?? null, banner, `step ${i}: banner`);
    assert.deepEqual(news.toasts[0] ? [news.toasts[0].text, news.toasts[0].kind] : null, notice, `step ${i}: notice`);
    assert.deepEqual(news.sounds, [], `step ${i}: no sound`);
    if (news.banners[0]) assert.deepEqual({ ...news.banners[0], text: '' }, { text: '', team: 0, mine: false, finale: true, lifeMs: 6000 });
  });
});

test('a themed finale takes its own name; events over for more than a second end it', () => {
  const take = newsOf();
  assert.equal(take(state(2, { finale: 'hallows-eve', theme: 'harvest' }), 0).banners[0].text, 'FINALE: Harvest Feast!');
  assert.deepEqual(take(state(2, { finale: 'hallows-eve', theme: 'harvest', until: 500 }), 1400).toasts, [], 'ended 900 ms ago: still on');
  const over = take(state(2, { finale: 'hallows-eve', theme: 'harvest', until: 500 }), 1600);
  assert.deepEqual(over.toasts.map((toast) => toast.text), ['The Harvest Feast is over: the harvest monsters wander back to the fields.']);
});

test('the Classic interface tells the finale\'s call as a notice; the Modern one without banners only its warning text', () => {
  assert.deepEqual(newsOf({ classic: true, banners: true })(state(1), 0), {
    toasts: [{ text: 'FINALE: Blood Moon is coming!', kind: 'warn' }], banners: [], sounds: [],
  });
  assert.deepEqual(newsOf({ classic: false, banners: false })(state(2), 0), {
    toasts: [{ text: 'FINALE: Blood Moon! Vampiric Magic and a Bounty at once - feed on your foes and hunt the marked mage.', kind: 'warn' }], banners: [], sounds: [],
  });
});

test('events on their own: warnings and starts by danger, their sounds, their ends, and meteors', () => {
  const take = newsOf();
  const events = (phase, until = 30000) => ({ events: [{ id: 'chaos-goblin', phase, until }, { id: 'mana-surge', phase, until }, { id: 'monsters', phase, until }], theme: 'frostfall' });
  assert.deepEqual(take(events(1), 0), {
    toasts: [
      { text: 'Sleigh bells jingle in the dark... Santa is coming!', kind: 'warn' },
      { text: 'The ley lines hum...', kind: 'good' },
      { text: 'Sleigh bells jingle in the snow...', kind: 'warn' },
    ],
    banners: [],
    sounds: [{ id: 1219, fallback: 92 }, { id: 68 }],
  });
  assert.deepEqual(take(events(1), 250), { toasts: [], banners: [], sounds: [] }, 'the same phase again tells nothing');
  assert.deepEqual(take(events(2), 500).toasts.map((toast) => toast.kind), ['warn', 'good', 'warn']);
  assert.deepEqual(take({ events: [] }, 750).toasts, [
    { text: 'Santa vanishes up the chimney...', kind: 'warn' },
    { text: 'The mana surge ebbs.', kind: 'warn' },
    { text: 'The Frostfall monsters melt back into the snow.', kind: 'warn' },
  ]);
  const marks = [{ targetId: 7, endsAt: 3000 }];
  assert.deepEqual(take({ events: [] }, 1000, { marks, me: 7 }).toasts, [{ text: 'A meteor is falling on you - MOVE!', kind: 'warn' }]);
  assert.deepEqual(take({ events: [] }, 1250, { marks: [{ targetId: 7, endsAt: 3004 }], me: 7 }).toasts, [], 'the same meteor read again a few ms apart');
  assert.deepEqual(take({ events: [] }, 5000, { marks: [{ targetId: 7, endsAt: 4900 }], me: 7 }).toasts, [], 'a meteor that has fallen is not told');
});
