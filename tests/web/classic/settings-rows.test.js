// The Classic settings rows: choices wrap at both ends, volumes stop at 0 % and 100 %, and
// the rows of the page's settings cycle the values their owners keep.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { classicSettingsRows } from '../../../web/classic/settings/classic-settings-rows.js';
import { settingsLayout } from '../../../web/classic/settings/settings-layout.js';
import { SECTIONS, cycleChoice, stepVolume } from '../../../web/classic/settings/settings-rows.js';

/** Settings kept in plain records, as their owners would keep them. */
function sources({ mode = 'classic', wide = null } = {}) {
  const state = {
    mode, font: 'readable', wide,
    sound: { master: 1, effects: 0, music: 0.7, muted: false, screams: 'all', screamLimit: 'auto', announcer: true },
    prefs: new Map(), team: { teamColours: 'normal', teamMarks: true, allyBars: 'clerics' },
  };
  return {
    state,
    sources: {
      mode: () => state.mode,
      setMode: (next) => { state.mode = next; },
      wideTavern: wide === null ? null : { get: () => state.wide, set: (on) => { state.wide = on; } },
      font: () => state.font,
      setFont: (style) => { state.font = style; },
      sound: () => state.sound,
      setSound: (change) => { state.sound = { ...state.sound, ...change }; },
      prefs: { get: (name) => state.prefs.get(name) ?? '', set: (name, text) => state.prefs.set(name, text) },
      teamColours: () => state.team,
      setTeamColours: (change) => { state.team = { ...state.team, ...change }; },
    },
  };
}

/** @param {ReturnType<typeof sources>['sources']} given @param {string} label */
const row = (given, label) => classicSettingsRows(given).find((entry) => entry.label === label);

describe('cycling', () => {
  test('choices wrap both ways; an unknown value steps from the first', () => {
    const values = ['a', 'b', 'c'];
    assert.equal(cycleChoice(values, 'c', 1), 'a');
    assert.equal(cycleChoice(values, 'a', -1), 'c');
    assert.equal(cycleChoice(values, 'x', 1), 'b');
  });

  test('volumes step by 10 and stay within 0 and 100', () => {
    assert.equal(stepVolume(100, 1), 100);
    assert.equal(stepVolume(0, -1), 0);
    assert.equal(stepVolume(40, 1), 50);
    assert.equal(stepVolume(44, -1), 30, 'a value between steps rounds to a step first');
    assert.equal(stepVolume(Number.NaN, 1), 10);
  });
});

describe('the page rows', () => {
  test('Interface forwards from Hybrid gives Modern, backwards from Modern gives Hybrid', () => {
    const { state, sources: given } = sources({ mode: 'hybrid' });
    assert.equal(row(given, 'Interface').value, 'Hybrid');
    row(given, 'Interface').next();
    assert.equal(state.mode, 'modern');
    row(given, 'Interface').prev();
    assert.equal(state.mode, 'hybrid');
  });

  test('master volume at 100 % stays; effects at 0 % stays; music steps', () => {
    const { state, sources: given } = sources();
    assert.equal(row(given, 'Master volume').value, '100 %');
    row(given, 'Master volume').next();
    assert.equal(state.sound.master, 1);
    row(given, 'Effects').prev();
    assert.equal(state.sound.effects, 0);
    row(given, 'Music').next();
    assert.equal(state.sound.music, 0.8);
  });

  test('Wide tavern shows only where it applies; Sound reads "Off (M)" when muted', () => {
    assert.equal(row(sources().sources, 'Wide tavern'), undefined);
    const { state, sources: given } = sources({ mode: 'hybrid', wide: false });
    assert.equal(row(given, 'Wide tavern').value, 'Off');
    row(given, 'Wide tavern').next();
    assert.equal(state.wide, true);
    row(given, 'Sound').next();
    assert.equal(row(given, 'Sound').value, 'Off (M)');
  });

  test('rows keep the section order and stored settings come back as their labels', () => {
    const { state, sources: given } = sources();
    const rows = classicSettingsRows(given);
    const order = rows.map((entry) => SECTIONS.indexOf(entry.section));
    assert.deepEqual(order, [...order].sort((a, b) => a - b));
    state.prefs.set('view.perspective', '0');
    assert.equal(row(given, 'Look up/down (V)').value, 'Horizon shift');
    row(given, 'Team colours').prev();
    assert.equal(state.team.teamColours, 'safe');
    assert.equal(row(given, 'Team colours').value, 'Colourblind');
    row(given, 'Invert mouse Y').next();
    assert.equal(state.prefs.get('mouse.invertY'), '1', 'off when unset, so forwards from Off wraps to On');
  });
});

describe('the list layout', () => {
  test('the study panel: labels, the value column and steps kept between 17 and 24', () => {
    const layout = settingsLayout({ x: 120, y: 60, w: 400, h: 360 }, 10);
    assert.equal(layout.labelX, 136);
    assert.equal(layout.valueX, 330);
    assert.equal(layout.top, 98);
    assert.equal(layout.pages, 1);
    assert.ok(layout.step >= 17 && layout.step <= 24);
  });

  test('more rows than fit are paged; a low panel starts higher', () => {
    const many = settingsLayout({ x: 120, y: 60, w: 400, h: 360 }, 40);
    assert.equal(many.step, 17);
    assert.ok(many.pages >= 3);
    assert.equal(many.pages, Math.ceil(40 / many.perPage));
    const low = settingsLayout({ x: 0, y: 0, w: 300, h: 300 }, 5);
    assert.equal(low.low, true);
    assert.equal(low.top, 32);
    assert.equal(low.valueX, 165);
  });
});
