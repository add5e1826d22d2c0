// The match information mode: what a stored value reads as, the cycle with its notices and
// menu labels, and a storage that cannot keep it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { MatchInfoSetting, matchInfoMenuLabel, matchInfoMode, matchInfoNotice, nextMatchInfoMode } from '../../../web/hud/match-info.js';
import { memoryPrefs } from './memory-prefs.js';

test('a stored value reads as its mode; anything else is full', () => {
  const cases = [['full', 'full'], ['compact', 'compact'], ['minimal', 'minimal'], ['', 'full'], ['Compact', 'full'], ['hidden', 'full'], ['1', 'full']];
  for (const [stored, mode] of cases) assert.equal(matchInfoMode(stored), mode, JSON.stringify(stored));
});

test('each mode, its next one, its notice and its touch menu label', () => {
  const cases = [
    ['full', 'compact', 'Match info: full', 'Match info: full (tap for compact)'],
    ['compact', 'minimal', 'Match info: compact', 'Match info: compact (tap for minimal)'],
    ['minimal', 'full', 'Match info: minimal', 'Match info: minimal (tap for full)'],
  ];
  for (const [mode, next, notice, label] of cases) {
    assert.equal(nextMatchInfoMode(mode), next);
    assert.equal(matchInfoNotice(mode), notice);
    assert.equal(matchInfoMenuLabel(mode), label);
  }
});

test('cycling starts from the stored mode, stores each step and comes round to full', () => {
  const store = memoryPrefs({ 'hud.matchInfo': 'compact' });
  const setting = new MatchInfoSetting(store);
  assert.equal(setting.mode, 'compact');
  assert.deepEqual([setting.cycle(), store.get('hud.matchInfo')], ['Match info: minimal', 'minimal']);
  assert.deepEqual([setting.cycle(), store.get('hud.matchInfo')], ['Match info: full', 'full']);
  assert.equal(new MatchInfoSetting(memoryPrefs({ 'hud.matchInfo': 'wide' })).mode, 'full');
});

test('a storage that keeps nothing still cycles the mode for this run', () => {
  const setting = new MatchInfoSetting({ get: () => '', set: () => {} });
  assert.deepEqual([setting.cycle(), setting.cycle(), setting.cycle()], ['Match info: compact', 'Match info: minimal', 'Match info: full']);
});
