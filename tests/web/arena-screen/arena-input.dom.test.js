// The arena's keys and buttons on happy-dom, with the screen's side faked: held movement keys,
// the chat line taking the keyboard, auto-repeats, the fixed keys, the light's toggle gap and
// the slot keys.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let ArenaInput;
let window;

before(async () => {
  window = installPage();
  globalThis.performance ??= { now: () => Date.now() };
  ({ ArenaInput } = await import('../../../web/arena-screen/arena-input.js'));
});

let now;
beforeEach(() => {
  now = 10000;
  localStorage.clear();
});

/** An input over a fake screen; `typing` stands for the chat line holding the focus. */
function rig({ slots = [1, 2, 0, 4] } = {}) {
  const view = document.createElement('canvas');
  const root = document.createElement('div');
  root.append(view);
  document.body.append(root);
  const calls = [];
  const state = { typing: false, yaw: 0, pitch: 0 };
  const controls = {
    view, root,
    frozen: () => false,
    slots: () => slots,
    facing: () => ({ yaw: state.yaw, pitch: state.pitch }),
    turnBy: (yaw) => { state.yaw += yaw; },
    setPitch: (pitch) => { state.pitch = Math.max(-0.5, Math.min(0.5, pitch)); },
    lookLimit: () => 0.5,
    refreshHud: (force) => calls.push(['refresh', force]),
    notice: (text) => calls.push(['notice', text]),
    act: (action) => calls.push(['act', action]),
    openChat: () => { state.typing = true; calls.push(['chat']); },
    cycleChat: () => 'Combat',
    chatTyping: () => state.typing,
    toggleOptions: () => calls.push(['options']),
    toggleSheet: () => calls.push(['sheet']),
    sheetShown: () => false,
    closePanels: () => calls.push(['close']),
    menuOpen: () => false,
    toggleHelp: () => calls.push(['help']),
    leaveKey: () => calls.push(['leave']),
    cycleRoster: () => calls.push(['roster']),
    cycleMatchInfo: () => calls.push(['matchInfo']),
    togglePerspective: () => calls.push(['perspective']),
    unlockSounds: () => {},
    scoreboard: () => state.board ?? null,
    muted: () => state.muted ?? null,
  };
  const input = new ArenaInput(controls, { now: () => now });
  const key = (type, code, extra = {}) => window.dispatchEvent(new window.KeyboardEvent(type, { code, bubbles: true, cancelable: true, ...extra }));
  return { input, calls, state, key, view, root };
}

test('a held W moves forward until it is let go; R turns always-run on and off', () => {
  const { input, key, calls } = rig();
  key('keydown', 'KeyW');
  assert.deepEqual(input.input(), { forward: true, back: false, left: false, right: false, fast: false, crouch: false });
  key('keyup', 'KeyW');
  assert.equal(input.input().forward, false);
  key('keydown', 'KeyR');
  assert.equal(input.input().fast, true);
  key('keydown', 'ShiftLeft');
  assert.equal(input.input().fast, false, 'run held with always-run on walks');
  assert.deepEqual(calls.filter(([kind]) => kind === 'notice'), [['notice', 'Always run']]);
  input.dispose();
});

test('opening the chat empties the held keys, and keys typed in the chat line move nobody', () => {
  const { input, key, calls, state } = rig();
  key('keydown', 'KeyW');
  key('keydown', 'Enter');
  assert.deepEqual(calls.filter(([kind]) => kind === 'chat'), [['chat']]);
  assert.deepEqual([...input.keys], []);
  assert.equal(input.input().forward, false);
  key('keydown', 'KeyW');
  key('keydown', 'KeyR');
  assert.equal(input.input().forward, false);
  assert.equal(input.autoRun, false, 'R typed in the chat line leaves always-run as it is');
  state.typing = false;
  input.dispose();
});

test('an auto-repeat of a held movement key puts its code back; other repeats do nothing', () => {
  const { input, key, calls } = rig();
  key('keydown', 'KeyW');
  input.releaseAll();
  key('keydown', 'KeyW', { repeat: true });
  assert.equal(input.held('forward'), true);
  key('keydown', 'KeyE', { repeat: true });
  assert.deepEqual(calls.filter(([kind]) => kind === 'act'), []);
  key('keydown', 'KeyE');
  assert.deepEqual(calls.filter(([kind]) => kind === 'act'), [['act', 'use']]);
  input.dispose();
});

test('T twice within a second toggles the light once', () => {
  const { input, key, calls } = rig();
  key('keydown', 'KeyT');
  key('keyup', 'KeyT');
  now += 600;
  key('keydown', 'KeyT');
  key('keyup', 'KeyT');
  assert.equal(input.torch, true);
  now += 500;
  key('keydown', 'KeyT');
  assert.equal(input.torch, false);
  assert.deepEqual(calls.filter(([kind]) => kind === 'notice').map(([, text]) => text), ['You carry a light', 'Light put away']);
  input.dispose();
});

test('slot keys ready usable slots only; stepping skips empty slots and wraps', () => {
  const { input, key, calls } = rig({ slots: [1, 2, 0, 4] });
  key('keydown', 'Digit4');
  assert.equal(input.selected, 3);
  assert.deepEqual(calls.filter(([kind]) => kind === 'refresh'), [['refresh', true]]);
  key('keydown', 'Digit6');
  assert.equal(input.selected, 3, 'slot 6 is beyond the usable slots');
  input.stepSlot(1);
  assert.equal(input.selected, 0);
  input.stepSlot(-1);
  assert.equal(input.selected, 3);
  input.stepSlot(-1);
  assert.equal(input.selected, 1, 'the empty slot is skipped');
  input.dispose();
});

test('F1 goes to the options and no further; the fixed keys K, H, L, M, V and Escape act', () => {
  const { input, key, calls } = rig();
  let reached = false;
  const later = () => { reached = true; };
  window.addEventListener('keydown', later);
  key('keydown', 'F1');
  assert.equal(reached, false);
  window.removeEventListener('keydown', later);
  for (const code of ['KeyK', 'KeyH', 'KeyL', 'KeyM', 'KeyV', 'Escape']) key('keydown', code);
  assert.deepEqual(calls.filter(([kind]) => kind !== 'refresh').map(([kind]) => kind), ['options', 'sheet', 'help', 'leave', 'perspective', 'close'],
    'M is left to the page\'s sound engine, which mutes on it everywhere');
  input.dispose();
});

test('after dispose the input hears nothing', () => {
  const { input, key } = rig();
  input.dispose();
  key('keydown', 'KeyW');
  assert.equal(input.held('forward'), false);
});

test('Tab is held for the scoreboard until let go or until the held keys are cleared; P cycles the player list', () => {
  const { input, key, calls } = rig();
  assert.equal(input.held('scoreboard'), false);
  key('keydown', 'Tab');
  key('keydown', 'Tab', { repeat: true });
  assert.equal(input.held('scoreboard'), true);
  key('keyup', 'Tab');
  assert.equal(input.held('scoreboard'), false);
  key('keydown', 'Tab');
  input.releaseAll();
  assert.equal(input.held('scoreboard'), false);
  key('keydown', 'KeyP');
  key('keydown', 'KeyP', { repeat: true });
  assert.deepEqual(calls.filter(([kind]) => kind === 'roster'), [['roster']]);
});

test('I cycles the match information once per press, holds no key, and is not typed into the chat line', () => {
  const { input, key, calls, state } = rig();
  key('keydown', 'KeyI');
  key('keydown', 'KeyI', { repeat: true });
  key('keyup', 'KeyI');
  key('keydown', 'KeyI');
  assert.deepEqual(calls.filter(([kind]) => kind === 'matchInfo'), [['matchInfo'], ['matchInfo']]);
  assert.deepEqual([...input.keys], []);
  state.typing = true;
  const line = document.createElement('input');
  document.body.append(line);
  line.focus();
  line.dispatchEvent(new window.KeyboardEvent('keydown', { code: 'KeyI', bubbles: true, cancelable: true }));
  assert.equal(calls.filter(([kind]) => kind === 'matchInfo').length, 2, 'a letter typed in a text field');
  line.remove();
  input.dispose();
});

test('with the scoreboard shown its keys scroll it instead of moving; Left and Right switch the new layout\'s columns', () => {
  const { input, key, state } = rig();
  const scrolled = [];
  state.board = { classic: false, beta: true, height: 400, scroll: (amount) => scrolled.push(amount) };
  for (const code of ['ArrowDown', 'ArrowUp', 'PageDown', 'PageUp', 'End', 'Home']) key('keydown', code);
  assert.deepEqual(scrolled, [40, -40, 340, -340, 100000, -100000]);
  assert.equal(input.held('back'), false, 'ArrowDown scrolled the board and moved nobody');
  key('keydown', 'ArrowRight');
  assert.equal(localStorage.getItem('cv.sb.detail'), '1');
  key('keydown', 'ArrowLeft', { repeat: true });
  assert.equal(localStorage.getItem('cv.sb.detail'), '1', 'a repeat does not switch back');
  key('keydown', 'ArrowLeft');
  assert.equal(localStorage.getItem('cv.sb.detail'), '0');
  state.board = { classic: false, beta: false, height: 100, scroll: (amount) => scrolled.push(amount) };
  key('keydown', 'PageDown');
  key('keydown', 'ArrowRight');
  assert.deepEqual(scrolled.slice(6), [120], 'a short board pages by 120 px; the old layout has no column switch');
  assert.equal(localStorage.getItem('cv.sb.detail'), '0');
  state.board = { classic: true, beta: false, height: 0, scroll: (amount) => scrolled.push(amount) };
  for (const code of ['ArrowDown', 'PageUp', 'End']) key('keydown', code);
  assert.deepEqual(scrolled.slice(7), [1, -10, 1000], 'the Classic board scrolls by rows');
  state.board = null;
  key('keydown', 'ArrowDown');
  assert.equal(scrolled.length, 10, 'no board, no scrolling');
  input.dispose();
});

test('M tells whether the sound engine went quiet; without an engine it says nothing', () => {
  const { input, key, calls, state } = rig();
  state.muted = true;
  key('keydown', 'KeyM');
  state.muted = false;
  key('keydown', 'KeyM');
  state.muted = null;
  key('keydown', 'KeyM');
  assert.deepEqual(calls.filter(([kind]) => kind === 'notice').map(([, text]) => text), ['Sound off (M)', 'Sound on']);
  input.dispose();
});

test('the wheel over the view scrolls a shown Modern scoreboard; the Classic display scrolls its own', () => {
  const { input, state, view } = rig();
  const scrolled = [];
  const wheel = (deltaY) => view.dispatchEvent(new window.WheelEvent('wheel', { deltaY, bubbles: true, cancelable: true }));
  state.board = { classic: false, beta: false, height: 400, scroll: (amount) => scrolled.push(amount) };
  wheel(120);
  state.board = { classic: true, beta: false, height: 0, scroll: (amount) => scrolled.push(['classic', amount]) };
  wheel(120);
  assert.deepEqual(scrolled, [120]);
  input.dispose();
});
