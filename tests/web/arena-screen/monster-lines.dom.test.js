// How the arena's lines name the event's monsters, on happy-dom with the screen around the
// events faked: "the <monster>" as a reference, "a <monster>" in the kill lines, the death
// banner and the hit texts; no entry or leave line for a monster.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let ArenaEvents;
let ArenaLines;

before(async () => {
  installPage();
  ({ ArenaEvents } = await import('../../../web/arena-screen/arena-events.js'));
  ({ ArenaLines } = await import('../../../web/arena-screen/arena-lines.js'));
});

const REX = 7;
const GHOUL = 20;
const BANSHEE = 21;
const TURKEY = 22;
const UNLISTED = 23;

/** A screen with a player, a ghoul and a banshee in the monster list, and a turkey known by its look. */
function fakeScreen() {
  const added = [];
  const toasts = [];
  const shown = [];
  const players = new Map([
    [REX, { id: REX, name: 'Rex', team: 2, class: 0, look: 1, placed: true }],
    [GHOUL, { id: GHOUL, name: 'mob20', team: 0, class: 0, look: 1, placed: true }],
    [BANSHEE, { id: BANSHEE, name: 'mob21', team: 0, class: 0, look: 246, placed: true }],
    [TURKEY, { id: TURKEY, name: 'mob22', team: 0, class: 0, look: 244, placed: true }],
  ]);
  const monsters = [
    { id: GHOUL, kind: 1, hpPct: 80, windingUp: false },
    { id: BANSHEE, kind: 2, hpPct: 80, windingUp: false },
    { id: UNLISTED, kind: 11, hpPct: 80, windingUp: false },
  ];
  const session = { arenaPlayerId: 1, players, monsters, vitals: { dead: false, maxHp: 100 }, events: {}, now: () => 5000 };
  const hud = {
    hurt() {}, healNote() {}, toast: (text, kind) => toasts.push([text, kind]),
    hitMarker: () => {}, hitText: (line) => shown.push(['text', line.kind, line.name, line.article]),
    killBanner: (banner) => shown.push(['banner', banner.kind, banner.text]),
  };
  const lines = new ArenaLines({ add: (category, node) => added.push(node.textContent) }, hud);
  const sounds = {};
  for (const name of ['play', 'server', 'death', 'dispell', 'objective', 'feat']) sounds[name] = () => {};
  const screen = {
    session, hud, lines, output: lines.output(), team: 1, running: true, character: { name: 'Ember', class: 0 }, spellBook: null,
    movement: { yanked() {}, body: { x: 64, y: 64, z: 0 } }, scene: { moved() {}, forget() {} }, refreshHud() {}, stop() {}, casting: null, mechanics: null,
    placeOf: () => null, sounds, featToasts: { level() {}, ascension() {} },
  };
  return { events: new ArenaEvents(screen), added, toasts, shown };
}

describe('monsters in the arena\'s lines', () => {
  test('the kill lines of monsters, word for word', () => {
    const cases = [
      ['a monster kills the player', { victimId: 1, killerId: GHOUL }, 'You were slain by a Ghoul.'],
      ['a monster kills a player', { victimId: REX, killerId: BANSHEE }, 'Rex was slain by a Banshee.'],
      ['a monster kills a monster', { victimId: GHOUL, killerId: BANSHEE }, 'The Ghoul was slain by a Banshee.'],
      ['the player slays a monster', { victimId: GHOUL, killerId: 1 }, 'You slew a Ghoul!'],
      ['a player slays a monster known by its look', { victimId: TURKEY, killerId: REX }, 'Rex slew a Wild Turkey.'],
      ['a monster dies alone', { victimId: BANSHEE, killerId: 0 }, 'A Banshee died.'],
      ['a listed monster not among the players', { victimId: 1, killerId: UNLISTED }, 'You were slain by a Snowman.'],
    ];
    for (const [name, kill, expected] of cases) {
      const { events, added } = fakeScreen();
      events.combat({ type: 'kill', spellId: 0, cause: 0, ...kill });
      assert.deepEqual(added, [expected], name);
    }
  });

  test('a monster is a reference as "the <monster>"', () => {
    const { events, added } = fakeScreen();
    events.combat({ type: 'raised', targetId: REX, sourceId: BANSHEE, flag: 0 });
    events.combat({ type: 'raised', targetId: GHOUL, sourceId: REX, flag: 0 });
    assert.deepEqual(added, ['The Banshee raises Rex.', 'Rex raises the Ghoul.']);
  });

  test('the death banner and the hit texts name a monster by its article form', () => {
    const { events, shown } = fakeScreen();
    events.combat({ type: 'log', kind: 0, otherId: TURKEY, spellId: 0, amount: 12, flags: 0, power: 0, spree: 0 });
    events.combat({ type: 'hit', victimId: TURKEY });
    events.combat({ type: 'death', victimId: 1, killerId: GHOUL });
    assert.deepEqual(shown, [['text', 'hit', 'a Wild Turkey', true], ['banner', 'slain', 'Slain by a Ghoul']]);
  });

  test('monsters enter and leave without a line; players with one', () => {
    const { events, added } = fakeScreen();
    events.joined({ id: BANSHEE, name: 'mob21', team: 0, class: 0, look: 246 });
    events.joined({ id: 30, name: 'mob30', team: 0, class: 0, look: 232 });
    events.left({ id: GHOUL, name: 'mob20', team: 0, class: 0, look: 1 });
    events.joined({ id: 31, name: 'Ann', team: 1, class: 0, look: 1 });
    events.left({ id: 31, name: 'Ann', team: 1, class: 0, look: 1 });
    assert.deepEqual(added, ['Ann (Chaos Magician) entered the arena.', 'Ann left the arena.']);
  });
});
