// The controller's rules beyond padInput: the held scoreboard's scroll, what the menu button
// opens, the tip card's button, low health, the navigation's focus steps, and controller mode's
// stored switches.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  BUTTONS, boardScroll, bindPadButton, createInputSettings, controllerModeOn, defaultPadBindings, focusStep, lowHealth, padMenuChoice,
  tipCardButton,
} from '../../../web/input/index.js';
import { memoryPrefs, throwingPrefs } from './prefs.js';

test('the right stick scrolls a held scoreboard beyond 0.25, 900 pixels a second at full push', () => {
  for (const [stick, seconds, pixels] of [
    [0.25, 1, 0], [-0.2, 1, 0], [0.26, 1, 234], [1, 0.5, 450], [-1, 0.1, -90], [Number.NaN, 1, 0], [1, Number.NaN, 0],
  ]) {
    assert.ok(Math.abs(boardScroll(stick, seconds) - pixels) < 1e-9, `${stick} for ${seconds} s`);
  }
});

test('the menu button opens the options only in controller mode, in the Modern look, with the menu shut', () => {
  const base = { controllerMode: true, classic: false, optionsShown: true, menuOpen: false };
  for (const [facts, choice] of [
    [base, 'options'],
    [{ ...base, controllerMode: false }, 'menu'],
    [{ ...base, classic: true }, 'menu'],
    [{ ...base, optionsShown: false }, 'menu'],
    [{ ...base, menuOpen: true }, 'menu'],
  ]) {
    assert.equal(padMenuChoice(facts), choice, JSON.stringify(facts));
  }
});

describe('tipCardButton', () => {
  test('R3 by default, since no action uses it', () => {
    assert.equal(tipCardButton(defaultPadBindings()), BUTTONS.R_STICK);
  });
  test('with R3 bound, L3 when free, then Back; none when all three are used', () => {
    const r3 = bindPadButton(defaultPadBindings(), 'torch', 0, BUTTONS.R_STICK, 'xbox').bindings;
    assert.equal(tipCardButton(r3), null, 'L3 runs and Back shows the scoreboard by default');
    const backFree = { ...r3, scoreboard: [BUTTONS.Y] };
    assert.equal(tipCardButton(backFree), BUTTONS.BACK);
    assert.equal(tipCardButton({ ...backFree, run: [] }), BUTTONS.L_STICK);
  });
  test('odd bindings read as no buttons', () => {
    assert.equal(tipCardButton(/** @type {any} */ (null)), BUTTONS.R_STICK);
    assert.equal(tipCardButton(/** @type {any} */ ({ cast: 'x' })), BUTTONS.R_STICK);
  });
});

test('low health: alive and below a quarter of the maximum', () => {
  for (const [vitals, low] of [
    [{ hp: 24, maxHp: 100 }, true],
    [{ hp: 25, maxHp: 100 }, false],
    [{ hp: 10, maxHp: 100, dead: true }, false],
    [{ hp: 0, maxHp: 100 }, false],
    [{ hp: 5, maxHp: 0 }, false],
    [{ hp: Number.NaN, maxHp: 100 }, false],
    [null, false],
  ]) {
    assert.equal(lowHealth(vitals), low, JSON.stringify(vitals));
  }
});

test('focus steps wrap both ways and start at an end from no focus', () => {
  for (const [count, index, step, next] of [
    [3, 0, 1, 1], [3, 2, 1, 0], [3, 0, -1, 2], [3, -1, 1, 0], [3, -1, -1, 2], [3, 7, 1, 0], [0, -1, 1, -1], [1, 0, 1, 0],
  ]) {
    assert.equal(focusStep(count, index, /** @type {1 | -1} */ (step)), next, `${count} controls, from ${index} by ${step}`);
  }
});

describe('controller mode', () => {
  test('on only when chosen and allowed; vibration off unless "1"', () => {
    for (const [entries, on, rumble] of [
      [{}, false, false],
      [{ 'cv.controllerMode': '1' }, true, false],
      [{ 'cv.controllerMode': '1', 'cv.controllerBetaAllowed': '0' }, false, false],
      [{ 'cv.controllerMode': '1', 'cv.controllerBetaAllowed': 'yes', 'cv.padRumble': '1' }, true, true],
      [{ 'cv.controllerMode': 'true', 'cv.padRumble': 'on' }, false, false],
    ]) {
      const mode = createInputSettings(memoryPrefs(entries).prefs).controllerMode();
      assert.equal(controllerModeOn(mode), on, JSON.stringify(entries));
      assert.equal(mode.rumble, rumble, JSON.stringify(entries));
    }
  });

  test('saving merges the change, stores "1" or "0" and tells the listeners', () => {
    const { prefs, storage } = memoryPrefs({ 'cv.padRumble': '1' });
    const settings = createInputSettings(prefs);
    const heard = [];
    settings.onControllerModeChange((mode) => heard.push(controllerModeOn(mode)));
    settings.saveControllerMode({ chosen: true, rumble: /** @type {any} */ ('no') });
    assert.deepEqual(settings.controllerMode(), { chosen: true, allowed: true, rumble: true });
    assert.equal(storage.getItem('cv.controllerMode'), '1');
    settings.saveControllerMode({ allowed: false });
    assert.equal(storage.getItem('cv.controllerBetaAllowed'), '0');
    assert.deepEqual(heard, [true, false]);
  });

  test('storage that fails keeps the change for this run', () => {
    const settings = createInputSettings(throwingPrefs());
    settings.saveControllerMode({ chosen: true });
    assert.equal(controllerModeOn(settings.controllerMode()), true);
  });
});
