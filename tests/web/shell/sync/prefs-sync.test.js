import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { PrefsSync, SETTING_KEYS, acceptPrefs, prefsJson, shellSetting } from '../../../../web/shell/sync/index.js';
import { FakeClock } from '../../session/fake-clock.js';

const PUSHED = 1;
const NONE_YET = 2;

describe('the server\'s copy of the synced settings', () => {
  const characterKeys = (count) => Object.fromEntries(Array.from({ length: count }, (_, i) => [`cv.chat.c.hero${i}`, `{"n":${i}}`]));
  const heroes = (count) => Array.from({ length: count }, (_, i) => `Hero${i}`);
  const cases = [
    ['not pushed', JSON.stringify({ keys: { 'cv.chat': 'a' } }), 0, null],
    ['keys as an array', JSON.stringify({ keys: ['cv.chat'] }), PUSHED, null],
    ['not JSON', '{"keys":', PUSHED, null],
    ['not an object', '[1]', PUSHED, null],
    ['empty text with "none"', '', PUSHED | NONE_YET, { state: { keys: {}, chars: [] }, none: true }],
    ['no keys with "none"', JSON.stringify({ chars: ['Ember'] }), PUSHED | NONE_YET, { state: { keys: {}, chars: ['ember'] }, none: true }],
    ['no keys without "none" (taken as empty it would clear the device)', JSON.stringify({ chars: ['Ember'] }), PUSHED, null],
    ['empty text without "none"', '', PUSHED, null],
    [
      'fixed keys kept, other keys, long and non-text values dropped',
      JSON.stringify({ keys: { 'cv.chat': 'a', 'cv.friends': 'x'.repeat(2048), 'cv.ui': 'classic', 'cv.chat.to': 'y'.repeat(2049), 'cv.hud.spreeNews': 1 } }),
      PUSHED,
      { state: { keys: { 'cv.chat': 'a', 'cv.friends': 'x'.repeat(2048) }, chars: [] }, none: false },
    ],
    [
      'a per-character key of a character not on the account, or of a name that cannot be one',
      JSON.stringify({ keys: { 'cv.chat.c.ember': 'e', 'cv.chat.c.frost': 'f', 'cv.chat.c.x': 'short', 'cv.chat.c.Ember': 'upper' }, chars: ['Ember', 7, 'x'] }),
      PUSHED,
      { state: { keys: { 'cv.chat.c.ember': 'e' }, chars: ['ember', 'x'] }, none: false },
    ],
    [
      '17 per-character keys keep the first 16',
      JSON.stringify({ keys: characterKeys(17), chars: heroes(17) }),
      PUSHED,
      { state: { keys: characterKeys(16), chars: heroes(17).map((name) => name.toLowerCase()) }, none: false },
    ],
    [
      'over 16384 characters of kept JSON',
      JSON.stringify({ keys: { ...characterKeys(8), 'cv.chat': 'a'.repeat(2048), 'cv.chat.to': 'b'.repeat(2048), 'cv.friends': 'c'.repeat(2048), 'cv.hud.arenaFeed': 'd'.repeat(2048), 'cv.hud.arenaFeedSize': 'e'.repeat(2048), 'cv.hud.arenaFeedChat': 'f'.repeat(2048), 'cv.hud.spreeNews': 'g'.repeat(2048), 'cv.chat.c.hero0': 'h'.repeat(2048) }, chars: heroes(8) }),
      PUSHED,
      null,
    ],
  ];
  for (const [name, json, flags, expected] of cases) {
    test(name, () => assert.deepEqual(acceptPrefs(json, flags), expected));
  }

  test('the snapshot goes out as ASCII JSON', () => {
    const cases = [
      [{ keys: { 'cv.chat.to': 'é' } }, '{"keys":{"cv.chat.to":"\\u00e9"}}'],
      [{ keys: { a: '\u007f~' } }, '{"keys":{"a":"\\u007f~"}}'],
      [{ keys: { a: 'Ω😀' } }, '{"keys":{"a":"\\u03a9\\ud83d\\ude00"}}'],
    ];
    for (const [snapshot, text] of cases) {
      assert.equal(prefsJson(snapshot), text);
      assert.deepEqual(JSON.parse(prefsJson(snapshot)), snapshot);
    }
  });
});

describe('the key catalogue', () => {
  test('every synced key is in the catalogue, once', () => {
    const all = Object.values(SETTING_KEYS).flat();
    for (const key of ['cv.chat', 'cv.chat.to', 'cv.hud.arenaFeed', 'cv.hud.arenaFeedSize', 'cv.hud.arenaFeedChat', 'cv.hud.spreeNews', 'cv.friends', 'cv.chat.c.']) {
      assert.equal(all.filter((entry) => entry === key).length, 1, key);
    }
    assert.equal(new Set(all).size, all.length);
  });

  test('a missing or unknown value gives the shell\'s default', () => {
    const cases = [
      ['cv.quitButton', null, ''],
      ['cv.quitButton', '1', '1'],
      ['cv.quitButton', 'yes', ''],
      ['cv.confirmLeave', 'no', 'true'],
      ['cv.confirmLeave', 'false', 'false'],
      ['cv.settings.section', 'audio', 'audio'],
      ['cv.settings.section', 'sound', 'quick'],
      ['cv.view.scale', null, 'auto'],
      ['cv.skins.others', 'hide', 'hide'],
    ];
    for (const [key, stored, expected] of cases) {
      assert.equal(shellSetting({ getItem: () => stored }, key), expected, `${key} ${stored}`);
    }
  });
});

/** The sync over a fake client, a map as the storage and a clock the test moves. */
function scene(local = {}) {
  const clock = new FakeClock();
  const stored = new Map(Object.entries(local));
  const storage = {
    getItem: (key) => (stored.has(key) ? stored.get(key) : null),
    setItem: (key, value) => stored.set(key, String(value)),
    removeItem: (key) => stored.delete(key),
  };
  const chatListeners = new Set();
  const chat = {
    rereads: 0,
    subscribe: (listener) => {
      chatListeners.add(listener);
      return () => chatListeners.delete(listener);
    },
    changedElsewhere: () => {
      chat.rereads += 1;
    },
    /** A chat setting saved on this device. */
    save: (key, value) => {
      storage.setItem(key, value);
      for (const listener of chatListeners) listener();
    },
  };
  const view = new EventTarget();
  view.document = new EventTarget();
  view.document.visibilityState = 'visible';
  const prefsListeners = new Set();
  const client = {
    open: true,
    prefs: null,
    sent: [],
    onPrefs: (listener) => {
      prefsListeners.add(listener);
      return () => prefsListeners.delete(listener);
    },
    savePrefs(snapshot) {
      if (!this.prefs || !this.open) return false;
      this.sent.push(JSON.parse(prefsJson(snapshot)));
      return true;
    },
    /** The server pushes its copy. */
    push(keys, { none = false, chars = [] } = {}) {
      this.prefs = acceptPrefs(JSON.stringify({ keys, chars }), PUSHED | (none ? NONE_YET : 0));
      for (const listener of prefsListeners) listener(this.prefs);
    },
  };
  const sync = new PrefsSync({ storage, chat, clock, view });
  return { clock, stored, chat, view, client, sync, listening: () => prefsListeners.size + chatListeners.size };
}

describe('take and check', () => {
  test('a new account uploads the device\'s settings; with nothing local nothing is sent', () => {
    const withSettings = scene({ 'cv.chat': '{"tab":"chat"}', 'cv.ui': 'classic', 'cv.chat.c.ember': 'e', 'cv.chat.c.frost': 'f' });
    withSettings.sync.bind(withSettings.client);
    withSettings.client.push({}, { none: true, chars: ['Ember'] });
    assert.deepEqual(withSettings.client.sent, [{ keys: { 'cv.chat': '{"tab":"chat"}', 'cv.chat.c.ember': 'e' } }]);

    const empty = scene({ 'cv.ui': 'classic' });
    empty.sync.bind(empty.client);
    empty.client.push({}, { none: true });
    empty.sync.check();
    assert.deepEqual(empty.client.sent, []);
  });

  test('at sign-in the server\'s values win and synced keys it lacks are removed', () => {
    const { sync, client, stored, chat } = scene({ 'cv.chat': 'old', 'cv.friends': '["Ann"]', 'cv.chat.c.ember': 'mine', 'cv.chat.c.other': 'kept', 'cv.ui': 'classic' });
    client.push({ 'cv.chat': 'new', 'cv.chat.to': 'Bo' }, { chars: ['ember'] });
    sync.bind(client);
    assert.deepEqual(Object.fromEntries(stored), { 'cv.chat': 'new', 'cv.chat.to': 'Bo', 'cv.chat.c.other': 'kept', 'cv.ui': 'classic' });
    assert.equal(chat.rereads, 1);
    assert.deepEqual(client.sent, []);
    client.push({ 'cv.chat': 'new', 'cv.chat.to': 'Bo' }, { chars: ['ember'] });
    assert.equal(chat.rereads, 1, 'nothing changed, nothing re-read');
  });

  test('three changes within a second send one snapshot 1.5 s after the last', async () => {
    const { sync, client, chat, clock } = scene();
    sync.bind(client);
    client.push({ 'cv.chat': 'a' });
    chat.save('cv.chat', 'b');
    await clock.advance(400);
    chat.save('cv.chat', 'c');
    await clock.advance(400);
    chat.save('cv.chat', 'd');
    await clock.advance(1499);
    assert.deepEqual(client.sent, []);
    await clock.advance(1);
    assert.deepEqual(client.sent, [{ keys: { 'cv.chat': 'd' } }]);
    await clock.advance(10000);
    assert.equal(client.sent.length, 1);
  });

  test('a change the chat settings do not announce is found by the 3-second check', async () => {
    const { sync, client, stored, clock } = scene();
    sync.bind(client);
    client.push({});
    stored.set('cv.hud.arenaFeed', 'off');
    await clock.advance(3000 + 1499);
    assert.deepEqual(client.sent, []);
    await clock.advance(1);
    assert.deepEqual(client.sent, [{ keys: { 'cv.hud.arenaFeed': 'off' } }]);
  });

  test('a 2049-character "cv.friends" survives a take, is never sent and wakes no check', async () => {
    const long = 'f'.repeat(2049);
    const { sync, client, stored, clock } = scene({ 'cv.friends': long, 'cv.chat': 'mine' });
    sync.bind(client);
    client.push({ 'cv.chat': 'server', 'cv.friends': 'short' });
    assert.equal(stored.get('cv.friends'), long);
    assert.equal(stored.get('cv.chat'), 'server');
    await clock.advance(10000);
    assert.deepEqual(client.sent, []);
    stored.set('cv.chat', 'changed');
    await clock.advance(4500);
    assert.deepEqual(client.sent, [{ keys: { 'cv.chat': 'changed' } }]);
    assert.equal(stored.get('cv.friends'), long);
  });

  test('a send while the connection is closed stays pending and wins at the next take', async () => {
    const { sync, client, stored, chat, clock } = scene();
    sync.bind(client);
    client.push({ 'cv.chat': 'a' });
    client.open = false;
    chat.save('cv.chat', 'device');
    await clock.advance(1500);
    assert.deepEqual(client.sent, []);
    client.open = true;
    client.push({ 'cv.chat': 'older' });
    assert.equal(stored.get('cv.chat'), 'device');
    assert.deepEqual(client.sent, [{ keys: { 'cv.chat': 'device' } }]);
    client.push({ 'cv.chat': 'newer' });
    assert.equal(stored.get('cv.chat'), 'newer', 'once sent, the server wins again');
  });

  test('hiding the page or unbinding flushes a waiting change; unbinding lets go of everything', async () => {
    const { sync, client, chat, view, clock, listening } = scene();
    sync.bind(client);
    client.push({});
    chat.save('cv.chat', 'one');
    view.document.visibilityState = 'hidden';
    view.document.dispatchEvent(new Event('visibilitychange'));
    assert.deepEqual(client.sent, [{ keys: { 'cv.chat': 'one' } }]);
    view.dispatchEvent(new Event('pagehide'));
    assert.equal(client.sent.length, 1, 'nothing waits, nothing goes');

    chat.save('cv.chat', 'two');
    sync.unbind();
    assert.deepEqual(client.sent.at(-1), { keys: { 'cv.chat': 'two' } });
    assert.equal(listening(), 0);
    assert.equal(clock.timers.size, 0);
    chat.save('cv.chat', 'three');
    await clock.advance(10000);
    assert.equal(client.sent.length, 2);
  });
});
