// The spell events of the combat stream reaching the spell effects: an impact puts its death
// effect on the target where the target is drawn, and an effect worn by a player follows it
// while it lives.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { NO_ART, SpellFx } from '../../../web/arena/index.js';
import { SpellVisuals } from '../../../web/arena-screen/spell-visuals.js';
import { EFFECT, PROJECTILE } from '../../fixtures/spells/spell-file-builder.js';
import { room, spellsOf } from '../arena/spell-kit.js';

const spells = spellsOf([
  [1, 'Spark', PROJECTILE, { velocity: 400, death_imagenum: 31, death_spell_effect: 2, imagenum: 30 }],
  [2, 'Sparked', EFFECT, { overlay_imagenum: 48, overlay_dur_type: 1, overlay_duration: 1200, overlay_height: 20 }],
  [3, 'Glow', EFFECT, { overlay_imagenum: 49, overlay_dur_type: 1, overlay_duration: 30000 }],
  [4, 'Levitate', EFFECT, { effect: 8, level: 40, duration: 20000, overlay_imagenum: 50, overlay_dur_type: 1, overlay_duration: 30000 }],
  [5, 'Fly', EFFECT, { effect: 10, level: 200, duration: 20000, overlay_imagenum: 51, overlay_dur_type: 1, overlay_duration: 30000 }],
]);
const ART = { ...NO_ART, imageSize: () => ({ width: 40, height: 40 }), frameCount: () => 4 };

function setup() {
  const me = { x: 100, y: 100, z: 0 };
  const others = new Map([[9, { x: 400, y: 200, z: 8, dead: false }], [10, { x: 500, y: 200, z: 8, dead: false }]]);
  const flying = { self: false };
  const session = { arenaPlayerId: 1, vitals: { dead: false }, effects: [], players: new Map([[9, { status: 0 }], [10, { status: 0 }]]), now: () => 0 };
  const fx = new SpellFx({ arena: room(12, 8).arena, spells, self: () => ({ id: 1, ...me, height: 54 }), art: ART });
  const visuals = new SpellVisuals({
    fx, session, self: () => me, shown: (id) => others.get(id) ?? null, eye: (id) => (id === 1 ? { ...me } : others.get(id) ?? null),
    selfFlies: () => flying.self,
  });
  return { fx, visuals, others, session, me, flying };
}

const overlays = (fx, now) => fx.billboards(now).filter((board) => board.kind === 'overlay').map((board) => [board.imagenum, board.x, board.y, board.z]);

describe('spell events reach the spell effects', () => {
  test('an impact on a target bursts and puts its death effect on the target as drawn, following it', () => {
    const { fx, visuals, others } = setup();
    visuals.combat({ type: 'impact', casterId: 5, group: 1, index: 0, spellId: 1, x: 390, y: 200, z: 40, targetId: 9 }, 1000);
    const boards = fx.billboards(1010);
    assert.ok(boards.some((board) => board.kind === 'burst' && board.imagenum === 31));
    assert.deepEqual(overlays(fx, 1010), [[48, 400, 200, 28]]);
    others.get(9).x = 460;
    assert.deepEqual(overlays(fx, 1020), [[48, 460, 200, 28]]);
  });

  test('an impact without a target, or on a player not drawn, puts no overlay', () => {
    const { fx, visuals } = setup();
    visuals.combat({ type: 'impact', casterId: 5, group: 1, index: 0, spellId: 1, x: 390, y: 200, z: 40, targetId: 0 }, 1000);
    visuals.combat({ type: 'impact', casterId: 5, group: 2, index: 0, spellId: 1, x: 390, y: 200, z: 40, targetId: 44 }, 1000);
    assert.deepEqual(overlays(fx, 1010), []);
  });

  test('an effect on a player is drawn on him while he lives', () => {
    const { fx, visuals, others, session } = setup();
    visuals.combat({ type: 'effect', id: 9, spellId: 3 }, 1000);
    visuals.combat({ type: 'effect', id: 1, spellId: 3 }, 1000);
    visuals.combat({ type: 'effect', id: 9, spellId: 77 }, 1000);
    fx.update(0.016, 1016, []);
    assert.deepEqual(overlays(fx, 1016), [[49, 400, 200, 8], [49, 100, 100, 0]]);
    others.get(9).dead = true;
    session.vitals.dead = true;
    fx.update(0.016, 1032, []);
    assert.deepEqual(overlays(fx, 1032), []);
  });

  test('Levitate and Fly show their art 1500 ms, longer only while the effect lasts or the player flies', () => {
    const { fx, visuals, session, flying } = setup();
    const shown = (now) => {
      fx.update(0.016, now, []);
      return overlays(fx, now).map(([image, x]) => `${image}@${x}`);
    };
    visuals.combat({ type: 'effect', id: 9, spellId: 4 }, 1000);
    visuals.combat({ type: 'effect', id: 10, spellId: 5 }, 1000);
    visuals.combat({ type: 'effect', id: 1, spellId: 4 }, 1000);
    visuals.combat({ type: 'effect', id: 1, spellId: 3 }, 1000);
    assert.deepEqual(shown(2499), ['50@400', '51@500', '50@100', '49@100']);
    session.players.get(10).status = 32;
    session.effects = [{ spellId: 4, remainingMs: 5000, at: 0 }];
    session.now = () => 2000;
    assert.deepEqual(shown(2500), ['51@500', '50@100', '49@100'], 'a flying player and the own active Levitate keep theirs');
    session.now = () => 5000;
    assert.deepEqual(shown(2600), ['51@500', '49@100'], 'the own Levitate has run out');
    visuals.combat({ type: 'effect', id: 1, spellId: 5 }, 3000);
    flying.self = true;
    assert.deepEqual(shown(4600), ['51@500', '49@100', '51@100'], 'the player himself flies');
    flying.self = false;
    session.players.get(10).status = 0;
    assert.deepEqual(shown(4700), ['49@100'], 'an ordinary effect stays while its player lives');
  });

  test('the billboards name the image field they show, for the spell-effect art', () => {
    const { fx, visuals } = setup();
    visuals.combat({ type: 'impact', casterId: 5, group: 1, index: 0, spellId: 1, x: 390, y: 200, z: 40, targetId: 9 }, 1000);
    const fields = fx.billboards(1010).map((board) => [board.kind, board.fx.spell, board.fx.field, board.skin]);
    assert.deepEqual(fields, [['burst', 1, 'death_imagenum', null], ['overlay', 2, 'overlay_imagenum', null]]);
  });

  test('the walls standing reach the druid effects by their ends, the runes by their rows', () => {
    const kept = new Map([[1, { id: 1, spellId: 404, x: 100, y: 100, z: 0, direction: 0, length: 64 }], [2, { id: 2, spellId: 412, x: 300, y: 100, z: 8, direction: 1024, length: 64 }]]);
    const signs = new Map([[5, { row: { id: 5, spellId: 405, x: 40, y: 50, z: 0 } }]]);
    const { fx, session, me } = setup();
    const visuals = new SpellVisuals({ fx, session, self: () => me, shown: () => null, eye: () => null, objects: /** @type {any} */ ({ kept, signs }) });
    const ends = visuals.walls().map((wall) => [wall.id, wall.x1, wall.y1, wall.x2, wall.y2].map(Math.round));
    assert.deepEqual(ends, [[1, 68, 100, 132, 100], [2, 300, 68, 300, 132]]);
    assert.deepEqual(visuals.signs(), [{ id: 5, spellId: 405, x: 40, y: 50, z: 0 }]);
    assert.equal(visuals.walls()[0], visuals.walls()[0], 'the records are reused');
  });
});
