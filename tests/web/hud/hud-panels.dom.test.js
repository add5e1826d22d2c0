// The HUD's DOM components on happy-dom, on a clock the tests move: toasts, tips, the wrap-up,
// the chat box, the feed and the banners, and that each leaves no timer behind.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';
import { FakeClock } from '../session/fake-clock.js';
import { MemoryStorage, sourceOf } from '../shell/storages.js';
import { stay } from './wrap-up-fixture.js';
import { AT, context, matchResult } from './match-fixture.js';
import { tipSession } from './tip-session.js';

let window;
let hud;
let prefs;

before(async () => {
  window = installPage();
  const load = (name) => import(`../../../web/hud/${name}`);
  hud = {
    ...(await load('feat-toasts.js')), ...(await load('quest-toasts.js')), ...(await load('tip-account.js')),
    ...(await load('tip-scheduler.js')), ...(await load('tip-card.js')), ...(await load('wrap-up-dialog.js')),
    ...(await load('chat-box.js')), ...(await load('chat-settings.js')), ...(await load('arena-feed.js')),
    ...(await load('dm-banners.js')), ...(await load('results-panel.js')),
  };
  const { createPrefStore } = await import('../../../web/shell/pref-store.js');
  prefs = (entries = {}) => createPrefStore(sourceOf(new MemoryStorage(entries)));
});

after(() => window.happyDOM.close());

beforeEach(() => {
  document.body.innerHTML = '';
});

const serverTiming = (fields = {}) => () => ({ toastSec: 4, levelUpSec: 7, maxStacked: 3, ...fields });
const feat = (name, flags = 0) => ({ name, goal: `Do ${name}`, icon: 'shrine', tier: 1, flags });
const names = (toasts) => [...toasts.element.querySelectorAll('.ft-name')].map((node) => node.textContent);

describe('feat toasts', () => {
  test('with maxStacked 3, five feats show three at once and the rest follow as the first expire', async () => {
    const clock = new FakeClock(AT);
    const toasts = new hud.FeatToasts({ serverTiming: serverTiming(), prefs: prefs(), clock });
    for (const name of ['A', 'B', 'C', 'D', 'E']) toasts.feat(feat(name));
    assert.deepEqual(names(toasts), ['A', 'B', 'C']);
    const first = toasts.element.querySelector('.feat-toast');
    assert.equal(first.className, 'feat-toast feat tier1');
    assert.equal(first.style.getPropertyValue('--ft-life'), '4000ms');
    assert.equal(first.querySelector('.ft-detail').textContent, 'Do A');
    await clock.advance(3999);
    assert.deepEqual(names(toasts), ['A', 'B', 'C']);
    await clock.advance(250);
    assert.deepEqual(names(toasts), ['D', 'E']);
    await clock.advance(4250);
    assert.deepEqual(names(toasts), []);
    assert.equal(clock.timers.size, 0, 'no tick once nothing shows');
  });

  test('a feat flagged with a level-up joins the level card; two read "Feats earned:"', async () => {
    const clock = new FakeClock(AT);
    const toasts = new hud.FeatToasts({ serverTiming: serverTiming(), prefs: prefs(), clock });
    toasts.level(12);
    toasts.feat(feat('Shrine Keeper', 1));
    const card = () => toasts.element.querySelector('.feat-toast.level');
    assert.equal(card().querySelector('.ft-detail').textContent, 'Feat earned: "Shrine Keeper"');
    toasts.feat(feat('Pool Hopper', 1));
    assert.equal(card().querySelector('.ft-detail').textContent, 'Feats earned: "Shrine Keeper", "Pool Hopper"');
    assert.equal(toasts.element.querySelectorAll('.feat-toast').length, 1);
    assert.equal(card().className, 'feat-toast level tier3');
    assert.equal(card().querySelector('.ft-name').textContent, 'Level 12');
    await clock.advance(7250);
    toasts.feat(feat('Late', 1));
    assert.deepEqual(names(toasts), ['Late'], 'after the level card expired a flagged feat gets its own card');
    toasts.ascension(2);
    toasts.dispose();
    assert.equal(clock.timers.size, 0);
  });

  test('"shorter" with toastSec 2 lasts 1500 ms, not 1000', async () => {
    const clock = new FakeClock(AT);
    const toasts = new hud.FeatToasts({ serverTiming: serverTiming({ toastSec: 2 }), prefs: prefs({ 'cv.featPopups': 'shorter' }), clock });
    toasts.feat(feat('Quick'));
    assert.equal(toasts.element.querySelector('.feat-toast').style.getPropertyValue('--ft-life'), '1500ms');
    await clock.advance(1250);
    assert.deepEqual(names(toasts), ['Quick']);
    await clock.advance(500);
    assert.deepEqual(names(toasts), []);
  });
});

describe('quest toasts', () => {
  test('three at a time with their lives; a rank-up card says so', async () => {
    const clock = new FakeClock(AT);
    const anchor = document.createElement('div');
    document.body.appendChild(anchor);
    const toasts = new hud.QuestToasts({ below: () => anchor, clock });
    toasts.done({ flags: 2, rank: 4, label: 'Win 3 matches', points: 40, total: 420, title: 'Shrinewarden', rewards: ['Blue robe', 'Spark skin'] });
    for (let i = 0; i < 3; i++) toasts.done({ flags: 1, rank: 0, label: `Quest ${i}`, points: 0, total: 0 });
    const cards = () => [...toasts.element.querySelectorAll('.quest-toast')];
    assert.equal(cards().length, 3);
    assert.equal(cards()[0].className, 'feat-toast quest-toast level rank');
    assert.deepEqual([...cards()[0].children].map((node) => node.textContent), [
      '★', 'Rank 4 reached!', 'Win 3 matches', '+40 points - 420 this season - title unlocked: Shrinewarden', 'Unlocked: Blue robe, Spark skin',
    ]);
    assert.equal(cards()[1].querySelector('.ft-detail').textContent, 'Done (no season running)');
    assert.equal(toasts.element.style.top, '6px');
    await clock.advance(5000);
    assert.deepEqual(cards().map((card) => card.querySelector('.ft-name').textContent), ['Win 3 matches', 'Quest 2']);
    toasts.dispose();
    assert.equal(clock.timers.size, 0);
  });
});

const tipState = (fields = {}) => ({ enabled: true, off: false, fresh: false, answer: true, quietSec: 8, gapSec: 60, seen: [], ...fields });
const arena = (fields = {}) => ({
  level: 3, dead: false, matchRunning: true, ownShrineBias: 100, monsters: false, wildHotbar: false, arenaEvent: false,
  inPool: false, statPointsOnEntry: 0, bigScreen: false, ...fields,
});
const idle = { menu: false, windUp: false, lastFightAt: -Infinity };

describe('tips', () => {
  test('the account applies the server\'s state, keeps its own marks until confirmed, and carries old hints once', () => {
    const storage = { 'cv.hints': '2' };
    const local = prefs(storage);
    const account = new hud.TipAccount({ prefs: local });
    const session = tipSession(tipState({ fresh: true, seen: ['stuck'] }));
    account.bind(session);
    assert.equal(account.known, true);
    assert.deepEqual([...account.seen].sort(), ['controls', 'stuck', 'welcome']);
    assert.deepEqual(session.told, [[1, ['welcome', 'controls']]]);
    assert.equal(local.get('hints'), '');
    account.shown('pool', AT);
    session.push(tipState({ fresh: true, seen: ['stuck', 'welcome'] }));
    assert.deepEqual([...account.seen].sort(), ['controls', 'pool', 'stuck', 'welcome'], 'unconfirmed marks stay seen');
    assert.deepEqual([...account.unconfirmed].sort(), ['controls', 'pool']);
    account.setOff(true);
    account.reset();
    assert.deepEqual(session.told.slice(1), [[1, ['pool']], [2, []], [4, []]]);
    assert.equal(account.seen.size, 0);
    account.dispose();
    assert.equal(session.listeners.size, 0);

    const offAccount = new hud.TipAccount({ prefs: prefs({ 'cv.hints': 'off' }) });
    const offSession = tipSession(tipState({ fresh: true }));
    offAccount.bind(offSession);
    assert.deepEqual([offAccount.off, offSession.told], [true, [[2, []]]]);
  });

  test('a level-3 player sees the welcome tip after 4 s; a level-6 player never does', () => {
    const clock = new FakeClock(AT);
    const account = new hud.TipAccount({ prefs: prefs() });
    account.bind(tipSession(tipState()));
    const scheduler = new hud.TipScheduler(account, clock.now(), 3);
    scheduler.observe(arena(), clock.now());
    assert.equal(scheduler.next(clock.now() + 3999, idle), null);
    assert.equal(scheduler.next(clock.now() + 4000, idle), 'welcome');
    assert.equal(account.seen.has('welcome'), true);

    const veteran = new hud.TipAccount({ prefs: prefs() });
    veteran.bind(tipSession(tipState()));
    const later = new hud.TipScheduler(veteran, AT, 6);
    for (let t = 0; t <= 300_000; t += 1000) {
      later.observe(arena({ level: 6 }), AT + t);
      assert.notEqual(later.next(AT + t, idle), 'welcome');
    }
  });

  test('the gap after the last tip, the fight, the menu and an unknown account block it', () => {
    const account = new hud.TipAccount({ prefs: prefs() });
    const scheduler = new hud.TipScheduler(account, AT, 3);
    scheduler.observe(arena(), AT);
    assert.equal(scheduler.next(AT + 5000, idle), null, 'the server has not told the tip state');
    account.bind(tipSession(tipState({ seen: ['welcome'] })));
    account.lastShownAt = AT - 45_000;
    assert.equal(scheduler.next(AT + 5000, idle), null, '50 s after the last tip');
    assert.equal(scheduler.next(AT + 14_999, idle), null);
    assert.equal(scheduler.next(AT + 15_000, { ...idle, menu: true }), null);
    assert.equal(scheduler.next(AT + 15_000, { ...idle, lastFightAt: AT + 8000 }), null, 'within quietSec of a fight');
    assert.equal(scheduler.next(AT + 15_000, idle), 'controls', 'at 60 s');
  });

  test('the shrine tip waiting while the shrine recovers to 50 % drops out unshown; triggers wait their time', () => {
    const account = new hud.TipAccount({ prefs: prefs() });
    account.bind(tipSession(tipState({ seen: ['welcome', 'controls'] })));
    const scheduler = new hud.TipScheduler(account, AT, 8);
    scheduler.observe(arena({ level: 8, ownShrineBias: 40 }), AT + 10_000);
    assert.equal(scheduler.waiting.has('shrine'), true);
    scheduler.observe(arena({ level: 8, ownShrineBias: 50 }), AT + 11_000);
    assert.equal(scheduler.waiting.has('shrine'), false);
    assert.equal(scheduler.next(AT + 12_000, idle), null);

    scheduler.trigger('levelup', AT + 12_000);
    scheduler.trigger('nopower', AT + 12_000);
    assert.equal(scheduler.waiting.has('nopower'), false, 'a beginner tip above level 5');
    assert.equal(scheduler.next(AT + 12_000, idle), 'levelup', 'a triggered tip needs no hold');
    scheduler.trigger('levelup', AT + 13_000);
    assert.equal(scheduler.waiting.has('levelup'), false, 'seen');
    scheduler.trigger('event', AT + 13_000);
    scheduler.observe(arena({ level: 8 }), AT + 43_000);
    assert.equal(scheduler.waiting.has('event'), false, 'its 30 s wait ended');
  });

  test('the card: its parts, "No more tips", "How to play", and it closes itself after its time', async () => {
    const clock = new FakeClock(AT);
    const opened = [];
    const off = [];
    let closed = 0;
    const text = 'x'.repeat(100);
    const card = hud.tipCard('pool', text, () => closed++, { account: { setOff: (value) => off.push(value) }, openGuide: (section) => opened.push(section), clock });
    document.body.appendChild(card.element);
    assert.equal(card.element.className, 'panel hint-card tip-card');
    assert.equal(card.element.dataset.tip, 'pool');
    assert.equal(card.element.querySelector('.tip-title').textContent, 'Pools');
    let reached = 0;
    document.body.addEventListener('pointerdown', () => reached++);
    card.element.querySelector('.tip-text').dispatchEvent(new window.Event('pointerdown', { bubbles: true }));
    assert.equal(reached, 0, 'presses on the card do not reach the arena');
    card.element.querySelector('.tip-guide').click();
    assert.deepEqual(opened, ['objectives']);
    await clock.advance(10_999);
    assert.equal(closed, 0);
    await clock.advance(1);
    assert.equal(closed, 1, 'a 100-character tip stays 11000 ms');
    assert.equal(card.element.isConnected, false);

    const second = hud.tipCard('chat', 'y'.repeat(300), () => closed++, { account: { setOff: (value) => off.push(value) }, openGuide: () => {}, clock });
    second.element.querySelector('.tip-off').click();
    assert.deepEqual([off, closed, clock.timers.size], [[true], 2, 0]);
    const third = hud.tipCard('chat', 'short', () => closed++, { account: { setOff() {} }, openGuide: () => {}, clock });
    third.dispose();
    assert.deepEqual([closed, clock.timers.size], [2, 0]);
  });
});

describe('wrap-up dialog', () => {
  const buttons = (ran) => [
    { label: 'Back to the tavern', action: () => ran.push('tavern') },
    { label: 'Continue', primary: true, action: () => ran.push('continue') },
  ];
  const key = (target, init) => target.dispatchEvent(new window.KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));

  test('focus starts on the last button; Enter runs it; Escape too', () => {
    const ran = [];
    hud.openWrapUp(stay(), { buttons: buttons(ran) });
    const dialog = document.querySelector('.wrapup[role="dialog"]');
    assert.equal(dialog.getAttribute('aria-label'), 'Wrap-up');
    assert.equal(document.activeElement.textContent, 'Continue');
    const pageKeys = [];
    document.body.addEventListener('keydown', (event) => pageKeys.push(event.key));
    key(document.activeElement, { key: 'Enter', code: 'Enter' });
    assert.deepEqual(ran, ['continue']);
    assert.equal(document.querySelector('.wrapup-overlay'), null);
    hud.openWrapUp(stay(), { buttons: buttons(ran) });
    key(document.body, { key: 'Escape', code: 'Escape' });
    assert.deepEqual(ran, ['continue', 'continue']);
    assert.deepEqual(pageKeys, [], 'no key press reached the page');
  });

  test('Enter on another focused button runs that one only; keypad Enter elsewhere runs the last', () => {
    const ran = [];
    hud.openWrapUp(stay(), { buttons: buttons(ran) });
    const tavern = [...document.querySelectorAll('.wu-buttons button')][0];
    tavern.focus();
    const clicked = key(tavern, { key: 'Enter', code: 'Enter' });
    assert.equal(clicked, false, 'the default (the button\'s own activation) is prevented');
    assert.deepEqual(ran, ['tavern']);
    hud.openWrapUp(stay(), { buttons: buttons(ran) });
    document.activeElement.blur();
    key(document.body, { key: 'Enter', code: 'NumpadEnter' });
    assert.deepEqual(ran, ['tavern', 'continue']);
  });

  test('a second wrap-up closes the first; its parts read from the record', () => {
    const ran = [];
    const closeFirst = hud.openWrapUp(stay(), { buttons: buttons(ran) });
    hud.openWrapUp(stay({ flags: 2, players: [] }), { title: 'Your stay', buttons: buttons(ran), classic: true });
    assert.equal(document.querySelectorAll('.wrapup-overlay').length, 1);
    assert.equal(document.querySelector('.wu-title').textContent, 'Your stay');
    assert.equal(document.querySelector('.wu-nobody').textContent, 'Nobody else was here.');
    assert.match(document.querySelector('.wu-god').textContent, /^God mode was on/);
    assert.equal(document.querySelector('.wu-who').textContent, 'You the 11th level Cleric of Chaos');
    closeFirst();
    assert.equal(document.querySelectorAll('.wrapup-overlay').length, 1, 'closing the first again does nothing');
    const rows = [...document.querySelectorAll('.wu-section tr.sub th')].map((node) => node.textContent);
    assert.deepEqual(rows, ['combat / objective / bonus']);
    key(document.body, { key: 'Escape' });
    assert.equal(document.querySelectorAll('.wrapup-overlay').length, 0);
  });
});

describe('chat box', () => {
  test('unread badges, "99+", folding shown, and a settings change leaves history and counts as they were', () => {
    const settings = new hud.ChatSettingsStore(prefs());
    const box = new hud.ChatBox({ cycleKey: 'Y', settings, prefs: prefs(), view: () => ({ width: 1280, height: 800 }) });
    document.body.appendChild(box.element);
    for (let i = 0; i < 3; i++) box.add('system', 'Brogan joined the arena', AT + i);
    for (let i = 0; i < 120; i++) box.add('chat', `line ${i}`, AT + 10 + i);
    assert.deepEqual(box.texts().slice(0, 1), ['Brogan joined the arena x3']);
    assert.equal(box.element.querySelector('.chat-row .chat-rep').textContent, ' x3');
    const badge = (id) => box.element.querySelector(`[data-tab="${id}"] .tab-unread`);
    assert.equal(badge('chat').textContent, '99+');
    assert.equal(box.element.querySelector('[data-tab="chat"]').getAttribute('aria-label'), 'Chat, 120 unread');
    assert.equal(badge('combat').hidden, true);
    box.openSettings();
    const collapse = [...box.element.querySelectorAll('.chat-settings label')].find((label) => label.textContent.includes('Collapse repeats'));
    collapse.querySelector('input').click();
    assert.equal(box.model.history.length, 123);
    assert.equal(box.unread('chat'), 120);
    assert.equal(box.texts().length, 123, 'unfolded now');
    box.element.querySelector('.chat-add').click();
    assert.deepEqual(box.tabNames(), ['All', 'Chat', 'Combat', 'Guild', 'Mine']);
    assert.equal(box.model.active, 'c1', 'a new tab becomes active');
    assert.equal(box.unread('c1'), 0);
    assert.equal(box.model.history.length, 123);
    box.select('chat');
    assert.equal(box.unread('chat'), 0);
    assert.equal(badge('chat').hidden, true);
    box.cycle(1);
    assert.equal(box.model.active, 'combat');
    assert.equal(settings.read().tab, 'combat', 'the tab is remembered');
    const other = new hud.ChatBox({ cycleKey: 'Y', settings, prefs: prefs(), view: () => ({ width: 1280, height: 800 }) });
    assert.equal(other.model.active, 'combat');
    box.dispose();
    settings.save({ ...settings.read(), times: false });
    assert.equal(box.settings.times, true, 'a disposed box no longer listens');
    assert.equal(other.settings.times, false, 'every open box hears a save');
    assert.equal(other.element.classList.contains('no-times'), true);
    other.dispose();
  });

  test('server text stays text', () => {
    const box = new hud.ChatBox({ cycleKey: 'Y', settings: new hud.ChatSettingsStore(prefs()), prefs: prefs() });
    box.add('chat', '<img src=x onerror=alert(1)>', AT);
    assert.equal(box.lines.querySelector('img'), null);
    assert.equal(box.lines.querySelector('.chat-line').textContent, '<img src=x onerror=alert(1)>');
    box.dispose();
  });

  test('a stored place is clamped; dragging the head moves it and saves it when the drag ends', () => {
    const storage = prefs({ 'cv.hud.chatbox': JSON.stringify({ left: 5000, bottom: 20, w: 300, h: 150 }) });
    const box = new hud.ChatBox({ cycleKey: 'Y', settings: new hud.ChatSettingsStore(prefs()), prefs: storage, view: () => ({ width: 1280, height: 800 }) });
    document.body.appendChild(box.element);
    assert.deepEqual(box.place, { left: 976, bottom: 20, w: 300, h: 150 });
    const pointer = (type, target, x, y) => target.dispatchEvent(new window.PointerEvent(type, { bubbles: true, clientX: x, clientY: y, button: 0 }));
    pointer('pointerdown', box.head, 1000, 600);
    pointer('pointermove', window, 1002, 601);
    assert.equal(box.place.left, 976, 'less than 4 px is no drag');
    pointer('pointermove', window, 900, 500);
    pointer('pointerup', window, 900, 500);
    assert.deepEqual(box.place, { left: 876, bottom: 120, w: 300, h: 150 });
    assert.deepEqual(JSON.parse(storage.get('hud.chatbox')), { left: 876, bottom: 120, w: 300, h: 150 });
    assert.equal(box.element.style.left, '876px');
    box.dispose();
  });

  test('"Reset chat position" forgets the saved place and puts the box back at the bottom left', async () => {
    const { createPrefStore } = await import('../../../web/shell/pref-store.js');
    const memory = new MemoryStorage({ 'cv.hud.chatbox': JSON.stringify({ left: 600, bottom: 300, w: 500, h: 300 }) });
    const storage = createPrefStore(sourceOf(memory));
    const box = new hud.ChatBox({ cycleKey: 'Y', settings: new hud.ChatSettingsStore(prefs()), prefs: storage, view: () => ({ width: 1280, height: 800 }) });
    assert.equal(box.place.left, 600);
    box.resetPlace();
    assert.deepEqual(box.place, { left: 12, bottom: 12, w: 420, h: 200 });
    assert.equal(memory.getItem('cv.hud.chatbox'), null, 'the saved place is gone');
    assert.deepEqual([box.element.style.left, box.element.style.bottom, box.element.style.width], ['12px', '12px', '420px']);
    box.dispose();
  });
});

describe('disposed components leave no timer behind', () => {
  test('feed, banners, results, toasts and tip cards', async () => {
    const clock = new FakeClock(AT);
    const feed = new hud.ArenaFeed({ mode: 'all', size: 'medium', keepInChat: true }, { clock });
    feed.setPlaceable(true);
    const line = (text) => Object.assign(document.createElement('span'), { textContent: text });
    assert.equal(feed.offer('kills', 'Ann slew Cass.', line('Ann slew Cass.'), null, { hitText: false, killBanners: false }), true);
    await clock.advance(1000);
    feed.offer('kills', 'Ann slew Cass.', line('Ann slew Cass.'), null, { hitText: false, killBanners: false });
    assert.equal(feed.element.querySelector('.af-rep').textContent, ' x2');
    assert.equal(clock.timers.size, 1);
    await clock.advance(6001);
    assert.equal(feed.element.childElementCount, 0, 'the row went 1 ms after its life');
    assert.equal(clock.timers.size, 0);
    feed.offer('combat', 'You hit Cass for 20.', line('You hit Cass for 20.'), null, { hitText: false, killBanners: false });
    feed.dispose();

    const banners = new hud.DmBanners(document.body, { enabled: () => true, clock });
    for (const text of ['one', 'two', 'three']) banners.show('Ann', text);
    assert.equal(document.querySelectorAll('.dm-banner').length, 2, 'a third removes the oldest');
    assert.equal(document.querySelector('.dm-from').textContent, 'DM from Ann');
    await clock.advance(6000);
    assert.equal(document.querySelector('.dm-banners'), null, 'the empty holder leaves the page');
    banners.show('Ann', 'again');
    banners.dispose();
    assert.equal(new hud.DmBanners(document.body, { enabled: () => false, clock }).show('Ann', 'x'), null);

    const panel = document.createElement('div');
    const results = hud.renderResults(panel, matchResult({ at: clock.now() }), { ...context(), clock }, { share() {}, yourStay() {}, tavern() {}, stay() {} }, null, null, null);
    assert.equal(panel.querySelector('.res-next').textContent, 'Next match in 30 s');
    await clock.advance(1000);
    assert.equal(panel.querySelector('.res-next').textContent, 'Next match in 29 s');
    results.dispose();

    const toasts = new hud.FeatToasts({ serverTiming: serverTiming(), prefs: prefs(), clock });
    toasts.feat(feat('A'));
    toasts.dispose();
    const quests = new hud.QuestToasts({ clock });
    quests.done({ flags: 0, rank: 0, label: 'Q', points: 5, total: 5 });
    quests.dispose();
    const card = hud.tipCard('pool', 'text', () => {}, { account: { setOff() {} }, openGuide() {}, clock });
    card.dispose();
    assert.equal(clock.timers.size, 0);
  });
});
