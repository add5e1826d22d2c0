// The spell patches on the game's file: what they make, that a file they do not fit passes
// through them, and the failures of a patch whose table does not fit the file.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { applySpellPatches, spellPatches } from '../../../web/spells/index.js';
import { CHECK_BREAKS, gameSpellFile, gameSpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';

const ALL = spellPatches.map((patch) => patch.name);
const patched = applySpellPatches(gameSpellFile()).file;
const rec = (id) => patched.records[id - 1];
const listOf = (n) => patched.lists[n - 1];
/** A list's spells by 1-based position, empty positions left out. */
const positions = (n) => Object.fromEntries(listOf(n).levels.map((id, i) => [i + 1, id]).filter(([, id]) => id));

/** The file patched by the patches up to and including `name`. */
function patchedThrough(name) {
  const current = gameSpellFile();
  for (const patch of spellPatches.slice(0, ALL.indexOf(name) + 1)) {
    assert.ok(patch.check(current), `${patch.name} fits the game's file`);
    patch.apply(current);
  }
  return current;
}

describe('the chain on the game file', () => {
  test('354 records come out as 599 records and 56 lists, every patch applied', () => {
    const { file, applied } = applySpellPatches(gameSpellFile());
    assert.deepEqual(applied, ALL);
    assert.equal(file.records.length, 599);
    assert.equal(file.count, 599);
    assert.equal(file.lists.length, 56);
    assert.equal(file.listCount, 56);
    file.records.forEach((record, i) => assert.equal(record.index, i + 1, `record ${i + 1} numbered`));
    for (const list of file.lists.slice(50)) {
      assert.equal(list.levels.length, 49);
      assert.equal(list.nameField.length, 56);
      assert.equal(String.fromCharCode(...list.nameField.subarray(0, list.name.length)), list.name);
      assert.ok(list.nameField.subarray(list.name.length).every((byte) => byte === 0));
    }
    assert.deepEqual(file.classLists.druid, [51, 52, 53, 0, 0, 0, 0, 0, 0, 0]);
    assert.deepEqual(file.classLists.bard, [54, 55, 56, 0, 0, 0, 0, 0, 0, 0]);
  });

  test('a second pass changes nothing, and the caller\'s file is left as it was', () => {
    const original = gameSpellFile();
    const first = applySpellPatches(original).file;
    assert.deepEqual(original, gameSpellFile(), 'the input is not changed');
    const second = applySpellPatches(first).file;
    assert.deepEqual(second, first);
  });

  test('the reserved records are effects named "(reserved)" with every numeric field 0', () => {
    for (const id of [366 + 8, 399, 474, 529]) {
      const record = rec(id);
      assert.equal(record.name, '(reserved)', `record ${id}`);
      assert.equal(record.type, 4);
      assert.equal(record.type_name, 'effect');
      assert.equal(record.size, 132);
      assert.equal(record.index, id);
      assert.equal(record.level, 0);
      assert.equal(record.overlay_imagenum, 0);
    }
  });
});

describe('every check broken in turn', () => {
  /** What each patch needs of the earlier ones: a count of records or lists they make. */
  const DEPENDS = {
    'Mending Burst': ['Earthwall', 'Lifegiving ranks'],
    Earthwall: ['Lifegiving ranks'],
    'Lifegiving ranks': [],
    Druid: ['Shock Ball', 'Druid, second set', 'Bard', 'Movements', 'Damage retune', 'Sign names'],
    'Shock Ball': ['Druid, second set', 'Bard', 'Movements', 'Damage retune', 'Sign names'],
    Lightning: [],
    'Damage retune': ['Sign names'],
    'Sign names': [],
  };
  /** The retune's new record 599 must come next: without these it cannot. */
  const RETUNE_FAILS = {
    'Druid, second set': 467,
    Bard: 474,
    Movements: 597,
  };

  for (const broken of CHECK_BREAKS) {
    test(`${broken.patch}: ${broken.what}`, () => {
      let file;
      if (broken.apply) {
        const builder = gameSpellFileBuilder();
        broken.apply(builder);
        file = builder.build();
      } else {
        file = patchedThrough(broken.after);
        broken.change(file);
      }
      if (RETUNE_FAILS[broken.patch]) {
        assert.throws(() => applySpellPatches(file), {
          message: `damage retune: Sign Bleed II Effect must be record 599, but the table's next is ${RETUNE_FAILS[broken.patch]}`,
        });
        return;
      }
      const { applied } = applySpellPatches(file);
      const skipped = new Set([broken.patch, ...DEPENDS[broken.patch]]);
      assert.deepEqual(applied, ALL.filter((name) => !skipped.has(name)));
    });
  }

  test('a Mana Ball I that does not fly leaves the mending bursts out and the rest as usual', () => {
    const { file } = applySpellPatches(gameSpellFileBuilder().set(146, { velocity: 0 }).build());
    assert.equal(file.records.length, 599);
    assert.equal(file.records[354].name, '(reserved)');
    assert.deepEqual(file.lists[5].levels.slice(0, 25).filter(Boolean), [10, 62, 63, 64]);
  });
});

describe('failures of a patch whose table does not fit the file', () => {
  const cases = [
    ['a druid base without a field the table sets', (b) => b.without(344, 'duration'), 'Druid records: 403 sets duration, which a effect record has not'],
    ['a druid base of the second set without a field it sets', (b) => b.without(47, 'effect'), 'Druid v2 records: 469 sets effect, which Barkskin has not'],
    ['a bard base without a field the table sets', (b) => b.without(11, 'duration_timer'), 'Bard records: 539 sets duration_timer, which a projectile record has not'],
    ['a retuned projectile with neither the game\'s nor the remake\'s damage', (b) => b.set(13, { damage_base: 3 }),
      "damage retune: Fire Arrow I (13) matches neither the install's values nor ours: damage_base 3 (install 2, ours 4), damage_num_dice 2 (install 2, ours 2), damage_dice 5 (install 5, ours 5)"],
    ['a rune whose bleed is another record', (b) => b.set(176, { death_spell_effect: 74 }), "damage retune: Sign Bleed II's death_spell_effect is 74, not 75 (Bleed II Effect)"],
    ['a bleed of another level', (b) => b.set(75, { level: 4 }), "damage retune: Bleed II Effect (75) is not as the install's: level 4 (install 3, ours 5)"],
  ];
  for (const [what, change, message] of cases) {
    test(what, () => {
      const builder = gameSpellFileBuilder();
      change(builder);
      assert.throws(() => applySpellPatches(builder.build()), { message });
    });
  }

  test('a record 599 that is not the retune\'s effect', () => {
    const file = structuredClone(patched);
    file.records[170].name = 'Sign Expl II';
    file.records[598].level = 3;
    assert.throws(() => applySpellPatches(file), {
      message: "damage retune: record 599 is not Sign Bleed II Effect as laid over (Sign of Bleeding II Effect; Sign of Bleeding II's death_spell_effect 599)",
    });
  });

  test('a file that is not a spell file', () => {
    assert.throws(() => applySpellPatches({ records: 'none' }), { message: 'spell file: records and lists must be arrays' });
  });

  test('a file the patches do not fit passes unchanged', () => {
    const odd = gameSpellFileBuilder().dropLast().build();
    odd.records.splice(100);
    odd.count = 100;
    const { file, applied } = applySpellPatches(odd);
    assert.deepEqual(applied, []);
    assert.deepEqual(file, odd);
  });
});

describe('lists after the chain', () => {
  const cases = [
    ['Healing: the Mending Bursts beside the heals', 6, { 2: 10, 3: 355, 5: 62, 7: 357, 12: 63, 13: 359, 18: 64, 19: 361, 25: 363 }],
    ['Earth Law: the second Earthwall at 11', 3, { 3: 49, 5: 53, 9: 51, 11: 365 }],
    ['Livegiving: the Lifegiving ranks', 13, { 1: 126, 3: 128, 7: 366, 13: 368, 19: 370, 21: 372 }],
    ['Brilliance: the Shock Balls at 12 and 19', 12, { 1: 81, 5: 84, 11: 85, 12: 465, 13: 86, 15: 78, 19: 466, 20: 165, 24: 166 }],
    ['Movements: Translocate in place of Fly I and II, Haste moved to 18', 9, { 4: 597, 8: 598, 11: 91, 18: 289 }],
    ['Thorn Law', 51, { 1: 400, 3: 404, 5: 467, 7: 409, 9: 413, 11: 415, 12: 471, 14: 424, 16: 431, 19: 437, 20: 472, 22: 443, 25: 446, 28: 455 }],
    ['Root Law', 52, { 1: 401, 6: 407, 8: 412, 13: 420, 17: 432, 20: 439, 23: 444, 26: 449, 29: 458 }],
    ['Grove Law', 53, { 2: 405, 8: 406, 10: 468, 12: 417, 15: 426, 21: 442 }],
    ['Melody', 54, { 2: 532, 4: 534, 7: 537, 12: 567, 16: 572, 18: 576, 21: 579, 22: 580, 25: 583, 26: 584 }],
    ['Discord', 55, { 1: 530, 3: 533, 5: 535, 6: 536, 9: 539, 11: 565, 13: 568, 14: 570, 15: 592, 17: 573, 20: 578, 24: 582, 25: 594, 27: 585, 29: 587 }],
    ['Rhythm', 56, { 1: 531, 8: 538, 10: 540, 12: 596, 15: 571, 19: 577, 23: 581, 28: 586, 30: 588 }],
  ];
  for (const [what, n, expected] of cases) {
    test(what, () => assert.deepEqual(positions(n), Object.fromEntries(Object.entries(expected).map(([p, id]) => [p, id]))));
  }

  test('the new lists carry their names', () => {
    assert.deepEqual(patched.lists.slice(50).map((list) => [list.id, list.name]), [
      [51, 'Thorn Law'], [52, 'Root Law'], [53, 'Grove Law'], [54, 'Melody'], [55, 'Discord'], [56, 'Rhythm'],
    ]);
  });
});

describe('records after the chain', () => {
  const flight = (range, velocity) => Math.max(1, Math.round((range / (velocity * 1.085)) * 1000));

  test('the Mending Bursts: copies of Mana Ball I with the heal\'s costs and their heal effects', () => {
    const ranks = [[355, 'Mending Burst I', 10, 314, 1024], [357, 'Mending Burst II', 62, 315, 1536], [359, 'Mending Burst III', 63, 221, 2048],
      [361, 'Mending Burst IV', 64, 222, 2560], [363, 'Mending Burst V', 64, 222, 3072]];
    for (const [id, name, heal, healEffect, range] of ranks) {
      const spell = rec(id);
      assert.equal(spell.name, name);
      assert.equal(spell.type, 1);
      for (const key of ['fatigue', 'min_fatigue', 'power', 'element']) assert.equal(spell[key], rec(heal)[key], `${name} ${key}`);
      assert.deepEqual([spell.cast_sound, spell.death_sound, spell.death_sound_range, spell.friendly], [27, 20, 1000, 1]);
      assert.deepEqual([spell.damage_base, spell.damage_num_dice, spell.damage_dice], [0, 0, 0]);
      assert.deepEqual([spell.imagenum, spell.death_imagenum, spell.range], [74, 129, range]);
      assert.equal(spell.duration_timer, flight(range, 500));
      assert.equal(spell.velocity, 500);
      assert.equal(spell.death_spell_effect, id + 1);
      const effect = rec(id + 1);
      assert.equal(effect.name, `${name} Effect`);
      assert.equal(effect.effect, rec(healEffect).effect);
      assert.equal(effect.level, id === 363 ? 102 : rec(healEffect).level);
    }
    assert.equal(rec(355).duration_timer, 1888, "1024 units at 500: 1887.6 ms");
  });

  test('the Lifegiving ranks and the grand rank\'s overlay', () => {
    for (const [id, name, health] of [[366, 'Lifegiving II', 50], [368, 'Lifegiving III', 70], [370, 'Lifegiving IV', 90], [372, 'Grand Lifegiving', 100]]) {
      assert.equal(rec(id).name, name);
      assert.equal(rec(id).target_spell_effect, id + 1);
      assert.equal(rec(id + 1).power, health);
      assert.equal(rec(id + 1).effect, 14);
    }
    assert.deepEqual([rec(373).overlay_imagenum, rec(373).overlay_image_timer, rec(373).overlay_duration], [48, 90, 2000]);
    assert.equal(rec(371).overlay_imagenum, 0);
  });

  test('druid and bard records are copies of their bases with the table\'s fields', () => {
    const { name, index, ...summon } = rec(434);
    const { name: wolfName, index: wolfIndex, ...wolf } = rec(406);
    assert.deepEqual([name, index, wolfName], ['Summon Bear', 434, 'Spirit Companion']);
    assert.deepEqual(summon, wolf);
    const cases = [
      [400, 'Thorn Shot', { element: 7, damage_base: 0, damage_num_dice: 1, damage_dice: 3, velocity: 600, range: 600, cast_sound: 15 }],
      [403, 'Snaring Roots', { level: 100, duration: 1500, element: 7, overlay_imagenum: 45, effect: 11 }],
      [431, 'Thorn Volley', { damage_base: 3, damage_dice: 5, velocity: 650, element: 7 }],
      [469, 'Thornskin', { effect: 18, level: 0, element: 0, duration: 12000 }],
      [539, 'Hush', { velocity: 800, duration_timer: 387, element: 8, damage_base: 0 }],
      [555, 'Marching Haste', { level: 15, duration: 1500, overlay_imagenum: 0, overlay_duration: 0 }],
      [556, 'Marching Haste', { level: 16 }],
      [564, 'Marching Haste', { level: 28 }],
      [569, 'Lament', { effect: 17, level: 25, duration: 6000 }],
      [585, 'Siren Song', { duration_timer: 461, velocity: 800 }],
      [594, 'Resonant Bolt III', { damage_base: 16, damage_num_dice: 4, damage_dice: 10, light_glow: 64, velocity: 650 }],
      [596, 'Brace', { effect: 0, level: 0, duration: 0 }],
    ];
    for (const [id, expectedName, fields] of cases) {
      assert.equal(rec(id).name, expectedName, `record ${id}`);
      for (const [key, value] of Object.entries(fields)) assert.equal(rec(id)[key], value, `record ${id} ${key}`);
    }
  });

  test('Briar Dart II and Thornstorm II take a doubled light glow only where their source has one', () => {
    assert.equal(rec(467).light_glow, 0);
    assert.equal(rec(471).light_glow, 0, 'no light glow on Briar Dart, none on Briar Dart II');
    assert.equal(rec(472).light_glow, 40);
    assert.equal(rec(473).light_glow, 0);
    const glowing = applySpellPatches(gameSpellFileBuilder().set(193, { light_glow: 3 }).set(157, { light_glow: 0 }).build()).file;
    assert.equal(glowing.records[466].light_glow, 3);
    assert.equal(glowing.records[470].light_glow, 8);
    assert.equal(glowing.records[471].light_glow, 0);
  });

  test('the Shock Balls', () => {
    for (const [id, name, from, base, numDice, dice, radius] of [[465, 'Shock Ball I', 146, 24, 3, 14, 0], [466, 'Shock Ball II', 147, 38, 2, 24, 96]]) {
      const ball = rec(id);
      assert.equal(ball.name, name);
      assert.deepEqual([ball.damage_base, ball.damage_num_dice, ball.damage_dice, ball.effect_radius, ball.velocity], [base, numDice, dice, radius, 400]);
      assert.deepEqual([ball.element, ball.light_glow, ball.image_timer_max, ball.death_image_timer_max], [3, 40, 60, 70]);
      assert.deepEqual([ball.imagenum, ball.translucent, ball.trans_color, ball.death_imagenum, ball.death_translucent, ball.death_trans_color], [37, 1, 7, 16, 1, -1]);
      assert.deepEqual([ball.cast_sound, ball.death_sound, ball.death_spell_effect, ball.death_effect, ball.min_damage, ball.max_damage], [84, 53, 0, 0, 0, 0]);
      assert.equal(ball.range, rec(from).range);
    }
  });

  test('Translocate from Call Dead, and Fly III renamed', () => {
    for (const [id, name] of [[597, 'Translocate I'], [598, 'Translocate II']]) {
      assert.deepEqual([rec(id).name, rec(id).type, rec(id).teleport_type, rec(id).caster_spell_effect, rec(id).range], [name, 9, 3, 0, 250]);
    }
    assert.equal(rec(91).name, 'Fly');
    assert.equal(rec(128).teleport_type, 2);
  });

  test('the Lightning ranks and the retuned records', () => {
    const dice = (r) => [r.damage_base, r.damage_num_dice, r.damage_dice];
    const lightning = [[85, 15, 3, 12, 175], [86, 18, 3, 14, 245], [78, 21, 4, 12, 280], [165, 25, 5, 14, 315], [166, 35, 8, 9, 350]];
    for (const [id, base, numDice, sides, range] of lightning) assert.deepEqual([...dice(rec(id)), rec(id).range], [base, numDice, sides, range], `record ${id}`);
    const retuned = [[158, 8, 2, 10], [157, 12, 2, 12], [13, 4, 2, 5], [195, 4, 2, 5], [134, 39, 3, 19], [205, 39, 3, 19], [22, 39, 2, 20],
      [466, 38, 2, 24], [148, 12, 3, 56], [141, 2, 1, 6], [142, 4, 1, 6], [143, 4, 1, 32], [171, 40, 4, 16]];
    for (const [id, ...expected] of retuned) assert.deepEqual(dice(rec(id)), expected, `record ${id}`);
    assert.equal(rec(20).duration_timer, 30000);
    assert.deepEqual([rec(143).imagenum, rec(143).object_spacing], [64, 6]);
    assert.deepEqual([rec(599).level, rec(599).effect, rec(599).type], [5, 5, 4]);
    assert.equal(rec(176).death_spell_effect, 599);
    assert.equal(rec(75).level, 3, "the Cleric's bleed keeps its level");
  });

  test('a record that already has the remake\'s damage passes the retune unchanged', () => {
    const { file, applied } = applySpellPatches(gameSpellFileBuilder().set(13, { damage_base: 4 }).build());
    assert.ok(applied.includes('Damage retune'));
    assert.equal(file.records[12].damage_base, 4);
  });

  test('the signs take their new names', () => {
    const names = [[170, 'Sign of Explosion I'], [171, 'Sign of Explosion II'], [172, 'Sign of Hesitation I'], [174, 'Sign of Hesitation III'],
      [176, 'Sign of Bleeding II'], [180, 'Sign of Unpowering III'], [182, 'Sign of Expulsion II'], [185, 'Sign of Bleeding III Effect'],
      [599, 'Sign of Bleeding II Effect']];
    for (const [id, name] of names) assert.equal(rec(id).name, name);
  });
});
