import assert from 'node:assert/strict';
import { test } from 'node:test';
import { characterChangeNews, expEventNotice, rootResistedLine, rotationNotice, systemLineToast } from '../../../web/arena/index.js';

test('system lines that bring a toast', () => {
  assert.deepEqual(systemLineToast('Level up! You are now level 12', 'Me'), { kind: 'levelUp', level: 12 });
  assert.deepEqual(systemLineToast('[Ascension] me reached Ascension 3!', 'Me'), { kind: 'ascension', ascension: 3, highest: false });
  assert.deepEqual(systemLineToast('[Ascension] ME reached Ascension 10, the highest!', 'Me'), { kind: 'ascension', ascension: 10, highest: true });
  assert.equal(systemLineToast('[Ascension] Ann reached Ascension 3!', 'Me'), null);
  assert.equal(systemLineToast('[Ascension] $& reached Ascension 3!', '$&').kind, 'ascension', 'a name with patterns');
  assert.equal(systemLineToast('Level up! You are now level x', 'Me'), null);
  assert.equal(systemLineToast(null, 'Me'), null);
});

test('character changes', () => {
  const base = { byAdmin: false, levelFrom: 10, level: 10, statPoints: 0, levelledUp: false, onlySaved: false, newSpells: 0, knownSpells: 40, picks: 0 };
  assert.deepEqual(characterChangeNews(base), { lines: [], toast: null });
  assert.deepEqual(characterChangeNews({ ...base, byAdmin: true, level: 20 }).lines, ['An administrator set your level to 20.']);
  const admin = characterChangeNews({ ...base, byAdmin: true, newSpells: 3, picks: 1 });
  assert.deepEqual(admin.lines, ['An administrator changed your character.', 'New spells available: 40 known now - ready them with K. 1 spell list pick to spend in the study.']);
  assert.deepEqual(admin.toast, { text: 'An administrator changed your character.', kind: 'good' });
  const levelled = characterChangeNews({ ...base, level: 11, levelledUp: true, statPoints: 2, newSpells: 2, picks: 2 });
  assert.deepEqual(levelled.lines, ['You have 2 stat points to spend - visit the study.', 'New spells await you in the study. (2 new) 2 spell list picks to spend in the study.']);
  assert.equal(levelled.toast.text, 'New spells await you in the study.');
  assert.deepEqual(characterChangeNews({ ...base, picks: 1 }).lines, ['New spells available - visit the study. 1 spell list pick to spend in the study.']);
  assert.deepEqual(characterChangeNews({ ...base, newSpells: 2, onlySaved: true }).lines, []);
  assert.deepEqual(characterChangeNews({ ...base, levelledUp: true, statPoints: 1 }).lines, ['You have 1 stat point to spend - visit the study.']);
});

test('root, rotation and experience notices', () => {
  assert.equal(rootResistedLine('Ann', 2100), 'Ann resisted your root (immune 3 s)');
  assert.equal(rootResistedLine('Ann', 0), 'Ann resisted your root (immune 1 s)');
  assert.deepEqual(rotationNotice({ mode: 'Capture the flag', map: 'Crypt', teamSize: '3v3', seconds: 29.2 }),
    { notice: 'Next round: Capture the flag on Crypt (3v3) in 30 s', line: '[Battlegrounds] Next round: Capture the flag on Crypt (3v3) in 30 s.' });
  assert.equal(rotationNotice({ name: 'Weekend', map: 'Tower', seconds: 10 }).line, '[Weekend] Next map: Tower in 10 s.');
  assert.equal(expEventNotice('Double'), 'Double experience here!');
  assert.equal(expEventNotice(null), 'The experience event is over');
});
