import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { Casting, SILENT_OUTPUT, SpellObjectSet, castCosts, castDelay, castRefusalText, spellPointsAt } from '../../../web/arena/index.js';
import { decodeClientMessage, encodeClientMessage } from '../../../web/wire/index.js';
import { BOLT, EFFECT, PROJECTILE, RUNE, TARGET, TELEPORT, WALL } from '../../fixtures/spells/spell-file-builder.js';
import { bodyAt, cellMiddle, open, room, seeded, spellArena, spellsOf } from './spell-kit.js';

const DISPELL = 8;
const EAST = 3072;
const spells = spellsOf([
  [1, 'Spark', PROJECTILE, { velocity: 400, fatigue: 20, min_fatigue: 10 }],
  [2, 'Shock Bolt', BOLT, { range: 600, max_timer: 300 }],
  [3, 'Heal Other', TARGET, { range: 300, target_spell_effect: 4, friendly: 1 }],
  [4, 'Heal Effect', EFFECT, { effect: 15, level: 10 }],
  [5, 'Bleed', TARGET, { range: 300, target_spell_effect: 10 }],
  [6, 'Woodwall', WALL, { cast_distance: 40, thick: 8, length: 64, wallheight: 20, max_wallheight: 100 }],
  [7, 'Sigil', RUNE, { cast_distance: 40, elevation: 8, width: 24, tall: 16 }],
  [8, 'Dispell Wall', DISPELL, { range: 0 }],
  [9, 'Call Ghost', TELEPORT, { range: 300 }],
  [10, 'Bleed Effect', EFFECT, { effect: 5, level: 1 }],
  [11, 'Odd', 5, {}],
  [12, 'Light', EFFECT, { effect: 2, fatigue: 200 }],
  [531, 'March of Haste', EFFECT, {}],
  [571, 'March of Haste II', EFFECT, {}],
  [597, 'Translocate I', TELEPORT, {}],
]);
const spell = (id) => spells.get(id);

/** Every message as the server decodes it from the bytes the codec makes. */
function onTheWire(name, fields) {
  const { code, payload } = encodeClientMessage({ type: name, ...fields });
  return decodeClientMessage({ code, payload });
}

/**
 * A cast set-up in a room: the own body, the facts (changed per test), the sent messages
 * decoded from their bytes, and every output call.
 */
function setup({ world = room(12, 12), facts = {}, body = { x: 300, y: 300, z: 0 }, fx = null, objects = null } = {}) {
  const sent = [];
  const said = [];
  const reports = [];
  const movement = {
    body: { ...body }, yaw: 0, pitch: 0, crouching: false, gait: { forward: 0 }, ownSpeed: 1, flyingNow: false,
    glideUntil: -Infinity, lastSent: null, report: (now, force) => reports.push({ now, force }),
  };
  const state = {
    now: 10000, readied: spell(1), selfId: 1, team: 1, characterClass: 0, level: 10, spellPoints: 100000, fatigue: 100000,
    maxSpellPoints: 2000, maxFatigue: 10000, castDelayMs: 400, statRules: null, quickness: 80, spellLevel: () => 3,
    rules: { aimAssist: false, boltLead: true, boltPierce: true, healAim: 0, mindWalls: 0, ruleBits: 0 },
    settings: { castWarnings: false, autoRun: false, autocast: true }, bodies: [], held: false, pointerLocked: false, ...facts,
  };
  const output = Object.fromEntries(Object.keys(SILENT_OUTPUT).map((kind) => [kind, (...args) => said.push([kind, ...args])]));
  const casting = new Casting({
    spells, arena: world.arena, movement, facts: () => state, output, fx, objects,
    send: (name, fields) => sent.push(onTheWire(name, fields)),
  });
  const toasts = () => said.filter(([kind]) => kind === 'toast').map(([, text]) => text);
  return { casting, state, movement, sent, said, reports, toasts, world };
}

describe('costs and delay', () => {
  test('spell points from the level and the server factor; fatigue from the level gap within 10 to 100', () => {
    const cases = [
      [{ spellLevel: 3, characterLevel: 10 }, { sp: 300, fatigue: 1000 }],
      [{ spellLevel: 3, characterLevel: 10, costFactor: 1.5 }, { sp: 450, fatigue: 1000 }],
      [{ spellLevel: 12, characterLevel: 5 }, { sp: 1200, fatigue: 9000 }],
      [{ spellLevel: 3, characterLevel: 10, fatigueFactor: 0.5 }, { sp: 300, fatigue: 500 }],
      [{ spellLevel: 3, characterLevel: 10, fatigueFactor: 0 }, { sp: 300, fatigue: 1000 }],
      [{ spellLevel: 3, characterLevel: 10, costFactor: -2 }, { sp: 0, fatigue: 1000 }],
      [{ spellLevel: 3, characterLevel: 10, wildLevel: 7 }, { sp: 700, fatigue: 1000 }],
    ];
    for (const [facts, expected] of cases) assert.deepEqual(castCosts(spell(1), facts), expected, JSON.stringify(facts));
    assert.deepEqual(castCosts(spell(12), { spellLevel: 1, characterLevel: 1, fatigueFactor: 3 }), { sp: 100, fatigue: 10000 }, 'capped at 100 points');
  });

  test('Echo is free outside the Wild hotbar; Grand Lifegiving takes the rules\' shares', () => {
    const echo = { id: 538, rec: {}, type: EFFECT };
    assert.deepEqual(castCosts(echo, { spellLevel: 8, characterLevel: 20 }), { sp: 0, fatigue: 0 });
    assert.equal(castCosts(echo, { spellLevel: 8, characterLevel: 20, wildLevel: 8 }).sp, 800);
    const grand = { id: 372, rec: {}, type: TARGET };
    const lifegiving = { costSpellPointsPct: 50, costFatiguePct: 100 };
    assert.deepEqual(castCosts(grand, { spellLevel: 21, characterLevel: 30, maxSpellPoints: 3000, maxFatigue: 9000, lifegiving }), { sp: 1500, fatigue: 9000 });
  });

  test('a Bard spell costs the Bard table\'s spell points, a Mending Burst rank its cost position\'s; the Wild hotbar its level', () => {
    const at = (id, spellLevel, extra = {}) => spellPointsAt({ id, rec: {}, type: EFFECT }, { spellLevel, characterLevel: 20, ...extra });
    const cases = [
      [530, 1, {}, 100, 'Sharp Note'],
      [532, 2, {}, 400, 'Hymn of Mending'],
      [537, 7, {}, 800, 'Ballad of Courage'],
      [538, 8, {}, 400, 'Echo, as its status line tells'],
      [538, 8, { costFactor: 1.5 }, 600, 'Echo under the server\'s factor'],
      [594, 25, {}, 1700, 'Resonant Bolt III'],
      [588, 30, {}, 0, 'Anthem'],
      [537, 7, { wildLevel: 3 }, 300, 'in the Wild hotbar'],
      [357, 7, {}, 500, 'Mending Burst II'],
      [14, 13, {}, 1300, 'any other spell'],
    ];
    for (const [id, level, extra, points, label] of cases) assert.equal(at(id, level, extra), points, label);
    const ballad = { id: 537, rec: { fatigue: 20 }, type: EFFECT };
    assert.deepEqual(castCosts(ballad, { spellLevel: 7, characterLevel: 10 }), { sp: 800, fatigue: 1000 }, 'fatigue still by the level');
    const mending = { id: 359, rec: { fatigue: 20 }, type: PROJECTILE };
    assert.deepEqual(castCosts(mending, { spellLevel: 13, characterLevel: 10 }), { sp: 1200, fatigue: 4000 }, 'rank III at position 12');
  });

  test('the cast delay shortens with quickness when the stat rules are on', () => {
    assert.equal(castDelay(500, null, 150), 500);
    assert.equal(castDelay(500, { enabled: false, quicknessCastPct: 3 }, 150), 500);
    assert.equal(castDelay(500, { enabled: true, quicknessCastPct: 3 }, 150), 470);
    assert.equal(castDelay(500, { enabled: true, quicknessCastPct: 3 }, 500), 455, 'quickness counts at most 200');
    assert.equal(castDelay(500, { enabled: true, quicknessCastPct: 3 }, 0), 515);
    assert.equal(castDelay(500, { enabled: true, quicknessCastPct: 500 }, 200), 0, 'never below 0');
  });
});

describe('refusal texts', () => {
  test('every code of the table, the ready text and the others', () => {
    assert.equal(castRefusalText(1), 'Not enough spell points.');
    assert.equal(castRefusalText(19), 'The match has not started yet - wait for NOW!');
    assert.equal(castRefusalText(23), "You can't place a Rune in a Shrine!");
    assert.equal(castRefusalText(46), 'You are held - you cannot translocate.');
    assert.equal(castRefusalText('empty'), 'No spell in that slot (K: your spells).');
    assert.equal(castRefusalText('aim'), 'Nobody on your aim line - aim straight at them.');
    assert.equal(castRefusalText(40, { spell: spell(1), waitMs: 2001 }), 'Spark is not ready yet (3 s).');
    assert.equal(castRefusalText(40, { spell: spell(1), waitMs: 0 }), 'Spark is not ready yet (1 s).');
    assert.equal(castRefusalText(33), 'Cast refused (33).');
    assert.equal(castRefusalText(255), 'Cast refused (255).');
  });
});

describe('the cast attempt', () => {
  const refusals = [
    { label: 'no readied spell', facts: { readied: null }, code: 'No spell in that slot (K: your spells).' },
    { label: 'dead', facts: { dead: true, frozen: true }, code: 'The dead cannot cast.' },
    { label: 'frozen at the start', facts: { frozen: true, spellsPaused: true }, code: 'The match has not started yet - wait for NOW!' },
    { label: 'paused', facts: { spellsPaused: true, hushed: true }, code: 'Spells are paused by an admin.' },
    { label: 'hushed', facts: { hushed: true }, code: 'You are hushed - no spells for a moment.' },
    { label: 'no spell points', facts: { spellPoints: 299 }, code: 'Not enough spell points.' },
    { label: 'too tired (with warnings)', facts: { fatigue: 999, settings: { castWarnings: true } }, code: 'Too tired to cast - rest a moment' },
    { label: 'a kind not in this version', facts: { readied: spell(11) }, code: 'That kind of spell is not in this version yet.' },
  ];
  for (const { label, facts, code } of refusals) {
    test(`refused: ${label}`, () => {
      const { casting, sent, toasts } = setup({ facts });
      assert.equal(casting.cast(), false);
      assert.deepEqual(sent, []);
      assert.deepEqual(toasts(), [code]);
    });
  }

  test('crouching refuses with 12, running with 11, only with cast warnings on', () => {
    const crouched = setup({ facts: { settings: { castWarnings: true } } });
    crouched.movement.crouching = true;
    crouched.casting.cast();
    assert.deepEqual(crouched.toasts(), ['You cannot cast while crouching.']);
    const running = setup();
    running.movement.gait.forward = 160;
    running.casting.cast();
    assert.deepEqual(running.toasts(), [], 'silent without cast warnings');
    assert.deepEqual(running.sent, []);
  });

  test('the running refusal words flying, auto-run and running apart, and the chat line', () => {
    for (const [how, toast, line] of [
      [{ flying: true }, "Can't cast while flying forward fast - strafe, back up or slow down", 'You cannot cast while flying forward fast.'],
      [{ autoRun: true }, "Can't cast while running - press R to walk", 'You cannot cast while running.'],
      [{}, "Can't cast while running - release Shift", 'You cannot cast while running.'],
    ]) {
      const { casting, movement, said } = setup({ facts: { settings: { castWarnings: true, autoRun: Boolean(how.autoRun) } } });
      movement.flyingNow = Boolean(how.flying);
      casting.refuse(11);
      assert.deepEqual(said.filter(([kind]) => kind === 'toast' || kind === 'chatLine').map(([, text]) => text), [toast, line]);
    }
  });

  test('songs and translocation are cast while running; others not', () => {
    const song = setup({ facts: { readied: spell(531) } });
    song.movement.gait.forward = 160;
    assert.equal(song.casting.cast(), true);
    const hop = setup({ facts: { readied: spell(597) } });
    hop.movement.gait.forward = 160;
    assert.equal(hop.casting.cast(), true);
    assert.equal(hop.sent[0].type, 'castTranslocate');
    const flier = setup();
    flier.movement.gait.forward = 160;
    flier.movement.flyingNow = true;
    assert.equal(flier.casting.cast(), true, 'a flier casts');
    assert.equal(flier.movement.glideUntil, 10000 + 500, 'and glides for the larger of 500 and the delay');
  });

  test('a cast 100 milliseconds into a 400-millisecond delay sends nothing and, with cast warnings off, shows nothing', () => {
    const { casting, state, sent, said } = setup();
    assert.equal(casting.cast(), true);
    state.now += 100;
    assert.equal(casting.cast(), false);
    assert.equal(sent.length, 1);
    assert.deepEqual(said.filter(([kind]) => kind !== 'noCastSound' && kind !== 'rumble'), []);
    assert.deepEqual(said, [], 'not even the sound');
    state.settings = { castWarnings: true };
    casting.cast();
    assert.ok(said.some(([kind, text]) => kind === 'toast' && text === 'Still recovering.'));
    state.now += 300;
    assert.equal(casting.cast(), true, 'ready again after the delay');
    state.god = true;
    state.now += 1;
    assert.equal(casting.cast(), true, 'a god ignores the delay');
  });

  test('two refusals of the same code within 2.5 s show one toast; a third after 3 s shows another', () => {
    for (let seed = 1; seed <= 6; seed++) {
      seeded(seed, (random) => {
        const { casting, state, toasts, said } = setup();
        const second = random.int(1, 2400);
        casting.castFailed({ spellId: 1, reason: 1, waitMs: 0 });
        state.now += second;
        casting.castFailed({ spellId: 1, reason: 1, waitMs: 0 });
        assert.deepEqual(toasts(), ['Not enough spell points.']);
        state.now += 3000 - second;
        casting.castFailed({ spellId: 1, reason: 1, waitMs: 0 });
        assert.deepEqual(toasts(), ['Not enough spell points.', 'Not enough spell points.']);
        assert.equal(said.filter(([kind]) => kind === 'tip').length, 2, 'the out-of-power tip with each toast');
        assert.equal(said.filter(([kind]) => kind === 'rumble').length, 3, 'the pad rumbles every time');
        assert.equal(said.filter(([kind]) => kind === 'noCastSound').length, second >= 500 ? 3 : 2, 'the sound at most every 500 ms');
      });
    }
  });

  test('castFailed 1 gives the cast delay back; 2 does not', () => {
    const given = setup();
    given.casting.cast();
    given.casting.castFailed({ spellId: 1, reason: 1, waitMs: 0 });
    given.state.now += 100;
    assert.equal(given.casting.cast(), true, 'the next cast goes at once');
    const kept = setup();
    kept.casting.cast();
    kept.casting.castFailed({ spellId: 1, reason: 2, waitMs: 0 });
    kept.state.now += 100;
    assert.equal(kept.casting.cast(), false, 'still waiting for the delay');
  });

  test('castFailed 40 starts the spell\'s cool-down with its ready text; an unknown spell is skipped', () => {
    const { casting, state, toasts, sent } = setup();
    casting.castFailed({ spellId: 999, reason: 1, waitMs: 0 });
    assert.deepEqual(toasts(), []);
    casting.castFailed({ spellId: 1, reason: 40, waitMs: 2500 });
    assert.deepEqual(toasts(), ['Spark is not ready yet (3 s).']);
    state.now += 1000;
    assert.equal(casting.cast(), false);
    state.now += 1600;
    assert.equal(casting.cast(), true);
    assert.equal(sent.length, 1);
  });

  test('castFailed removes the predictions of the spell; 45 for a translocation shows its failure', () => {
    const calls = [];
    const fx = { predict() {}, predictBolt() {}, refused: (id) => calls.push(['flights', id]), castSounds() {} };
    const objects = { predictWall() {}, predictSign() {}, unpredict: (id) => calls.push(['objects', id]), dispellTarget: () => null };
    const { casting, said } = setup({ fx, objects });
    casting.castFailed({ spellId: 597, reason: 45, waitMs: 0 });
    assert.deepEqual(calls, [['flights', 597], ['objects', 597]]);
    assert.ok(said.some(([kind]) => kind === 'translocateFailed'));
  });

  test('auto-cast repeats a projectile while held and casts a wall once per press', () => {
    const projectile = setup({ facts: { held: true } });
    projectile.casting.cast();
    for (let i = 0; i < 60; i++) {
      projectile.state.now += 1000 / 60;
      projectile.casting.update();
    }
    assert.equal(projectile.sent.length, 3, 'one at once and one after each delay + 40 ms');
    const wall = setup({ facts: { held: true, readied: spell(6) } });
    wall.casting.cast();
    for (let i = 0; i < 120; i++) {
      wall.state.now += 1000 / 60;
      wall.casting.update();
    }
    assert.deepEqual(wall.sent.map((m) => m.type), ['castWall']);
    assert.equal(wall.casting.autocast.stopped, 'once');
  });

  test('auto-cast stops on release and ignores a refusal for the delay', () => {
    const { casting, state, sent, toasts } = setup({ facts: { held: true } });
    casting.cast();
    casting.castFailed({ spellId: 1, reason: 2, waitMs: 0 });
    assert.equal(casting.autocast.active, true);
    assert.deepEqual(toasts(), []);
    state.held = false;
    state.now += 1000;
    casting.update();
    assert.equal(casting.autocast.stopped, 'release');
    assert.equal(sent.length, 1);
  });

  test('a wall that cannot stand is refused with 32; a song already playing is not cast again', () => {
    const world = spellArena(['####', '#.##', '####']);
    const wall = setup({ world, body: { x: 96, y: 96, z: 0 }, facts: { readied: spell(6) } });
    assert.equal(wall.casting.cast(), false);
    assert.deepEqual(wall.toasts(), ['No room for the wall here.']);
    const song = setup({ facts: { readied: spell(571), songs: [531], stopSongKey: 'X' } });
    assert.equal(song.casting.cast(), false);
    assert.deepEqual(song.said.filter(([kind]) => kind === 'songNote').map(([, text]) => text),
      ['March of Haste is already playing - double-tap it, press X or click the song bar to stop it.']);
    song.state.now += 400;
    song.casting.cast();
    assert.deepEqual(song.sent, [{ type: 'stopSong', songId: 531 }], 'a second press within 500 ms stops it');
  });

  test('pools, Valhalla, shrines and no-cast places refuse by their marks', () => {
    const world = spellArena(['######', '#PVSN#', '######'], {
      P: open(0, 256, { mark: 120 }), V: open(0, 256, { mark: 210 }), S: open(0, 256, { mark: 151 }), N: open(0, 256, { mark: 213 }),
    });
    const facts = { siteRules: { poolCastRule: true, siteCastRule: true }, pools: new Map([[0, { team: 2, bias: 100 }]]), settings: { castWarnings: true } };
    const cases = [[1, 'You cannot cast in a pool your team has not fully biased.'], [2, 'You cannot cast in Valhalla.'], [3, 'You cannot cast on a shrine.'], [4, 'You cannot cast here.']];
    for (const [cell, text] of cases) {
      const { casting, toasts } = setup({ world, body: { x: cellMiddle(cell), y: 96, z: 0 }, facts });
      assert.equal(casting.cast(), false);
      assert.deepEqual(toasts(), [text]);
    }
    const own = setup({ world, body: { x: cellMiddle(1), y: 96, z: 0 }, facts: { ...facts, pools: new Map([[0, { team: 1, bias: 100 }]]) } });
    assert.equal(own.casting.cast(), true, 'the own team\'s full pool');
    const arcanist = setup({ world, body: { x: cellMiddle(1), y: 96, z: 0 }, facts: { ...facts, characterClass: 1 } });
    assert.equal(arcanist.casting.cast(), true);
    const magus = setup({ world, body: { x: cellMiddle(2), y: 96, z: 0 }, facts: { ...facts, characterClass: 4 } });
    assert.equal(magus.casting.cast(), true, 'an Arch Magus casts in Valhalla');
    const off = setup({ world, body: { x: cellMiddle(1), y: 96, z: 0 }, facts: { ...facts, rules: { ruleBits: 8 } } });
    assert.equal(off.casting.cast(), true, 'rules bit 8 switches the pool rule off');
    const high = setup({ world, body: { x: cellMiddle(3), y: 96, z: 100 }, facts });
    assert.equal(high.casting.cast(), true, 'more than 96 above the floor');
  });

  test('the feet stand in Valhalla on its cells only, within 96 above the floor, whatever the site rules', () => {
    const world = spellArena(['#####', '#PVN#', '#####'], { P: open(0, 256, { mark: 120 }), V: open(0, 256, { mark: 210 }), N: open(0, 256, { mark: 213 }) });
    for (const [cell, z, inside] of [[1, 0, false], [2, 0, true], [2, 90, true], [2, 100, false], [3, 0, false]]) {
      assert.equal(setup({ world, body: { x: cellMiddle(cell), y: 96, z } }).casting.inValhalla(), inside, `cell ${cell} at ${z}`);
    }
  });
});

describe('casting by type', () => {
  test('a projectile sends the body\'s place, direction and pitch, is predicted and plays its sound', () => {
    const predicted = [];
    const fx = { predict: (...args) => predicted.push(args), predictBolt() {}, refused() {}, castSounds: (s) => predicted.push(['sound', s.id]) };
    const { casting, sent, movement, reports, state } = setup({ fx, body: { x: 300.6, y: 299.4, z: 12 } });
    movement.yaw = 0;
    movement.pitch = (-20 * Math.PI) / 180;
    casting.cast();
    assert.deepEqual(sent, [{ type: 'castProjectile', spellId: 1, x: 301, y: 299, z: 12, direction: 3072, unknown0: new Uint8Array(2), angle: 236, unknown1: new Uint8Array(3) }]);
    assert.equal(predicted[0][0].id, 1);
    assert.deepEqual({ ...predicted[0][1], pitch: Math.round(predicted[0][1].pitch) }, { owner: 1, team: 1, x: 300.6, y: 299.4, z: 12, eye: 54, direction: 3072, pitch: -20 });
    assert.deepEqual(predicted[1], ['sound', 1]);
    assert.deepEqual(reports, [{ now: state.now, force: true }], 'the body is reported at once');
    assert.equal(casting.lastAim.direction, 3072);
  });

  test('numbers that are not finite reach the wire as 0', () => {
    const { casting, sent, movement } = setup({ body: { x: NaN, y: Infinity, z: -Infinity } });
    movement.yaw = NaN;
    movement.pitch = NaN;
    casting.cast();
    const [message] = sent;
    assert.deepEqual([message.x, message.y, message.z, message.direction, message.angle], [0, 0, 0, 0, 0]);
  });

  test('a bolt sends its direction and pitch and predicts its beam as far as the ray reaches', () => {
    const beams = [];
    const fx = { predict() {}, predictBolt: (s, cast) => beams.push(cast), refused() {}, castSounds() {} };
    const world = spellArena(['########', '#......#', '########']);
    const { casting, sent, movement } = setup({ world, fx, body: { x: 96, y: 96, z: 0 }, facts: { readied: spell(2) } });
    movement.yaw = 0;
    movement.pitch = (5 * Math.PI) / 180;
    casting.cast();
    assert.deepEqual(sent.map(({ type, spellId, direction, pitch }) => ({ type, spellId, direction, pitch })), [{ type: 'castBolt', spellId: 2, direction: 3072, pitch: 5 }]);
    assert.equal(beams.length, 1);
    assert.ok(beams[0].distance > 340 && beams[0].distance < 360, `to the wall: ${beams[0].distance}`);
  });

  test('a locked bolt aims at the body when the rules lock bolts and do not let them pierce', () => {
    const beams = [];
    const fx = { predict() {}, predictBolt: (s, cast) => beams.push(cast), refused() {}, castSounds() {} };
    const enemy = bodyAt(5, 400, 310, 0, { team: 2 });
    const { casting } = setup({ fx, facts: { readied: spell(2), bodies: [enemy], rules: { aimAssist: true, boltPierce: false } } });
    casting.cast();
    assert.equal(beams[0].targetId, 5);
    assert.notEqual(beams[0].direction, 3072);
  });

  test('a heal with nobody near the aim sends a cast at target 0 and shows the heal miss', () => {
    const { casting, sent, said } = setup({ facts: { readied: spell(3) } });
    casting.cast();
    assert.deepEqual(sent.map(({ type, spellId, targetId, aimed }) => ({ type, spellId, targetId, aimed })), [{ type: 'castTargeted', spellId: 3, targetId: 0, aimed: 0 }]);
    assert.ok(said.some(([kind]) => kind === 'healMiss'));
    assert.equal(casting.healMisses, 1);
  });

  test('a heal takes the teammate on the aim line, else the nearest to the aim in the box pick', () => {
    const mate = bodyAt(4, 450, 300, 0, { team: 1 });
    const { casting, sent } = setup({ facts: { readied: spell(3), bodies: [bodyAt(2, 420, 300, 0, { team: 2 }), mate] } });
    casting.cast();
    assert.equal(sent[0].targetId, 4, 'enemies are not healed');
    assert.equal(sent[0].aimed, 1);
    assert.equal(sent[0].direction, 3072);
    const beside = bodyAt(6, 450, 330, 0, { team: 1 });
    const box = setup({ facts: { readied: spell(3), bodies: [beside], rules: { healAim: 9 } } });
    box.casting.cast();
    assert.equal(box.sent[0].targetId, 6, 'within the 8-degree cone to its box');
  });

  test('a hostile target spell: the line pick, "aim" without a target, 6 with aim assist, 6 "Out of range." beyond it', () => {
    const enemy = bodyAt(5, 450, 300, 0, { team: 2 });
    const hit = setup({ facts: { readied: spell(5), bodies: [enemy, bodyAt(7, 420, 300, 0, { team: 1 })] } });
    hit.casting.cast();
    assert.deepEqual(hit.sent.map(({ type, targetId }) => ({ type, targetId })), [{ type: 'castTargeted', targetId: 5 }]);
    const miss = setup({ facts: { readied: spell(5), bodies: [] } });
    miss.casting.cast();
    assert.deepEqual(miss.toasts(), ['Nobody on your aim line - aim straight at them.']);
    const assisted = setup({ facts: { readied: spell(5), bodies: [], rules: { aimAssist: true } } });
    assisted.casting.cast();
    assert.deepEqual(assisted.toasts(), ['No target in range.']);
    const far = setup({ facts: { readied: spell(5), bodies: [bodyAt(5, 650, 300, 0, { team: 2 })] } });
    assert.equal(far.casting.cast(), false);
    assert.deepEqual(far.toasts(), ['Out of range.']);
    assert.equal(far.casting.lastCastAt, -Infinity, 'the refused cast took no cast delay');
  });

  test('a friendly target spell without a target takes the cone pick, else the caster', () => {
    const friendly = { ...spell(5), friendly: 1 };
    const mate = bodyAt(4, 550, 320, 0, { team: 1 });
    const cone = setup({ facts: { readied: friendly, bodies: [mate] } });
    cone.casting.cast();
    assert.equal(cone.sent[0].targetId, 4);
    const alone = setup({ facts: { readied: friendly, bodies: [] } });
    alone.casting.cast();
    assert.equal(alone.sent[0].targetId, 1, 'the caster himself');
  });

  test('effects, ghost calls and translocation', () => {
    const effect = setup({ facts: { readied: spell(10) } });
    effect.casting.cast();
    assert.deepEqual(effect.sent, [{ type: 'castEffect', spellId: 10 }]);
    const ghost = bodyAt(8, 450, 300, 0, { team: 1, dead: true });
    const call = setup({ facts: { readied: spell(9), bodies: [ghost] } });
    call.casting.cast();
    assert.deepEqual(call.sent, [{ type: 'calledGhost', spellId: 9, targetId: 8 }]);
    const nobody = setup({ facts: { readied: spell(9) } });
    nobody.casting.cast();
    assert.deepEqual(nobody.sent, [{ type: 'calledGhost', spellId: 9, targetId: 0 }]);
    const hop = setup({ facts: { readied: spell(597) } });
    hop.movement.pitch = (-30 * Math.PI) / 180;
    hop.casting.cast();
    assert.deepEqual(hop.sent, [{ type: 'castTranslocate', spellId: 597, direction: 3072, pitch: -30 }]);
  });

  test('a wall is sent with the body\'s place and predicted; a rune with the own team', () => {
    const world = room(12, 12);
    const objects = new SpellObjectSet({ arena: world.arena, spells });
    const walls = setup({ world, objects, facts: { readied: spell(6) } });
    walls.casting.cast();
    assert.deepEqual(walls.sent, [{ type: 'castWall', spellId: 6, objectId: 0, x: 300, y: 300, z: 0, direction: 3072, unknown0: new Uint8Array(6) }]);
    assert.equal(objects.predictions.length, 1);
    assert.equal(world.walls.size, 1, 'the predicted wall stands at once');
    const runeWorld = room(12, 12);
    const signs = new SpellObjectSet({ arena: runeWorld.arena, spells });
    const runes = setup({ world: runeWorld, objects: signs, facts: { readied: spell(7), team: 3 } });
    runes.movement.lastSent = { x: 300, y: 300, z: 0 };
    runes.casting.cast();
    assert.deepEqual(runes.sent.map(({ type, spellId, x, y, z, direction, team }) => ({ type, spellId, x, y, z, direction, team })),
      [{ type: 'castSign', spellId: 7, x: 300, y: 300, z: 0, direction: 3072, team: 3 }]);
    assert.deepEqual(runes.casting.runeCastAt, { x: 300, y: 300, z: 0 });
    assert.equal(signs.billboards(runes.state.now, true).length, 1, 'the predicted rune');
  });

  test('a dispell with no spell wall in front refuses with 25 without sending; with one it names the nearer', () => {
    const world = room(12, 12);
    const objects = new SpellObjectSet({ arena: world.arena, spells });
    const empty = setup({ world, objects, facts: { readied: spell(8) } });
    assert.equal(empty.casting.cast(), false);
    assert.deepEqual(empty.sent, []);
    assert.deepEqual(empty.toasts(), ['There is no wall in front of you to dispell.']);
    const row = (id, x) => ({ id, kind: 1, state: 0, spellId: 6, ownerId: 2, team: 2, x, y: 300, z: 0, direction: EAST, height: 100, startHeight: 100, ageMs: 5000, lifeMs: 10000, otherId: 0 });
    objects.apply([row(41, 600), row(42, 450)], 10000, 0);
    const dispell = setup({ world, objects, facts: { readied: spell(8) } });
    dispell.casting.cast();
    assert.deepEqual(dispell.sent, [{ type: 'castDispell', objectId: 42, spellId: 8 }]);
  });
});

describe('walk then cast', () => {
  test('a touch cast while running waits until the body walks, or its deadline', () => {
    const { casting, state, movement, sent } = setup({ facts: { touch: true } });
    movement.gait.forward = 160;
    assert.equal(casting.cast(), false);
    assert.deepEqual(sent, []);
    state.now += 300;
    casting.update();
    assert.deepEqual(sent, [], 'still running');
    movement.gait.forward = 100;
    casting.update();
    assert.equal(sent.length, 1, 'cast once the body walks');
    state.now += 1000;
    movement.gait.forward = 160;
    casting.cast();
    state.now += 701;
    casting.update();
    assert.equal(sent.length, 2, 'cast anyway after 700 ms');
  });

  test('a cast sent in the meantime cancels it', () => {
    const { casting, state, movement, sent } = setup({ facts: { touch: true } });
    movement.gait.forward = 160;
    casting.cast();
    movement.gait.forward = 0;
    state.touch = false;
    casting.cast();
    assert.equal(sent.length, 1);
    state.now += 800;
    casting.update();
    assert.equal(sent.length, 1);
  });
});
