// The Druid's effect art: asked for once and drawn only when ready, replacing a burst only with
// art that is there, storms kept alive by their relays, roots ended by a mending outside any
// grove, never on the player himself, and every list bounded.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { BillboardPool, DruidEffects } from '../../../web/arena/index.js';

const ME = 1;

/**
 * A controller over art where the keys of `ready` are loaded (4 frames each part), with the
 * bodies and runes given; `asked` lists every request.
 * @param {{ ready?: string[] | 'all', bodies?: any[], signs?: any[], walls?: any[], teams?: Record<number, number> }} [options]
 */
function setup({ ready = 'all', bodies = [], signs = [], walls = [], teams = {} } = {}) {
  const asked = [];
  const art = {
    ready: (key) => ready === 'all' || ready.includes(key),
    request: (key, part) => asked.push(`${key}|${part}`),
    frames: () => 4,
    frameMs: () => 100,
  };
  const places = new Map(bodies.map((body) => [body.id, body]));
  const druid = new DruidEffects(art, {
    placeOf: (id) => places.get(id) ?? null,
    bodies: () => bodies,
    allies: (a, b) => a === b || (teams[a] ?? 0) === (teams[b] ?? -1),
    self: () => ME,
    signs: () => signs,
    walls: () => walls,
  });
  return { druid, asked, places };
}

const body = (id, x, y, z = 0, dead = false) => ({ id, x, y, z, dead });
const impact = (spellId, x, y, { casterId = 5, targetId = 0, z = 0 } = {}) => ({ casterId, spellId, x, y, z, targetId, group: 1, index: 0 });

/** The frame's druid billboards as [kind, key, part]. */
function drawn(druid, now) {
  const out = [];
  druid.billboards(out, new BillboardPool(), now);
  return out.map((board) => (board.decal ? ['decal', board.decal.art, board.decal.part, board.decal.size] : ['sprite', board.skin.key, board.skin.part, board.height]));
}

describe('druid effects', () => {
  test('with the pack not loaded an impact keeps its burst, draws nothing and asks for the art once', () => {
    const { druid, asked } = setup({ ready: [] });
    for (let i = 0; i < 5; i++) assert.equal(druid.impact(impact(401, 300, 300), 1000 + i * 100), false);
    assert.equal(druid.impact(impact(430, 300, 300), 1600), false, 'a slam without its art keeps the burst');
    assert.deepEqual(drawn(druid, 1700), []);
    assert.deepEqual(asked, ['dr-snare-area|impact', 'dr-guardian-slam|impact']);
  });

  test('impacts lay their floor marks; the slams replace the burst, 8 below the point', () => {
    const { druid } = setup();
    assert.equal(druid.impact(impact(401, 300, 300), 1000), false);
    assert.equal(druid.impact(impact(430, 500, 300, { z: 40 }), 1000), true);
    assert.equal(druid.impact(impact(463, 700, 300), 1000), true);
    assert.deepEqual(drawn(druid, 1010), [['decal', 'dr-snare-area', 'impact', 192], ['decal', 'dr-guardian-slam', 'impact', 256], ['decal', 'dr-colossus-slam', 'impact', 320]]);
    const out = [];
    druid.billboards(out, new BillboardPool(), 1010);
    assert.equal(out[1].z, 40 - 8 + 0.5);
    druid.update(1000 + 4 * 70 + 50);
    assert.deepEqual(drawn(druid, 1000 + 4 * 70 + 50), [], 'one-shot marks end after their frames');
  });

  test('a second Thornstorm impact inside a live zone of its caster extends it instead of bursting', () => {
    const { druid } = setup();
    assert.equal(druid.impact(impact(415, 300, 300), 1000), false, 'the cast starts a zone and keeps its burst');
    assert.equal(druid.zones.length, 1);
    assert.equal(druid.impact(impact(416, 300 + 128 + 8, 300), 2000), true, 'a relay within its radius + 8');
    assert.equal(druid.zones[0].until, 3500);
    assert.equal(druid.impact(impact(416, 300, 300, { casterId: 6 }), 2100), false, 'another caster\'s relay');
    assert.equal(druid.impact(impact(416, 300 + 140, 300), 2200), false, 'outside the zone');
    const thorns = drawn(druid, 2300).filter(([, key]) => key.startsWith('dr-thornstorm'));
    assert.deepEqual(thorns.map(([kind, key]) => `${kind} ${key}`), ['decal dr-thornstorm-ring', ...Array(5).fill('sprite dr-thornstorm-rain')]);
    druid.update(3500);
    assert.equal(druid.zones.length, 0);
  });

  test('a storm whose art is not all ready starts no zone', () => {
    const { druid } = setup({ ready: ['dr-thornstorm-ring'] });
    druid.impact(impact(415, 300, 300), 1000);
    assert.equal(druid.zones.length, 0);
  });

  test('a root ends at once when a Regrowth Pulse mends its body outside any grove; inside a Sacred Grove it is cleansed', () => {
    const bodies = [body(7, 300, 300), body(8, 900, 300)];
    const { druid } = setup({ bodies, signs: [{ id: 1, spellId: 442, x: 900, y: 300, z: 0 }] });
    druid.targeted({ id: 5, spellId: 439, targetId: 7 }, 1000);
    druid.targeted({ id: 5, spellId: 439, targetId: 8 }, 1000);
    const keys = () => druid.overlays.map((overlay) => `${overlay.body} ${overlay.key}`);
    assert.deepEqual(keys(), ['7 dr-bind-cast', '7 dr-bind-root', '8 dr-bind-cast', '8 dr-bind-root']);
    druid.targeted({ id: 5, spellId: 418, targetId: 7 }, 1100);
    druid.targeted({ id: 5, spellId: 418, targetId: 8 }, 1100);
    assert.deepEqual(keys(), ['7 dr-bind-cast', '8 dr-bind-cast', '7 dr-regrowth-overlay', '8 dr-sacred-motes', '8 dr-sacred-cleanse']);
  });

  test('a resisted cast shows nothing; a Nettle Mark right after the hex stings nothing new', () => {
    const { druid } = setup({ bodies: [body(7, 300, 300)] });
    druid.targeted({ id: 5, spellId: 407, targetId: 7, resisted: true }, 1000);
    assert.equal(druid.overlays.length, 0);
    druid.targeted({ id: 5, spellId: 446, targetId: 7 }, 1000);
    druid.targeted({ id: 5, spellId: 448, targetId: 7 }, 1500);
    druid.targeted({ id: 5, spellId: 448, targetId: 7 }, 1700);
    assert.deepEqual(druid.overlays.map((overlay) => overlay.key), ['dr-hex-cast', 'dr-hex-mark', 'dr-hex-sting']);
  });

  test('fire from the world breaks the vines and ends the thorns, replacing the burst only with the break\'s art', () => {
    const bodies = [body(7, 300, 300)];
    const { druid } = setup({ bodies, ready: ['dr-vines-overlay', 'dr-thorn-overlay', 'dr-thorn-cast'] });
    druid.impact(impact(409, 300, 300, { targetId: 7 }), 1000);
    druid.targeted({ id: 5, spellId: 468, targetId: 7 }, 1000);
    assert.equal(druid.impact(impact(13, 300, 300, { casterId: 0, targetId: 7 }), 1100), false);
    assert.deepEqual(druid.overlays.map((overlay) => overlay.key), ['dr-vines-overlay', 'dr-thorn-cast'], 'the thorns end; the vines stay without the break');
    const loaded = setup({ bodies });
    loaded.druid.impact(impact(409, 300, 300, { targetId: 7 }), 1000);
    assert.equal(loaded.druid.impact(impact(13, 300, 300, { casterId: 0, targetId: 7 }), 1100), true);
    assert.deepEqual(loaded.druid.overlays.map((overlay) => overlay.key), ['dr-vines-break']);
  });

  test('the Vine Lash yank travels from the caster towards its target; a briar touch is thrown away from the wall', () => {
    const bodies = [body(5, 100, 100), body(7, 100, 300), body(8, 210, 50, 10), body(9, 400, 400)];
    const walls = [{ id: 30, spellId: 404, x: 200, y: 50, z: 0, x1: 200, y1: 0, x2: 200, y2: 100 }];
    const { druid } = setup({ bodies, walls });
    druid.impact(impact(443, 100, 300, { targetId: 7 }), 1000);
    druid.impact(impact(443, 400, 400, { casterId: 99, targetId: 9 }), 1000);
    druid.update(1000);
    const out = [];
    druid.billboards(out, new BillboardPool(), 1010);
    const travels = out.map((board) => [board.skin.key, board.travel && { ...board.travel }]);
    assert.deepEqual(travels, [
      ['dr-lash-yank', { x: 0, y: 1, z: 0 }],
      ['dr-lash-yank', null],
      ['dr-briar-touch', { x: 1, y: 0, z: 0 }],
    ], 'a caster no longer placed leaves the yank unturned');
    const pool = new BillboardPool();
    druid.billboards([], pool, 1010);
    pool.reset();
    assert.equal(pool.take().travel, null, 'a reused billboard forgets its travel');
  });

  test('the druid walls wear their own looping art once it is ready; other walls keep theirs', () => {
    const { druid, asked } = setup({ ready: ['dr-wall-briar', 'dr-wall-rampart'] });
    const face = (spellId, bornAt) => ({ spellId, bornAt, art: 3, skin: null, step: 0 });
    const faces = [face(404, 1000), face(412, 1000), face(444, 500), face(4, 1000)];
    druid.wallArt(faces, 1250);
    druid.wallArt(faces, 1260);
    assert.deepEqual(faces.map((f) => [f.skin && { ...f.skin }, f.step]), [
      [{ key: 'dr-wall-briar', part: 'flight' }, 2],
      [null, 0],
      [{ key: 'dr-wall-rampart', part: 'flight' }, 7],
      [null, 0],
    ]);
    assert.deepEqual(asked, ['dr-wall-hedge|flight'], 'the hedge\'s art is asked for once');
    const skin = faces[0].skin;
    druid.wallArt(faces, 1300);
    assert.equal(faces[0].skin, skin, 'the records are reused');
    faces[0].spellId = 4;
    druid.wallArt(faces, 1300);
    assert.equal(faces[0].skin, null, 'a reused face of another wall loses the art');
  });

  test('overlays stand 80 tall on their body, never on the player himself', () => {
    const bodies = [body(ME, 100, 100), body(7, 300, 300, 16)];
    const { druid } = setup({ bodies });
    druid.targeted({ id: 5, spellId: 424, targetId: ME }, 1000);
    druid.targeted({ id: 5, spellId: 424, targetId: 7 }, 1000);
    const out = [];
    druid.billboards(out, new BillboardPool(), 1100);
    assert.equal(out.length, 1);
    assert.deepEqual([out[0].x, out[0].y, out[0].z, out[0].height, out[0].glow, out[0].depthBias, out[0].noTarget], [300, 300, 16 - 80 * (8 / 256), 80, 31, 4, true]);
    assert.deepEqual({ ...out[0].skin }, { key: 'dr-swarm-cloud', part: 'flight' });
    assert.equal(out[0].imagenum, 0, 'the art stands on its own');
    assert.equal(out[0].step, 1, 'a loop at 100 ms a frame');
  });

  test('Quagmire sinks the living enemies inside, kept 650 ms beyond their stay; Entangling Earth speeds the caster\'s allies', () => {
    const bodies = [body(7, 300, 300), body(8, 320, 300), body(9, 300, 300, 0, true), body(10, 340, 300)];
    const { druid } = setup({ bodies, teams: { 5: 1, 8: 1, 7: 2, 9: 2, 10: 1 } });
    druid.impact(impact(432, 300, 300), 1000);
    druid.update(1016);
    assert.deepEqual(druid.overlays.map((overlay) => `${overlay.body} ${overlay.key}`), ['7 dr-quagmire-sink']);
    bodies[0].x = 900;
    druid.update(1500);
    assert.equal(druid.overlays.length, 1, 'kept after leaving');
    druid.update(1016 + 651);
    assert.equal(druid.overlays.length, 0);
    druid.impact(impact(420, 300, 300), 2000);
    assert.deepEqual(druid.overlays.map((overlay) => `${overlay.body} ${overlay.key}`), ['8 dr-entangle-speed', '10 dr-entangle-speed']);
  });

  test('a thousand impacts, casts and storms keep every list bounded', () => {
    const bodies = Array.from({ length: 40 }, (_, i) => body(10 + i, 100 + i * 10, 300));
    const { druid } = setup({ bodies });
    for (let i = 0; i < 1000; i++) {
      druid.impact(impact([401, 430, 415, 432, 455, 437][i % 6], 100 + (i % 50) * 40, 300, { casterId: 100 + i }), 1000 + i);
      druid.targeted({ id: 5, spellId: 424, targetId: 10 + (i % 40) }, 1000 + i);
    }
    druid.update(2000);
    assert.ok(druid.overlays.length <= 128 && druid.marks.length <= 64 && druid.zones.length <= 16, `${druid.overlays.length} ${druid.marks.length} ${druid.zones.length}`);
    assert.ok(drawn(druid, 2000).length <= 128 + 64 + 96 + 16 * 6);
  });

  test('an Overgrowth shows its start, then its ring, and its sparks when it goes; a rampart its rise once', () => {
    const signs = [{ id: 3, spellId: 426, x: 300, y: 300, z: 0 }];
    const walls = [{ id: 4, spellId: 444, x: 500, y: 300, z: 0, x1: 468, y1: 300, x2: 532, y2: 300 }];
    const { druid } = setup({ signs, walls });
    druid.update(1000);
    druid.update(1100);
    assert.deepEqual(drawn(druid, 1100).map(([kind, key, part]) => `${kind} ${key} ${part}`), ['sprite dr-rampart-rise impact', 'decal dr-overgrowth impact']);
    druid.update(1400);
    assert.deepEqual(drawn(druid, 1400).map(([kind, key, part]) => `${kind} ${key} ${part}`), ['decal dr-overgrowth flight']);
    signs.length = 0;
    druid.update(1500);
    assert.deepEqual(drawn(druid, 1500).map(([kind, key, part]) => `${kind} ${key} ${part}`), ['decal dr-overgrowth sparks']);
  });

  test('a stag speeds its living teammates near it while it lasts; a colossus stands on its healing aura', () => {
    const bodies = [body(20, 300, 300), body(21, 400, 300), body(22, 700, 300), body(23, 350, 300), body(30, 900, 900)];
    const { druid } = setup({ bodies, teams: { 20: 1, 21: 1, 22: 1, 23: 2, 30: 1 } });
    assert.equal(druid.effect({ id: 20, spellId: 452 }, 1000), true, 'the stag\'s summon flash');
    druid.effect({ id: 30, spellId: 462 }, 1000);
    druid.update(1100);
    assert.deepEqual(druid.overlays.map((overlay) => `${overlay.body} ${overlay.key}`), ['21 dr-stag-speed']);
    bodies[1].x = 800;
    druid.update(1600);
    assert.equal(druid.overlays.length, 1, 'kept 600 ms beyond');
    druid.update(1701);
    assert.equal(druid.overlays.length, 0);
    assert.ok(drawn(druid, 1800).some(([kind, key, , size]) => kind === 'decal' && key === 'dr-colossus-aura' && size === 384));
    druid.update(26000);
    assert.deepEqual(drawn(druid, 26000), [], 'both forms ended');
  });
});
