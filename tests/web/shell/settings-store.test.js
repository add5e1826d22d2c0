import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { listKeys, readKey, removeKey, writeKey } from '../../../web/shell/page-storage.js';
import { createPrefStore } from '../../../web/shell/pref-store.js';
import { InterfaceModes } from '../../../web/shell/interface-modes.js';
import { FullStorage, MemoryStorage, ThrowingStorage, blockedSource, sourceOf } from './storages.js';

const failing = [
  ['a storage whose every call throws', sourceOf(new ThrowingStorage())],
  ['a blocked storage whose getter throws', blockedSource],
  ['no storage at all', sourceOf(null)],
];

describe('prefStore', () => {
  test('reads and writes texts under "cv."', () => {
    const storage = new MemoryStorage({ 'cv.theme': 'light', theme: 'not ours' });
    const prefs = createPrefStore(sourceOf(storage));
    assert.equal(prefs.get('theme'), 'light');
    assert.equal(prefs.get('user'), '');
    prefs.set('user', 'Ayla');
    prefs.set('team', 2);
    assert.deepEqual(storage.entries(), { 'cv.theme': 'light', theme: 'not ours', 'cv.user': 'Ayla', 'cv.team': '2' });
    prefs.remove('theme');
    prefs.remove('missing');
    assert.deepEqual(storage.entries(), { theme: 'not ours', 'cv.user': 'Ayla', 'cv.team': '2' });
  });

  for (const [name, source] of failing) {
    test(`gives the empty text and drops writes with ${name}`, () => {
      const prefs = createPrefStore(source);
      assert.equal(prefs.get('theme'), '');
      assert.doesNotThrow(() => prefs.set('theme', 'dark'));
      assert.doesNotThrow(() => prefs.remove('theme'));
      assert.equal(prefs.get('theme'), '');
      assert.equal(readKey(source, 'cv.ui'), null);
      assert.doesNotThrow(() => writeKey(source, 'cv.ui', 'classic'));
      assert.doesNotThrow(() => removeKey(source, 'cv.ui'));
      assert.equal(listKeys(source), null);
    });
  }

  test('a full storage keeps what it had and drops the write', () => {
    const prefs = createPrefStore(sourceOf(new FullStorage({ 'cv.user': 'Old' })));
    prefs.set('user', 'New');
    assert.equal(prefs.get('user'), 'Old');
  });
});

describe('interface mode with a failing storage', () => {
  for (const [name, source] of failing) {
    test(`defaults to Modern and the alt mode Classic with ${name}`, () => {
      const modes = new InterfaceModes(source);
      assert.equal(modes.mode(), 'modern');
      assert.equal(modes.altMode(), 'classic');
      assert.equal(modes.menuLook(), 'modern');
      const heard = [];
      modes.subscribe((mode) => heard.push(mode));
      modes.set('hybrid');
      assert.equal(modes.mode(), 'hybrid', 'the choice lasts for the page');
      assert.deepEqual(heard, ['hybrid']);
    });
  }
});
