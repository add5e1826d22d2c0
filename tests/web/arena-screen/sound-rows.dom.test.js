// The sound rows of the arena's settings panel on happy-dom, over an engine on the fake audio
// context: they show the engine's settings, change them, and follow a change made elsewhere.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { engineWith } from '../audio/engine-harness.js';
import { installPage } from '../shell/dom-env.js';

let ArenaMenu;

before(async () => {
  installPage();
  ({ ArenaMenu } = await import('../../../web/arena-screen/arena-menu.js'));
});

const rowsOf = (menu) => Object.fromEntries([...menu.panel.querySelectorAll('label.menu-row')].map((row) => [row.querySelector('span').textContent, row.querySelector('select')]));
/** @param {HTMLSelectElement} select @param {string} value */
function choose(select, value) {
  select.value = value;
  select.dispatchEvent(new Event('change'));
}

test('the panel\'s sound rows show, change and follow the engine\'s settings', async () => {
  const { engine } = await engineWith();
  engine.set({ master: 0.8, effects: 0.4, music: 0.7, muted: false });
  const menu = new ArenaMenu({ input: { releaseAll() {} }, leave() {}, view: { fit() {} }, session: { voiceOn: false, onVoice: () => () => {} }, audio: engine });
  const rows = rowsOf(menu);
  assert.deepEqual(['Sound', 'Master volume', 'Effects', 'Music'].map((label) => rows[label]?.value), ['on', '80', '40', '70']);
  choose(rows.Music, '30');
  choose(rows.Effects, '0');
  choose(rows.Sound, 'off');
  assert.deepEqual({ music: engine.settings.music, effects: engine.settings.effects, muted: engine.settings.muted }, { music: 0.3, effects: 0, muted: true });
  engine.toggleMute();
  assert.equal(rows.Sound.value, 'on', 'M elsewhere shows here');
  menu.dispose();
  engine.toggleMute();
  assert.equal(rows.Sound.value, 'on', 'a disposed panel follows nothing');
});

test('without a sound engine the panel holds only the view rows', () => {
  const menu = new ArenaMenu({ input: { releaseAll() {} }, leave() {}, view: { fit() {} }, session: { voiceOn: false, onVoice: () => () => {} }, audio: null });
  assert.deepEqual(Object.keys(rowsOf(menu)), ['Render scale', 'If Auto keeps changing', 'Renderer', 'Graphics']);
  menu.dispose();
});
