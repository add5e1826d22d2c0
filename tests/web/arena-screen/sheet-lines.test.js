// The character sheet's standing texts: experience with the next step (a level, max level or
// the ascension at the cap), this arena's experience, the picks, the lists and the Arch Magus,
// and the level sync's note of the spells waiting in the study.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ARCH_MAGUS_LISTS, arenaExpText, awaitingSpellsText, experienceText, listRows, picksText } from '../../../web/arena-screen/sheet-lines.js';
import { experienceForLevel } from '../../../web/menus/rules/index.js';

const cap = 30;

test('the experience line and its next step', () => {
  const atCap = experienceForLevel(cap);
  for (const [name, facts, text] of [
    ['the session\'s next level', { character: { level: 3 }, progress: { level: 3, experience: 1500, nextLevel: 4000 } }, '1,500 experience - 2,500 to level 4'],
    ['the table without the session', { character: { level: 1, experience: 0 }, progress: null }, `0 experience - ${experienceForLevel(2)} to level 2`],
    ['past the next level already', { character: { level: 3 }, progress: { level: 3, experience: 5000, nextLevel: 4000 } }, '5,000 experience - 0 to level 4'],
    ['the cap without an ascension', { character: { class: 0, level: cap }, progress: { level: cap, experience: atCap } }, `${atCap.toLocaleString('en-US')} experience - max level`],
    ['an Arch Magus at the cap', { character: { class: 4, level: cap }, progress: { level: cap, experience: atCap + 10 ** 7 } }, `${(atCap + 10 ** 7).toLocaleString('en-US')} experience - max level`],
  ]) assert.equal(experienceText({ cap, ...facts }), text, name);
  const ascended = experienceText({ cap, character: { class: 0, level: cap }, progress: { level: cap, experience: atCap + 270000 + 5000 } });
  assert.match(ascended, /experience - Ascension 1 · 5,000 \/ [\d,]+ to Ascension 2$/);
});

test('this arena\'s experience, zeros before the server tells it', () => {
  assert.equal(arenaExpText({ combat: 1200, objective: 30, bonus: 0 }), 'This arena: 1,200 combat, 30 objective, 0 bonus experience');
  assert.equal(arenaExpText(null), 'This arena: 0 combat, 0 objective, 0 bonus experience');
});

test('the picks: the server\'s count, else the ones the lists leave', () => {
  for (const [name, character, text] of [
    ['one from the server', { level: 9, spellPicks: 1 }, '1 spell list pick to spend - research lists in the study.'],
    ['two left by the lists', { level: 4, lists: [1, 2], listLevels: [2, 2] }, '2 spell list picks to spend - research lists in the study.'],
    ['none', { level: 2, lists: [1], listLevels: [4] }, 'Spell lists are researched in the study, one pick per level.'],
  ]) assert.equal(picksText(character), text, name);
});

test('each researched list with its level; an Arch Magus has one line', () => {
  const listName = (list) => ({ 1: 'Fire Law', 3: 'Earth Law' })[list] ?? '';
  assert.deepEqual(listRows({ character: { class: 0, lists: [1, 0, 3, 7], listLevels: [4, 0, 2, 1] }, listName }), ['Fire Law: level 4', 'Earth Law: level 2', 'List 7: level 1']);
  assert.deepEqual(listRows({ character: { class: 4, lists: [1] }, listName }), [ARCH_MAGUS_LISTS]);
});

test('the spells waiting in the study while the arena plays a lower level', () => {
  assert.equal(awaitingSpellsText(3, 12), 'New spells await you in the study. (3 from level 12; they can be readied once you leave the arena.)');
  for (const waiting of [0, -1, Number.NaN]) assert.equal(awaitingSpellsText(waiting, 12), null, String(waiting));
});
