// What the arena tells of a finale as its phases come and go.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { FinaleNews } from '../../../web/arena-screen/finale-news.js';

const state = (phase, { finale = 'blood-moon', theme, until = 60000 } = {}) => ({
  events: [{ id: 'vampiric-magic', phase, until }, { id: 'bounty', phase: Math.max(0, phase - 1), until }],
  ...(finale ? { finale } : {}), ...(theme ? { theme } : {}),
});

test('a finale: the warning, the start, nothing while it stays, and its end', () => {
  const news = new FinaleNews();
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
    const item = news.take(given, 1000);
    assert.equal(item.banner?.text ?? null, banner, `step ${i}: banner`);
    assert.deepEqual(item.notice ? [item.notice.text, item.notice.kind] : null, notice, `step ${i}: notice`);
    if (item.banner) assert.deepEqual({ ...item.banner, text: '' }, { text: '', team: 0, mine: false, finale: true, lifeMs: 6000 });
  });
});

test('a themed finale takes its own name; events over for more than a second end it', () => {
  const news = new FinaleNews();
  assert.equal(news.take(state(2, { finale: 'hallows-eve', theme: 'harvest' }), 0).banner.text, 'FINALE: Harvest Feast!');
  assert.equal(news.take(state(2, { finale: 'hallows-eve', theme: 'harvest', until: 500 }), 1400).banner, null, 'ended 900 ms ago: still on');
  const over = news.take(state(2, { finale: 'hallows-eve', theme: 'harvest', until: 500 }), 1600);
  assert.equal(over.notice.text, 'The Harvest Feast is over: the harvest monsters wander back to the fields.');
});
