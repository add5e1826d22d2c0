// The page's one sound engine on happy-dom with a fake audio context: its hooks installed once,
// the screens' songs from the sign-in screen to the arena and back, M muting everywhere, the
// Classic settings going through the engine, and no music while game files are not allowed.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { FakeAudioContext } from '../../fakes/fake-audio-context.js';
import { installPage } from './dom-env.js';

let page;
let audio;
let pageSettingsRows;
let makeClassicMenus;
const access = { allowed: false };

before(async () => {
  installPage();
  globalThis.AudioContext = FakeAudioContext;
  page = await import('../../../web/shell/page-audio.js');
  ({ pageSettingsRows } = await import('../../../web/classic/settings/page-settings.js'));
  ({ makeClassicMenus } = await import('../../../web/shell/classic-menus.js'));
  page.installPageAudio(document, () => access.allowed);
  audio = page.pageAudio();
});

const press = (key, target = document.body) => target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));

test('the page has one engine; the first input makes its context, and its hint waits for it', () => {
  assert.equal(page.pageAudio(), audio);
  assert.equal(page.arenaAudio(), audio);
  assert.equal(document.querySelectorAll('.audio-hint').length, 1);
  assert.equal(audio.context, null);
  document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }));
  assert.ok(audio.context instanceof FakeAudioContext);
});

test('each screen asks for its song: sign-in, study, tavern, arena and back', () => {
  const wanted = [];
  for (const name of ['login', 'characters', 'lobby', 'arena', 'lobby']) {
    page.playMusic(name);
    wanted.push(audio.wantedSong?.name);
  }
  assert.deepEqual(wanted, ['login', 'characters', 'lobby', 'arena', 'lobby']);
  page.playMusic(null);
  assert.equal(audio.wantedSong, null);
});

test('the Classic screens\' songs are the page engine\'s', () => {
  const menus = makeClassicMenus({ flow: () => null, session: {}, desktop: false, smoke: false, signOut: async () => {}, enterArena: async () => {}, prefetchMap: () => {} });
  for (const name of ['login', 'characters', 'lobby']) {
    menus.screens.host.music(name);
    assert.equal(audio.wantedSong?.name, name);
  }
});

test('no song plays while the game files are not allowed; allowing them decides again', () => {
  page.playMusic('lobby');
  assert.equal(audio.songPlaying, null);
  access.allowed = true;
  page.pageFilesChanged();
  assert.equal(audio.songPlaying, 'lobby');
  access.allowed = false;
  page.pageFilesChanged();
  assert.equal(audio.songPlaying, null);
});

test('M mutes and unmutes on any screen, but not while typing', () => {
  const before = audio.settings.muted;
  press('m');
  assert.equal(audio.settings.muted, !before);
  const field = document.body.appendChild(document.createElement('input'));
  press('m', field);
  assert.equal(audio.settings.muted, !before, 'typing an m in a field');
  press('M');
  assert.equal(audio.settings.muted, before);
  field.remove();
});

test('the Classic settings read and change the engine\'s own settings', () => {
  audio.set({ music: 0.3 });
  const rows = pageSettingsRows({ smallTouch: false });
  const music = rows.find((row) => row.label === 'Music');
  music.next();
  assert.ok(Math.abs(audio.settings.music - 0.4) < 1e-9, `music ${audio.settings.music}`);
  assert.ok(Math.abs(JSON.parse(localStorage.getItem('cv.audio')).music - 0.4) < 1e-9, 'stored');
});
