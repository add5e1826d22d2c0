// The Classic settings rows of features that keep their own settings, on happy-dom: each row
// writes the key its feature reads (through the setting's owner), and the feature sees the
// change: the arena's mood, the DM banners, the crosshair on the page and in the Classic view,
// the experience numbers and the crosshair's team in the display feed, the nameplates, the
// optional art, the feat sounds and lines, and the account's tips and season ranks at the server.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { OPEN_CELL, encodeGridMap } from '../../fixtures/gamefiles/grid.js';
import { installPage } from '../shell/dom-env.js';

/** @type {Record<string, any>} */
const web = {};

before(async () => {
  installPage();
  const load = (path) => import(`../../../web/${path}`);
  Object.assign(web,
    await load('classic/settings/page-settings.js'),
    await load('arena-screen/arena-mood.js'),
    await load('arena-screen/hud-feed.js'),
    await load('arena/index.js'),
    await load('hud/index.js'),
    await load('classic/hud/classic-crosshair.js'),
    await load('hud/chat-settings.js'),
    await load('shell/page-audio.js'),
    await load('shell/loading/page-art.js'),
    await load('art/rich-art.js'),
    await load('community/rules/quests.js'),
    await load('art/index.js'),
    await load('shell/pref-store.js'),
    await load('arena-screen/scene-boards.js'));
});

/** A session whose server answers the tip and season-rank requests with its new state. */
function fakeClient() {
  const tipListeners = new Set();
  const client = {
    sent: /** @type {unknown[][]} */ ([]),
    quests: { flags: 0, points: 10 },
    tips: { enabled: true, off: false, fresh: false, quietSec: 8, gapSec: 60, seen: ['welcome'] },
    onTips: (listener) => {
      tipListeners.add(listener);
      return () => tipListeners.delete(listener);
    },
    tipAction(action, ids) {
      client.sent.push(['tipAction', action, ids]);
      const off = action === web.TIP_ACTION.off;
      client.tips = { ...client.tips, off, seen: action === web.TIP_ACTION.reset ? [] : client.tips.seen };
      for (const listener of tipListeners) listener(client.tips);
    },
    questSeasonRanks(setting) {
      client.sent.push(['questSeasonRanks', setting]);
      client.quests = { ...client.quests, flags: [0, web.QUEST_STATE.rankHidden, web.QUEST_STATE.ranksOff][setting] };
      return Promise.resolve(client.quests);
    },
  };
  return client;
}

/** What the display feed hands its sink, by call. */
function feedCalls() {
  const calls = new Map();
  const sink = new Proxy({}, { get: (_, name) => (...args) => calls.set(name, args) });
  const feed = new web.HudFeed(sink, {
    session: { arenaTeam: 2 }, spellBook: null, slots: () => [], selected: () => 0, select() {}, lastCastAt: () => 0,
    target: () => null, castBlock: () => null, quickness: () => 80, siteMeter: () => null, siteSummary: () => [[], [], null],
  });
  feed.refresh(0, true);
  return calls;
}

/** The mood code of an arena under the night light after its fade-in. */
function nightMood() {
  const session = { arenaFx: { light: web.MOOD_NIGHT, lightUntil: Infinity }, now: () => 0 };
  const mood = new web.ArenaMood({ session, record: {}, apply() {}, reducedMotion: () => false });
  for (let now = 0; now <= 3000; now += 100) mood.frame(now);
  return web.decodeMood(mood.code);
}

/**
 * The arena's nameplate of a guild member with half his health, as the scene's billboards make
 * it each frame for a Magician of his team: its text, guild line, team mark and health bar.
 */
function guildPlates() {
  const grid = new web.GridMap(encodeGridMap(['#####', '#...#', '#####'], { '.': OPEN_CELL }));
  const players = new Map([[4, { id: 4, placed: true, x: 96, y: 96, z: 0, name: 'Bob', team: 1, class: 1, dead: false, status: 0, direction: 0, speed: 0 }]]);
  const session = { players, arenaPlayerId: 1, guildTags: new Map([['bob', { tag: 'OAK', guild: 'Old Oaks' }]]), teamHealth: new Map([[4, 50]]) };
  const scene = new web.SceneBoards({
    record: { grid, world: { pools: [] } }, world: {}, session, diedAt: () => null, eye: () => ({ x: 0, y: 0 }),
    viewer: () => ({ characterClass: 0, team: 1, alive: true, freeForAll: false }),
  });
  let now = 0;
  return () => {
    now += 1000;
    const plate = scene.build(now, now, 0.016).find((board) => board.nameplate)?.nameplate;
    return [plate.text, plate.sub ?? '', plate.mark ?? '', plate.bar ?? null];
  };
}

const rootStyle = (name) => document.documentElement.style.getPropertyValue(name);

test('each feature row writes its key and its feature follows', async (t) => {
  const client = fakeClient();
  const account = web.pageTipAccount(client);
  let songRotations = 0;
  const rows = () => web.pageSettingsRows({ smallTouch: false, arena: true, client, songRotation: () => { songRotations += 1; } });
  const row = (label) => {
    const found = rows().find((entry) => entry.label === label);
    assert.ok(found, `the row "${label}" is offered`);
    return found;
  };
  const stopStyle = web.installCrosshairStyle({ root: document.documentElement, view: window });
  const banners = new web.DmBanners(document.body, { enabled: () => web.hudSettings.on('dm.banner') });
  const files = { requests: [], fetch: async (url) => { files.requests.push(String(url)); return new Response('{}', { status: 404 }); } };
  const plates = guildPlates();
  const richArt = () => new web.RichArt({ fetcher: files.fetch, decoder: {}, prefs: web.prefStore, worker: () => undefined });

  const cases = [
    { label: 'Darkness effects', press: 'next', shows: 'Reduced', key: 'cv.view.reduceDark', stored: '1', sees: () => nightMood().reduce, seen: true },
    { label: 'Darkness effects', press: 'next', shows: 'Full', key: 'cv.view.reduceDark', stored: '0', sees: () => nightMood().reduce, seen: false },
    { label: 'Song rotation', press: 'action', shows: '', sees: () => songRotations, seen: 1 },
    { label: 'DM banners', press: 'next', shows: 'Off', key: 'cv.dm.banner', stored: '0', sees: () => banners.show('Ann', 'hello'), seen: null },
    { label: 'DM banners', press: 'prev', shows: 'On', key: 'cv.dm.banner', stored: '1', sees: () => banners.show('Ann', 'hello')?.textContent, seen: 'DM from Annhello' },
    {
      label: 'Season ranks', press: 'next', shows: 'Hidden', sees: () => [client.sent.at(-1), web.seasonLine(client.quests).rank],
      seen: [['questSeasonRanks', 1], 'No rank yet - 10 points (hidden from others)'],
    },
    { label: 'Season ranks', press: 'next', shows: 'Off', sees: () => web.seasonLine(client.quests).off, seen: true },
    {
      label: 'Feats', press: 'next', shows: 'Lines only', key: 'cv.audio', sees: () => [web.pageAudio().settings.featSounds, web.chatSettings.read('').muted],
      seen: [false, []],
    },
    { label: 'Feats', press: 'next', shows: 'Sounds only', sees: () => [web.pageAudio().settings.featSounds, web.chatSettings.read('').muted], seen: [true, ['feats']] },
    { label: 'Feats', press: 'next', shows: 'Off', sees: () => [web.pageAudio().settings.featSounds, web.chatSettings.read('').muted], seen: [false, ['feats']] },
    { label: 'Tips', press: 'next', shows: 'Off', sees: () => [client.sent.at(-1), account.off], seen: [['tipAction', web.TIP_ACTION.off, []], true] },
    { label: 'Tips', press: 'action', shows: 'On', sees: () => [client.sent.at(-1)[1], account.off, account.seen.size], seen: [web.TIP_ACTION.reset, false, 0] },
    {
      label: 'Crosshair colour', press: 'next', shows: 'Team colour', key: 'cv.crosshair.colour', stored: 'team',
      sees: () => [document.documentElement.dataset.crosshair, feedCalls().get('crosshairTeam')[0], web.classicCrosshairInk(web.crosshairSetting.get(), 2, false)],
      seen: ['team', 2, '#3c6ed2'],
    },
    {
      label: 'Crosshair colour', press: 'next', shows: 'White', key: 'cv.crosshair.colour', stored: 'white',
      sees: () => [document.documentElement.dataset.crosshair, rootStyle('--cv-crosshair-colour')], seen: [undefined, '#ffffff'],
    },
    { label: 'Crosshair size', press: 'next', shows: '1.5x', key: 'cv.crosshair.size', stored: '1.5', sees: () => rootStyle('--cv-crosshair-scale'), seen: '1.5' },
    { label: 'Guild names', press: 'next', shows: 'Full', key: 'cv.guildNames', stored: 'full', before: plates, sees: plates, seen: ['Bob', '<Old Oaks>', 'C', null] },
    { label: 'Guild names', press: 'next', shows: 'None', key: 'cv.guildNames', stored: 'none', sees: plates, seen: ['Bob', '', 'C', null] },
    { label: 'Team marks', press: 'next', shows: 'Off', key: 'cv.teamMarks', stored: '0', sees: plates, seen: ['Bob', '', '', null] },
    { label: 'Team marks', press: 'next', shows: 'On', key: 'cv.teamMarks', stored: '1', sees: plates, seen: ['Bob', '', 'C', null] },
    { label: 'Ally health bars', press: 'next', shows: 'Always', key: 'cv.allyBars', stored: 'always', sees: plates, seen: ['Bob', '', 'C', 0.5] },
    { label: 'Ally health bars', press: 'next', shows: 'Off', key: 'cv.allyBars', stored: 'off', sees: plates, seen: ['Bob', '', 'C', null] },
    {
      label: 'Experimental spell FX', press: 'next', shows: 'On', key: 'cv.art.spells', stored: 'enhanced',
      sees: () => {
        richArt().attach(new web.ArtStore(new web.ImageDefs(0, []), async () => new Uint8Array()));
        return [web.wantedArt().spellEffects, files.requests.includes('/art/spells.json')];
      },
      seen: [true, true],
    },
    {
      label: 'Exp. arena textures', press: 'next', shows: 'On', key: 'cv.art.arena', stored: 'enhanced',
      sees: async () => {
        files.requests.length = 0;
        await richArt().arenaArt(3, { arena: {}, renderer: { sky: null } }, new AbortController().signal);
        return files.requests.length > 0;
      },
      seen: true,
    },
  ];
  for (const { label, press, shows, key, stored, before: first, sees, seen } of cases) {
    await t.test(`${label}: ${shows || press}`, async () => {
      first?.();
      const shown = row(label);
      if (press === 'action') shown.action.run();
      else shown[press]();
      assert.equal(row(label).value, shows);
      if (key && stored !== undefined) assert.equal(localStorage.getItem(key), stored);
      if (key === 'cv.audio') assert.equal(JSON.parse(localStorage.getItem(key)).featSounds, false);
      assert.deepEqual(await sees(), seen);
    });
  }
  stopStyle();
  banners.dispose();
});

test('rows that the page cannot offer stay out, and tips off at the server show without arrows', () => {
  const client = fakeClient();
  client.tips = { ...client.tips, enabled: false };
  const labels = (facts) => web.pageSettingsRows({ smallTouch: false, arena: true, ...facts }).map((entry) => entry.label);
  for (const label of ['Song rotation', 'Season ranks', 'Tips']) assert.ok(!labels({}).includes(label), `"${label}" waits for what it needs`);
  assert.ok(!labels({}).includes('Experience numbers'), 'the experience numbers row is Hybrid\'s');
  const tips = web.pageSettingsRows({ smallTouch: false, arena: true, client }).find((entry) => entry.label === 'Tips');
  assert.deepEqual([tips.value, tips.next, tips.prev, tips.action.label], ['Off (server)', undefined, undefined, 'Reset']);
});

test('the experience numbers follow the row in Hybrid, and Hybrid shows them always by default', async () => {
  const { interfaceMode, setInterfaceMode } = await import('../../../web/shell/settings.js');
  setInterfaceMode('hybrid');
  assert.equal(interfaceMode(), 'hybrid');
  localStorage.removeItem('cv.hud.expNumbers');
  const row = () => web.pageSettingsRows({ smallTouch: false, arena: true }).find((entry) => entry.label === 'Experience numbers');
  assert.deepEqual([row().value, feedCalls().get('expNumbers')[0]], ['Always', true]);
  row().next();
  assert.deepEqual([localStorage.getItem('cv.hud.expNumbers'), row().value, feedCalls().get('expNumbers')[0]], ['hover', 'On hover', false]);
});
