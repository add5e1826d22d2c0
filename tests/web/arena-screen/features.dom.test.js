// The arena's optional pieces on happy-dom with the screen around them faked: the admin
// panel builds, asks and locks; the song bars show and silence each own song; the controller
// polling walks, acts on edges and stays quiet across a gate.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let AdminPanel;
let SongBars;
let PadPolling;

before(async () => {
  installPage();
  ({ AdminPanel } = await import('../../../web/arena-screen/admin-panel.js'));
  ({ SongBars } = await import('../../../web/arena-screen/song-bars.js'));
  ({ PadPolling } = await import('../../../web/arena-screen/pad-polling.js'));
});

beforeEach(() => {
  localStorage.clear();
  document.body.innerHTML = '';
});

function panel({ now = () => 1000 } = {}) {
  const sent = [];
  const opened = [];
  let released = 0;
  const admin = new AdminPanel({
    send: (text) => sent.push(text),
    release: () => { released += 1; },
    opened: (open) => opened.push(open),
    running: () => [],
    theme: () => null,
    halloweenLights: () => false,
    topLevel: () => 60,
    now,
  });
  document.body.append(admin.element);
  return { admin, sent, opened, released: () => released };
}

const button = (root, text) => [...root.querySelectorAll('button')].find((element) => element.textContent === text);

test('"Night on" with 5 minutes sends "/arena_night 5", and the button rests 1200 ms', async () => {
  const { admin, sent, opened, released } = panel();
  admin.open('admin');
  assert.equal(released(), 1);
  assert.deepEqual(opened, [true]);
  assert.equal(admin.element.querySelector('.admin-now').textContent, 'Now: no event or arena effect.');
  button(admin.element, 'Lighting').click();
  admin.element.querySelector('input[name="night-minutes"]').value = '5';
  const on = button(admin.body, 'Night on');
  on.click();
  on.click();
  assert.deepEqual(sent, ['/arena_night 5']);
  assert.equal(on.disabled, true);
  assert.equal(localStorage.getItem('cv.adminTab'), 'lighting');
  admin.close();
  assert.deepEqual(opened, [true, false]);
});

test('a wrong field shows its error and sends nothing; a destructive command asks first', () => {
  const { admin, sent } = panel();
  admin.open('mod');
  button(admin.element, 'Players & chat').click();
  button(admin.body, 'Kick').click();
  assert.equal(admin.element.querySelector('.admin-error').textContent, 'Kick: a player\'s name (no spaces).');
  admin.element.querySelector('input[name="name"]').value = 'Mira';
  button(admin.body, 'Kick').click();
  assert.equal(admin.question.hidden, false);
  assert.match(admin.question.textContent, /Remove this player from their arena \(back to the tavern\)\?\/kick Mira/);
  assert.deepEqual(sent, []);
  admin.element.dispatchEvent(new KeyboardEvent('keydown', { code: 'Escape', bubbles: true }));
  assert.equal(admin.question.hidden, true);
  assert.equal(admin.isOpen(), true, 'Escape first cancels the question');
  button(admin.body, 'Kick').click();
  button(admin.question, 'Yes').click();
  assert.deepEqual(sent, ['/kick Mira']);
  admin.element.dispatchEvent(new KeyboardEvent('keydown', { code: 'Escape', bubbles: true }));
  assert.equal(admin.isOpen(), false);
});

test('server replies show as text for a while after a send, at most 6 lines', (t) => {
  let clock = 1000;
  const { admin } = panel({ now: () => clock });
  t.after(() => admin.dispose());
  admin.open('admin');
  admin.reply('not shown: nothing was sent');
  button(admin.element, 'Random event').click();
  admin.reply('<img src=x onerror=alert(1)>');
  assert.equal(admin.feedback.querySelector('img'), null);
  assert.equal(admin.feedback.lastElementChild.textContent, '<img src=x onerror=alert(1)>');
  for (let i = 0; i < 10; i++) admin.reply(`line ${i}`);
  assert.equal(admin.feedback.childElementCount, 6);
  clock += 9000;
  admin.reply('too late');
  assert.equal(admin.feedback.lastElementChild.textContent, 'line 9');
  admin.close();
  admin.open('mod');
  assert.deepEqual([...admin.quick.children].map((element) => element.textContent), ['Chaos Goblin now', 'Random event', 'End event']);
  admin.dispose();
});

function songs() {
  const sent = [];
  const notes = [];
  const session = {
    arenaPlayerId: 4,
    songs: new Map([[4, { songId: 531, stacks: 3 }]]),
    songs2: new Map([[4, { songId: 532, stacks: 0 }], [9, { songId: 534, stacks: 1 }]]),
  };
  let tapForgotten = 0;
  const bars = new SongBars({
    session,
    send: (message) => sent.push(message),
    nameOf: (id) => ({ 531: 'March of Haste', 532: 'Hymn of <Mending>' })[id],
    forgetTap: () => { tapForgotten += 1; },
    note: (text) => notes.push(text),
    release() {},
  });
  document.body.append(bars.element);
  return { bars, sent, notes, session, tapForgotten: () => tapForgotten };
}

test('two song bars each silence their own song', () => {
  const { bars, sent, tapForgotten } = songs();
  bars.refresh();
  const [first, second] = bars.bars;
  assert.equal(first.hidden, false);
  assert.equal(second.hidden, false);
  assert.equal(first.getAttribute('aria-label'), 'March of Haste: Crescendo 3 of 5');
  assert.equal(first.dataset.family, 'gold');
  assert.equal(first.querySelectorAll('.song-pip.lit').length, 3);
  assert.equal(second.querySelector('.song-name').textContent, 'Hymn of <Mending>');
  second.click();
  assert.deepEqual(sent, [{ type: 'stopSong', songId: 532 }]);
  first.click();
  assert.deepEqual(sent.at(-1), { type: 'stopSong', songId: 531 });
  assert.equal(tapForgotten(), 2);
});

test('the stop key silences the readied song, or says none plays; unknown songs show no bar', () => {
  const { bars, sent, notes, session } = songs();
  bars.stopKey(567);
  assert.deepEqual(sent, [{ type: 'stopSong', songId: 532 }]);
  session.songs = new Map([[4, { songId: 9999, stacks: 1 }]]);
  session.songs2 = new Map();
  bars.refresh();
  assert.equal(bars.bars[0].hidden, true);
  session.songs = new Map();
  bars.stopKey(531);
  assert.deepEqual(notes, ['No song is playing']);
});

test('the rotation opens only at level 15 in team arenas, and refuses a pinned song also queued', () => {
  const { bars, sent, notes } = songs();
  assert.equal(bars.openSongCycle({ level: 14, teamArena: true, rules: 0, castable: [531, 532] }, document.body), null);
  assert.deepEqual(notes, ['Song rotation opens at level 15 in team matches.']);
  const dialog = bars.openSongCycle({ level: 20, teamArena: true, rules: 0, castable: [531, 571, 532, 570] }, document.body);
  const apply = dialog.querySelector('.song-apply');
  assert.equal(apply.disabled, true, 'the queue is empty');
  const auto = dialog.querySelector('input[name="auto"]');
  auto.checked = true;
  const pin = dialog.querySelector('select[name="pin"]');
  pin.value = '531';
  const queue = dialog.querySelector('select[name="queue1"]');
  queue.value = '571';
  queue.dispatchEvent(new Event('change'));
  assert.equal(apply.disabled, true, 'the pinned song is also queued');
  assert.deepEqual([...queue.options].map((option) => option.value), ['0', '571', '532'], 'top ranks, no dirge');
  queue.value = '532';
  queue.dispatchEvent(new Event('change'));
  assert.equal(apply.disabled, false);
  apply.click();
  assert.deepEqual(sent, [{ type: 'songCycle', pin: 531, first: 532, second: 0, third: 0 }]);
  assert.equal(document.querySelector('.song-cycle'), null);
});

function pad(list, { controllerMode = false, resultsShown = false, lowHealth = false } = {}) {
  const acted = [];
  const notices = [];
  const connected = [];
  const scrolled = [];
  const gates = [];
  const tip = { clicks: 0, click() { this.clicks += 1; } };
  let gated = false;
  let yaw = 0;
  const input = {
    pad: null, autoRun: false, selected: 0,
    lookBy() {}, stepSlot: (direction) => acted.push(`step ${direction}`), toggleTorch() {},
  };
  const polling = new PadPolling({
    input,
    gated: (padMode) => {
      gates.push(padMode);
      return gated;
    },
    controllerMode: () => controllerMode,
    resultsShown: () => resultsShown,
    scrollBoard: (pixels) => scrolled.push(pixels),
    tipButton: () => tip,
    lowHealth: () => lowHealth,
    rumble: (kind) => acted.push(`rumble ${kind}`),
    turnBy: (turn) => { yaw += turn; },
    act: (action) => acted.push(action),
    refreshHud() {},
    selectSlot: (slot) => acted.push(`slot ${slot}`),
    openMenu: (padMode) => acted.push(padMode ? 'options' : 'menu'),
    togglePerspective() {},
    notice: (text) => notices.push(text),
    connected: (text) => connected.push(text),
    getGamepads: () => list.pads,
  });
  return { polling, input, acted, notices, connected, scrolled, gates, tip, gate: (on) => { gated = on; }, yaw: () => yaw };
}

const gamepad = ({ axes = [0, 0, 0, 0], down = [] } = {}) => ({
  id: 'Xbox Wireless Controller (STANDARD GAMEPAD)', mapping: 'standard', connected: true, axes,
  buttons: Array.from({ length: 17 }, (_, index) => ({ pressed: down.includes(index), value: down.includes(index) ? 1 : 0 })),
});

test('the stick walks, buttons act on their edges, and a gate swallows a held button', () => {
  const list = { pads: [null, gamepad()] };
  const { polling, input, acted, connected, gate, yaw } = pad(list);
  polling.frame(0.016);
  assert.deepEqual(connected, ['Gamepad connected (Xbox Wireless Controller): left stick moves, right stick looks, RT, LT casts. Controls in the Config menu.']);
  assert.equal(input.pad, null, 'nothing until the pad has been active');
  list.pads = [gamepad({ axes: [0, -1, 0.8, 0], down: [2] })];
  polling.frame(0.016);
  assert.equal(input.pad.held.forward, true);
  assert.ok(yaw() > 0);
  assert.deepEqual(acted, ['use']);
  polling.frame(0.016);
  assert.deepEqual(acted, ['use'], 'held, no new edge');
  gate(true);
  list.pads = [gamepad({ down: [0, 3] })];
  polling.frame(0.016);
  assert.equal(input.pad, null);
  gate(false);
  polling.frame(0.016);
  assert.deepEqual(acted, ['use']);
  list.pads = [gamepad({ down: [9, 13] })];
  polling.frame(0.016);
  assert.deepEqual(acted, ['use', 'menu']);
  assert.equal(input.autoRun, true);
  list.pads = [];
  polling.frame(0.016);
  assert.equal(input.pad, null);
});

test('a held scoreboard takes the right stick to scroll; the results panel stops the look', () => {
  const list = { pads: [gamepad()] };
  const board = pad(list);
  board.polling.frame(0.1);
  list.pads = [gamepad({ axes: [0, 0, 0.9, 0.5], down: [3] })];
  board.polling.frame(0.1);
  assert.equal(board.input.pad.held.scoreboard, true);
  assert.deepEqual(board.scrolled, [45]);
  assert.equal(board.yaw(), 0, 'the view stays while the board is held');
  list.pads = [gamepad({ axes: [0, 0, 0.9, 0.2] })];
  board.polling.frame(0.1);
  assert.equal(board.input.pad.held.scoreboard, false);
  assert.deepEqual(board.scrolled, [45]);
  assert.ok(board.yaw() > 0, 'released, the stick looks again');

  const results = pad({ pads: [gamepad({ axes: [0, 0, 0.9, 0.9] })] }, { resultsShown: true });
  results.polling.frame(0.1);
  results.polling.frame(0.1);
  assert.equal(results.yaw(), 0);
});

test('controller mode with a standard pad: the options, a free stick button presses the tip card, low health vibrates', () => {
  const list = { pads: [gamepad()] };
  const mode = pad(list, { controllerMode: true, lowHealth: true });
  mode.polling.frame(0.016);
  list.pads = [gamepad({ down: [9, 11] })];
  mode.polling.frame(0.016);
  assert.deepEqual(mode.acted, ['options', 'rumble lowHealth']);
  assert.equal(mode.tip.clicks, 1);
  mode.polling.frame(0.016);
  assert.equal(mode.tip.clicks, 1, 'held, no second press');
  assert.deepEqual(mode.gates.slice(-1), [true]);

  const nonStandard = { pads: [{ ...gamepad(), mapping: '' }] };
  const plain = pad(nonStandard, { controllerMode: true, lowHealth: true });
  plain.polling.frame(0.016);
  nonStandard.pads = [{ ...gamepad({ down: [9, 11] }), mapping: '' }];
  plain.polling.frame(0.016);
  assert.deepEqual(plain.acted, ['menu'], 'a pad the browser does not map plays the plain way');
  assert.equal(plain.tip.clicks, 0);
  assert.deepEqual(plain.gates.slice(-1), [false]);
});

test('the gamepad panel binds the next button pressed and reports whom it was taken from', async () => {
  const { PadControlsPanel } = await import('../../../web/arena-screen/pad-controls-panel.js');
  const { padBindings, resetPadBindings } = await import('../../../web/input/index.js');
  const list = { pads: [gamepad()] };
  let clock = 0;
  const panel = new PadControlsPanel({ getGamepads: () => list.pads, now: () => clock });
  document.body.append(panel.element);
  panel.open();
  panel.frame();
  assert.match(panel.layoutLine.textContent, /^Standard layout · 4 axes · right stick on axes 2 and 3 \(standard\)$/);
  const torch = panel.element.querySelector('.pad-box[data-action="torch"][data-position="0"]');
  assert.equal(torch.textContent, '-');
  torch.click();
  assert.equal(panel.message.textContent, 'Press a gamepad button for "Carry a light (on / off)" - Escape cancels, Backspace clears.');
  list.pads = [gamepad({ down: [0] })];
  clock = 100;
  panel.frame();
  assert.equal(panel.message.textContent, 'A now does "Carry a light (on / off)" - it was on "Jump / fly up (hold)", which lost it.');
  assert.deepEqual([...padBindings().torch], [0]);
  assert.equal(panel.element.querySelector('.pad-box[data-action="torch"][data-position="0"]').textContent, 'A');
  panel.element.querySelector('.pad-box[data-action="menu"][data-position="0"]').click();
  panel.element.querySelector('.pad-box[data-action="menu"]').dispatchEvent(new KeyboardEvent('keydown', { code: 'Backspace', bubbles: true }));
  assert.equal(panel.message.textContent, 'Not cleared: the menu needs a button (a pad alone could not reach the settings otherwise).');
  list.pads = [];
  [...panel.element.querySelectorAll('button')].find((button) => button.textContent === 'Calibrate right stick').click();
  assert.equal(panel.message.textContent, 'No gamepad found.');
  resetPadBindings();
  panel.dispose();
});
