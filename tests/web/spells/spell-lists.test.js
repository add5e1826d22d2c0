// Who may cast what: the class lists, the game-master lists, the Arch Magus's view, withheld
// spells and the Grand Lifegiving level gate, and the spell view over the records.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import {
  SpellLists, defaultLifegivingRules, lifegivingRules, setLifegivingRules, switchedOffSpells,
} from '../../../web/spells/index.js';
import { GAME_MASTER_LIST, gameSpellFile } from '../../fixtures/spells/spell-file-builder.js';

const MAGICIAN = 0;
const CLERIC = 3;
const ARCH_MAGUS = 4;
const DRUID = 5;
const BARD = 6;

const magician = (level, research) => ({ class: MAGICIAN, level, lists: [1, 2, 3, 12, 17], listLevels: [research, 0, 0, 0, 0] });
const cleric = (level, research) => ({ class: CLERIC, level, lists: [6, 11, 13, 20], listLevels: [0, 0, research, 0] });

afterEach(() => setLifegivingRules(defaultLifegivingRules()));

describe('class lists and game-master lists', () => {
  const lists = new SpellLists(gameSpellFile());

  test('each class sees its own table; the Arch Magus every table and the game-master lists', () => {
    assert.deepEqual(lists.classLists(MAGICIAN), [1, 2, 3, 12, 17]);
    assert.deepEqual(lists.classLists(DRUID), [51, 52, 53]);
    assert.deepEqual(lists.classLists(BARD), [54, 55, 56]);
    assert.deepEqual(lists.classLists(7), lists.classLists(CLERIC), 'class 7 uses the table of 7 AND 3');
    assert.deepEqual(lists.gmLists(), [GAME_MASTER_LIST]);
    assert.deepEqual(lists.godLists(), [1, 2, 3, 12, 17, 4, 5, 9, 18, 7, 8, 10, 19, 6, 11, 13, 20, 51, 52, 53, 54, 55, 56, GAME_MASTER_LIST]);
    assert.deepEqual(lists.classLists(ARCH_MAGUS), lists.godLists());
  });

  test('list classes and names', () => {
    assert.deepEqual([1, 9, 13, 52, 56, GAME_MASTER_LIST, 45].map((n) => lists.listClass(n)), [0, 1, 3, 5, 6, -1, -1]);
    assert.equal(lists.listName(51), 'Thorn Law');
    assert.equal(lists.listName(13), 'Livegiving');
    assert.equal(lists.listName(99), 'List 99');
    assert.ok(lists.isGmList(GAME_MASTER_LIST));
    assert.ok(!lists.isGmList(45), 'an empty list is no game-master list');
    assert.ok(lists.gmOnly(300));
    assert.ok(!lists.gmOnly(355));
  });
});

describe('canCast, known and spellLevel', () => {
  test('a Magician of level 10 with list research 5 knows positions 1 to 5 of that list', () => {
    const lists = new SpellLists(gameSpellFile());
    const character = magician(10, 5);
    assert.deepEqual([100, 101, 102, 103, 104, 105].map((id) => lists.canCast(id, character)), [true, true, true, true, true, false]);
    assert.deepEqual(lists.known(character).map(({ spell, list, level }) => [spell.id, list, level]),
      [[100, 1, 1], [101, 1, 2], [102, 1, 3], [103, 1, 4], [104, 1, 5]]);
    assert.equal(lists.spellLevel(105, character), 6);
    assert.equal(lists.canCast(105, magician(4, 49)), false, 'position above the character level');
    assert.equal(lists.canCast(85, character), false, 'a list not researched');
    assert.equal(lists.canCast(400, character), false, "another class's spell");
    assert.equal(lists.canCast(9999, character), false, 'an unknown spell');
  });

  test('lists and research levels as byte arrays, as the session decodes them', () => {
    const lists = new SpellLists(gameSpellFile());
    const character = { ...magician(10, 5), lists: Uint8Array.of(1, 0, 0), listLevels: Uint8Array.of(5, 0, 0) };
    assert.deepEqual(lists.listsOf(character), [{ list: 1, research: 5 }]);
    assert.equal(lists.canCast(104, character), true);
    assert.equal(lists.known(character).length, 5);
  });

  test('the Arch Magus casts every spell of every class list and the game-master lists at level 49', () => {
    const lists = new SpellLists(gameSpellFile());
    const archMagus = { class: ARCH_MAGUS, level: 49 };
    for (const id of [100, 109, 355, 365, 372, 400, 472, 530, 588, 597, 300, 301]) assert.ok(lists.canCast(id, archMagus), `spell ${id}`);
    const known = lists.known(archMagus).map(({ spell }) => spell.id);
    assert.equal(new Set(known).size, known.length, 'each spell once');
    assert.ok(known.includes(301) && known.includes(588));
    assert.equal(lists.spellLevel(588, archMagus), 30);
    assert.ok(lists.canCast(100, { class: ARCH_MAGUS, level: 5 }), 'level 5 knows position 1');
    assert.ok(!lists.canCast(109, { class: ARCH_MAGUS, level: 5 }), 'but not position 10');
  });

  test('a game master casts every spell that stands in a class list; the game-master lists take the usual rules', () => {
    const lists = new SpellLists(gameSpellFile());
    const beginner = magician(1, 0);
    assert.ok(lists.canCast(588, beginner, true));
    assert.ok(!lists.canCast(300, beginner, true), 'a game-master-only spell');
    assert.ok(!lists.canCast(300, beginner, false));
  });

  test('withheld spells are neither castable nor known', () => {
    const lists = new SpellLists(gameSpellFile());
    lists.withheld = switchedOffSpells({ earthwall: false, shockBall: false });
    const archMagus = { class: ARCH_MAGUS, level: 49 };
    for (const id of [365, 465, 466]) assert.ok(!lists.canCast(id, archMagus, true), `spell ${id}`);
    const known = new Set(lists.known(archMagus).map(({ spell }) => spell.id));
    assert.deepEqual([365, 465, 466, 51].map((id) => known.has(id)), [false, false, false, true]);
    lists.withheld = switchedOffSpells();
    assert.ok(lists.canCast(365, archMagus));
  });

  test('Grand Lifegiving is not known below the grand level even with the list researched', () => {
    const lists = new SpellLists(gameSpellFile());
    assert.ok(!lists.canCast(372, cleric(29, 49)));
    assert.ok(lists.canCast(372, cleric(30, 49)));
    assert.ok(lists.canCast(370, cleric(29, 49)), 'the other ranks are not gated');
    assert.ok(!lists.known(cleric(29, 49)).some(({ spell }) => spell.id === 372));
    setLifegivingRules({ ...lifegivingRules(), grandLevel: 25 });
    assert.ok(lists.canCast(372, cleric(25, 49)), 'the gate follows the server\'s grand level');
    lists.levelGate = () => 0;
    assert.ok(lists.canCast(372, cleric(21, 49)));
  });

  test('a spell in no list of the character comes at its first place', () => {
    const lists = new SpellLists(gameSpellFile());
    assert.equal(lists.spellLevel(472, magician(10, 5)), 20);
    assert.equal(lists.spellLevel(2, magician(10, 5)), 1, 'a spell in no list at all');
  });
});

describe('the spell view', () => {
  const lists = new SpellLists(gameSpellFile());

  test('overrides by spell number', () => {
    const view = (id) => lists.get(id);
    assert.equal(view(198).damageByDistance, true);
    assert.equal(view(259).areaEffectSpell, 308);
    assert.deepEqual([273, 284, 340, 341].map((id) => view(id).ethereal), [true, true, true, false]);
    assert.deepEqual([295, 296, 316, 405].map((id) => view(id).friendly), [2, 1, 1, 1]);
    assert.equal(view(355).friendly, 1, 'the record\'s own friendliness');
    assert.equal(view(329).effect, 15);
    assert.deepEqual(view(322).aura, { casterEffect: 326, targetEffect: 327, pulseMs: 1750, health: 65, stackable: false });
    assert.deepEqual(view(426).aura, { casterEffect: 418, targetEffect: 418, pulseMs: 1000, health: 120, stackable: false });
    assert.equal(view(401).areaEffectSpell, 402);
    assert.equal(view(0), undefined);
    assert.equal(view(600), undefined);
  });

  test('effectSpell gives the spell that carries each part', () => {
    const id = (spell, role) => lists.effectSpell(spell, role)?.id;
    assert.equal(id(355, 'death'), 356, "a mending burst's heal");
    assert.equal(id(401, 'area'), 403, "Snaring Roots' area spell's target effect");
    assert.equal(id(176, 'death'), 599, "a rune's death effect");
    assert.equal(id(407, 'target'), 408);
    assert.equal(id(126, 'target'), 125);
    assert.equal(id(128, 'death'), 128, 'another spell gives itself');
    assert.equal(id(465, 'death'), undefined, 'a projectile without a death effect');
  });
});
