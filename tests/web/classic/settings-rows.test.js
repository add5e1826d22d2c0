// The Classic settings rows: choices wrap at both ends, volumes stop at 0 % and 100 %, and
// the rows of the page's settings cycle the values their owners keep.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { classicSettingsRows } from '../../../web/classic/settings/classic-settings-rows.js';
import { settingsLayout, settingsLinkPlaces } from '../../../web/classic/settings/settings-layout.js';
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

/** The owners of the view's and the arena's settings, kept in plain records, beside the ones above. */
function arenaSources({ mode = 'classic', character = '', steepUsable = true } = {}) {
  const base = sources({ mode });
  const { state } = base;
  Object.assign(state, {
    graphics: 'classic',
    chat: new Map([['', { tab: 'all', classic: 'all', collapse: true, perCharacter: false }]]),
    voiceHidden: false, hud: new Map(), characterArt: 'enhanced', fullscreen: false,
  });
  const hudDefaults = { 'hud.hitMarker': '1', 'hud.hitSound': '0', 'hud.hitTextSize': 'medium', 'hud.classicVials': '0', vials: 'original' };
  const given = {
    ...base.sources,
    fullscreen: { get: () => state.fullscreen, set: (on) => { state.fullscreen = on; } },
    graphics: {
      get: () => state.graphics, set: (value) => { state.graphics = value; },
      profiles: [{ value: 'classic', label: 'Classic', tip: 'steps' }, { value: 'enhanced', label: 'Enhanced', tip: 'smooth' }, { value: 'low', label: 'Low', tip: 'slow chips' }],
    },
    steep: { degrees: 65, usable: steepUsable, fixedDegrees: 30 },
    hud: {
      hud: {
        on: (key) => (state.hud.get(key) ?? hudDefaults[key] ?? '1') === '1',
        choice: (key) => state.hud.get(key) ?? hudDefaults[key],
        text: (key) => state.hud.get(key) ?? hudDefaults[key] ?? '',
        set: (key, text) => state.hud.set(key, text),
      },
      chat: {
        get: () => ({ ...(state.chat.get(character) ?? state.chat.get('')) }),
        set: (settings) => state.chat.set(settings.perCharacter ? character : '', settings),
      },
      prefs: base.sources.prefs,
      chatKey: () => '`',
      arena: false,
      character,
      hybrid: mode === 'hybrid',
      chatTabs: () => [{ id: 'all', name: 'All' }, { id: 'chat', name: 'Chat' }],
      voice: { hidden: () => state.voiceHidden, setHidden: (hidden) => { state.voiceHidden = hidden; } },
      characterArt: { get: () => state.characterArt, set: (choice) => { state.characterArt = choice; } },
    },
  };
  return { state, sources: given };
}

describe('the view, chat and arena rows', () => {
  test('Fullscreen shows only where the page can go full screen', () => {
    assert.equal(row(sources().sources, 'Fullscreen'), undefined);
    const { state, sources: given } = arenaSources();
    assert.equal(row(given, 'Fullscreen').value, 'Off');
    row(given, 'Fullscreen').next();
    assert.equal(state.fullscreen, true);
  });

  test('"Auto, holds Retail" is the automatic scale that settles on Retail', () => {
    const { state, sources: given } = arenaSources();
    assert.equal(row(given, 'Render scale').value, 'Auto (55+ fps)');
    row(given, 'Render scale').next();
    assert.deepEqual([state.prefs.get('view.scale'), state.prefs.get('view.autoSettle')], ['auto', 'retail']);
    assert.equal(row(given, 'Render scale').value, 'Auto, holds Retail');
    row(given, 'Render scale').next();
    assert.equal(state.prefs.get('view.scale'), '100');
    row(given, 'Render scale').prev();
    row(given, 'Render scale').prev();
    assert.deepEqual([state.prefs.get('view.scale'), state.prefs.get('view.autoSettle')], ['auto', 'lower']);
  });

  test('mouse sensitivity stays within 0.2 and 4; the steep look shows its angle, or no arrows where it cannot be used', () => {
    const { state, sources: given } = arenaSources();
    state.prefs.set('mouse.sensitivity', '4');
    row(given, 'Mouse sensitivity').next();
    assert.equal(state.prefs.get('mouse.sensitivity'), '4');
    state.prefs.set('mouse.sensitivity', '0.2');
    row(given, 'Mouse sensitivity').prev();
    assert.equal(state.prefs.get('mouse.sensitivity'), '0.2');
    assert.equal(row(given, 'Steep look (exp.)').value, 'Off: 65°');
    row(given, 'Steep look (exp.)').next();
    assert.equal(state.prefs.get('mouse.steepLook'), '1');
    assert.equal(row(given, 'Steep look (exp.)').value, 'On: 65°');
    const fixed = row(arenaSources({ steepUsable: false }).sources, 'Steep look (exp.)');
    assert.deepEqual([fixed.value, fixed.prev, fixed.next], ['Off: 30°', undefined, undefined]);
  });

  test('the chat rows: a chosen character may keep its own settings; the filter names the chat-tab key', () => {
    assert.equal(row(arenaSources().sources, 'Chat settings for'), undefined, 'only with a character chosen');
    const { state, sources: given } = arenaSources({ character: 'Ember' });
    assert.equal(row(given, 'Chat settings for').value, 'All characters');
    row(given, 'Chat settings for').next();
    assert.equal(state.chat.get('Ember').perCharacter, true);
    assert.equal(row(given, 'Chat settings for').value, 'Ember only');
    assert.equal(row(given, 'Chat shows').note, '(` key)');
    row(given, 'Chat shows').prev();
    assert.equal(state.chat.get('Ember').classic, 'chat');
    assert.equal(state.chat.get('').classic, 'all', 'the shared settings stay');
    row(given, 'Repeated lines').next();
    assert.equal(row(given, 'Repeated lines').value, 'Each');
  });

  test('My voice indicator shows only when the server told it, and asks the server to change it', () => {
    const { sources: given } = arenaSources();
    assert.equal(row(given, 'My voice indicator'), undefined);
    const asked = [];
    given.hud.voiceMark = { get: () => true, set: (shown) => asked.push(shown) };
    assert.equal(row(given, 'My voice indicator').value, 'Shown');
    row(given, 'My voice indicator').next();
    assert.deepEqual(asked, [false]);
  });

  test('feat prints show their factor unless default; Hybrid adds the arena chat tab and the health bars', () => {
    const { state, sources: given } = arenaSources();
    assert.equal(row(given, 'Feat prints').value, 'Default');
    row(given, 'Feat prints').prev();
    assert.equal(state.prefs.get('featPopups'), 'shorter');
    assert.equal(row(given, 'Feat prints').value, 'Shorter (x0.5)');
    assert.equal(row(given, 'Health bars'), undefined);
    assert.equal(row(given, 'Arena chat tab'), undefined);
    const hybrid = arenaSources({ mode: 'hybrid' });
    assert.equal(row(hybrid.sources, 'Health bars').value, 'Modern');
    assert.match(row(hybrid.sources, 'Health bars').tip, /Classic's four tall vials/);
    row(hybrid.sources, 'Health bars').next();
    assert.equal(hybrid.state.hud.get('hud.classicVials'), '1');
    assert.equal(row(hybrid.sources, 'Arena chat tab').value, 'All');
  });

  test('the feedback and art switches write their owners; the sections keep the order of the list', () => {
    const { state, sources: given } = arenaSources();
    row(given, 'Hit marker').next();
    assert.equal(state.hud.get('hud.hitMarker'), '0');
    row(given, 'Hit sound').prev();
    assert.equal(state.hud.get('hud.hitSound'), '1');
    row(given, 'Exp. character sprites').next();
    assert.equal(state.characterArt, 'original');
    row(given, 'Arena feed').next();
    assert.equal(state.prefs.get('hud.arenaFeed'), 'kills');
    assert.equal(row(given, 'Arena feed size').value, 'Medium (6)');
    row(given, 'Voice button').next();
    assert.equal(state.voiceHidden, true);
    const labels = classicSettingsRows(given).filter((entry) => entry.section === 'Art and screen').map((entry) => entry.label);
    row(given, 'Cast-blocked msgs').next();
    assert.equal(state.prefs.get('hud.castWarnings'), '0');
    assert.deepEqual(labels, [
      'Vial colours', 'Exp. character sprites', 'Experimental spell FX', 'Resists & armour', 'Wall counter', 'Heal-miss text', 'Exp. arena textures',
      'Others\' spell skins',
      'Spree announcements', 'Arena feed', 'Arena feed size',
    ]);
    const chat = classicSettingsRows(given).filter((entry) => entry.section === 'Arena and chat').map((entry) => entry.label);
    assert.deepEqual(chat, ['Chat shows', 'Repeated lines', 'DM banners', 'Cast-blocked msgs', 'Voice button', 'Announcer voices', 'Feat prints']);
    const hybrid = classicSettingsRows(arenaSources({ mode: 'hybrid', character: 'Ember' }).sources).filter((entry) => entry.section === 'Arena and chat');
    assert.deepEqual(hybrid.map((entry) => entry.label).slice(0, 4), ['Chat settings for', 'Chat shows', 'Arena chat tab', 'Repeated lines']);
  });
});

describe('the link line', () => {
  const links = [{ width: 90 }, { width: 60 }, { width: 60, cornerWhenLow: true }, { width: 45 }];

  test('spaced evenly across the study panel, all on one line', () => {
    const panel = { x: 120, y: 60, w: 400, h: 360 };
    const places = settingsLinkPlaces(links, panel, settingsLayout(panel, 10));
    assert.deepEqual(places.map((place) => place.y), [390, 390, 390, 390]);
    assert.deepEqual(places.map((place) => place.x), [149, 268, 357, 446]);
  });

  test('in a low overlay "Arena types" moves to the top left', () => {
    const panel = { x: 40, y: 20, w: 400, h: 300 };
    const places = settingsLinkPlaces(links, panel, settingsLayout(panel, 10));
    assert.deepEqual(places[2], { x: 50, y: 28 });
    assert.deepEqual(new Set([places[0].y, places[1].y, places[3].y]).size, 1);
  });

  test('two lines when the spacing would fall below 12', () => {
    const panel = { x: 0, y: 0, w: 300, h: 360 };
    const places = settingsLinkPlaces(links, panel, settingsLayout(panel, 10));
    assert.deepEqual(places.map((place) => place.y), [316, 316, 330, 330]);
  });
});
