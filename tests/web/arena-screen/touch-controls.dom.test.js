// The touch controls on happy-dom with the arena faked: the stick holds the keyboard's codes,
// codes others put in the touch set stay, CAST taps, holds through the frame clock and
// cancels a drag back onto itself, and a stored layout that breaks a rule keeps the default.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let TouchControls;
let page;

before(async () => {
  page = installPage();
  ({ TouchControls } = await import('../../../web/arena-screen/touch-controls.js'));
});

beforeEach(() => {
  localStorage.clear();
  document.body.innerHTML = '';
});

function controls() {
  let clock = 1000;
  const acted = [];
  const turns = [];
  const input = { touchKeys: new Set(['KeyQ']), lookBy: (pitch) => turns.push(['pitch', pitch]) };
  const touch = new TouchControls({
    input,
    turnBy: (yaw) => turns.push(['yaw', yaw]),
    act: (action) => acted.push(action),
    readySlot: (slot) => { acted.push(`ready ${slot}`); return slot < 2; },
    slotName: (slot) => ['Spark', 'A very long spell name indeed'][slot] ?? null,
    aim: () => ({ enemyUnder: false, assist: false }),
    openChat: () => acted.push('chat'),
    showScoreboard: (on) => acted.push(`scoreboard ${on}`),
    menuEntries: () => [{ label: 'Config', run: () => acted.push('config') }],
    now: () => clock,
  });
  document.body.append(touch.element);
  touch.setVisible(true);
  return { touch, input, acted, turns, tick: (ms) => { clock += ms; touch.frame(ms / 1000); } };
}

/** @param {Element} target @param {string} type @param {number} x @param {number} y */
function pointer(target, type, x, y, id = 1) {
  target.dispatchEvent(new page.PointerEvent(type, { pointerId: id, clientX: x, clientY: y, bubbles: true }));
}

test('the stick holds forward, then run when pushed far, and lets go; codes of others stay', () => {
  const { touch, input } = controls();
  pointer(touch.moveZone, 'pointerdown', 100, 600);
  pointer(touch.moveZone, 'pointermove', 100, 590);
  assert.deepEqual([...input.touchKeys].sort(), ['KeyQ']);
  pointer(touch.moveZone, 'pointermove', 100, 570);
  assert.deepEqual([...input.touchKeys].sort(), ['KeyQ', 'KeyW']);
  pointer(touch.moveZone, 'pointermove', 100, 480);
  assert.deepEqual([...input.touchKeys].sort(), ['KeyQ', 'KeyW', 'ShiftLeft']);
  pointer(touch.moveZone, 'pointerup', 100, 480);
  assert.deepEqual([...input.touchKeys], ['KeyQ']);
  assert.equal(touch.inHand, true);
  assert.equal(document.documentElement.classList.contains('touch-play'), true);
  touch.dispose();
  assert.equal(document.documentElement.classList.contains('touch-play'), false);
});

test('CAST: a tap casts once, a hold casts at 250 ms and holds the cast code, a drag back onto it cancels', () => {
  const { touch, input, acted, tick } = controls();
  const cast = touch.buttons.cast;
  cast.getBoundingClientRect = () => ({ left: 900, right: 1000, top: 600, bottom: 700 });
  pointer(cast, 'pointerdown', 950, 650);
  tick(100);
  pointer(cast, 'pointerup', 950, 650);
  assert.deepEqual(acted, ['cast']);

  pointer(cast, 'pointerdown', 950, 650);
  tick(200);
  assert.deepEqual(acted, ['cast']);
  tick(60);
  assert.deepEqual(acted, ['cast', 'cast']);
  assert.equal(input.touchKeys.has('TouchCast'), true);
  assert.equal(touch.casting, true);
  tick(500);
  pointer(cast, 'pointerup', 950, 650);
  assert.equal(input.touchKeys.has('TouchCast'), false);
  assert.deepEqual(acted, ['cast', 'cast']);

  pointer(cast, 'pointerdown', 950, 650);
  pointer(cast, 'pointermove', 800, 600);
  pointer(cast, 'pointermove', 950, 650);
  tick(400);
  pointer(cast, 'pointerup', 950, 650);
  assert.deepEqual(acted, ['cast', 'cast'], 'no cast');
  pointer(cast, 'pointerdown', 950, 650);
  pointer(cast, 'pointermove', 700, 600);
  pointer(cast, 'pointerup', 700, 600);
  assert.deepEqual(acted, ['cast', 'cast', 'cast'], 'aimed and let go outside casts');
  touch.dispose();
});

test('quick spells ready their slot and cast only when aimed (tap casts is off); empty slots do nothing', () => {
  const { touch, acted } = controls();
  touch.quick();
  assert.equal(touch.buttons.q0.getAttribute('aria-label'), 'Quick spell 1: Spark');
  assert.equal(touch.buttons.q2.getAttribute('aria-label'), 'Quick spell 3: —');
  const q0 = touch.buttons.q0;
  q0.getBoundingClientRect = () => ({ left: 0, right: 50, top: 0, bottom: 50 });
  pointer(q0, 'pointerdown', 25, 25);
  pointer(q0, 'pointerup', 25, 25);
  assert.deepEqual(acted, ['ready 0']);
  pointer(q0, 'pointerdown', 25, 25);
  pointer(q0, 'pointermove', 200, 25);
  pointer(q0, 'pointerup', 200, 25);
  assert.deepEqual(acted, ['ready 0', 'ready 0', 'cast']);
  pointer(touch.buttons.q2, 'pointerdown', 25, 25);
  pointer(touch.buttons.q2, 'pointerup', 25, 25);
  assert.deepEqual(acted.slice(3), ['ready 2']);
  touch.dispose();
});

test('DUCK toggles, JUMP holds, USE presses; hiding releases everything', () => {
  const { touch, input, acted } = controls();
  pointer(touch.buttons.duck, 'pointerdown', 1, 1);
  pointer(touch.buttons.duck, 'pointerup', 1, 1);
  pointer(touch.buttons.jump, 'pointerdown', 1, 1, 2);
  assert.deepEqual([...input.touchKeys].sort(), ['KeyC', 'KeyQ', 'Space']);
  pointer(touch.buttons.jump, 'pointerup', 1, 1, 2);
  assert.deepEqual([...input.touchKeys].sort(), ['KeyC', 'KeyQ']);
  pointer(touch.buttons.use, 'pointerdown', 1, 1);
  assert.deepEqual(acted, ['use']);
  touch.setVisible(false);
  assert.deepEqual([...input.touchKeys], ['KeyQ']);
  touch.dispose();
});

test('TAB shows the scoreboard until tapped again; on a phone the menu has it too; hiding lets it go', () => {
  const { touch, acted } = controls();
  const tab = touch.top.querySelector('.tc-tab');
  tab.click();
  tab.click();
  assert.deepEqual(acted, ['scoreboard true', 'scoreboard false']);
  const [width, height] = [globalThis.innerWidth, globalThis.innerHeight];
  globalThis.innerWidth = 540;
  globalThis.innerHeight = 400;
  try {
    touch.toggleMenu();
    const labels = [...touch.menuList.querySelectorAll('button')].map((entry) => entry.textContent);
    assert.deepEqual(labels, ['Write a message', 'Scoreboard', 'Shrine or pool', 'Config', 'Edit touch layout', 'Close']);
    touch.menuList.querySelectorAll('button')[1].click();
    assert.equal(touch.menuList.hidden, true);
    touch.setVisible(false);
    assert.deepEqual(acted.slice(2), ['scoreboard true', 'scoreboard false']);
  } finally {
    globalThis.innerWidth = width;
    globalThis.innerHeight = height;
    touch.dispose();
  }
});

test('the editor\'s touch settings store the preferences and lay the controls out again', () => {
  const { touch } = controls();
  assert.equal(touch.buttons.run.classList.contains('tc-off'), true, 'RUN shows only with its toggle');
  touch.openEditor();
  touch.editor.querySelector('.tc-open-settings').click();
  const toggle = touch.editor.querySelector('input[name="touch-runToggle"]');
  toggle.checked = true;
  toggle.dispatchEvent(new Event('change'));
  assert.equal(touch.buttons.run.classList.contains('tc-off'), false);
  assert.equal(JSON.parse(localStorage.getItem('cv.touch.prefs')).runToggle, true);
  touch.editor.querySelector('.tc-settings-done').click();
  assert.equal(touch.editor.querySelector('.tc-settings'), null);
  touch.closeEditor(false);
  touch.dispose();
});

test('a stored stick anchored "tr" and a non-number scale keep their defaults on the page', () => {
  localStorage.setItem('cv.touch.layout', JSON.stringify({ v: 1, controls: {
    stick: { at: 'tr', x: 0.4, y: 0, scale: 1, opacity: 1 },
    jump: { at: 'br', x: 0.7, y: 4.35, scale: 'huge', opacity: 0.85 },
  } }));
  const { touch } = controls();
  assert.equal(touch.moveZone.style.left, '0px');
  assert.match(touch.buttons.jump.style.width, /^\d+(\.\d+)?px$/);
  assert.notEqual(touch.buttons.jump.style.width, 'NaNpx');
  touch.dispose();
});

test('the layout editor applies a preset and cancelling restores the layout', () => {
  const { touch } = controls();
  touch.openEditor();
  const before = touch.buttons.cast.style.left;
  [...touch.editor.querySelectorAll('button')].find((button) => button.textContent === 'Left-handed').click();
  assert.notEqual(touch.buttons.cast.style.left, before);
  [...touch.editor.querySelectorAll('button')].find((button) => button.textContent === 'Cancel').click();
  assert.equal(touch.buttons.cast.style.left, before);
  assert.equal(localStorage.getItem('cv.touch.layout'), null);
  touch.openEditor();
  [...touch.editor.querySelectorAll('button')].find((button) => button.textContent === 'Big buttons').click();
  [...touch.editor.querySelectorAll('button')].find((button) => button.textContent === 'Save').click();
  assert.equal(JSON.parse(localStorage.getItem('cv.touch.layout')).controls.cast.scale, 1.3);
  touch.dispose();
});
