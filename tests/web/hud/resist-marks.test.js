// Resist and armour marks: the look of a spell, the resisted share, flash strength, the marks
// added to the renderer's sprites, and a viewer standing on the player's own point.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { HudSettings } from '../../../web/hud/hud-settings.js';
import { flashStrength, resistLook, resistStrength, resistedShare } from '../../../web/hud/resist-looks.js';
import { ResistMarks } from '../../../web/hud/resist-marks.js';
import { memoryPrefs } from './memory-prefs.js';

const SPELLS = {
  1: { type: 4, effect: 4, element: 1, level: 39 },
  2: { type: 4, effect: 4, element: 1, level: 40 },
  3: { type: 4, effect: 4, element: 9, level: 8 },
  4: { type: 4, effect: 19, level: 120 },
  5: { type: 7, target_spell_effect: 4, level: 1 },
  6: { type: 4, effect: 6, level: 20 },
  7: { type: 4, effect: 3, level: 20, overlay_imagenum: 77, overlay_dur_type: 2, overlay_opaque: 0, overlay_trans_color: 3 },
  8: { type: 4, effect: 4, element: 2, level: 50, overlay_imagenum: 77, overlay_dur_type: 1, overlay_opaque: 0, overlay_trans_color: 7 },
  9: { type: 4, effect: 4, element: 2, level: 50, overlay_imagenum: 77, overlay_dur_type: 3, overlay_opaque: 0, overlay_trans_color: 7 },
  10: { type: 4, effect: 4, element: 0, level: 50 },
  11: { type: 4, effect: 4, element: 3, level: 0 },
  12: { type: 1, effect: 4, element: 3, level: 30 },
  13: { type: 4, effect: 16, level: 30 },
};
const spellOf = (id) => SPELLS[id];


describe('resist looks', () => {
  test('the look of each kind of protective spell', () => {
    const rows = [
      [1, { kind: 'resist', colour: 8, body: 2, onBody: true, flashImage: 48, strength: 39 / 80 }],
      [2, { kind: 'armour', colour: 8, body: 2, onBody: true, flashImage: 48, strength: 0.5 }],
      [3, { kind: 'resist', colour: 0, body: 4, onBody: true, flashImage: 48, strength: 0.15 }],
      [4, { kind: 'target', colour: 5, body: 5, onBody: true, flashImage: 9, strength: 1 }],
      [5, { kind: 'target', colour: 5, body: 5, onBody: true, flashImage: 9, strength: 1 }],
      [6, { kind: 'general', colour: 5, body: 5, onBody: false, flashImage: 154, strength: 0.25 }],
      [7, { kind: 'general', colour: 3, body: 5, onBody: false, flashImage: 77, strength: 0.25 }],
      [8, { kind: 'armour', colour: 7, body: 6, onBody: true, flashImage: 48, strength: 50 / 80 }],
      [9, { kind: 'armour', colour: 6, body: 6, onBody: true, flashImage: 48, strength: 50 / 80 }],
    ];
    for (const [id, look] of rows) assert.deepEqual(resistLook(id, spellOf), look, `spell ${id}`);
    for (const id of [10, 11, 12, 13, 99]) assert.equal(resistLook(id, spellOf), null, `spell ${id} has no look`);
  });

  test('strength runs from 0.15 to 1 with the level', () => {
    assert.deepEqual([8, 12, 40, 80, 200].map(resistStrength), [0.15, 0.15, 0.5, 1, 1]);
  });

  test('the resisted share', () => {
    const rows = [[10, 30, 0, false, 1 / 3], [0, 30, 0, false, 0], [5, 0, 0, true, 1], [60, 20, 20, false, 0.6], [1, 100, 0, false, 1 / 3], [10, 0, 0, false, 1]];
    for (const [resisted, damage, power, full, share] of rows) assert.equal(resistedShare(resisted, damage, power, full), share, `${resisted} of ${damage}`);
  });

  test('a flash fades out over 450 ms', () => {
    assert.deepEqual([[1, 0], [0, 0], [1, 225], [1, 450], [0.5, -1]].map(([share, age]) => flashStrength(share, age)), [1, 0.45, 0.5, 0, 0]);
  });
});

describe('ResistMarks', () => {
  const PLAYER = { x: 100, y: 100, z: 0, imagenum: 300, step: 2, height: 64, facing: 5, art: 'skin' };

  function marks(prefs = memoryPrefs()) {
    const settings = new HudSettings(prefs);
    const made = new ResistMarks({ spellOf, settings });
    made.blending = true;
    made.ready = true;
    return { made, settings };
  }

  function frame(made, now, { protection = 0, ring = 0, viewer = { x: 200, y: 100 }, id = 7 } = {}) {
    const sprites = [];
    made.begin(now);
    made.body(sprites, id, PLAYER, viewer, protection, ring, now);
    made.end();
    return sprites;
  }

  test('a resist of level 39 is a plain tint; level 40 adds glints', () => {
    const { made } = marks();
    const tint = frame(made, 1000, { protection: 1 });
    assert.equal(tint.length, 1);
    assert.deepEqual({ x: tint[0].x, imagenum: tint[0].imagenum, table: tint[0].translucencyTable, facing: tint[0].facing, art: tint[0].art, noTarget: tint[0].noTarget },
      { x: 101.5, imagenum: 300, table: 2, facing: 5, art: 'skin', noTarget: true });
    assert.ok(tint[0].seeFade >= 0.05 && tint[0].seeFade <= 0.3);
    const counts = new Set();
    for (let now = 0; now < 900; now += 50) counts.add(frame(made, now, { protection: 2 }).filter((sprite) => sprite.imagenum === 13).length);
    assert.ok(counts.has(1) || counts.has(2), `glints show: ${[...counts]}`);
    assert.ok([...counts].every((count) => count <= 3));
  });

  test('the target-resist ring floats over the head', () => {
    const { made } = marks();
    const [ring] = frame(made, 0, { ring: 4, id: 0 });
    assert.deepEqual({ imagenum: ring.imagenum, height: ring.height, table: ring.translucencyTable, z: ring.z }, { imagenum: 8, height: 26, table: 5, z: 62 });
  });

  test('a resisted hit flashes; a second one 200 ms later keeps what remained of the first', () => {
    const { made } = marks();
    made.resisted(7, 2, 1 / 3, 0);
    const flash = frame(made, 100, {}).filter((sprite) => sprite.imagenum === 48);
    assert.equal(flash.length, 1);
    assert.ok(Math.abs(flash[0].seeFade - flashStrength(1 / 3, 100)) < 1e-9);
    assert.equal(frame(made, 100).filter((sprite) => sprite.imagenum === 14).length, 1, 'armour adds the big glint');
    const left = flashStrength(1 / 3, 200);
    made.resisted(7, 2, 0.1, 200);
    const second = frame(made, 200).find((sprite) => sprite.imagenum === 48);
    assert.ok(Math.abs(second.seeFade - flashStrength(left, 0)) < 1e-9);
    assert.equal(frame(made, 650).length, 0, 'gone 450 ms after the last');
    made.resisted(7, 4, 1, 1000);
    const target = frame(made, 1000).find((sprite) => sprite.imagenum === 9);
    assert.deepEqual([target.z, target.height], [64 / 2 - 16, 0]);
  });

  test('at most 24 flashes are kept, the oldest going', () => {
    const { made } = marks();
    for (let target = 1; target <= 25; target++) made.resisted(target, 1, 1, 0);
    assert.equal(frame(made, 10, { id: 1 }).length, 0);
    assert.equal(frame(made, 10, { id: 25 }).length, 1);
  });

  test('a viewer on the player\'s own point or a broken position gives a fixed direction', () => {
    const { made } = marks();
    made.resisted(7, 2, 1, 0);
    for (const viewer of [{ x: 100, y: 100 }, { x: NaN, y: 100 }, { x: Infinity, y: 0 }]) {
      const sprites = frame(made, 100, { protection: 2, viewer });
      assert.ok(sprites.length >= 2);
      for (const sprite of sprites) assert.ok(Number.isFinite(sprite.x) && Number.isFinite(sprite.y) && Number.isFinite(sprite.z), JSON.stringify(viewer));
      assert.deepEqual([sprites[0].x, sprites[0].y], [101.5, 100], 'the tint 1.5 units along (1, 0)');
    }
  });

  test('off: nothing is added and no flash is remembered; no blending or art: nothing drawn', () => {
    const { made, settings } = marks(memoryPrefs({ 'hud.resistFx': '0' }));
    made.resisted(7, 2, 1, 0);
    assert.equal(frame(made, 10, { protection: 2 }).length, 0);
    settings.set('hud.resistFx', '1');
    assert.equal(frame(made, 20, { protection: 2 }).filter((sprite) => sprite.imagenum === 48).length, 0, 'the hit while off left nothing');
    made.blending = false;
    assert.equal(frame(made, 30, { protection: 2 }).length, 0);
    made.blending = true;
    made.resisted(7, 2, 1, 40);
    settings.set('hud.resistFx', '0');
    settings.set('hud.resistFx', '1');
    assert.equal(frame(made, 50).length, 0, 'turning it off forgot the flash');
    made.dispose();
    settings.set('hud.resistFx', '0');
  });

  test('sprite records are reused from frame to frame', () => {
    const { made } = marks();
    made.resisted(7, 2, 1, 0);
    const first = frame(made, 100, { protection: 2, ring: 4 });
    const second = frame(made, 101, { protection: 2, ring: 4 });
    assert.equal(first.length, second.length);
    assert.ok(second.every((sprite, i) => sprite === first[i]));
  });
});
