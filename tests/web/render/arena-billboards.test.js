// The arena's own billboard records, as the arena screen hands them over, drawn by the CPU
// renderer: a prop of the arena, another player from the pooled records (aimed at by its id),
// an event mark's floor decal, and the Bard's art standing on a body and lying on the floor.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { cutFrame } from '../../../web/art/index.js';
import {
  BardEffects, BillboardPool, DEFAULT_VIEW_COLOURS, MarkBoards, PlayerBoards, RemoteWalk, WARNING_ART, arenaProps,
} from '../../../web/arena/index.js';
import { FOV } from '../../../web/render/render-constants.js';
import { arenaRaycaster, blockCim, loadRenderArena } from './render-arena.js';

const W = 64;
const H = 48;
const P = W / 2 / Math.tan(FOV / 2);
const EYE = { x: 352, y: 352, z: 32, yaw: 0, pitch: 0 };
const PROP_IMAGE = 1;
const WALK_IMAGE = 10;
const VIEWER = { characterClass: 0, team: 2, alive: true, freeForAll: false, teamMarks: true, allyBars: false, guildDisplay: 'tag', translucency: false };

/** The pixel where a point ahead of the eye lands. */
const spot = (x, y, z) => {
  const ahead = x - EYE.x;
  return { column: Math.round(W / 2 + ((y - EYE.y) / ahead) * P), row: Math.round(H / 2 + ((EYE.z - z) / ahead) * P), ahead };
};
const channels = (abgr) => [abgr & 255, (abgr >>> 8) & 255, (abgr >>> 16) & 255];

/** Another player of team 1 standing still at a place. */
const player = (x, y) => ({
  id: 7, name: 'Brannoc', team: 1, characterClass: 0, dead: false, status: 0, x, y, z: 0, direction: 1024, speed: 0, diedAt: null,
});

describe('billboards of the arena drawn by the CPU renderer', () => {
  let arena;
  let plain;
  before(async () => {
    arena = await loadRenderArena({
      images: [
        [`image${PROP_IMAGE}`, { name: 'Barrel.cim', numviews: 1, wpixels: 4, wbits: 32, hbits: 32, color_table: 0 }],
        [`image${WALK_IMAGE}`, { name: 'Mage.cim', numviews: 1, wpixels: 4, wbits: 32, hbits: 64, color_table: 0 }],
      ],
      cims: { 'BARREL.CIM': blockCim(4, 8, 77), 'MAGE.CIM': blockCim(4, 8, 90) },
      defs: [{ slot: 0, imagenum: PROP_IMAGE }],
      objects: [{ type: 1, x: EYE.x + 150, y: EYE.y + 60 }],
    });
    await arena.sprites.preload(WALK_IMAGE);
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    r.render(EYE, [], 0);
    plain = r.buffers.surfaceDepth.slice();
  });

  test('a prop from arenaProps and a player from PlayerBoards are drawn; aiming finds the player by id, never the prop', () => {
    const props = arenaProps(arena, 0);
    assert.equal(props.length, 1);
    const pool = new BillboardPool();
    const list = [...props];
    new PlayerBoards(new RemoteWalk()).build(list, pool, [player(EYE.x + 100, EYE.y)], VIEWER, DEFAULT_VIEW_COLOURS, 0);
    assert.equal(list.length, 2);
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    assert.ok(r.render(EYE, list, 0));
    assert.equal(r.stats().billboards, 2);
    for (const [what, at] of [['the player', spot(EYE.x + 100, EYE.y, 32)], ['the prop', spot(EYE.x + 150, EYE.y + 60, 16)]]) {
      const i = at.column * H + at.row;
      assert.notEqual(plain[i], at.ahead, `${what}: not there without billboards`);
      assert.ok(Math.abs(r.buffers.surfaceDepth[i] - at.ahead) < 1e-6, `${what} drawn at its depth`);
    }
    assert.equal(r.hitscan(list, EYE)?.id, 7, 'the player under the aim');
    const atProp = { ...EYE, yaw: Math.atan2(60, 150) };
    assert.equal(r.hitscan([props[0]], atProp), null, 'props are never a target');
  });

  test("an event mark's floor decal from MarkBoards is drawn with the mark's art", () => {
    const colour = [210, 40, 90];
    const rgba = new Uint8Array(64).map((_, i) => (i % 4 === 3 ? 255 : colour[i % 4]));
    const glow = { width: 4, height: 4, rgba: new Uint8Array(64).fill(255) };
    const frame = cutFrame({ width: 4, height: 4, rgba }, 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, glow);
    /** @type {string[]} */
    const asked = [];
    arena.sprites.skins = { count: (key, part) => (key === WARNING_ART && part === 'flight' ? 1 : 0), want: (key) => asked.push(key), frame: () => frame };
    try {
      const marks = new MarkBoards({ ready: (key) => key === WARNING_ART, want() {}, hasPart: () => false, ringImage: 0 });
      const mark = { kind: 1, x: EYE.x + 60, y: EYE.y - 40, z: 0, radius: 16, endsAt: 1500 };
      const list = [];
      marks.build(list, new BillboardPool(), [{ mark, radius: 16, mask: { n: 1, cells: Uint8Array.of(1) } }], 0);
      assert.equal(list.length, 1);
      const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
      r.render(EYE, list, 0);
      const at = spot(mark.x, mark.y, 0.5);
      assert.deepEqual(channels(r.buffers.cols[at.column * H + at.row]), colour);
      assert.deepEqual(asked, []);
    } finally {
      arena.sprites.skins = undefined;
    }
  });

  test('the Bard\'s art: a mark standing on a body at its own frame\'s shape, a song ring on the floor; neither is a target', () => {
    const [MARK, RING] = [[30, 200, 60], [240, 200, 20]];
    const solid = (colour) => {
      const rgba = new Uint8Array(64).map((_, i) => (i % 4 === 3 ? 255 : colour[i % 4]));
      return cutFrame({ width: 4, height: 4, rgba }, 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, { width: 4, height: 4, rgba: new Uint8Array(64).fill(255) });
    };
    const frames = { 'bard-lament-mark': solid(MARK), 'bard-song-ring-gold': solid(RING) };
    arena.sprites.skins = { count: (key, part) => (frames[key] && part === 'flight' ? 1 : 0), want() {}, frame: (key) => frames[key] };
    try {
      const art = { ready: (key, part) => arena.sprites.skins.count(key, part) > 0, request() {}, frames: () => 1, frameMs: () => 100 };
      const effects = new BardEffects(art);
      const bodies = new Map([[3, { x: EYE.x + 200, y: EYE.y - 60, z: 0 }], [4, { x: EYE.x + 100, y: EYE.y + 20, z: 0 }]]);
      const placeOf = (id) => bodies.get(id) ?? null;
      effects.bardSong({ bardId: 3, kind: 0, songId: 531, flags: 0, radius: 8, durationMs: 0, targets: [] }, 0, placeOf);
      effects.bardSong({ bardId: 3, kind: 2, songId: 568, flags: 0, radius: 224, durationMs: 6000, targets: [{ id: 4 }] }, 0, placeOf);
      const list = [];
      effects.billboards(list, new BillboardPool(), 10, placeOf, 1);
      assert.equal(list.length, 2);
      const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
      r.render(EYE, list, 0);
      const body = spot(EYE.x + 100, EYE.y + 20, 40);
      assert.deepEqual(channels(r.buffers.cols[body.column * H + body.row]), MARK, 'the mark, 80 high on the body');
      const ring = spot(EYE.x + 200, EYE.y - 60, 0.5);
      assert.deepEqual(channels(r.buffers.cols[ring.column * H + ring.row]), RING);
      assert.equal(r.hitscan(list, { ...EYE, yaw: Math.atan2(20, 100) }), null);
    } finally {
      arena.sprites.skins = undefined;
    }
  });
});
