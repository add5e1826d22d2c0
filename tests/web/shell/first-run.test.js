import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { applyFirstRun } from '../../../web/shell/first-run.js';
import { FullStorage, MemoryStorage, ThrowingStorage, blockedSource, sourceOf } from './storages.js';

const NOW = Date.UTC(2026, 11, 31, 23, 59);
const desktop = { webdriver: false, coarsePointer: false, touchPoints: 0, now: NOW };

/** @param {Record<string, string>} entries @param {object} [visit] */
function visit(entries, overrides = {}) {
  const storage = new MemoryStorage(entries);
  applyFirstRun({ ...desktop, ...overrides, storage: sourceOf(storage) });
  return storage.entries();
}

describe('first visit', () => {
  const cases = [
    ['a fresh desktop profile gets Hybrid', {}, {},
      { 'cv.ui': 'hybrid', 'cv.ui.alt': 'hybrid', 'cv.firstRun': 'new 2026-12-31' }],
    ['a phone gets Modern', {}, { coarsePointer: true, touchPoints: 5 },
      { 'cv.ui': 'modern', 'cv.firstRun': 'new-touch 2026-12-31' }],
    ['a coarse pointer without touch points is no touch screen', {}, { coarsePointer: true, touchPoints: 0 },
      { 'cv.ui': 'hybrid', 'cv.ui.alt': 'hybrid', 'cv.firstRun': 'new 2026-12-31' }],
    ['a returning player gets Modern and keeps leaving with one key', { 'cv.keys': '{}' }, {},
      { 'cv.keys': '{}', 'cv.ui': 'modern', 'cv.leaveConfirm': 'off', 'cv.firstRun': 'returning 2026-12-31' }],
    ['a returning player keeps the own leave setting', { 'cv.theme': 'dark', 'cv.leaveConfirm': 'on' }, {},
      { 'cv.theme': 'dark', 'cv.leaveConfirm': 'on', 'cv.ui': 'modern', 'cv.firstRun': 'returning 2026-12-31' }],
    ['interface and first-run keys do not make a player returning', { 'cv.ui.alt': 'classic-wide', 'cv.firstRun.test': '1', 'other.key': 'x' }, {},
      { 'cv.ui.alt': 'classic-wide', 'cv.firstRun.test': '1', 'other.key': 'x', 'cv.ui': 'hybrid', 'cv.firstRun': 'new 2026-12-31' }],
    ['a chosen mode is kept', { 'cv.ui': 'classic' }, {},
      { 'cv.ui': 'classic', 'cv.firstRun': 'new 2026-12-31' }],
    ['an unknown stored mode is decided afresh', { 'cv.ui': 'retro', 'cv.hints': '1' }, {},
      { 'cv.ui': 'modern', 'cv.hints': '1', 'cv.leaveConfirm': 'off', 'cv.firstRun': 'returning 2026-12-31' }],
    ['a decision once taken is not taken again', { 'cv.firstRun': 'new 2026-01-01' }, {},
      { 'cv.firstRun': 'new 2026-01-01' }],
    ['an automated browser takes no decision', {}, { webdriver: true }, {}],
    ['an automated browser with the test switch decides like a person', { 'cv.firstRun.test': '1' }, { webdriver: true },
      { 'cv.firstRun.test': '1', 'cv.ui': 'hybrid', 'cv.ui.alt': 'hybrid', 'cv.firstRun': 'new 2026-12-31' }],
    ['the test switch must be exactly 1', { 'cv.firstRun.test': 'yes' }, { webdriver: true },
      { 'cv.firstRun.test': 'yes' }],
  ];
  for (const [name, before, overrides, after] of cases) {
    test(name, () => assert.deepEqual(visit(before, overrides), after));
  }

  test('a failing storage ends it silently', () => {
    for (const source of [sourceOf(new ThrowingStorage()), blockedSource, sourceOf(null)]) {
      assert.doesNotThrow(() => applyFirstRun({ ...desktop, storage: source }));
    }
    const full = new FullStorage({ 'cv.keys': '{}' });
    assert.doesNotThrow(() => applyFirstRun({ ...desktop, storage: sourceOf(full) }));
    assert.deepEqual(full.entries(), { 'cv.keys': '{}' });
  });
});
