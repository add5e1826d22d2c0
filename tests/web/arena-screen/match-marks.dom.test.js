// The arena screen's match marks on happy-dom, with the screen around them faked: event
// banners from shrine, orb and administrator events; resist marks beside the drawn players and
// the flash of a resisted hit; the results' "Your stay" and "Share".
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let ArenaBanners;
let adminLineBanner;
let ResistBoards;
let MatchPanels;
let staySummary;
let shareResults;
let prefStore;

before(async () => {
  installPage();
  ({ ArenaBanners, adminLineBanner } = await import('../../../web/arena-screen/arena-banners.js'));
  ({ ResistBoards } = await import('../../../web/arena-screen/resist-boards.js'));
  ({ MatchPanels } = await import('../../../web/arena-screen/match-panels.js'));
  ({ staySummary } = await import('../../../web/arena-screen/stay-summary.js'));
  ({ shareResults } = await import('../../../web/arena-screen/results-share.js'));
  ({ prefStore } = await import('../../../web/shell/pref-store.js'));
});

/** A session whose listeners the test calls; `raise` runs them as the game client does. */
function fakeSession(fields = {}) {
  const listeners = new Map();
  return {
    arenaPlayerId: 1,
    players: new Map([[7, { id: 7, name: 'Rex', team: 2, class: 0, placed: true }]]),
    now: () => 50000,
    listen(kind, listener) {
      const set = listeners.get(kind) ?? new Set();
      listeners.set(kind, set);
      set.add(listener);
      return () => set.delete(listener);
    },
    raise(kind, value) {
      for (const listener of listeners.get(kind) ?? []) listener(value);
    },
    listening: (kind) => listeners.get(kind)?.size ?? 0,
    ...fields,
  };
}

describe('event banners', () => {
  function bannerScreen({ classic = false, fields = {} } = {}) {
    const root = document.createElement('div');
    document.body.append(root);
    const session = fakeSession(fields);
    const toasts = [];
    const written = [];
    const screen = {
      root, session, team: 2, classicHud: classic ? {} : null, listing: { id: 4, flags: { rotation: true, modeRotation: true } },
      lines: { toast: (text, kind) => toasts.push([text, kind]), line: (text, cls, category) => written.push([text, cls, category]) },
      events: { roster: { who: (id) => (id === 7 ? { team: 2 } : id === 1 ? { team: 2 } : null) } },
    };
    return { banners: new ArenaBanners(screen), session, root, toasts, written };
  }
  const texts = (root) => [...root.querySelectorAll('.event-banner')].map((element) => element.textContent);

  test('a shrine restored from nothing, a fallen shrine and a captured orb show their banners; other steps show none', () => {
    const { banners, session, root } = bannerScreen();
    session.raise('combat', { type: 'shrine', team: 2, amount: 10, bias: 10, playerId: 1 });
    session.raise('combat', { type: 'shrine', team: 2, amount: 10, bias: 50, playerId: 1 });
    session.raise('combat', { type: 'shrine', team: 1, amount: 156, bias: 0, playerId: 7 });
    session.raise('combat', { type: 'orb', event: 5, team: 2, playerId: 9 });
    session.raise('combat', { type: 'orb', event: 5, team: 1, playerId: 7 });
    session.raise('combat', { type: 'orb', event: 1, team: 1, playerId: 7 });
    assert.deepEqual(texts(root), ['Chaos shrine has fallen', 'Your Order orb was captured', 'Order captured the Chaos orb'], 'at most three, the oldest goes');
    const mine = root.querySelector('.event-banner.mine');
    assert.equal(mine.textContent, 'Your Order orb was captured');
    banners.dispose();
    assert.equal(session.listening('combat'), 0);
    assert.equal(root.querySelector('.event-banners'), null);
  });

  test('with event banners off an administrator\'s line still shows, and names stay text', () => {
    prefStore.set('hud.banners', '0');
    try {
      const { banners, session, root } = bannerScreen();
      session.raise('combat', { type: 'shrine', team: 1, amount: 156, bias: 0, playerId: 7 });
      session.raise('chat', { from: 0, chatType: 3, text: '[Admin] <b>Restart</b> in 5 minutes' });
      assert.deepEqual(texts(root), ['[Admin] <b>Restart</b> in 5 minutes']);
      assert.equal(root.querySelector('b'), null);
      assert.ok(root.querySelector('.event-banner.admin'));
      banners.dispose();
    } finally {
      prefStore.set('hud.banners', '1');
    }
  });

  test('a finale coming shows its banner and warning once; its end is told', () => {
    const { banners, session, root, toasts } = bannerScreen();
    session.arenaEvents = { phases: [{ kind: 1, phase: 1, endsAt: 90000 }], finale: 1, goblin: null, bountyId: 0 };
    session.raise('arenaEvents', session.arenaEvents);
    banners.frame(0);
    banners.frame(300);
    assert.deepEqual(texts(root), ['FINALE: Blood Moon is coming!']);
    assert.ok(root.querySelector('.event-banner.finale'));
    session.arenaEvents = null;
    banners.frame(600);
    assert.deepEqual(toasts, [['The moon turns red... the FINALE is coming: a Blood Moon!', 'warn'], ['The Blood Moon sets: the finale is over.', 'good']]);
    banners.dispose();
  });

  test('a change of the arena\'s experience event is a banner; the one running at the start is not told', () => {
    const later = Math.floor(Date.now() / 1000) + 600;
    const { banners, session, root, toasts } = bannerScreen();
    session.expEvent = null;
    banners.experienceEvent();
    session.expEvent = { multiplier: 2, arenaId: 0, endsAt: later, arenaName: '', label: 'Double', pct: 0 };
    session.raise('ExpEvent', session.expEvent);
    banners.frame(0);
    assert.deepEqual(texts(root), ['Double experience here!']);
    prefStore.set('hud.banners', '0');
    try {
      session.expEvent = null;
      session.raise('ExpEvent', null);
      assert.deepEqual(toasts, [['The experience event is over', '']], 'without banners, a toast');
    } finally {
      prefStore.set('hud.banners', '1');
    }
    banners.dispose();
    const again = bannerScreen({ fields: { expEvent: { multiplier: 3, arenaId: 0, endsAt: later, arenaName: '', label: '', pct: 0 } } });
    again.banners.frame(0);
    assert.deepEqual(texts(again.root), [], 'running since before the screen: not told');
    again.session.expEvent = { ...again.session.expEvent, multiplier: 4 };
    again.session.raise('ExpEvent', again.session.expEvent);
    assert.deepEqual(texts(again.root), ['4× experience here!']);
    again.banners.dispose();
  });

  test('a rotation entering its cool-down announces the next round once, with its chat line', () => {
    const { banners, session, root, written } = bannerScreen();
    const rotation = (phase) => new Map([[4, { phase, name: 'Skirmish', next: 'Glass Hollow', nextMode: 3, nextTeamSize: 2, remaining: 30, at: 50000 }]]);
    session.raise('Rotation', rotation(0));
    session.raise('Rotation', rotation(1));
    session.raise('Rotation', rotation(1));
    assert.deepEqual(texts(root), ['Next round: Free for All on Glass Hollow (2) in 30 s']);
    assert.deepEqual(written, [['[Skirmish] Next round: Free for All on Glass Hollow (2) in 30 s.', 'good', 'objectives']]);
    banners.dispose();
  });

  test('on a phone\'s screen a banner is shown as a notice', () => {
    const matchMedia = globalThis.matchMedia;
    const width = window.innerWidth;
    globalThis.matchMedia = () => ({ matches: true });
    window.innerWidth = 800;
    try {
      const { banners, session, root, toasts } = bannerScreen();
      session.raise('combat', { type: 'shrine', team: 2, amount: 156, bias: 0, playerId: 7 });
      assert.deepEqual(texts(root), []);
      assert.deepEqual(toasts, [['Your Order shrine has fallen', 'warn']]);
      banners.dispose();
    } finally {
      globalThis.matchMedia = matchMedia;
      window.innerWidth = width;
    }
  });

  test('under the Classic display no banner is added', () => {
    const { banners, session, root } = bannerScreen({ classic: true });
    session.raise('combat', { type: 'shrine', team: 1, amount: 156, bias: 0, playerId: 7 });
    assert.deepEqual(texts(root), []);
    banners.dispose();
  });

  test('administrator lines: the server\'s own "[Admin]" lines only', () => {
    const rows = [
      [{ from: 0, text: '[Admin] Double exp now' }, '[Admin] Double exp now'],
      [{ from: 0, text: '[Admin, Wren] Be kind' }, '[Admin] Wren: Be kind'],
      [{ from: 0, text: '[Admin]' }, null],
      [{ from: 7, text: '[Admin] I am an admin' }, null],
      [{ from: 0, text: 'Level up! You are now level 4' }, null],
      [null, null],
    ];
    for (const [line, text] of rows) assert.equal(adminLineBanner(line)?.text ?? null, text, JSON.stringify(line));
  });
});

describe('resist marks', () => {
  // Spell 20 a Resist of level 40 (armour), 21 a Target Resist; both Effect spells.
  const SPELLS = {
    20: { rec: { type: 4, effect: 4, element: 1, level: 40 } },
    21: { rec: { type: 4, effect: 19, level: 20 } },
  };
  const IMAGES = new Set([8, 9, 13, 14, 48, 154]);

  function resistScreen(resists) {
    const preloaded = [];
    const session = fakeSession({ resists });
    const shown = new Map([[7, { id: 7 }]]);
    const screen = {
      session, spellBook: { get: (id) => SPELLS[id] }, frameTime: 0, camera: { x: 0, y: 0 },
      scene: { shown },
      buildBoards: () => [{ id: 7, x: 200, y: 0, z: 0, imagenum: 10, step: 0, height: 64, facing: 0, art: null, nameplate: { text: 'Rex' } },
        { id: 0, x: 50, y: 50, z: 0, imagenum: 1, nameplate: null }],
      record: {
        translucency: { tables: new Map() },
        images: { byNumber: (n) => (IMAGES.has(n) ? { colorTable: 0 } : undefined) },
        sprites: { preload: async (n) => { preloaded.push(n); } },
        textures: { loadTable: async () => {} },
      },
    };
    return { boards: new ResistBoards(screen), screen, session, preloaded };
  }

  test('armour and a Target Resist on a drawn player add their marks once the images are loaded', async () => {
    const { boards, screen, preloaded } = resistScreen(new Map([[7, { resist: 20, target: 21 }]]));
    assert.equal(screen.buildBoards().length, 2, 'nothing before the images are there');
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual([...preloaded].sort((a, b) => a - b), [8, 9, 13, 14, 48, 154]);
    screen.frameTime = 150;
    const list = screen.buildBoards();
    const marks = list.slice(2);
    assert.ok(marks.some((mark) => mark.imagenum === 10 && mark.translucencyTable === 2), 'the red tint over the player\'s own sprite');
    assert.ok(marks.some((mark) => mark.imagenum === 8), 'the Target Resist ring');
    assert.ok(marks.every((mark) => mark.noTarget && Number.isFinite(mark.x) && mark.seeFade > 0));
    boards.dispose();
  });

  test('the player\'s own hit resisted by the target flashes on it; other lines do not', async () => {
    const { boards, screen, session } = resistScreen(new Map([[7, { resist: 20, target: 0 }]]));
    await new Promise((resolve) => setTimeout(resolve, 0));
    const flashes = () => screen.buildBoards().filter((mark) => mark.imagenum === 48).length;
    screen.frameTime = performance.now();
    assert.equal(flashes(), 0);
    session.raise('combat', { type: 'log', kind: 1, otherId: 7, flags: 2, amount: 5, power: 0, resisted: 10, resistSpell: 20 });
    session.raise('combat', { type: 'log', kind: 0, otherId: 7, flags: 0, amount: 5, power: 0, resisted: 0, resistSpell: 0 });
    assert.equal(flashes(), 0, 'a hit on the player or one not resisted');
    session.raise('combat', { type: 'log', kind: 0, otherId: 7, flags: 2, amount: 20, power: 0, resisted: 10, resistSpell: 20 });
    screen.frameTime = performance.now();
    assert.equal(flashes(), 1, 'the shield flash');
    boards.dispose();
    assert.equal(session.listening('combat'), 0);
  });
});

describe('results: Your stay and Share', () => {
  const row = (id, team) => ({ id, team, class: 0, level: 3, flags: 0, realLevel: 3, ping: 20, kills: 0, deaths: 0, raises: 0, score: 0, damage: 0, healing: 0,
    shrine: 0, shrinesDestroyed: 0, pools: 0, exp: 0 });
  const table = (state) => ({ state, winner: 1, countdown: 0, flags: 0, timeLimit: 600, remaining: 0, at: 0, killLimit: 0, nextMatch: 30, match: 7,
    shrines: [], players: [row(1, 1), row(7, 2)] });
  const result = () => ({
    winner: 1, reason: 1, team: 1, flags: 0, nextMatch: 30, match: 7, secondsPlayed: 60, timeLimit: 600, level: 3, ffaCutPct: 0, combat: 80, objective: 30,
    bonus: 10, total: 120, experience: 820, nextLevel: 1200, levelGap: 0, victoryCut: 0, companionDamage: 0, selfHealing: 0, damageTaken: 0, bestHit: 34,
    bestStreak: 1, victoryAward: null, manaRestored: [], at: Date.now(), table: table(1),
  });
  const stay = (fields = {}) => ({
    flags: 1, arenaId: 3, team: 1, class: 0, levelFrom: 3, level: 4, matches: 3, wins: 2, seconds: 3725, experience: 900, combat: 500, objective: 300, bonus: 100,
    total: 1300, nextLevel: 2000, kills: 6, deaths: 2, raises: 1, score: 6, botKills: 0, botDeaths: 0, damage: 1500, damageTaken: 700, healing: 0,
    shrineBias: 40, shrinesDestroyed: 1, pools: 2, orbs: 0, arenaName: 'Ring', players: [], at: 60000, ...fields,
  });

  function panelsScreen(stayWrapup) {
    const asked = [];
    const toasts = [];
    const session = fakeSession({
      match: table(1), stayWrapup,
      shareDo: async (action, match) => {
        asked.push([action, match]);
        return { ok: true, note: 'Shared' };
      },
    });
    const screen = {
      session, listing: { id: 3, name: 'Ring', mode: 0 }, character: { name: 'Ember', class: 0 }, classicHud: null,
      input: { held: () => false }, end() {}, freeForAll: () => false, audio: null,
      lines: { toast: (text, kind) => toasts.push([text, kind]) },
    };
    const panels = new MatchPanels(screen);
    document.body.append(panels.results);
    return { panels, session, asked, toasts };
  }

  test('a stay of several matches shows its line and "Your stay" opens its wrap-up', () => {
    const { panels, session } = panelsScreen(stay());
    session.raise('matchEnd', result());
    assert.match(panels.results.querySelector('.res-stay-head').textContent, /^Your stay \(1h 02m, 3 matches\):$/);
    const button = panels.results.querySelector('button.res-your-stay');
    assert.equal(button.textContent, 'Your stay');
    button.click();
    const dialog = document.querySelector('.wrapup');
    assert.equal(dialog.querySelector('.wu-title').textContent, 'Arena wrap-up');
    dialog.querySelector('.wu-buttons button').click();
    assert.equal(document.querySelector('.wrapup'), null, 'Close shuts it');
    panels.dispose();
    panels.results.remove();
  });

  test('a stay summary that comes after the results is taken in; a new match closes the results', () => {
    const { panels, session } = panelsScreen(null);
    session.raise('matchEnd', result());
    assert.equal(panels.results.querySelector('button.res-your-stay'), null);
    session.stayWrapup = stay();
    session.raise('wrapup', session.stayWrapup);
    assert.ok(panels.results.querySelector('button.res-your-stay'));
    session.raise('match', table(0));
    assert.equal(panels.results.hidden, true);
    panels.dispose();
    panels.results.remove();
  });

  test('Share opens its three choices; a choice asks the server with the match and tells the answer', async () => {
    const { panels, session, asked, toasts } = panelsScreen(null);
    session.raise('matchEnd', result());
    const share = panels.results.querySelector('button.res-share');
    share.click();
    const choices = [...panels.results.querySelectorAll('.res-share-menu button')].map((button) => button.textContent);
    assert.deepEqual(choices, ['Copy a picture', 'Copy a link', 'Post to Discord']);
    assert.equal(share.getAttribute('aria-expanded'), 'true');
    panels.results.querySelectorAll('.res-share-menu button')[2].click();
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual(asked, [[3, 7]]);
    assert.deepEqual(toasts, [['Shared', 'good']]);
    assert.equal(panels.results.querySelector('.res-share-menu'), null, 'the menu closes');
    share.click();
    share.click();
    assert.equal(panels.results.querySelector('.res-share-menu'), null, 'a second press closes it');
    assert.equal(share.getAttribute('aria-expanded'), 'false');
    share.click();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    assert.equal(panels.results.querySelector('.res-share-menu'), null, 'Escape closes it');
    panels.dispose();
    panels.results.remove();
  });

  test('personal bests of this match, even when they come after the results, are shown; another match\'s are not', () => {
    const { panels, session } = panelsScreen(null);
    session.personalBest = { arenaId: 3, slot: 0, match: 6, entry: 1, bests: [{ stat: 1, value: 9, previous: 4 }] };
    session.raise('matchEnd', result());
    assert.equal(panels.results.querySelector('.res-best'), null);
    session.personalBest = { ...session.personalBest, match: 7 };
    session.raise('personalBest', session.personalBest);
    assert.equal(panels.results.querySelector('.res-best').textContent, 'New personal best! Kills 9 (was 4)');
    panels.dispose();
    panels.results.remove();
  });

  test('experience cut by the level gap tells a quiet toast once a minute', () => {
    const { panels, session, toasts } = panelsScreen(null);
    session.raise('combat', { type: 'exp', kind: 0, amount: 40, otherId: 7, gapPct: 35 });
    session.raise('combat', { type: 'exp', kind: 0, amount: 40, otherId: 7, gapPct: 35 });
    session.raise('combat', { type: 'exp', kind: 0, amount: 40, otherId: 7, gapPct: 0 });
    assert.deepEqual(toasts, [['Less experience: these mages are far below your level (-35%)', 'quiet']]);
    panels.dispose();
    panels.results.remove();
  });

  test('which stay summary counts', () => {
    const rows = [
      ['several matches here', stay(), true],
      ['one match only', stay({ matches: 1 }), false],
      ['another arena', stay({ arenaId: 4 }), false],
      ['from before this screen', stay({ at: 100 }), false],
      ['none', null, false],
    ];
    for (const [name, summary, shown] of rows) assert.equal(Boolean(staySummary(summary, 3, 50000)), shown, name);
  });

  test('share answers: a link is copied, a refusal or a bad address is told, a clipboard that fails shows the link', async () => {
    const link = { action: 2, done: 'Link copied' };
    const rows = [
      [{ ok: true, url: 'https://example.test/r/7' }, true, [['Link copied', 'good']], ['https://example.test/r/7']],
      [{ ok: false, note: 'Sharing is off' }, true, [['Sharing is off', 'bad']], []],
      [{ ok: true, url: 'javascript:alert(1)' }, true, [['Sharing did not work. Try again in a moment.', 'bad']], []],
      [{ ok: true, url: 'https://example.test/r/7' }, false, [['https://example.test/r/7', 'good']], []],
    ];
    for (const [answer, clipboardWorks, expected, copied] of rows) {
      const toasts = [];
      const written = [];
      const clipboard = { writeText: async (text) => {
        if (!clipboardWorks) throw new Error('denied');
        written.push(text);
      } };
      await shareResults({ ask: async () => answer, toast: (text, kind) => toasts.push([text, kind]), clipboard }, link, 7);
      assert.deepEqual(toasts, expected, JSON.stringify(answer));
      assert.deepEqual(written, copied);
    }
  });
});
