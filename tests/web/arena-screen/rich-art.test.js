// The arena's richer art: put in front of a sprite bank while an arena runs, the spell-effect
// pack loaded only when its setting is on (read at each entry) and once for the page, the
// class art's readiness read from the skins, and the skins others wear hidden when the player
// says so.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ArtStore, ImageDefs } from '../../../web/art/index.js';
import { richFxArt } from '../../../web/arena-screen/fx-art.js';
import { crescendoStacks } from '../../../web/arena/index.js';
import { BOLT, PROJECTILE } from '../../fixtures/spells/spell-file-builder.js';
import { spellsOf } from '../arena/spell-kit.js';
import { RichArt } from '../../../web/art/rich-art.js';
import { FakeArtFiles } from '../../fakes/art-files.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { testDecoder } from '../../fixtures/art/png.js';
import { characterPack } from '../../fixtures/art/character-pack.js';
import { skinPack } from '../../fixtures/art/skin-pack.js';
import { spellFxPack } from '../../fixtures/art/spell-fx-pack.js';
import { nativeColumns, texturePack } from '../../fixtures/art/hd-packs.js';
import { nativeSlot, textureSetOf } from '../../fixtures/art/hd-texture-set.js';
import { eventually } from '../art/eventually.js';

/** @param {Record<string, string>} [stored] */
function prefsOf(stored = {}) {
  return { get: (name) => stored[name] ?? '', set: (name, text) => { stored[name] = text; } };
}

function setup(stored = {}, files = new FakeArtFiles()) {
  const prefs = prefsOf({ 'art.chars': 'original', ...stored });
  const art = new RichArt({ fetcher: files.fetch, decoder: testDecoder, prefs, worker: () => undefined });
  const sprites = new ArtStore(new ImageDefs(0, []), async () => { throw new Error('no game files here'); });
  return { art, sprites, files, prefs };
}

describe('the arena\'s richer art', () => {
  test('an arena\'s sprite bank gets the skins and the look art; the spell-effect pack waits for its setting', async () => {
    const { art, sprites, files } = setup();
    art.attach(sprites);
    assert.equal(sprites.skins, art.skins);
    assert.equal(sprites.providers.length, 1, 'the look art, without the character art that is off');
    assert.equal(sprites.spellFx, undefined);
    assert.deepEqual(files.requests.map((request) => request.path), [], 'nothing is fetched before it is needed');
  });

  test('with the setting on the spell-effect pack loads once for every arena and reaches each bank', async () => {
    const files = new FakeArtFiles();
    const pack = spellFxPack();
    files.put('/art/spells.json', entryFor('/art/fx-1.cvfx', pack)).put('/art/fx-1.cvfx', pack);
    const { art, sprites } = setup({ 'art.spells': 'enhanced' }, files);
    art.attach(sprites);
    await eventually(() => sprites.spellFx !== undefined, 'the pack reaches the bank');
    art.release(sprites);
    const second = new ArtStore(new ImageDefs(0, []), async () => new Uint8Array());
    art.attach(second);
    assert.equal(second.spellFx, sprites.spellFx);
    assert.equal(files.requestsOf('/art/fx-1.cvfx').length, 1);
    assert.equal(files.requestsOf('/art/spells.json').length, 1);
  });

  test('the spell-effect setting is read at each arena entry: off takes the pack away, on again brings back the one loaded', async () => {
    const files = new FakeArtFiles();
    const pack = spellFxPack();
    files.put('/art/spells.json', entryFor('/art/fx-1.cvfx', pack)).put('/art/fx-1.cvfx', pack);
    const { art, sprites, prefs } = setup({ 'art.spells': 'enhanced' }, files);
    art.attach(sprites);
    await eventually(() => sprites.spellFx !== undefined, 'the pack reaches the bank');
    const loaded = sprites.spellFx;
    art.release(sprites);
    prefs.set('art.spells', 'original');
    const plain = new ArtStore(new ImageDefs(0, []), async () => new Uint8Array());
    art.attach(plain);
    assert.equal(plain.spellFx, undefined);
    art.release(plain);
    prefs.set('art.spells', 'enhanced');
    const again = new ArtStore(new ImageDefs(0, []), async () => new Uint8Array());
    art.attach(again);
    assert.equal(again.spellFx, loaded, 'at once, without a second download');
    assert.equal(files.requestsOf('/art/fx-1.cvfx').length, 1);
  });

  test('a spell-effect pack that fails is noted once and leaves the game\'s sprites', async () => {
    const files = new FakeArtFiles().setStatus('/art/spells.json', 500);
    const { art, sprites } = setup({ 'art.spells': 'enhanced' }, files);
    art.attach(sprites);
    art.attach(sprites);
    await eventually(() => art.failures.length > 0, 'the failure is noted');
    assert.equal(art.failures.length, 1);
    assert.match(art.failures[0], /^Spell effect artwork unavailable \(500\)/);
    assert.equal(sprites.spellFx, undefined);
  });

  test('the class art is ready when its skin\'s part is cut, asked for once while it is not', async () => {
    const files = new FakeArtFiles();
    const bytes = skinPack({ key: 'dr-snare-area', edit: (index) => { index.impact.frameMs = 45; } });
    files.put('/art/skins.json', { skins: [{ key: 'dr-snare-area', ...entryFor('/art/dr-snare-area.cvk', bytes) }] }).put('/art/dr-snare-area.cvk', bytes);
    const { art } = setup({}, files);
    const outlet = richFxArt(null, art, () => null);
    assert.equal(outlet.ready('dr-snare-area', 'impact'), false);
    outlet.request('dr-snare-area', 'impact');
    outlet.request('dr-snare-area', 'impact');
    await eventually(() => outlet.ready('dr-snare-area', 'impact'), 'the part is cut');
    assert.equal(outlet.frames('dr-snare-area', 'impact'), 4);
    assert.equal(outlet.frameMs('dr-snare-area'), 60);
    assert.equal(outlet.frameMs('dr-snare-area', 'impact'), 45, 'each part its own frame time');
    assert.equal(files.requestsOf('/art/dr-snare-area.cvk').length, 1);
    assert.equal(outlet.ready('dr-nothing', 'impact'), false);
  });

  test('a class spell wears its class\'s flight art, a covered one the skin its caster wears; others\' skins can be hidden', () => {
    const { art, prefs } = setup();
    const spells = spellsOf([
      [1, 'Spark', PROJECTILE, { velocity: 400, imagenum: 30, death_imagenum: 31 }],
      [2, 'Pebble', PROJECTILE, { velocity: 400, imagenum: 32, gravity: 1 }],
      [3, 'Shock Bolt', BOLT, { imagenum: 40, effect_imagenum: 41 }],
      [4, 'Unlisted Spark', PROJECTILE, { velocity: 400, imagenum: 30 }],
      [355, 'Mending Burst I', PROJECTILE, { velocity: 400, imagenum: 30 }],
    ], { lists: { 1: { 1: 1, 2: 2, 3: 3, 4: 355 } } });
    const outlet = richFxArt(null, art, (caster) => (caster === 3 ? 'aurora' : null), { spells });
    assert.equal(outlet.skin(3, 400), 'druid-thorn-shot');
    assert.equal(outlet.skin(3, 530), 'bard-sharp-note');
    assert.equal(outlet.skin(3, 1), 'aurora');
    assert.equal(outlet.skin(4, 1), null);
    assert.deepEqual([2, 3, 4, 355].map((id) => outlet.skin(3, id)), [null, 'aurora', null, null],
      'a falling shot, an unlisted spell and a Mending Burst take no skin; a bolt does');
    assert.equal(outlet.skin(3, 535), 'bard-resonant-bolt-1', 'no stacks told: the first look');
    const bards = { songs: new Map([[3, { songId: 530, stacks: 3 }], [5, { songId: 530, stacks: 1 }]]), songs2: new Map([[5, { songId: 531, stacks: 5 }]]) };
    const stacked = richFxArt(null, art, () => 'aurora', { stacksOf: (caster) => crescendoStacks(bards, caster) });
    const looks = [[3, 535], [3, 592], [3, 543], [5, 594], [5, 595], [4, 535], [3, 530]].map(([caster, spell]) => stacked.skin(caster, spell));
    assert.deepEqual(looks, ['bard-resonant-bolt-2', 'bard-resonant-bolt-2', 'bard-resonant-bolt-2', 'bard-resonant-bolt-3', 'bard-resonant-bolt-3',
      'bard-resonant-bolt-1', 'bard-sharp-note'], 'a Resonant Bolt and its echo by the caster\'s Crescendo stacks (the higher slot)');
    const wire = art.skinsCatalogue.entries[0].wire;
    const key = art.skinsCatalogue.entries[0].art;
    const wires = new Map([[1, wire], [2, wire], [5, 0]]);
    const skinOf = (player, me = 1) => art.playerSkin(player, me, (who) => wires.get(who));
    assert.equal(skinOf(2), key);
    prefs.set('skins.others', 'hide');
    assert.equal(skinOf(2), null);
    assert.equal(skinOf(1), key, 'the own skin always shows');
    assert.equal(skinOf(5, 5), null);
  });

  test('an arena\'s HD packs come only with their setting on, and none after the arena was left', async () => {
    const files = new FakeArtFiles();
    const bytes = texturePack({ textures: [{ name: 'wall01', columns: nativeColumns(4, 4, 1), width: 4, height: 4 }] });
    files.put('/art/textures.json', { packs: [{ key: 'grid01', ...entryFor('/art/grid01.ctx', bytes) }] }).put('/art/grid01.ctx', bytes);
    const record = () => ({
      grid: { objects: [] }, world: { shrines: [] }, shrineObjects: new Map(), objectZ: [], images: new ImageDefs(0, []),
      textures: textureSetOf([nativeSlot([{ base: 'Wall01', width: 4, height: 4 }])]), sky: undefined,
      sprites: new ArtStore(new ImageDefs(0, []), async () => new Uint8Array()),
    });
    const off = setup({}, files);
    assert.equal(await off.art.arenaArt(1, { arena: record(), renderer: { sky: null } }, new AbortController().signal), null);
    assert.equal(files.requests.length, 0);
    const on = setup({ 'art.arena': 'enhanced' }, files);
    const applied = await on.art.arenaArt(1, { arena: record(), renderer: { sky: null } }, new AbortController().signal);
    assert.deepEqual([applied.textures.slots, applied.sky, applied.props], [1, 'original', 0]);
    assert.deepEqual(on.art.failures, [], 'missing sky and prop manifests are no failures');
    const left = new AbortController();
    const later = on.art.arenaArt(1, { arena: record(), renderer: { sky: null } }, left.signal);
    left.abort();
    assert.equal(await later, null);
  });

  test('the menus\' bodies share the arena\'s look art and character packs, which stay active for them after the arena is left', async () => {
    const files = new FakeArtFiles();
    const bytes = characterPack({ model: 0 });
    files.put('/art/chars.json', { models: [entryFor('/art/char-0.cch.gz', bytes, { model: 0 })] }).put('/art/char-0.cch.gz', bytes);
    const { art, sprites } = setup({ 'art.chars': 'enhanced' }, files);
    const bodies = art.bodyArt();
    assert.equal(bodies, art.bodyArt(), 'one source for the page');
    assert.equal(bodies.looks, art.looks);
    assert.equal(bodies.spritesOn(), true);
    art.attach(sprites);
    const characters = await bodies.characters();
    assert.equal(characters, art.characters);
    art.release(sprites);
    assert.equal(characters.active, true, 'the menus still draw with them');
    assert.equal(files.requestsOf('/art/chars.json').length, 1);

    const { art: off } = setup({}, files);
    assert.equal(off.bodyArt().spritesOn(), false);
    assert.equal(await off.bodyArt().characters(), undefined, 'no character packs while the setting is off');
    const quiet = setup({ 'art.chars': 'enhanced' }, files);
    quiet.art.attach(quiet.sprites);
    await eventually(() => quiet.art.characters !== undefined, 'the packs load for the arena');
    quiet.art.release(quiet.sprites);
    assert.equal(quiet.art.characters.active, false, 'without the menus the arena\'s leaving stops them');
  });
});
