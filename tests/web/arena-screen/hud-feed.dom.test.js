// The arena's feed of the heads-up display on happy-dom, with the screen's facts faked: the
// crosshair's ally mark follows the aimed player, and the Valhalla view shows while the living
// player stands there; the target line tells the event goblin's health; the spell bar names
// each spell's kind and whom it reaches.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { EFFECT, PROJECTILE, TARGET } from '../../fixtures/spells/spell-file-builder.js';
import { spellsOf } from '../arena/spell-kit.js';
import { installPage } from '../shell/dom-env.js';

let HudFeed;
let crosshairAlly;
let MONSTERS;

before(async () => {
  installPage();
  ({ HudFeed } = await import('../../../web/arena-screen/hud-feed.js'));
  ({ crosshairAlly } = await import('../../../web/arena/feed-texts.js'));
  ({ MONSTERS } = await import('../../../web/catalogue/index.js'));
});

/** A sink that keeps the arguments of each call's last time in `last`. */
function recordingSink() {
  const last = {};
  return { last, sink: new Proxy({}, { get: (_target, name) => (...args) => { last[name] = args; } }) };
}

function feedWith(state) {
  const { last, sink } = recordingSink();
  const feed = new HudFeed(sink, {
    session: {
      vitals: { dead: state.dead, hp: 10, maxHp: 10, mana: 0, maxMana: 0, fatigue: 0, maxFatigue: 0 }, shrines: [], arenaTeam: 1,
      arenaEvents: state.goblin ? { goblin: state.goblin } : null,
      monsters: state.monsters ?? [],
    },
    spellBook: state.spellBook ?? null,
    slots: () => state.slots ?? [],
    selected: () => 0,
    select() {},
    lastCastAt: () => -Infinity,
    target: () => state.target,
    allyAimed: (target) => crosshairAlly({ teamMarks: true, freeForAll: false, selfTeam: 1 }, target),
    inValhalla: () => state.valhalla,
    castBlock: () => null,
    quickness: () => 80,
    siteMeter: () => null,
    siteSummary: () => [[], [], null],
  });
  return { feed, sink: last };
}

test('the crosshair marks an aimed teammate and nobody else', () => {
  const state = { dead: false, valhalla: false, target: { id: 7, dead: false, team: 1, name: 'Rex', class: 0, level: 3 } };
  const { feed, sink } = feedWith(state);
  feed.refresh(0, true);
  assert.deepEqual(sink.crosshairAlly, [true]);
  state.target = { ...state.target, team: 2 };
  feed.refresh(1, true);
  assert.deepEqual(sink.crosshairAlly, [false]);
  state.target = null;
  feed.refresh(2, true);
  assert.deepEqual(sink.crosshairAlly, [false]);
});

test('the Valhalla view shows while the player lives there, and goes when he dies or leaves', () => {
  const state = { dead: false, valhalla: true, target: null };
  const { feed, sink } = feedWith(state);
  feed.refresh(0, true);
  assert.deepEqual(sink.valhallaView, ['In Valhalla\nNobody can be hurt here. Walk into the teleporter to return to the arena.']);
  state.dead = true;
  const dead = feedWith(state);
  dead.feed.refresh(0, true);
  assert.deepEqual(dead.sink.valhallaView, [null]);
  state.dead = false;
  state.valhalla = false;
  feed.refresh(1, true);
  assert.deepEqual(sink.valhallaView, [null]);
});

test('the Spirit Companion\'s slot shows the chosen form in its name and tip', () => {
  const sink = {};
  const feed = new HudFeed(new Proxy({}, { get: (_target, name) => (...args) => { sink[name] = args; } }), {
    session: { vitals: { dead: false, hp: 10, maxHp: 10, mana: 100000, maxMana: 100000, fatigue: 10000, maxFatigue: 10000 }, shrines: [], castDelayMs: 500 },
    spellBook: { get: (id) => (id === 406 ? { id, name: 'Spirit Companion', type: 4, rec: {} } : { id, name: 'Spark', type: 1, rec: {} }), effectSpell: (spell) => spell },
    slots: () => [1, 406],
    selected: () => 0,
    select() {},
    lastCastAt: () => -Infinity,
    target: () => null,
    companion: () => ({ byte: 0x21, classic: false }),
    castBlock: () => null,
    quickness: () => 80,
    siteMeter: () => null,
    siteSummary: () => [[], [], null],
  });
  feed.refresh(0, true);
  const [slots] = sink.spellBar;
  assert.equal(slots[0].name, 'Spark');
  assert.equal(slots[0].tip, undefined);
  assert.equal(slots[1].name, 'Spirit Companion: Spirit Wolf');
  const tip = slots[1].tip.split('\n');
  assert.match(tip[0], /spirit companion fights beside you/, 'the spell\'s own words first');
  assert.equal(tip.at(-1), 'Form: Spirit Wolf (your choice). Right-click (or long-press) to change it, or /companion.');
});

test('the experience bar gets the real level under a level sync, and the ascension at the cap (not for an Arch Magus)', () => {
  const run = (progress, own, maxLevel = 30) => {
    const sink = {};
    const feed = new HudFeed(new Proxy({}, { get: (_target, name) => (...args) => { sink[name] = args; } }), {
      session: { vitals: null, progress, maxLevel, shrines: [] },
      spellBook: null, slots: () => [], selected: () => 0, select() {}, lastCastAt: () => -Infinity, target: () => null,
      own: () => own, castBlock: () => null, quickness: () => 80, siteMeter: () => null, siteSummary: () => [[], [], null],
    });
    feed.refresh(0, true);
    return sink.progress;
  };
  const synced = run({ level: 8, experience: 20000, levelStart: 18000, nextLevel: 26000 }, { class: 0, level: 14 });
  assert.deepEqual(synced.slice(4), [false, 14, null]);
  assert.equal(run({ level: 14, experience: 90000, levelStart: 80000, nextLevel: 100000 }, { class: 0, level: 14 })[5], null, 'no sync, no real level');
  const capped = run({ level: 30, experience: 5_000_000, levelStart: 0, nextLevel: 0 }, { class: 2, level: 30 });
  assert.equal(capped[4], true);
  assert.ok(capped[6] && capped[6].ascension > 0, `an ascension at the cap: ${JSON.stringify(capped[6])}`);
  assert.equal(run({ level: 30, experience: 5_000_000, levelStart: 0, nextLevel: 0 }, { class: 4, level: 30 })[6], null, 'an Arch Magus has none');
});

test('the target line names the aimed player, and the event goblin by its health', () => {
  const rex = { id: 7, dead: false, team: 2, name: 'Rex', class: 0, level: 3 };
  const cases = [
    [rex, null, 'Rex - Magician 3'],
    [{ ...rex, dead: true }, { id: 9, hp: 10, maxHp: 100 }, 'Rex (dead) - Magician 3'],
    [rex, { id: 7, hp: 45, maxHp: 200 }, 'Rex 23%'],
    [rex, { id: 7, hp: 1, maxHp: 1000 }, 'Rex 1%'],
    [{ ...rex, dead: true }, { id: 7, hp: 0, maxHp: 200 }, 'Rex'],
    [rex, { id: 7, hp: 50, maxHp: 0 }, 'Rex'],
  ];
  for (const [target, goblin, text] of cases) {
    const { feed, sink } = feedWith({ dead: false, valhalla: false, target, goblin });
    feed.refresh(0, true);
    assert.deepEqual(sink.targetName, [text, 't2'], JSON.stringify(goblin));
  }
  const teamGoblin = feedWith({ dead: false, valhalla: false, target: { ...rex, team: 1 }, goblin: { id: 7, hp: 5, maxHp: 10 } });
  teamGoblin.feed.refresh(0, true);
  assert.deepEqual(teamGoblin.sink.crosshairAlly, [false], 'the goblin is nobody\'s ally');
  const teamMonster = feedWith({ dead: false, valhalla: false, target: { ...rex, team: 1 }, monsters: [{ id: 7, kind: MONSTERS[0].code, hpPct: 50, windingUp: false }] });
  teamMonster.feed.refresh(0, true);
  assert.deepEqual(teamMonster.sink.crosshairAlly, [false], 'nor a monster');
  assert.notEqual(teamMonster.sink.targetName[0], 'Rex - Magician 3', 'a monster reads its plate');
});

test('the spell bar gives each spell its kind and scope; a spell the book lacks shows its number', () => {
  const spellBook = spellsOf([
    [1, 'Fireball', PROJECTILE, {}],
    [2, 'Heal Other', TARGET, { friendly: 1, target_spell_effect: 3 }],
    [3, 'Heal Effect', EFFECT, { effect: 15 }],
    [4, 'Odd', 5, {}],
  ]);
  const { feed, sink } = feedWith({ dead: false, valhalla: false, target: null, spellBook, slots: [1, 2, 0, 4, 9] });
  feed.refresh(0, true);
  const [slots] = sink.spellBar;
  assert.deepEqual(slots.map((slot) => slot && [slot.name, slot.kind, slot.scope]), [
    ['Fireball', 'projectile', ''],
    ['Heal Other', 'target', 'Targets a teammate under your crosshair (a miss if nobody is)'],
    null,
    ['Odd', 'other', ''],
    ['#9', 'effect', undefined],
  ]);
});
