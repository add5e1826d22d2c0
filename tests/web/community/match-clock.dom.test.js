import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage({ body: '' });
const { watchMatchClock } = await import('../../../web/community/match-clock.js');
const { InvitationCard, watchInvitations } = await import('../../../web/community/invitation-card.js');

/** A clock the test moves, with one pending timer at a time per caller. */
function testClock(start) {
  let now = start;
  const timers = new Map();
  let next = 1;
  return {
    now: () => now,
    setTimeout: (run, ms) => { timers.set(next, { run, at: now + ms }); return next++; },
    clearTimeout: (id) => timers.delete(id),
    advance(ms) {
      now += ms;
      for (const [id, timer] of [...timers]) if (timer.at <= now) { timers.delete(id); timer.run(); }
    },
    pending: () => timers.size,
  };
}

/** A session whose private-match pushes the test sends. */
function session(state) {
  const listeners = new Set();
  return {
    privateMatch: state,
    onPrivate: (listener) => { listeners.add(listener); return () => listeners.delete(listener); },
    push(next) { for (const listener of listeners) listener(next); },
    listeners,
  };
}

test('the match clock: a private match always, a player-made one in its last 10 minutes, marked from 5', () => {
  const clock = testClock(1_000_000_000);
  const ends = 1_000_000 + 900;
  const s = session({ arenaId: 190, mode: 64, endsAt: ends });
  const stop = watchMatchClock(s, 190, document.body, clock);
  const element = document.querySelector('.match-clock');
  assert.equal(element.hidden, true, 'player-made, 15 minutes left');
  clock.advance(301_000);
  assert.equal(element.hidden, false);
  assert.equal(element.textContent, 'Player-made · 9:59 left');
  clock.advance(300_000);
  assert.ok(element.classList.contains('soon'));
  s.push({ arenaId: 190, mode: 1, endsAt: ends + 3600 });
  assert.match(element.textContent, /^Private · 1:04:59 left$/);
  s.push({ arenaId: 0 });
  assert.equal(element.hidden, true, 'the match ended');
  stop();
  assert.equal(document.querySelector('.match-clock'), null);
  assert.equal(s.listeners.size, 0);
  assert.equal(clock.pending(), 0, 'no timer left behind');
});

test('the arena\'s clock refreshes every 500 ms and is placed at each refresh while shown', () => {
  const clock = testClock(1_000_000_000);
  const placed = [];
  const s = session({ arenaId: 190, mode: 1, endsAt: 1_000_000 + 60 });
  const stop = watchMatchClock(s, 190, document.body, clock, (element) => placed.push(element.textContent));
  clock.advance(500);
  clock.advance(500);
  assert.deepEqual(placed, ['Private · 1:00 left', 'Private · 1:00 left', 'Private · 0:59 left']);
  s.push({ arenaId: 0 });
  assert.equal(placed.length, 3, 'a hidden clock is not placed');
  stop();
  assert.equal(clock.pending(), 0);
});

test('an invitation shows a card for 30 s; a new one replaces it; Join enters', () => {
  const clock = testClock(0);
  const joined = [];
  const card = new InvitationCard(document.body, (id) => joined.push(id), clock);
  const s = session(null);
  const stop = watchInvitations(s, card);
  s.push({ flags: 4, arenaId: 191, note: 'Ayla invites you to her private match.' });
  s.push({ flags: 4, arenaId: 192, note: 'Bram invites you.' });
  assert.equal(document.querySelectorAll('.invitation-card').length, 1);
  assert.equal(document.querySelector('.invitation-card p').textContent, 'Bram invites you.');
  clock.advance(29_999);
  assert.ok(document.querySelector('.invitation-card'));
  clock.advance(1);
  assert.equal(document.querySelector('.invitation-card'), null);
  s.push({ flags: 4, arenaId: 193, note: 'Cora invites you.' });
  document.querySelector('.invitation-card button.primary').click();
  assert.deepEqual(joined, [193]);
  assert.equal(clock.pending(), 0);
  stop();
  card.dispose();
});
