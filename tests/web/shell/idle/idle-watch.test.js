import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { installPage } from '../dom-env.js';
import { FakeClock } from '../../session/fake-clock.js';

const window = installPage();
const { IdleWatch, AnnouncementList } = await import('../../../../web/shell/idle/index.js');

/** An event as the browser makes it for the user's own input. */
function userEvent(type) {
  const event = new window.Event(type);
  Object.defineProperty(event, 'isTrusted', { value: true });
  return event;
}

/** A watch on its own clock, bound to a client that notes when it sent activity. */
function watched({ pads = () => [] } = {}) {
  const clock = new FakeClock();
  const view = document.createElement('div');
  const watch = new IdleWatch({ view, clock, pads });
  const start = clock.now();
  const client = { sent: [], onIdleNotice: null, activity: () => client.sent.push(clock.now() - start) };
  watch.bind(client);
  return { clock, view, watch, client, start };
}

const warningText = () => document.querySelector('.idle-warning .idle-warning-text')?.textContent ?? null;

describe('the activity gate', () => {
  test('continuous movement sends one message a minute; the first after a quiet minute goes at once', async () => {
    const { clock, view, client } = watched();
    for (let t = 0; t < 150000; t += 100) {
      view.dispatchEvent(userEvent('pointermove'));
      await clock.advance(100);
    }
    assert.deepEqual(client.sent, [0, 60000, 120000]);
    await clock.advance(30000);
    assert.deepEqual(client.sent, [0, 60000, 120000, 180000], 'the last movement goes out when its minute is over');
    await clock.advance(60000);
    view.dispatchEvent(userEvent('keydown'));
    assert.deepEqual(client.sent, [0, 60000, 120000, 180000, 240000]);
  });

  test('every kind of input counts, but only when the browser marks it as the user\'s', async () => {
    for (const type of ['pointerdown', 'pointermove', 'keydown', 'wheel', 'touchstart']) {
      const { view, client } = watched();
      view.dispatchEvent(new window.Event(type));
      assert.deepEqual(client.sent, [], `untrusted ${type}`);
      view.dispatchEvent(userEvent(type));
      assert.deepEqual(client.sent, [0], type);
    }
  });

  test('activity pending at the end of the gap goes out with the next tick of the watch', async () => {
    const { clock, view, client } = watched();
    view.dispatchEvent(userEvent('keydown'));
    await clock.advance(59000);
    view.dispatchEvent(userEvent('keydown'));
    await clock.advance(999);
    assert.deepEqual(client.sent, [0]);
    await clock.advance(500);
    assert.deepEqual(client.sent, [0, 60000]);
  });

  test('while warned, the first input hides the warning and is sent within a second', async () => {
    const { clock, view, client } = watched();
    view.dispatchEvent(userEvent('keydown'));
    await clock.advance(30000);
    client.onIdleNotice({ warning: true, seconds: 60 });
    assert.ok(warningText());
    await clock.advance(400);
    view.dispatchEvent(userEvent('pointermove'));
    assert.equal(document.querySelector('.idle-warning'), null);
    assert.deepEqual(client.sent, [0, 30400]);
    for (let i = 0; i < 30; i++) {
      view.dispatchEvent(userEvent('pointermove'));
      await clock.advance(100);
    }
    assert.deepEqual(client.sent, [0, 30400, 31400, 32400], 'one a second while warned');
    client.onIdleNotice({ warning: false, seconds: 0 });
    view.dispatchEvent(userEvent('pointermove'));
    await clock.advance(5000);
    assert.equal(client.sent.length, 4, 'back to one a minute after the all-clear');
  });

  test('a controller held without change sends nothing beyond its first change', async () => {
    let pad = { index: 0, buttons: [{ pressed: false }, { pressed: false }], axes: [0.2, 0] };
    const { clock, client } = watched({ pads: () => [pad, null] });
    await clock.advance(1000);
    assert.deepEqual(client.sent, [], 'a resting stick inside the dead zone is no input');
    pad = { ...pad, buttons: [{ pressed: true }, { pressed: false }] };
    await clock.advance(500);
    assert.deepEqual(client.sent, [1500]);
    await clock.advance(180000);
    assert.deepEqual(client.sent, [1500], 'held for three minutes');
    pad = { ...pad, buttons: [{ pressed: false }, { pressed: false }] };
    await clock.advance(500);
    pad = { ...pad, axes: [0.9, 0] };
    await clock.advance(500);
    assert.deepEqual(client.sent, [1500, 182500], 'releasing counts for nothing; a deflected stick counts');
  });

  test('an unbound watch sends nothing, and a client bound before is not heard any more', async () => {
    const { clock, view, watch, client } = watched();
    const earlier = client.onIdleNotice;
    const next = { sent: [], onIdleNotice: null, activity: () => next.sent.push(clock.now()) };
    watch.bind(next);
    earlier({ warning: true, seconds: 30 });
    assert.equal(document.querySelector('.idle-warning'), null);
    next.onIdleNotice({ warning: true, seconds: 30 });
    watch.unbind();
    assert.equal(document.querySelector('.idle-warning'), null);
    view.dispatchEvent(userEvent('keydown'));
    await clock.advance(1000);
    assert.deepEqual([client.sent, next.sent], [[], []]);
  });
});

describe('the inactivity warning', () => {
  test('counts down every 250 ms, rounding up and stopping at 0', async () => {
    const { clock, client, watch } = watched();
    client.onIdleNotice({ warning: true, seconds: 2.2 });
    const warning = document.querySelector('.idle-warning');
    assert.deepEqual([warning.getAttribute('role'), warning.getAttribute('aria-live')], ['alert', 'assertive']);
    assert.equal(warning.querySelector('.idle-warning-title').textContent, 'Are you still there?');
    assert.equal(warningText(), "You'll be signed out for inactivity in 3 s - move the mouse or press a key to stay.");
    await clock.advance(250);
    assert.match(warningText(), / in 2 s /);
    await clock.advance(1000);
    assert.match(warningText(), / in 1 s /);
    await clock.advance(5000);
    assert.match(warningText(), / in 0 s /);
    client.onIdleNotice({ warning: false, seconds: 0 });
    assert.equal(document.querySelector('.idle-warning'), null);
    assert.equal(watch.warning.showing, false);
  });
});

describe('server announcements', () => {
  test('a fourth announcement removes the first; one nobody dismisses goes after five minutes', async () => {
    const clock = new FakeClock(new Date(2026, 11, 31, 9, 5).getTime());
    const list = new AnnouncementList({ clock });
    const first = list.show('<b>one</b>');
    assert.equal(first.querySelector('.an-text').textContent, '<b>one</b>');
    assert.equal(first.querySelector('b'), null, 'the text stays text');
    assert.equal(first.querySelector('.an-time').textContent, '09:05');
    assert.equal(first.querySelector('.an-title').textContent, 'Server announcement');
    const close = first.firstElementChild;
    assert.deepEqual([close.className, close.textContent, close.title, close.getAttribute('aria-label')], ['an-close', '×', 'Dismiss', 'Dismiss the announcement']);
    const box = document.querySelector('.announcements');
    assert.deepEqual([box.getAttribute('role'), box.getAttribute('aria-live')], ['status', 'assertive']);

    await clock.advance(60000);
    list.show('two', new Date(2026, 11, 31, 14, 30).getTime());
    list.show('three');
    list.show('four');
    assert.equal(list.count(), 3);
    assert.deepEqual([...box.querySelectorAll('.an-text')].map((text) => text.textContent), ['two', 'three', 'four']);
    assert.equal(box.querySelector('.an-time').textContent, '14:30');
    assert.equal(clock.timers.size, 3, 'the dropped announcement\'s timer went with it');

    box.querySelector('.an-close').click();
    assert.deepEqual([...box.querySelectorAll('.an-text')].map((text) => text.textContent), ['three', 'four']);
    await clock.advance(299999);
    assert.equal(list.count(), 2);
    await clock.advance(1);
    assert.equal(list.count(), 0);
    assert.equal(document.querySelector('.announcements'), null, 'the empty list goes too');
    assert.equal(clock.timers.size, 0);
  });
});
