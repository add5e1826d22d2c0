// The question before the page closes or reloads: asked while a match is played unless
// "cv.confirmLeave" is "false", and never for a page outside a match.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { readKey } from '../../../web/shell/page-storage.js';
import { installLeaveGuard } from '../../../web/shell/leave-guard.js';
import { MemoryStorage, ThrowingStorage } from './storages.js';

/** A store that never throws over a storage, as the page's key store is. */
const keyStore = (storage) => ({ getItem: (key) => readKey(() => storage, key) });

/** A window's listeners of the page's leave, which a browser calls with a settable return value. */
class FakeWindow {
  listeners = new Set();

  addEventListener(type, listener) {
    if (type === 'beforeunload') this.listeners.add(listener);
  }

  removeEventListener(type, listener) {
    if (type === 'beforeunload') this.listeners.delete(listener);
  }
}

/** A leave of the page: whether the browser was told to ask. */
function leave(target) {
  const event = { asks: false, returnValue: undefined, preventDefault() { this.asks = true; } };
  for (const listener of target.listeners) listener(event);
  return { asks: event.asks, returnValue: event.returnValue };
}

test('the page asks before leaving a running match unless the player turned it off', () => {
  const asks = { asks: true, returnValue: '' };
  const goes = { asks: false, returnValue: undefined };
  const cases = [
    ['in a match, nothing stored', true, new MemoryStorage(), asks],
    ['in a match, turned on', true, new MemoryStorage({ 'cv.confirmLeave': 'true' }), asks],
    ['in a match, an unknown value counts as on', true, new MemoryStorage({ 'cv.confirmLeave': 'no' }), asks],
    ['in a match, turned off', true, new MemoryStorage({ 'cv.confirmLeave': 'false' }), goes],
    ['in a match, a blocked storage gives the default', true, new ThrowingStorage(), asks],
    ['outside a match', false, new MemoryStorage({ 'cv.confirmLeave': 'true' }), goes],
  ];
  for (const [what, playing, storage, expected] of cases) {
    const target = new FakeWindow();
    installLeaveGuard(target, () => playing, keyStore(storage));
    assert.deepEqual(leave(target), expected, what);
  }
});

test('the guard reads the match and the setting when the page is left, and can be removed', () => {
  const target = new FakeWindow();
  const storage = new MemoryStorage();
  let playing = false;
  const remove = installLeaveGuard(target, () => playing, keyStore(storage));
  assert.equal(leave(target).asks, false, 'before the match');
  playing = true;
  assert.equal(leave(target).asks, true, 'once the match runs');
  storage.setItem('cv.confirmLeave', 'false');
  assert.equal(leave(target).asks, false, 'after the player turned it off');
  storage.setItem('cv.confirmLeave', 'true');
  remove();
  assert.equal(leave(target).asks, false, 'after the guard was removed');
});
