// The page's controller navigation on happy-dom, with a fake controller and frames run by
// hand: the d-pad walks the focus through the open panel and wraps, A clicks, left and right
// step a list and a range, RB picks the next tab, B goes back; the arena's panels decide
// whether the navigation has the controller at all.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from './dom-env.js';

let PadNavigation;
let makeElement;

before(async () => {
  installPage();
  ({ PadNavigation } = await import('../../../web/shell/pad-navigation.js'));
  ({ makeElement } = await import('../../../web/shell/dom.js'));
});

beforeEach(() => {
  document.body.innerHTML = '<main id="app"></main>';
});

const UP = 12;
const DOWN = 13;
const LEFT = 14;
const RIGHT = 15;
const A = 0;
const B = 1;
const LB = 4;
const RB = 5;

const gamepad = (down = []) => ({
  id: 'Test pad (STANDARD GAMEPAD)', mapping: 'standard', connected: true, axes: [0, 0, 0, 0],
  buttons: Array.from({ length: 17 }, (_, index) => ({ pressed: down.includes(index), value: down.includes(index) ? 1 : 0 })),
});

/** A navigation whose frames the test runs: each `press` is one frame down, one frame up. */
function navigation(root) {
  const pad = { now: gamepad() };
  const nav = new PadNavigation({ getGamepads: () => [pad.now], root: () => root, requestFrame: () => 1, cancelFrame() {} });
  nav.start();
  nav.step();
  const press = (button) => {
    pad.now = gamepad([button]);
    nav.step();
    pad.now = gamepad();
    nav.step();
  };
  return { nav, press, pad };
}

test('the d-pad walks the page\'s controls and wraps, skipping hidden and disabled ones; A clicks', () => {
  const clicks = [];
  const app = document.getElementById('app');
  const button = (label, extra = {}) => makeElement('button', { type: 'button', onclick: () => clicks.push(label), ...extra }, label);
  app.append(button('Play'), button('Off', { disabled: true }), makeElement('div', { hidden: true }, button('Hidden')), button('Tavern'));
  const { press, nav } = navigation(app);
  press(DOWN);
  assert.equal(document.activeElement.textContent, 'Play');
  press(DOWN);
  assert.equal(document.activeElement.textContent, 'Tavern');
  press(DOWN);
  assert.equal(document.activeElement.textContent, 'Play', 'wraps');
  press(UP);
  assert.equal(document.activeElement.textContent, 'Tavern');
  press(A);
  assert.deepEqual(clicks, ['Tavern']);
  nav.stop();
  assert.equal(document.documentElement.classList.contains('pad-nav'), false);
});

test('a held button fires once; the topmost open dialog takes the moves', () => {
  const clicks = [];
  const app = document.getElementById('app');
  app.append(makeElement('button', { type: 'button', onclick: () => clicks.push('page') }, 'Page'));
  const dialog = makeElement('div', { role: 'dialog' }, makeElement('button', { type: 'button', onclick: () => clicks.push('dialog') }, 'Yes'));
  document.body.append(dialog);
  const { nav, pad } = navigation(app);
  pad.now = gamepad([DOWN]);
  nav.step();
  nav.step();
  nav.step();
  assert.equal(document.activeElement.textContent, 'Yes');
  pad.now = gamepad([A]);
  nav.step();
  nav.step();
  assert.deepEqual(clicks, ['dialog']);
});

test('left and right step a focused list and a range, and tell their listeners', () => {
  const app = document.getElementById('app');
  const heard = [];
  const list = makeElement('select', makeElement('option', { value: 'a' }, 'A'), makeElement('option', { value: 'b' }, 'B'));
  list.addEventListener('change', () => heard.push(`list ${list.value}`));
  const range = makeElement('input', { type: 'range', min: 0, max: 10, step: 1, value: 5 });
  range.addEventListener('input', () => heard.push(`range ${range.value}`));
  app.append(list, range);
  const { press } = navigation(app);
  press(DOWN);
  press(RIGHT);
  press(RIGHT);
  assert.equal(list.value, 'b', 'stays at the last choice');
  press(DOWN);
  assert.equal(document.activeElement, range);
  press(LEFT);
  assert.deepEqual(heard, ['list b', 'range 4']);
});

test('RB clicks the next tab, wrapping; B gives Escape to the focused control', () => {
  const app = document.getElementById('app');
  const tabs = ['One', 'Two'].map((label, index) => {
    const tab = makeElement('button', { type: 'button', role: 'tab', 'aria-selected': index === 0 ? 'true' : 'false' }, label);
    tab.addEventListener('click', () => {
      for (const other of tabs) other.setAttribute('aria-selected', other === tab ? 'true' : 'false');
    });
    return tab;
  });
  const keys = [];
  app.append(...tabs);
  app.addEventListener('keydown', (event) => keys.push(event.key));
  const { press } = navigation(app);
  press(RB);
  assert.equal(tabs[1].getAttribute('aria-selected'), 'true');
  press(RB);
  assert.equal(tabs[0].getAttribute('aria-selected'), 'true');
  press(B);
  assert.deepEqual(keys, ['Escape']);
});

test('during a match only an open arena panel has the controller, and its own back closes it', () => {
  const app = document.getElementById('app');
  const menu = makeElement('div', makeElement('button', { type: 'button' }, 'Config'));
  let open = false;
  let backs = 0;
  const { nav, press } = navigation(app);
  const giveBack = nav.arenaPanels(() => (open ? { element: menu, back: () => { backs += 1; open = false; } } : null));
  app.append(menu);
  assert.equal(nav.owns(), false);
  press(DOWN);
  assert.equal(document.activeElement, document.body, 'the match has the controller');
  open = true;
  assert.equal(nav.owns(), true);
  press(DOWN);
  assert.equal(document.activeElement.textContent, 'Config');
  press(B);
  assert.equal(backs, 1);
  giveBack();
  assert.equal(nav.owns(), true, 'after the match the page has it again');
});

test('no controller, or one that throws, does nothing', () => {
  const app = document.getElementById('app');
  app.append(makeElement('button', { type: 'button' }, 'Play'));
  for (const getGamepads of [() => [], () => { throw new Error('no'); }, () => [null, null]]) {
    const nav = new PadNavigation({ getGamepads, root: () => app, requestFrame: () => 1, cancelFrame() {} });
    nav.start();
    nav.step();
    nav.step();
    assert.equal(document.activeElement, document.body);
    nav.stop();
  }
});

test('A on a text field opens the on-screen keyboard: the d-pad marks keys, A types, LB deletes, RB spaces, B closes', () => {
  const app = document.getElementById('app');
  const field = makeElement('input', { type: 'text', name: 'say', maxlength: 4 });
  const typed = [];
  field.addEventListener('input', () => typed.push(field.value));
  app.append(field);
  const { press, nav } = navigation(app);
  press(DOWN);
  press(A);
  const keyboard = document.querySelector('.pad-keyboard');
  assert.ok(keyboard, 'the keyboard opens');
  assert.equal(nav.owns(), true);
  assert.equal(keyboard.querySelector('.pad-key-at').textContent, 'q', 'it starts on the first letter');
  press(A);
  press(RIGHT);
  press(A);
  press(RB);
  press(LB);
  press(UP);
  press(A);
  assert.deepEqual(typed, ['q', 'qw', 'qw ', 'qw', 'qw2']);
  press(A);
  press(A);
  assert.equal(field.value, 'qw22', 'the field\'s length limit holds');
  assert.equal(document.activeElement, field, 'the field keeps the focus');
  press(B);
  assert.equal(document.querySelector('.pad-keyboard'), null);
  press(B);
  assert.equal(field.value, 'qw22', 'the second B is the panel\'s back, not a key');
});

test('the keyboard\'s Shift types capitals, and Enter closes it and gives the field an Enter', () => {
  const app = document.getElementById('app');
  const field = makeElement('input', { type: 'text' });
  const keys = [];
  field.addEventListener('keydown', (event) => keys.push(event.code));
  app.append(field);
  const { press } = navigation(app);
  press(DOWN);
  press(A);
  for (let step = 0; step < 3; step += 1) press(DOWN);
  assert.equal(document.querySelector('.pad-key-at').dataset.key, 'Shift');
  press(A);
  press(UP);
  press(A);
  assert.equal(field.value, 'Z');
  press(DOWN);
  press(RIGHT);
  press(RIGHT);
  press(RIGHT);
  assert.equal(document.querySelector('.pad-key-at').dataset.key, 'Enter');
  press(A);
  assert.deepEqual(keys, ['Enter']);
  assert.equal(document.querySelector('.pad-keyboard'), null);
});

test('the keyboard closes when its field goes away', () => {
  const app = document.getElementById('app');
  const box = makeElement('div', makeElement('input', { type: 'text' }));
  app.append(box);
  const { press, nav } = navigation(app);
  press(DOWN);
  press(A);
  assert.ok(document.querySelector('.pad-keyboard'));
  box.hidden = true;
  nav.step();
  assert.equal(document.querySelector('.pad-keyboard'), null);
  nav.stop();
});
