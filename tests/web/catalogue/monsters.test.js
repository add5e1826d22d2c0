import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  MONSTERS, hitText, monsterByArt, monsterByCode, monsterLabel, monsterName, monsterSkin, monsterSkinFallback, monsterTheme,
  pulseArt, slainText, slewText,
} from '../../../web/catalogue/index.js';

describe('monsters', () => {
  // code, name, wire name, attack, model, look wire, art, skin, skin wire, fall-back art and skin
  const rows = [
    [1, 'Ghoul', 'Ghoul', 'melee', 2, 245, 'ghoul', 'ghoul-claw', 250],
    [2, 'Banshee', 'Banshee', 'single', 3, 246, 'banshee', 'banshee-wail', 251],
    [3, 'Pumpkin Witch', 'PumpkinWitch', 'volley', 1, 247, 'pumpkin-witch', 'witch-hex', 252],
    [4, 'Scarecrow', 'Scarecrow', 'pulse', 5, 248, 'scarecrow', 'harvest-pulse', 253],
    [5, 'Wild Turkey', 'WildTurkey', 'melee', 2, 244, 'wild-turkey', 'turkey-peck', 249, 'ghoul', 'ghoul-claw'],
    [6, 'Gobbler', 'Gobbler', 'pulse', 5, 243, 'gobbler', 'gobble-pulse', 248, 'scarecrow', 'harvest-pulse'],
    [7, 'Pilgrim Musketeer', 'Pilgrim', 'single', 3, 242, 'pilgrim-musketeer', 'musket-shot', 247, 'banshee', 'banshee-wail'],
    [8, 'Mischief Elf', 'MischiefElf', 'melee', 2, 235, 'mischief-elf', 'candy-hook', 246, 'wild-turkey', 'turkey-peck'],
    [9, 'Nutcracker', 'Nutcracker', 'single', 3, 234, 'nutcracker', 'cork-shot', 245, 'pilgrim-musketeer', 'musket-shot'],
    [10, 'Krampus', 'Krampus', 'pulse', 5, 233, 'krampus', 'chain-rattle', 244, 'gobbler', 'gobble-pulse'],
    [11, 'Snowman', 'Snowman', 'volley', 1, 232, 'snowman', 'snowball-volley', 243, 'pumpkin-witch', 'witch-hex'],
  ];
  test('every row in order, found by code and by art', () => {
    assert.equal(MONSTERS.length, rows.length);
    rows.forEach(([code, name, wireName, attack, model, lookWire, art, skin, skinWire, fallbackArt, fallbackSkin], i) => {
      const monster = monsterByCode(code);
      assert.equal(MONSTERS[i], monster);
      assert.equal(monsterByArt(art), monster);
      assert.deepEqual(
        [monster.name, monster.wireName, monster.attack, monster.model, monster.lookWire, monster.skin, monster.skinWire, monster.fallbackArt, monster.fallbackSkin, monster.article],
        [name, wireName, attack, model, lookWire, skin, skinWire, fallbackArt, fallbackSkin, `a ${name}`],
      );
    });
    assert.equal(monsterByCode(12), undefined);
    assert.equal(monsterByCode(2).floats && monsterByCode(2).seeThrough, true);
    assert.deepEqual(MONSTERS.filter((monster) => monster.muzzleFlash).map((monster) => monster.kind), ['pilgrim-musketeer', 'nutcracker']);
  });

  test('labels: health rounded and held to 1-100, the wind-up mark, hidden', () => {
    const ghoul = monsterByCode(1);
    for (const [health, hide, text] of [
      [{ hpPct: 0.4 }, false, 'Ghoul 1%'], [{ hpPct: 57.5 }, false, 'Ghoul 58%'], [{ hpPct: 140 }, false, 'Ghoul 100%'],
      [{ hpPct: 30, winding: true }, false, 'Ghoul 30% !'], [{ hpPct: 30 }, true, 'Ghoul'], [undefined, false, 'Ghoul'],
    ]) assert.equal(monsterLabel(ghoul, health, hide), text);
    assert.equal(monsterName(ghoul, true), 'The Ghoul');
    assert.equal(monsterName(ghoul, false), 'the Ghoul');
  });

  test('slain, slew and hit texts for the player and for others', () => {
    const snowman = monsterByCode(11);
    assert.equal(slainText('Ann', snowman, true), 'You were slain by a Snowman.');
    assert.equal(slainText('Ann', snowman, false), 'Ann was slain by a Snowman.');
    assert.equal(slewText('Ann', snowman, true), 'You slew a Snowman!');
    assert.equal(slewText('Ann', snowman, false), 'Ann slew a Snowman.');
    assert.deepEqual(hitText(snowman, 12), { subject: "Snowman's", rest: ' snowball volley hits you for 12.' });
    assert.deepEqual(hitText(monsterByCode(1), 7, ' (crit)'), { subject: 'Ghoul', rest: ' claws you for 7 (crit).' });
    assert.deepEqual(hitText({ ...monsterByCode(1), verb: undefined }, 7), { subject: 'Ghoul', rest: ' hits you for 7.' });
  });

  test('skins of shots, the spawn effect and pulse art', () => {
    const krampus = monsterByCode(10);
    assert.equal(monsterSkin(krampus, 1), 'chain-rattle');
    assert.equal(monsterSkinFallback(krampus, 1), 'gobble-pulse');
    assert.equal(monsterSkin(krampus, 32), 'monster-spawn');
    assert.equal(monsterSkinFallback(krampus, 32), undefined);
    assert.deepEqual(pulseArt(krampus), { art: 'chain-rattle', fallback: 'gobble-pulse' });
    assert.deepEqual(pulseArt(monsterByCode(4)), { art: 'harvest-pulse' });
    assert.deepEqual(pulseArt(monsterByCode(1)), { art: 'harvest-pulse' });
    assert.deepEqual(pulseArt(), { art: 'harvest-pulse' });
  });

  test('the theme by UTC date', () => {
    for (const [date, theme] of [
      ['2026-11-01T23:59:59Z', 'halloween'], ['2026-11-02T00:00:00Z', 'harvest'], ['2026-11-30T23:59:59Z', 'harvest'],
      ['2026-12-01T00:00:00Z', 'frostfall'], ['2026-12-31T23:59:59Z', 'frostfall'], ['2027-01-01T00:00:00Z', 'halloween'], ['2026-10-31T12:00:00Z', 'halloween'],
    ]) assert.equal(monsterTheme(new Date(date)), theme, date);
  });
});
