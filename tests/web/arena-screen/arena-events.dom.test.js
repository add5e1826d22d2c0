// The arena screen's handling of the session's events on happy-dom, with the screen around it
// faked: each event writes its line once, and names and texts from the server reach the page
// only as text, whatever they hold; unknown players and teams above 3 are told plainly.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { EFFECT, RUNE, TARGET, WALL } from '../../fixtures/spells/spell-file-builder.js';
import { spellsOf } from '../arena/spell-kit.js';
import { installPage } from '../shell/dom-env.js';

let ArenaEvents;
let ArenaLines;
let HudFeed;
let OwnEffects;
let ownEffectKeys;
let SessionRouting;

before(async () => {
  installPage();
  ({ ArenaEvents } = await import('../../../web/arena-screen/arena-events.js'));
  ({ ArenaLines } = await import('../../../web/arena-screen/arena-lines.js'));
  ({ SessionRouting } = await import('../../../web/arena-screen/session-routing.js'));
  ({ HudFeed } = await import('../../../web/arena-screen/hud-feed.js'));
  ({ OwnEffects, ownEffectKeys } = await import('../../../web/arena-screen/own-effects.js'));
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
    placeOf: (id) => (id === 7 ? { x: 640, y: 64, z: 0 } : null), sounds, featNews: { level() {}, ascension() {} },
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

test('a player in a look only non-players wear comes and goes without a line; a player does not', () => {
  const { screen, events, added } = fakeScreen();
  const NPC_LOOK = 240;
  screen.richArt = { looksCatalogue: { lookNpcOnly: (look) => look === NPC_LOOK } };
  const wolf = { id: 30, name: 'Spirit Wolf', team: 2, class: 5, look: NPC_LOOK };
  const ann = { id: 31, name: 'Ann', team: 2, class: 3, look: 1 };
  for (const player of [wolf, ann]) events.joined(player);
  for (const player of [wolf, ann]) events.left(player);
  assert.deepEqual(added.map(({ node }) => node.textContent), ['Ann (Order Cleric) entered the arena.', 'Ann left the arena.']);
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

test('the combat log\'s hits, the experience and a resisted spell are written under Combat; heals keep their own lines', () => {
  const { events, added } = fakeScreen();
  events.combat({ type: 'log', kind: 0, otherId: 7, spellId: 0, amount: 21, flags: 0, power: 0, resisted: 0 });
  events.combat({ type: 'log', kind: 1, otherId: 8, spellId: 0, amount: 6, flags: 0, power: 0, resisted: 0 });
  events.combat({ type: 'log', kind: 2, otherId: 7, spellId: 0, amount: 9, flags: 0, power: 0, resisted: 0 });
  events.combat({ type: 'exp', kind: 0, amount: 12, otherId: 7, gapPct: 0 });
  events.combat({ type: 'exp', kind: 2, amount: 4, otherId: 7, gapPct: 0 });
  events.combat({ type: 'targeted', id: 7, spellId: 0, targetId: 1, resisted: true });
  events.combat({ type: 'targeted', id: 7, spellId: 0, targetId: 8, resisted: true });
  assert.deepEqual(added.map(({ category, node }) => [category, node.textContent]), [
    ['combat', 'You hit <b>Rex</b> for 21.'],
    ['combat', '$& %s hits you for 6.'],
    ['healing', 'You heal <b>Rex</b> for 9.'],
    ['combat', '+12 exp (hit <b>Rex</b>)'],
    ['combat', 'You resist <b>Rex</b>\'s spell.'],
  ]);
  assert.equal(added[0].node.querySelector('b'), null, 'the name is text, not markup');
  assert.equal(added[0].node.querySelector('.pname').className, 'pname t2');
});

test('a translocation and a ghost called to its caster start that player\'s smoothed path afresh', () => {
  const { events, session } = fakeScreen();
  const removed = [];
  session.mirror = { motion: { remove: (id) => removed.push(id) } };
  events.combat({ type: 'translocated', playerId: 7, spellId: 0, x: 0, y: 0, z: 0 });
  events.combat({ type: 'called', playerId: 1, targetId: 8, kind: 2 });
  events.combat({ type: 'called', playerId: 1, targetId: 7, kind: 1 });
  assert.deepEqual(removed, [7, 8]);
});

const spells = spellsOf([
  [1, 'Levitate', EFFECT, { effect: 8, level: 40, duration: 20000 }],
  [2, 'Haste', EFFECT, { effect: 16, duration: 8000 }],
  [3, 'Frostbite', EFFECT, { effect: 12, duration: 3000, imagenum: 5 }],
  [4, 'Frost Grip', TARGET, { target_spell_effect: 3, caster_spell_effect: 10 }],
  [5, 'Stone Wall', WALL, {}],
  [6, 'Fire Rune', RUNE, { death_spell_effect: 7, damage_base: 5 }],
  [7, 'Burn', EFFECT, { effect: 12 }],
  [8, 'Jump Rune', RUNE, { death_spell_effect: 9, width: 32, tall: 16 }],
  [9, 'Push', EFFECT, { effect: 20, level: 40, duration: 600 }],
  [10, 'Chill Aura', EFFECT, { effect: 12, duration: 500, overlay_imagenum: 6 }],
  [11, 'Plain Chill', EFFECT, { effect: 12, duration: 4000 }],
  [12, 'Glimmer', EFFECT, { effect: 12, duration: 2000, imagenum: 7 }],
]);

/** The fake screen with the spell book, the own effects on a movement that only keeps its launch, and a feed of the HUD. */
function effectScreen() {
  const made = fakeScreen();
  const { screen, session } = made;
  screen.spellBook = spells;
  session.effects = [];
  screen.movement = { ...screen.movement, crouching: false, pendingLaunch: null, lastNow: 1000 };
  screen.ownEffects = new OwnEffects({ spells, session, movement: screen.movement, keys: ownEffectKeys, write: (line) => screen.lines.write(line) });
  const shown = {};
  const sink = new Proxy({}, { get: (_target, name) => (...args) => { shown[name] = args; } });
  const feed = new HudFeed(sink, {
    session, spellBook: spells, slots: () => [], selected: () => 0, select() {}, lastCastAt: () => -Infinity, target: () => null,
    castBlock: () => null, quickness: () => 80, siteMeter: () => null, siteSummary: () => [[], [], null], listedImage: () => false,
    ownEffects: (effects, now) => screen.ownEffects.rows(effects, now),
  });
  const effectNames = (now) => {
    feed.refresh(now, true);
    return shown.effectList[0].map(({ name, remainingMs }) => [name, remainingMs]);
  };
  return { ...made, effectNames };
}

test('spell objects the player dispels, loses, sets off or has set off are written under Combat; others\' are not', () => {
  const { events, added } = effectScreen();
  const row = (kind, state, spellId, ownerId, otherId) => ({ id: 40, kind, state, spellId, ownerId, team: 1, x: 0, y: 0, z: 0, otherId });
  const cases = [
    [row(2, 3, 6, 7, 1), 'You dispell the Fire Rune.', 'hit'],
    [row(1, 2, 5, 1, 7), 'Your Stone Wall is destroyed.', 'warn'],
    [row(2, 4, 6, 1, 1), 'You set off your Fire Rune.', 'good'],
    [row(2, 4, 6, 7, 1), 'You set off <b>Rex</b>\'s Fire Rune!', 'hurt'],
    [row(2, 4, 8, 0, 1), 'You set off a Jump Rune.', 'good'],
    [row(2, 4, 6, 1, 8), '$& %s sets off your Fire Rune.', 'hit'],
    [row(2, 4, 6, 7, 8), null],
    [row(1, 2, 5, 7, 1), null],
    [row(2, 0, 6, 1, 0), null],
  ];
  for (const [given, text, cls] of cases) {
    const before = added.length;
    events.handlers().spellObjects([given]);
    const written = added.slice(before);
    if (text === null) assert.equal(written.length, 0, JSON.stringify(given));
    else {
      assert.deepEqual(written.map(({ category, node }) => [category, node.textContent]), [['combat', text]]);
      assert.ok(written[0].node.classList.contains(cls), `${text}: ${written[0].node.className}`);
    }
  }
  events.handlers().spellObjects('not rows');
});

test('a launch rune the server places is noted: the own movement meeting it is launched, up to the Expulse it already has', () => {
  const { events, screen, session } = effectScreen();
  const rune = { id: 41, kind: 2, state: 0, spellId: 8, ownerId: 7, team: 2, x: 300, y: 300, z: 0, otherId: 0 };
  events.handlers().spellObjects([rune]);
  screen.ownEffects.runes.reported({ x: 200, y: 300, z: 0 });
  assert.equal(screen.movement.pendingLaunch, null);
  screen.ownEffects.runes.reported({ x: 295, y: 300, z: 0 });
  assert.deepEqual(screen.movement.pendingLaunch, { speed: 210, until: 1600 });
  screen.movement.pendingLaunch = null;
  session.effects = [{ spellId: 9, remainingMs: 500 }];
  assert.equal(screen.ownEffects.expulseLevel(), 40);
  events.handlers().spellObjects([{ ...rune, id: 42 }]);
  screen.ownEffects.runes.reported({ x: 200, y: 300, z: 0 });
  screen.ownEffects.runes.reported({ x: 295, y: 300, z: 0 });
  assert.deepEqual(screen.movement.pendingLaunch, { speed: 210, until: 1600 }, 'as strong as the one it has');
  screen.movement.pendingLaunch = null;
  events.handlers().spellObjects([{ ...rune, id: 43, state: 4 }, { ...rune, id: 42, state: 4 }]);
  screen.ownEffects.runes.reported({ x: 200, y: 300, z: 0 });
  screen.ownEffects.runes.reported({ x: 295, y: 300, z: 0 });
  assert.equal(screen.movement.pendingLaunch, null, 'a rune set off is gone');
});

test('an effect landing on the player passes in the effect list until the server lists it; a resisted or foreign one does not', () => {
  const { events, effectNames } = effectScreen();
  events.combat({ type: 'targeted', id: 7, spellId: 4, targetId: 1, resisted: true });
  events.combat({ type: 'targeted', id: 7, spellId: 4, targetId: 8, resisted: false });
  events.combat({ type: 'effect', id: 7, spellId: 10 });
  events.combat({ type: 'effect', id: 1, spellId: 11 });
  assert.deepEqual(effectNames(performance.now() + 100), [], 'resisted, on others, or without art');
  events.combat({ type: 'targeted', id: 7, spellId: 4, targetId: 1, resisted: false });
  events.combat({ type: 'effect', id: 1, spellId: 12 });
  events.combat({ type: 'targeted', id: 1, spellId: 4, targetId: 8, resisted: false });
  // The screen notes each landing at the page clock: the times below count from after the last.
  const now = performance.now();
  const rows = effectNames(now + 100);
  assert.deepEqual(rows.map(([name]) => name).sort(), ['Chill Aura', 'Frostbite', 'Glimmer']);
  assert.ok(rows.every(([, left]) => left > 0 && left <= 3000), JSON.stringify(rows));
  assert.deepEqual(effectNames(now + 1200).map(([name]) => name).sort(), ['Frostbite', 'Glimmer'], 'the aura passes for 1000 ms at least');
  assert.deepEqual(effectNames(now + 4000), []);
});

test('the effect list writes new effects with the bound keys and those worn off, not the spent ones nor after death', () => {
  const { screen, session, added, effectNames } = effectScreen();
  const texts = () => added.map(({ category, node }) => [category, node.textContent]);
  session.effects = [{ spellId: 1, remainingMs: 20000 }, { spellId: 2, remainingMs: 8000 }];
  assert.deepEqual(effectNames(100), [['Levitate', 20000], ['Haste', 8000]]);
  effectNames(200);
  assert.deepEqual(texts(), [['combat', 'Levitate: you levitate - Space rises, C sinks (up to 40 a second); W pushes off and ends it.']], 'the default keys');
  const told = [];
  session.useEffect = (effect) => told.push(effect);
  for (const kind of ['levitate', 'leaping', 'expulse']) screen.ownEffects.spent(kind);
  assert.deepEqual(told, [8], 'the server hears of a spent effect the player had, by its number; not of those he lacks');
  session.effects = [];
  effectNames(300);
  assert.deepEqual(texts().slice(1), [['combat', 'Haste wears off.']]);
  session.effects = [{ spellId: 2, remainingMs: 8000 }];
  effectNames(400);
  session.vitals.dead = true;
  session.effects = [];
  effectNames(500);
  assert.equal(added.length, 2, 'the dead are not told');
});

test('an orb captured from a fallen shrine brings the shrine sound with its news, from the session\'s shrines', () => {
  const { events, session, sounds } = fakeScreen();
  session.shrines = [{ id: 0, team: 1, bias: 0 }, { id: 1, team: 2, bias: 50 }];
  events.combat({ type: 'orb', event: 5, team: 1, playerId: 7 });
  events.combat({ type: 'orb', event: 5, team: 2, playerId: 1 });
  assert.deepEqual(sounds.calls.filter(([name]) => name === 'objective'), [['objective', ['shrine', 'orb']], ['objective', ['orb']]]);
});
