// The arena's own rows of the Classic settings list: they sit in their sections in the list's
// order, cycle the values the heads-up display, the chat and the settings store keep, and the
// arena-only rows show only in an arena.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { defaultChatSettings } from '../../../web/hud/chat-settings.js';
import { HudSettings } from '../../../web/hud/hud-settings.js';
import { classicSettingsRows } from '../../../web/classic/settings/classic-settings-rows.js';
import { pageSettingsRows } from '../../../web/classic/settings/page-settings.js';
import { stepSensitivity } from '../../../web/classic/settings/settings-rows.js';
import { mouseSettings, onMouseSettingsChange, spellSwitches } from '../../../web/input/settings.js';

/** The page's settings in plain records, with the arena's sources. @param {boolean} arena */
function sources(arena) {
  const prefs = new Map();
  const store = { get: (name) => prefs.get(name) ?? '', set: (name, text) => prefs.set(name, String(text)) };
  const state = { chat: defaultChatSettings(), team: { teamColours: 'normal', teamMarks: true, allyBars: 'clerics' } };
  const sound = { master: 1, effects: 1, music: 1, muted: false, screams: 'all', screamLimit: 'auto', announcer: true };
  return {
    prefs,
    state,
    given: {
      mode: () => 'classic', setMode: () => {}, wideTavern: null, font: () => 'original', setFont: () => {},
      sound: () => sound, setSound: () => {}, prefs: store,
      teamColours: () => state.team, setTeamColours: () => {},
      hud: {
        hud: new HudSettings(store),
        chat: { get: () => state.chat, set: (next) => { state.chat = next; } },
        prefs: store,
        chatKey: () => '`',
        arena,
      },
    },
  };
}

const labels = (given) => classicSettingsRows(given).map((row) => row.label);
const row = (given, label) => classicSettingsRows(given).find((entry) => entry.label === label);

describe('the arena rows of the settings list', () => {
  test('they stand in their sections in the list\'s order; the arena-only ones only in an arena', () => {
    const inArena = labels(sources(true).given);
    const inStudy = labels(sources(false).given);
    const order = ['Render scale', 'Mouse sensitivity', 'Invert mouse Y', 'Wheel changes spell', 'Confirm leave (L)',
      'Chat shows', 'Repeated lines', 'Cast-blocked msgs', 'Chat times', 'Scoreboard bots', 'Announcer voices', 'Feat prints', 'Team colours', 'Ally health bars',
      'Hit marker', 'Kill banners', 'Hit sound', 'Hit text', 'Hit text size', 'Hit text position', 'Fun exp pops',
      'Vial colours', 'Resists & armour', 'Wall counter', 'Heal-miss text', 'Others\' spell skins', 'Spree announcements', 'Arena feed', 'Arena feed size'];
    const at = order.map((label) => inArena.indexOf(label));
    assert.ok(at.every((index) => index >= 0), `every row is there: ${inArena}`);
    assert.deepEqual(at, [...at].sort((a, b) => a - b));
    assert.ok(!inStudy.includes('Chat times') && !inStudy.includes('Scoreboard bots'));
    assert.ok(inStudy.includes('Hit marker') && inStudy.includes('Arena feed'));
  });

  test('each row cycles the value its owner keeps', () => {
    const cases = [
      { label: 'Hit marker', shown: ['On', 'Off'], stored: () => ['prefs', 'hud.hitMarker', '0'] },
      { label: 'Hit text', shown: ['Off', 'On'], stored: () => ['prefs', 'hud.hitText', '1'] },
      { label: 'Hit text size', shown: ['Medium', 'Large'], stored: () => ['prefs', 'hud.hitTextSize', 'large'] },
      { label: 'Vial colours', shown: ['Original', 'Old school'], stored: () => ['prefs', 'vials', 'oldschool'] },
      { label: 'Arena feed', shown: ['Off', 'Kills & deaths'], stored: () => ['prefs', 'hud.arenaFeed', 'kills'] },
      { label: 'Arena feed size', shown: ['Medium (6)', 'Large (7)'], stored: () => ['prefs', 'hud.arenaFeedSize', 'large'] },
      { label: 'Scoreboard bots', shown: ['Hidden', 'Shown'], stored: () => ['prefs', 'sb.bots', '1'] },
      { label: 'Chat shows', shown: ['Everything', 'Chat + kills'], stored: () => ['chat', 'classic', 'chatkills'] },
      { label: 'Chat times', shown: ['Off', 'On'], stored: () => ['chat', 'classicTimes', true] },
      { label: 'Repeated lines', shown: ['As one (x5)', 'Each'], stored: () => ['chat', 'collapse', false] },
      { label: 'Cast-blocked msgs', shown: ['On', 'Off'], stored: () => ['prefs', 'hud.castWarnings', '0'] },
      { label: 'Feat prints', shown: ['Default', 'Longer (x2)'], stored: () => ['prefs', 'featPopups', 'longer'] },
      { label: 'Confirm leave (L)', shown: ['On', 'Off'], stored: () => ['prefs', 'leaveConfirm', '0'] },
      { label: 'Mouse sensitivity', shown: ['x1.0', 'x1.1'], stored: () => ['prefs', 'mouse.sensitivity', '1.1'] },
    ];
    for (const { label, shown, stored } of cases) {
      const { prefs, state, given } = sources(true);
      assert.equal(row(given, label).value, shown[0], label);
      row(given, label).next();
      assert.equal(row(given, label).value, shown[1], label);
      const [owner, key, value] = stored();
      assert.equal(owner === 'prefs' ? prefs.get(key) : state.chat[key], value, label);
      row(given, label).prev();
      assert.equal(row(given, label).value, shown[0], `${label} back`);
    }
  });

  test('an unknown stored feed value reads as the default; the chat filter names its key', () => {
    const { prefs, given } = sources(true);
    prefs.set('cv.unused', 'x');
    prefs.set('hud.arenaFeed', 'loud');
    prefs.set('hud.arenaFeedSize', 'huge');
    assert.equal(row(given, 'Arena feed').value, 'Off');
    assert.equal(row(given, 'Arena feed size').value, 'Medium (6)');
    row(given, 'Arena feed').prev();
    assert.equal(prefs.get('hud.arenaFeed'), 'all', 'backwards from Off wraps to Everything');
    assert.equal(row(given, 'Chat shows').note, '(` key)');
  });
});

test('the mouse sensitivity steps by 0.1 within 0.2 and 4', () => {
  assert.equal(stepSensitivity(1, 1), 1.1);
  assert.equal(stepSensitivity(4, 1), 4);
  assert.equal(stepSensitivity(0.2, -1), 0.2);
  assert.equal(stepSensitivity(1.04, -1), 0.9, 'a value between steps rounds to a step first');
  assert.equal(stepSensitivity(Number.NaN, 1), 1.1);
});

test('the page rows change the input settings through their owner, so a running arena follows at once', () => {
  const heard = [];
  const stop = onMouseSettingsChange((settings) => heard.push(settings));
  const rows = () => pageSettingsRows({ smallTouch: false, arena: true });
  const invert = mouseSettings().invertY;
  rows().find((row) => row.label === 'Invert mouse Y').next();
  assert.equal(mouseSettings().invertY, !invert);
  rows().find((row) => row.label === 'Mouse sensitivity').next();
  assert.equal(heard.length, 2, 'the listeners heard both');
  const wheel = spellSwitches().wheelSpells;
  rows().find((row) => row.label === 'Wheel changes spell').next();
  assert.equal(spellSwitches().wheelSpells, !wheel);
  stop();
});
