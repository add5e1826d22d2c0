// The controls panel on happy-dom: a click on an action's key waits for the next key or mouse
// button and binds it (taking it from the action that had it, refusing fixed keys), Delete
// takes it off, Escape stops waiting and, once nothing waits, closes the panel; the preset,
// the look keys and the mouse settings are stored.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { installPage } from './dom-env.js';

installPage({ body: '' });
const { openControlsPanel } = await import('../../../web/shell/controls-panel.js');
const input = await import('../../../web/input/index.js');

const panel = () => document.querySelector('.controls-panel');
const keyButton = (action, position) => panel().querySelector(`.controls-key[data-action="${action}"][data-position="${position}"]`);
const press = (code) => globalThis.dispatchEvent(new KeyboardEvent('keydown', { code, key: code, bubbles: true, cancelable: true }));
const note = () => panel().querySelector('.controls-note').textContent;

beforeEach(() => {
  document.querySelector('.controls-close')?.click();
  localStorage.clear();
  input.resetBindings();
});

test('a key binds to the action waiting, leaving the one that had it; fixed keys are refused', () => {
  openControlsPanel();
  assert.equal(keyButton('jump', 0).textContent, 'Space');
  keyButton('jump', 0).click();
  assert.equal(keyButton('jump', 0).textContent, 'Press a key…');
  press('KeyE');
  assert.deepEqual(input.bindings().jump, ['KeyE']);
  assert.deepEqual(input.bindings().use, [], 'E left "use"');
  assert.equal(note(), 'E was taken from "Use (doors, lifts; rise as a ghost)".');
  assert.equal(keyButton('jump', 0).textContent, 'E');
  assert.match(JSON.parse(localStorage.getItem('cv.keys')).jump.join(), /KeyE/, 'stored');

  keyButton('crouch', 1).click();
  press('KeyM');
  assert.equal(note(), 'M is fixed (mute).');
  assert.deepEqual(input.bindings().crouch, ['KeyC']);

  keyButton('crouch', 0).click();
  press('Delete');
  assert.deepEqual(input.bindings().crouch, []);
  assert.equal(keyButton('crouch', 0).textContent, '-');
});

test('a mouse button binds too; Escape stops waiting, then closes the panel', () => {
  openControlsPanel();
  keyButton('cast', 1).click();
  const waitingButton = keyButton('cast', 1);
  waitingButton.dispatchEvent(new MouseEvent('mousedown', { button: 4, bubbles: true, cancelable: true }));
  waitingButton.dispatchEvent(new MouseEvent('click', { button: 4, bubbles: true, cancelable: true }));
  assert.deepEqual(input.bindings().cast, ['Mouse0', 'Mouse4']);
  assert.notEqual(keyButton('cast', 1).textContent, 'Press a key…', 'the press that bound does not start waiting again');
  assert.equal(keyButton('cast', 1).textContent, 'Mouse forward');

  keyButton('run', 0).click();
  press('Escape');
  assert.ok(panel(), 'Escape only stopped the waiting');
  assert.equal(keyButton('run', 0).textContent, 'Shift');
  press('Escape');
  assert.equal(panel(), null, 'a second Escape closes it');
});

test('the preset, the look keys and the mouse are stored; the note on the browser\'s own keys', () => {
  openControlsPanel();
  const [presetRow, rateRow, stepRow] = [...panel().querySelectorAll('select')];
  presetRow.value = 'classic';
  presetRow.dispatchEvent(new Event('change'));
  assert.equal(input.keyPreset(), 'classic');
  assert.equal(keyButton('jump', 0).textContent, 'A', 'the table follows the preset');
  const labelOf = (action) => keyButton(action, 0).parentElement.querySelector('.controls-label').textContent;
  assert.equal(labelOf('forward'), 'Move forward also on right click (held)', 'the preset\'s note beside its difference');
  assert.equal(labelOf('back'), 'Move back');
  rateRow.value = '90';
  rateRow.dispatchEvent(new Event('change'));
  stepRow.value = '0';
  stepRow.dispatchEvent(new Event('change'));
  assert.deepEqual([localStorage.getItem('cv.keys.lookRate'), localStorage.getItem('cv.keys.lookStep')], ['90', '0']);
  const sensitivity = panel().querySelector('input[type="number"]');
  sensitivity.value = '2.5';
  sensitivity.dispatchEvent(new Event('change'));
  assert.equal(input.mouseSettings().sensitivity, 2.5);

  assert.equal(panel().querySelector('.controls-lock-note').textContent,
    'Some browsers use Ctrl+Tab to switch tabs; play in fullscreen to keep those keys in the game.');
});
