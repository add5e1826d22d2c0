// The arena menu's view rows on happy-dom: the settle mode stored and handed to the automatic
// scale, the graphics profile stored, and the renderer rows shown only to whom the server
// offers the GPU renderer, under the label that says so.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let ArenaMenu;
let rendererRowLabel;

before(async () => {
  installPage();
  ({ ArenaMenu, rendererRowLabel } = await import('../../../web/arena-screen/arena-menu.js'));
});

beforeEach(() => localStorage.clear());

const rowsOf = (menu) => Object.fromEntries([...menu.panel.querySelectorAll('label.menu-row')].map((row) => [row.querySelector('span').textContent, row]));
const screen = (admin = false) => ({ input: { releaseAll() {} }, leave() {}, view: { fit() {}, autoScale: { settleMode: 'lower' } }, session: { isAdmin: admin, voiceOn: false, onVoice: () => () => {} }, audio: null });
/** @param {HTMLElement} row @param {string} value */
function choose(row, value) {
  const select = row.querySelector('select');
  select.value = value;
  select.dispatchEvent(new Event('change'));
}

test('the renderer row\'s label by the server\'s offer and the player\'s rights', () => {
  for (const [offer, admin, label] of [
    ['everyone', false, 'Renderer'], ['everyone', true, 'Renderer'],
    ['admins', true, 'GPU renderer (admin test)'], ['admins', false, null],
    ['off', true, null], ['odd', true, null],
  ]) assert.equal(rendererRowLabel(offer, admin), label, `${offer}, admin ${admin}`);
});

test('the settle mode is stored and taken by the automatic scale at once; the graphics profile is stored', () => {
  const given = screen();
  const menu = new ArenaMenu(given);
  const rows = rowsOf(menu);
  assert.equal(rows['If Auto keeps changing'].querySelector('select').value, 'lower');
  assert.deepEqual([...rows['If Auto keeps changing'].querySelectorAll('option')].map((option) => option.textContent), ['Hold lower size', 'Hold Retail']);
  choose(rows['If Auto keeps changing'], 'retail');
  assert.equal(localStorage.getItem('cv.view.autoSettle'), 'retail');
  assert.equal(given.view.autoScale.settleMode, 'retail');
  assert.deepEqual([...rows.Graphics.querySelectorAll('option')].map((option) => option.textContent), ['Enhanced', 'Classic', 'Low']);
  choose(rows.Graphics, 'low');
  assert.equal(localStorage.getItem('cv.graphics'), 'low');
  assert.equal(new ArenaMenu(screen()).panel.querySelector('label.menu-row:nth-child(2) select').value, 'retail', 'a new menu reads the stored mode');
  menu.dispose();
});

test('the renderer and graphics rows show as the page\'s offer allows (everyone by default)', () => {
  const menu = new ArenaMenu(screen());
  const rows = rowsOf(menu);
  assert.deepEqual([rows.Renderer.hidden, rows.Graphics.hidden], [false, false]);
  menu.dispose();
});

test('Controls in the Config panel closes the menu and opens the controls panel', async () => {
  const { isControlsPanelOpen } = await import('../../../web/shell/controls-panel.js');
  const menu = new ArenaMenu(screen());
  menu.toggleOptions();
  assert.equal(menu.isOpen(), true);
  menu.panel.querySelector('button.menu-controls').click();
  assert.equal(menu.isOpen(), false);
  assert.equal(isControlsPanelOpen(), true);
  assert.ok(document.querySelector('.controls-panel .controls-key[data-action="cast"]'));
  document.querySelector('.controls-close').click();
  assert.equal(isControlsPanelOpen(), false);
  menu.dispose();
});

test('the Chat box row puts the chat box back at its default place', () => {
  let resets = 0;
  const menu = new ArenaMenu({ ...screen(), chatBox: { resetPlace: () => { resets += 1; } } });
  const button = menu.panel.querySelector('button.chat-reset');
  assert.equal(button.textContent, 'Reset chat position');
  assert.equal(button.title, 'Back to its default size and place (bottom left)');
  button.click();
  assert.equal(resets, 1);
  menu.dispose();
});

test('the Voice button follows the server\'s voice state and stops listening when the menu goes', () => {
  const listeners = new Set();
  const session = { voiceOn: false, onVoice: (listener) => { listeners.add(listener); return () => listeners.delete(listener); } };
  const menu = new ArenaMenu({ ...screen(), session });
  const voice = menu.element.querySelector('.voice-wrap .voice');
  assert.equal(voice.hidden, true);
  session.voiceOn = true;
  for (const listener of listeners) listener({ on: true });
  assert.equal(voice.hidden, false);
  menu.dispose();
  assert.equal(listeners.size, 0);
  assert.equal(menu.element.querySelector('.voice'), null);
});
