// The arena's tips on happy-dom with the screen around them faked: the card the tick shows in
// the Modern display and what its buttons tell the server, the Tips row of the settings panel,
// the out-of-power trigger, the pauses for a menu and a fight, and the Classic display's print.
// The screen's clock is the page's own, so each time given lies a little off the limits.
import assert from 'node:assert/strict';
import { after, before, beforeEach, mock, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';
import { tipSession } from '../hud/tip-session.js';

let ArenaTips;
let setInterfaceMode;

before(async () => {
  installPage();
  ({ ArenaTips } = await import('../../../web/arena-screen/arena-tips.js'));
  ({ setInterfaceMode } = await import('../../../web/shell/settings.js'));
});

after(() => {
  mock.timers.reset();
});

beforeEach(() => {
  localStorage.clear();
  document.body.innerHTML = '';
});

/** A session in an arena that tells its tip state and keeps the tip actions it was sent. */
const arenaSession = (fields = {}) => Object.assign(tipSession(fields), {
  vitals: { dead: false, inPool: false, inCombat: false }, shrines: [], rules: {}, match: { state: 0 }, matchResult: null, arenaTeam: 1,
});

/** The parts of the arena screen the tips read. */
function fakeScreen(session, { level = 3 } = {}) {
  const root = document.body.appendChild(document.createElement('div'));
  const panel = root.appendChild(document.createElement('div'));
  const screen = {
    root, session, character: { class: 0, level, statPoints: 0 }, listing: { mode: 0, name: 'Fort Caldera' }, classicHud: null, context: {},
    menu: { panel, open: false, isOpen() { return this.open; } },
    sheet: { shown: () => false },
    chatLine: { typing: () => false },
    panels: { results: { hidden: true } },
    input: { castHeld: false, held(action) { return action === 'cast' && this.castHeld; }, releaseAll() {} },
    casting: { lastCastAt: -Infinity },
    features: { touch: { visible: false } },
    freeForAll: () => false,
  };
  return screen;
}

const card = () => document.querySelector('.tip-card');
const button = (text) => [...card().querySelectorAll('button')].find((element) => element.textContent === text);

test('the welcome tip shows as a card after 4 s; "Got it" closes it; "No more tips" switches them off', () => {
  const session = arenaSession({ gapSec: 0 });
  const tips = new ArenaTips(fakeScreen(session));
  const entered = tips.scheduler.enteredAt;
  tips.tick(entered + 1000);
  tips.tick(entered + 3700);
  assert.equal(card(), null, 'nothing in the first 4 s');
  tips.tick(entered + 4001);
  assert.equal(card().dataset.tip, 'welcome');
  assert.equal(card().querySelector('.tip-title').textContent, 'The goal');
  assert.equal(card().querySelector('.tip-text').textContent,
    'Bring down every enemy shrine while your own stays at full power: stand close to a shrine to move it. Hold Tab for the scoreboard.');
  assert.deepEqual(session.told, [[1, ['welcome']]], 'seen as it shows');
  tips.tick(entered + 4300);
  assert.equal(document.querySelectorAll('.tip-card').length, 1, 'one card at a time');
  button('Got it').click();
  assert.equal(card(), null);

  tips.tick(entered + 4600);
  assert.equal(card().dataset.tip, 'controls');
  assert.equal(card().querySelector('.tip-text').textContent, 'Click the view to look; W A S D move, Left click casts, 1-9 pick a spell. Stop running before you cast.');
  button('No more tips').click();
  assert.equal(card(), null);
  assert.deepEqual(session.told.slice(1), [[1, ['controls']], [2, []]]);
  tips.tick(entered + 60_000);
  assert.equal(card(), null, 'no tips after "No more tips"');
  tips.dispose();
});

test('the Tips row follows the account: its check box and "Start over"', () => {
  const session = arenaSession({ seen: ['welcome', 'death'] });
  const screen = fakeScreen(session);
  const tips = new ArenaTips(screen);
  const row = screen.menu.panel.querySelector('.tips-row');
  const box = row.querySelector('input[type="checkbox"]');
  assert.equal(row.hidden, false);
  assert.equal(box.checked, true);
  assert.match(row.title, /each once on this account\. 2 shown so far\.$/);
  box.checked = false;
  box.dispatchEvent(new Event('change'));
  assert.deepEqual(session.told.at(-1), [2, []]);
  row.querySelector('.tips-reset').click();
  assert.deepEqual(session.told.at(-1), [4, []]);
  assert.equal(box.checked, true, 'starting over switches tips on again');
  assert.match(row.title, / 0 shown so far\.$/);
  tips.dispose();
  session.tipAction = () => {};
  tips.account.setOff(true);
  assert.equal(box.checked, true, 'a disposed row follows nothing');
});

test('the server\'s rules off disable the row; an account not told yet hides it', () => {
  const off = fakeScreen(arenaSession({ enabled: false }));
  const tips = new ArenaTips(off);
  const row = off.menu.panel.querySelector('.tips-row');
  assert.deepEqual([row.hidden, row.querySelector('input').disabled, row.querySelector('button').disabled, row.title], [false, true, true, 'Tips are switched off on this server.']);
  tips.dispose();

  const quiet = arenaSession();
  quiet.tips = null;
  const unknown = fakeScreen(quiet);
  const later = new ArenaTips(unknown);
  assert.equal(unknown.menu.panel.querySelector('.tips-row').hidden, true);
  later.tick(later.scheduler.enteredAt + 10_000);
  assert.equal(card(), null);
  later.dispose();
});

test('out of spell points comes before the welcome tip; a menu, a wind-up and a fight hold it back', () => {
  const session = arenaSession();
  const screen = fakeScreen(session);
  const tips = new ArenaTips(screen);
  const entered = tips.scheduler.enteredAt;
  tips.trigger('outOfPower');
  tips.trigger('somethingElse');
  screen.menu.open = true;
  tips.tick(entered + 5000);
  screen.menu.open = false;
  screen.input.castHeld = true;
  tips.tick(entered + 5300);
  screen.input.castHeld = false;
  tips.fought();
  tips.tick(entered + 5600);
  assert.equal(card(), null);
  session.vitals.inCombat = true;
  tips.tick(entered + 20_000);
  session.vitals.inCombat = false;
  tips.tick(entered + 27_700);
  assert.equal(card(), null, 'in combat less than 8 s ago');
  tips.tick(entered + 28_001);
  assert.equal(card().dataset.tip, 'nopower');
  assert.equal(card().querySelector('.tip-text').textContent,
    'Out of spell points. They refill by themselves, a full bar in about 20 s - twice as fast near your team\'s pools, slower near an enemy\'s.');
  tips.dispose();
  assert.equal(card(), null, 'the card goes with the visit');
});

test('the Classic display prints the tip for its time, and waits until it is mounted', () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  try {
    setInterfaceMode('classic');
    const session = arenaSession();
    const screen = fakeScreen(session);
    const tips = new ArenaTips(screen);
    const entered = tips.scheduler.enteredAt;
    tips.tick(entered + 1000);
    tips.tick(entered + 6000);
    assert.deepEqual(session.told, [], 'the Classic display is not there yet');
    const prints = [];
    screen.classicHud = { settingsOpen: false, tipPrint: (tip) => prints.push(tip) };
    tips.tick(entered + 6300);
    const text = 'Bring down every enemy shrine while your own stays at full power: stand close to a shrine to move it. Hold Tab for the scoreboard.';
    assert.deepEqual(prints, [{ title: 'The goal', text }]);
    assert.equal(card(), null, 'no Modern card in the Classic display');
    mock.timers.tick(5000 + 60 * text.length - 1);
    assert.equal(prints.length, 1);
    mock.timers.tick(1);
    assert.deepEqual(prints.at(-1), null);
    tips.dispose();
  } finally {
    setInterfaceMode('modern');
    mock.timers.reset();
  }
});
