// The arena screen's hold on the session's event callbacks: its own in place while it runs,
// the session's own back at the end, and one broken handler never stopping the next event.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { SessionRouting } from '../../../web/arena-screen/session-routing.js';

test('the session\'s callbacks are saved at start and given back, absent ones removed again', () => {
  const own = () => 'tavern chat';
  const session = { events: { chat: own, lost: () => 'kept' } };
  const routing = new SessionRouting(session);
  const heard = [];
  routing.install({ chat: (line) => heard.push(line), yanked: (place) => heard.push(place) });
  assert.notEqual(session.events.chat, own);
  session.events.chat('hello');
  session.events.yanked({ x: 1 });
  assert.deepEqual(heard, ['hello', { x: 1 }]);
  routing.restore();
  assert.equal(session.events.chat, own);
  assert.equal('yanked' in session.events, false);
  assert.equal(session.events.lost(), 'kept');
  routing.restore();
  assert.equal(session.events.chat, own, 'a second restore changes nothing');
});

test('a handler that throws is reported and the next event still arrives', () => {
  const session = { events: {} };
  const reports = [];
  const routing = new SessionRouting(session, (name, error) => reports.push([name, error.message]));
  const lines = [];
  routing.install({
    combat: (event) => {
      if (event.bad) throw new Error('unknown spell');
      lines.push(event.type);
    },
  });
  session.events.combat({ type: 'kill', bad: true });
  session.events.combat({ type: 'death' });
  assert.deepEqual(reports, [['combat', 'unknown spell']]);
  assert.deepEqual(lines, ['death']);
});

test('a callback that someone else set while the screen ran is left as it is', () => {
  const session = { events: { chat: () => 'before' } };
  const routing = new SessionRouting(session);
  routing.install({ chat: () => 'screen' });
  const later = () => 'later';
  session.events.chat = later;
  routing.restore();
  assert.equal(session.events.chat, later);
});
