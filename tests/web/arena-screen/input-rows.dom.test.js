// The shared input rows and the touch settings on happy-dom: vibration off and its strength,
// the dead zones stored in percent and reset, and the touch preferences handed on as changed.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let rows;
let touchSettingsPanel;
let input;

before(async () => {
  installPage();
  rows = await import('../../../web/arena-screen/input-rows.js');
  ({ touchSettingsPanel } = await import('../../../web/arena-screen/touch-settings.js'));
  input = await import('../../../web/input/index.js');
});

beforeEach(() => {
  document.body.innerHTML = '';
});

const change = (element, value, type = 'change') => {
  element.value = value;
  element.dispatchEvent(new Event(type));
};

test('the vibration row turns vibration off and picks its strength', () => {
  const row = rows.vibrationRow();
  const select = row.querySelector('select');
  assert.equal(select.value, 'medium');
  change(select, 'off');
  assert.equal(input.vibrationSettings().on, false);
  change(select, 'strong');
  assert.deepEqual({ ...input.vibrationSettings() }, { on: true, strength: 'strong' });
  assert.equal(rows.vibrationRow().querySelector('select').value, 'strong', 'a new row shows what is stored');
});

test('dead zones are stored in percent, kept within 0 to 50, and reset to the defaults', () => {
  const [left, , trigger, reset] = rows.deadZoneRows();
  change(left.querySelector('input'), '35', 'input');
  assert.equal(input.deadZones().left, 0.35);
  assert.equal(left.querySelector('.input-value').textContent, '35%');
  assert.equal(localStorage.getItem('cv.pad.deadzones'), JSON.stringify({ left: 35, right: 20, trigger: 35 }));
  change(trigger.querySelector('input'), '80', 'input');
  assert.equal(input.deadZones().trigger, 0.5);
  reset.click();
  assert.deepEqual({ ...input.deadZones() }, { left: 0.2, right: 0.2, trigger: 0.35 });
  assert.equal(left.querySelector('input').value, '20');
  assert.equal(localStorage.getItem('cv.pad.deadzones'), null);
});

test('the touch settings hand on each change and close with Done', () => {
  const changes = [];
  let done = 0;
  const prefs = { sensX: 1.2, sensY: 1, accel: 0, tapCasts: false, runToggle: false, leftCast: false, quick: [0, 1, 2, 3] };
  const panel = touchSettingsPanel(prefs, (next) => changes.push(next), () => { done += 1; });
  const sensX = panel.querySelector('select[name="touch-sensX"]');
  assert.equal(sensX.value, '1.15', 'the nearest offered step');
  change(sensX, '2');
  change(panel.querySelector('input[name="touch-accel"]'), '0.5', 'input');
  const run = panel.querySelector('input[name="touch-runToggle"]');
  run.checked = true;
  run.dispatchEvent(new Event('change'));
  panel.querySelector('.tc-settings-done').click();
  assert.deepEqual(changes, [{ sensX: 2 }, { accel: 0.5 }, { runToggle: true }]);
  assert.equal(done, 1);
});
