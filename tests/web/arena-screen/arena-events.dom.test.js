// The arena screen's handling of the session's events on happy-dom, with the screen around it
// faked: each event writes its line once, and names and texts from the server reach the page
// only as text, whatever they hold; unknown players and teams above 3 are told plainly.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let ArenaEvents;
let ArenaLines;
let SessionRouting;

before(async () => {
  installPage();
  ({ ArenaEvents } = await import('../../../web/arena-screen/arena-events.js'));
  ({ ArenaLines } = await import('../../../web/arena-screen/arena-lines.js'));
  ({ SessionRouting } = await import('../../../web/arena-screen/session-routing.js'));
});

/** A screen with the session's players, the lines into a box that keeps what it is given. */
function fakeScreen() {
  const added = [];
  const toasts = [];
  const players = new Map([
    [7, { id: 7, name: '<b>Rex</b>', team: 2, class: 0, placed: true }],
    [8, { id: 8, name: '$& %s', team: 9, class: 3, placed: true }],
  ]);
  const session = { arenaPlayerId: 1, players, vitals: { dead: false, maxHp: 100 }, events: {}, now: () => 5000 };
  const hud = { hurt() {}, hitMarker() {}, healNote() {}, toast: (text, kind) => toasts.push([text, kind]) };
  const lines = new ArenaLines({ add: (category, node) => added.push({ category, node }) }, hud);
  const sounds = { calls: [] };
  for (const name of ['play', 'server', 'death', 'dispell', 'objective', 'feat']) sounds[name] = (...args) => sounds.calls.push([name, ...args]);
  const screen = {
    session, hud, lines, output: lines.output(), team: 1, running: true, character: { name: 'Ember', class: 0 }, spellBook: null,
    movement: { yanked() {}, body: { x: 64, y: 64, z: 0 } }, scene: { moved() {}, forget() {} }, refreshHud() {}, stop() {}, casting: null, mechanics: null,
    placeOf: (id) => (id === 7 ? { x: 640, y: 64, z: 0 } : null), sounds, featToasts: { level() {}, ascension() {} },
  };
  const events = new ArenaEvents(screen);
  return { screen, events, added, toasts, session, sounds };
}

test('a doubled kill and a doubled death write one line and one toast', () => {
  const { events, added, toasts } = fakeScreen();
  const kill = { type: 'kill', victimId: 7, killerId: 1, spellId: 0, cause: 0, creditedId: 1 };
  const death = { type: 'death', victimId: 1, killerId: 7 };
  for (const event of [kill, kill, death, death]) events.combat(event);
  assert.deepEqual(added.map(({ node }) => node.textContent), ['You killed <b>Rex</b>!']);
  assert.deepEqual(toasts, [['<b>Rex</b> killed you', 'bad']]);
  assert.equal(added[0].node.querySelector('b'), null, 'the name is text, not markup');
  assert.equal(added[0].category, 'kills');
});

test('a raise by a player makes the next kill of that victim say " again"', () => {
  const { events, added } = fakeScreen();
  events.combat({ type: 'kill', victimId: 7, killerId: 1, spellId: 0, cause: 0 });
  events.combat({ type: 'raised', targetId: 7, sourceId: 8, flag: 0 });
  events.combat({ type: 'kill', victimId: 7, killerId: 1, spellId: 0, cause: 0 });
  assert.deepEqual(added.map(({ node }) => node.textContent), ['You killed <b>Rex</b>!', '$& %s raises <b>Rex</b>.', 'You killed <b>Rex</b> again!']);
});

test('unknown players, teams above 3 and odd texts are told as they are', () => {
  const { events, added } = fakeScreen();
  events.combat({ type: 'kill', victimId: 99, killerId: 98, spellId: 31000, cause: 0 });
  events.chat({ from: 8, name: '$& %s', chatType: 0, text: '<img src=x onerror=alert(1)> %s $&' });
  events.chat({ from: 0, chatType: 3, text: '[System] <script>x</script>' });
  events.joined({ id: 8, name: '$& %s', team: 9, class: 3 });
  const texts = added.map(({ node }) => node.textContent);
  assert.deepEqual(texts, [
    '#98 killed #99.',
    '$& %s: <img src=x onerror=alert(1)> %s $&',
    '<script>x</script>',
    '$& %s (Neutral Cleric) entered the arena.',
  ]);
  for (const { node } of added) assert.equal(node.querySelector('img, script, b'), null);
  assert.equal(added[1].node.querySelector('.pname').className, 'pname t0', 'team 9 counts as team 0');
});

test('an event that breaks its handler does not stop the next one', () => {
  const { events, added, session } = fakeScreen();
  const reports = [];
  const routing = new SessionRouting(session, (name) => reports.push(name));
  routing.install(events.handlers());
  session.events.combat({ type: 'kill', victimId: 7, killerId: 1, get cause() { throw new Error('a broken field'); } });
  session.events.combat({ type: 'kill', victimId: 8, killerId: 1, spellId: 0, cause: 0 });
  assert.deepEqual(reports, ['combat']);
  assert.deepEqual(added.map(({ node }) => node.textContent), ['You killed $& %s!']);
});

test('the own kill ticks through the sound engine once; kills by others and deaths stay quiet', () => {
  const { screen, events } = fakeScreen();
  const played = [];
  screen.audio = { playTick: (kind) => played.push(kind) };
  const kill = { type: 'kill', victimId: 7, killerId: 1, spellId: 0, cause: 0, creditedId: 1 };
  for (const event of [kill, kill, { type: 'kill', victimId: 1, killerId: 8, spellId: 0, cause: 0 }, { type: 'death', victimId: 1, killerId: 8 }]) events.combat(event);
  assert.deepEqual(played, ['kill']);
});

test('the combat log gives the hit text, the kill banner and the death banner to the HUD', () => {
  const { screen, events } = fakeScreen();
  const shown = [];
  Object.assign(screen.hud, {
    hitMarker: (kind) => shown.push(['marker', kind]),
    hitText: (line) => shown.push(['text', line.kind, line.amount, line.name]),
    killBanner: (banner) => shown.push(['banner', banner.kind, banner.text]),
  });
  events.combat({ type: 'log', kind: 0, otherId: 7, spellId: 0, amount: 21, flags: 0, power: 0, spree: 0 });
  events.combat({ type: 'hit', victimId: 7 });
  events.combat({ type: 'log', kind: 4, otherId: 7, spellId: 0, amount: 1, flags: 0, power: 0, spree: 0 });
  events.combat({ type: 'death', victimId: 1, killerId: 8 });
  assert.deepEqual(shown, [
    ['marker', 'hit'], ['text', 'hit', 21, '<b>Rex</b>'],
    ['marker', 'kill'], ['banner', 'kill', 'You slew <b>Rex</b>'],
    ['banner', 'slain', 'Slain by $& %s'],
  ]);
});

test('a double kill and a spree call the announcer through the sound engine', () => {
  const { screen, events } = fakeScreen();
  const lines = [];
  screen.audio = { playTick() {}, playAnnouncerLines: (keys, delay, priority) => lines.push([keys, delay, priority]) };
  events.combat({ type: 'log', kind: 4, otherId: 7, spellId: 0, amount: 1, flags: 0, power: 0, spree: 0 });
  events.combat({ type: 'log', kind: 4, otherId: 8, spellId: 0, amount: 2, flags: 0, power: 0, spree: 5 });
  assert.deepEqual(lines, [[['double-kill', 'killing-spree'], 0, 1]]);
});

test('the session\'s sounds reach the arena\'s sounds: the server\'s, hurt, a dispell, deaths, objectives and a level up', () => {
  const { events, screen, sounds } = fakeScreen();
  const spell = { id: 5, name: 'Unmake' };
  screen.spellBook = { get: (id) => (id === 5 ? spell : undefined) };
  const handlers = events.handlers();
  handlers.sound({ sound: 40, range: 640, x: 10, y: 20 });
  events.combat({ type: 'hurt', damage: 12, attackerId: 7 });
  events.combat({ type: 'hurt', damage: 0, attackerId: 7 });
  events.combat({ type: 'dispell', spellId: 5, x: 300, y: 400 });
  events.combat({ type: 'death', victimId: 7, killerId: 1 });
  events.combat({ type: 'death', victimId: 7, killerId: 1 });
  events.combat({ type: 'death', victimId: 1, killerId: 7 });
  events.chat({ from: 0, text: '[System] Level up! You are now level 4' });
  assert.deepEqual(sounds.calls, [
    ['server', { sound: 40, range: 640, x: 10, y: 20 }],
    ['play', 'hurt'],
    ['dispell', spell, 300, 400],
    ['death', 7, 1, 1, { x: 640, y: 64, z: 0 }, screen.movement.body],
    ['death', 1, 7, 1, null, screen.movement.body],
    ['feat', 'level'],
  ]);
});

test('an orb captured from a fallen shrine brings the shrine sound with its news, from the session\'s shrines', () => {
  const { events, session, sounds } = fakeScreen();
  session.shrines = [{ id: 0, team: 1, bias: 0 }, { id: 1, team: 2, bias: 50 }];
  events.combat({ type: 'orb', event: 5, team: 1, playerId: 7 });
  events.combat({ type: 'orb', event: 5, team: 2, playerId: 1 });
  assert.deepEqual(sounds.calls.filter(([name]) => name === 'objective'), [['objective', ['shrine', 'orb']], ['objective', ['orb']]]);
});
