import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  BUILTIN_LOOKS, BUILTIN_SKINS, lookAccessText, lookCatalogue, shownSkin, skinAccessText, skinCatalogue, standInArt, summonBox, summonScale,
} from '../../../web/catalogue/index.js';

const skin = (fields) => ({ id: 'star-ball', name: 'Star Ball', wire: 40, art: 'star-ball', ...fields });
const look = (fields) => ({ id: 'moon-mage', name: 'Moon Mage', model: 3, wire: 40, art: 'moon-mage', ...fields });

describe('spell-skin catalogue', () => {
  test('the built-in skins are kept as stored records', () => {
    const catalogue = skinCatalogue();
    assert.deepEqual(catalogue.faults, []);
    assert.equal(catalogue.entries.length, 12);
    assert.deepEqual(catalogue.byWire(2), {
      id: 'ecto-ball', name: 'Ectoplasm Ball', wire: 2, art: 'ecto-ball', access: { kind: 'unlock', key: 'ecto-ball' }, rank: 4, season: 1,
    });
    assert.deepEqual(catalogue.entries.map((entry) => [entry.wire, entry.rank, entry.season]), BUILTIN_SKINS.map((entry) => [entry.wire, entry.rank, entry.season]));
    assert.equal(catalogue.byId('snow-globe').name, 'Snow Globe');
    assert.equal(catalogue.byWire(0), undefined);
    assert.equal(catalogue.byId(''), undefined);
  });

  test('each fault is listed with position and id, and the entry left out', () => {
    const cases = [
      [skin({ id: 'Star' }), 'skin 2 (Star): the id is lower-case letters, digits and dashes, 1-24'],
      [skin({ id: '-star' }), 'skin 2 (-star): the id is lower-case letters, digits and dashes, 1-24'],
      [skin({ id: 'first' }), 'skin 2 (first): the id is taken'],
      [skin({ name: '   ' }), 'skin 2 (star-ball): a name of 1-24 plain ASCII characters'],
      [skin({ name: 'Étoile' }), 'skin 2 (star-ball): a name of 1-24 plain ASCII characters'],
      [skin({ name: 'x'.repeat(25) }), 'skin 2 (star-ball): a name of 1-24 plain ASCII characters'],
      [skin({ wire: 0 }), 'skin 2 (star-ball): the wire number is 1-249'],
      [skin({ wire: 250 }), 'skin 2 (star-ball): the wire number is 1-249'],
      [skin({ wire: 249 }), 'skin 2 (star-ball): wire 249 is taken'],
      [skin({ wire: 7 }), 'skin 2 (star-ball): wire 7 is taken'],
      [skin({ art: 'Star' }), 'skin 2 (star-ball): art is a pack key (skin-<art>-v1.cvk)'],
      [skin({ art: undefined }), 'skin 2 (star-ball): art is a pack key (skin-<art>-v1.cvk)'],
      [skin({ unlock: 'a b' }), 'skin 2 (star-ball): unlock is a reward key'],
      [skin({ unlock: 'star', rank: 51, season: 1 }), 'skin 2 (star-ball): the rank is 1-50'],
      [skin({ rank: 3, season: 1 }), 'skin 2 (star-ball): a rank reward needs an unlock key'],
      [skin({ unlock: 'star', rank: 3, season: 256 }), 'skin 2 (star-ball): the season is 1-255 (its id in data/quests.json)'],
      [skin({ unlock: 'star', rank: 3 }), 'skin 2 (star-ball): a rank reward names its season (season: 1, 2, ...)'],
      [skin({ unlock: 'star', season: 2 }), 'skin 2 (star-ball): a season goes with a rank'],
      [skin({ bots: 'no' }), 'skin 2 (star-ball): bots is true or false'],
    ];
    const first = { id: 'first', name: 'First', wire: 7, art: 'first' };
    for (const [entry, fault] of cases) {
      const catalogue = skinCatalogue([first, entry]);
      assert.deepEqual(catalogue.faults, [fault]);
      assert.deepEqual(catalogue.entries.map((kept) => kept.id), ['first']);
    }
  });

  test('wire 250 is a monster skin, stored forms, art of wires', () => {
    const catalogue = skinCatalogue([skin({ wire: 250 }), skin({ name: '  Star Ball ', bots: false }), skin({ id: 'b', wire: 41, bots: true })]);
    assert.deepEqual(catalogue.faults, ['skin 1 (star-ball): the wire number is 1-249']);
    assert.deepEqual(catalogue.entries[0], { id: 'star-ball', name: 'Star Ball', wire: 40, art: 'star-ball', access: { kind: 'base' }, bots: false });
    assert.equal('bots' in catalogue.entries[1], false);
    assert.equal(catalogue.skinArtOf(40), 'star-ball');
    assert.equal(catalogue.skinArtOf(250), 'ghoul-claw');
    assert.equal(catalogue.skinArtOf(254), 'monster-spawn');
    assert.equal(catalogue.skinArtOf(0), undefined);
    assert.equal(catalogue.wireOf({ skin: 'b' }), 41);
    assert.equal(catalogue.wireOf({}), 0);
  });

  test('rank rewards, ranks and seasons from the catalogue and the server', () => {
    const catalogue = skinCatalogue();
    const server = [{ season: 1, skin: 'aurora' }, { season: 2, skin: 'pumpkin-ball' }, { season: 1, skin: 'pumpkin-ball' }];
    const season1 = catalogue.rankRewards(server, 1);
    assert.deepEqual(season1.get(2), ['pumpkin-ball']);
    assert.deepEqual(season1.get(1), ['aurora']);
    assert.deepEqual(season1.get(3), ['pumpkin-ball']);
    assert.equal(catalogue.rankRewards(server).size, 0);
    assert.equal(catalogue.rankOf(catalogue.byId('pumpkin-ball'), season1), 2);
    assert.equal(catalogue.rankOf(catalogue.byId('snowball'), season1), 0);
    assert.deepEqual(catalogue.rewardSeasons(catalogue.byId('pumpkin-ball'), server), [1, 2]);
    assert.deepEqual(catalogue.unlockables().length, 12);
    assert.equal(catalogue.byKey('aurora').wire, 9);
    assert.equal(skinAccessText(catalogue.byId('aurora'), 6), 'Unlocked at season rank 6');
    assert.equal(skinAccessText(catalogue.byId('aurora')), 'A reward: not unlocked yet');
    assert.equal(skinAccessText({ access: { kind: 'base' } }, 3), '');
  });

  test('shown skins: the own always, others only while shown', () => {
    const me = { skin: 'aurora' };
    const other = { skin: 'snowball' };
    const view = (showOthers) => ({ me, mine: 'aurora', showOthers, skinOf: (player) => player.skin });
    assert.equal(shownSkin(me, view(false)), 'aurora');
    assert.equal(shownSkin(other, view(false)), undefined);
    assert.equal(shownSkin(other, view(true)), 'snowball');
  });
});

describe('look catalogue', () => {
  test('base looks, the rewards, test and NPC looks, in order', () => {
    const catalogue = lookCatalogue();
    assert.deepEqual(catalogue.faults, []);
    const wires = catalogue.entries.map((entry) => entry.wire);
    assert.deepEqual(wires.slice(0, 8), [1, 2, 3, 4, 5, 6, 7, 8]);
    assert.deepEqual(wires.slice(8, 8 + BUILTIN_LOOKS.length), BUILTIN_LOOKS.map((entry) => entry.wire));
    assert.deepEqual(wires.slice(29, 31), [250, 251]);
    assert.equal(catalogue.byWire(7).access.kind, 'restricted');
    assert.equal(catalogue.byWire(1).access.kind, 'base');
    assert.deepEqual(catalogue.byWire(17), {
      id: 'gm-chaos-goblin', name: 'Chaos Goblin', model: 0, wire: 17, art: 'chaos-goblin', access: { kind: 'admin' }, bots: false, rgba: true,
    });
    assert.deepEqual(catalogue.byWire(9), {
      id: 'jack-o-lantern', name: "Jack-o'-lantern", model: 6, wire: 9, art: 'jack-o-lantern', access: { kind: 'unlock', key: 'jack-o-lantern' }, rank: 3, season: 1, bots: true, rgba: false,
    });
    assert.equal(catalogue.byWire(29).bots, false);
    assert.equal(catalogue.byWire(28).access.kind, 'base');
    for (const [wire, id, model, art] of [[241, 'druid-spirit-wolf', 2, 'spirit-wolf'], [252, 'chaos-goblin', 0, 'chaos-goblin'], [231, 'frost-santa', 0, 'frost-santa'], [232, 'monster-snowman', 1, 'snowman'], [245, 'monster-ghoul', 2, 'ghoul']]) {
      const entry = catalogue.byWire(wire);
      assert.deepEqual([entry.id, entry.model, entry.art, entry.npcOnly, entry.access.kind, entry.bots, entry.rgba], [id, model, art, true, 'restricted', false, true]);
      assert.equal(catalogue.lookNpcOnly(wire), true);
    }
    assert.equal(catalogue.byWire(250).testOnly, true);
    assert.deepEqual(catalogue.byWire(251).access, { kind: 'unlock', key: 'test-may' });
    const facing = catalogue.playerFacing();
    assert.equal(facing.some((entry) => entry.npcOnly || entry.testOnly), false);
    assert.equal(facing.length, 8 + BUILTIN_LOOKS.length);
  });

  test('each look fault is listed and the entry left out', () => {
    const cases = [
      [look({ rank: 3, unlock: 'moon-mage' }), 'look 1 (moon-mage): a rank reward names its season (season: 1, 2, ...)'],
      [look({ wire: 8 }), 'look 1 (moon-mage): the wire number is 9-249'],
      [look({ wire: 241 }), 'look 1 (moon-mage): wire 241 is taken'],
      [look({ id: 'chaos-goblin' }), 'look 1 (chaos-goblin): the id is taken'],
      [look({ id: 'witch' }), 'look 1 (witch): the id is taken'],
      [look({ art: 'Moon' }), 'look 1 (moon-mage): art is a pack key (look-<art>-v1.cch.gz)'],
      [look({ model: 8 }), 'look 1 (moon-mage): the model is 0-7'],
      [look({ art: undefined, rgba: true }), 'look 1 (moon-mage): rgba (a full-colour pack) needs an art key'],
      [look({ admin: 'yes' }), 'look 1 (moon-mage): admin is true or false'],
      [look({ admin: true, unlock: 'moon-mage' }), 'look 1 (moon-mage): an admin-only look has no unlock key or rank'],
    ];
    for (const [entry, fault] of cases) {
      const catalogue = lookCatalogue([entry]);
      assert.deepEqual(catalogue.faults, [fault]);
      assert.equal(catalogue.byId('moon-mage'), undefined);
    }
    const two = lookCatalogue([look({ wire: 8, model: 9 }), look({ id: 'sun-mage' })]);
    assert.deepEqual(two.faults, ['look 1 (moon-mage): the wire number is 9-249', 'look 1 (moon-mage): the model is 0-7']);
    assert.equal(two.byWire(40).id, 'sun-mage');
  });

  test('players, models, arts and rewards', () => {
    const catalogue = lookCatalogue();
    assert.equal(catalogue.of({ look: 'snow-king', model: 2 }).wire, 25);
    assert.equal(catalogue.of({ look: 'nothing', model: 2 }).wire, 3);
    assert.equal(catalogue.wireOf({}), 0);
    assert.equal(catalogue.lookModel(25), 6);
    assert.equal(catalogue.lookModel(99), undefined);
    assert.equal(catalogue.lookArt(27), 'rimewarden');
    assert.equal(catalogue.lookIsFullColour('chaos-goblin'), true);
    assert.equal(catalogue.lookIsFullColour('jack-o-lantern'), false);
    const server = [{ season: 2, look: 'bard' }];
    assert.deepEqual(catalogue.keysUpTo(server, 5, 2), ['bard', 'frost-touched-wizard', 'snow-maiden', 'yule-wanderer', 'winter-witch']);
    assert.equal(catalogue.rankOfLook(catalogue.byId('ice-wraith'), catalogue.rankRewards(server, 2)), 7);
    assert.deepEqual(catalogue.rewardSeasons(catalogue.byId('snow-queen'), server), [2]);
    assert.equal(lookAccessText(catalogue.byWire(7), 3), 'Game masters only');
    assert.equal(lookAccessText(catalogue.byWire(9), 3), 'Unlocked at season rank 3');
    assert.equal(lookAccessText(catalogue.byWire(1)), '');
  });

  test('druid summons and stand-in arts', () => {
    assert.deepEqual(['spirit-wolf', 'ancient-guardian', 'spirit-bear', 'spirit-stag', 'heartwood-colossus', 'ghoul'].map(summonScale), [1.3, 1.6, 1.25, 1.2, 2.2, 1]);
    assert.deepEqual(summonBox('ancient-guardian'), { halfWidth: 30, height: 88 });
    assert.equal(summonBox('spirit-stag'), undefined);
    assert.deepEqual(['spirit-bear', 'spirit-stag', 'heartwood-colossus', 'frost-santa', 'krampus', 'ghoul'].map(standInArt), ['spirit-wolf', 'spirit-wolf', 'ancient-guardian', 'chaos-goblin', 'gobbler', undefined]);
  });
});
