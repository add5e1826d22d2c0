// Which arena tip shows when, on a time the tests pass in: the scheduler's blocks, holds, waits
// and order; the facts the arena hands it; the tip texts as the player reads them; and the
// settings' Tips row as the account stands.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { fillTipArenaState, tipArenaState, tipContext } from '../../../web/arena-screen/tip-facts.js';
import { pageTipAccount } from '../../../web/hud/page-tips.js';
import { TipAccount } from '../../../web/hud/tip-account.js';
import { TIPS, tipText } from '../../../web/hud/tip-catalogue.js';
import { TipScheduler } from '../../../web/hud/tip-scheduler.js';
import { classicTipsValue, tipsSeen, tipsSettingView } from '../../../web/hud/tips-setting.js';
import { tipSession } from './tip-session.js';

const AT = 100_000;
const noPrefs = { get: () => '', remove() {} };

/** A known account with the given seen tips and rules, and a scheduler entered at AT. */
function visit({ level = 3, seen = [], gapSec = 60, quietSec = 8, enabled = true, off = false } = {}) {
  const account = new TipAccount({ prefs: noPrefs });
  const session = tipSession({ seen, gapSec, quietSec, enabled, off });
  account.bind(session);
  return { account, session, scheduler: new TipScheduler(account, AT, level) };
}

const arena = (fields = {}) => ({ ...tipArenaState(), level: 3, matchRunning: true, ownShrineBias: 100, ...fields });
const idle = Object.freeze({ menu: false, windUp: false, lastFightAt: -Infinity });
/** Every tip but these counts as seen. @param {...string} ids */
const allBut = (...ids) => TIPS.map((tip) => tip.id).filter((id) => !ids.includes(id));

describe('the tip scheduler', () => {
  test('nothing shows while blocked, and the first tip in catalogue order that held 1500 ms shows once', () => {
    const { scheduler, session } = visit();
    scheduler.observe(arena({ dead: true }), AT);
    assert.equal(scheduler.next(AT + 3999, idle), null, 'the first 4 s in the arena are quiet');
    assert.equal(scheduler.next(AT + 4000, idle), 'death', 'death comes before welcome and controls');
    assert.deepEqual(session.told, [[1, ['death']]]);
    scheduler.observe(arena(), AT + 4000);
    assert.equal(scheduler.next(AT + 63_999, idle), null, 'within the gap of 60 s');
    assert.equal(scheduler.next(AT + 64_000, idle), 'welcome');
    assert.equal(scheduler.next(AT + 200_000, idle), 'controls');
    assert.equal(scheduler.next(AT + 400_000, idle), null, 'each tip shows once');
  });

  const blocks = [
    ['the account is not known', ({ account }) => { account.known = false; }],
    ['the server\'s rules are off', ({ account }) => { account.rules.enabled = false; }],
    ['the player chose no more tips', ({ account }) => { account.setOff(true); }],
    ['a tip showed 50 s ago', ({ account }) => { account.lastShownAt = AT + 10_000 - 50_000; }],
  ];
  for (const [why, block] of blocks) {
    test(`blocked when ${why}`, () => {
      const parts = visit();
      parts.scheduler.observe(arena(), AT);
      block(parts);
      assert.equal(parts.scheduler.next(AT + 10_000, idle), null);
    });
  }

  const busyCases = [
    ['a menu is open', { ...idle, menu: true }, null],
    ['a spell winds up', { ...idle, windUp: true }, null],
    ['the player fought 7.9 s ago', { ...idle, lastFightAt: AT + 10_000 - 7900 }, null],
    ['the player fought 8 s ago', { ...idle, lastFightAt: AT + 10_000 - 8000 }, 'welcome'],
  ];
  for (const [why, busy, expected] of busyCases) {
    test(`with ${why}: ${expected ?? 'nothing'}`, () => {
      const { scheduler } = visit();
      scheduler.observe(arena(), AT);
      assert.equal(scheduler.next(AT + 10_000, busy), expected);
    });
  }

  test('a condition must hold 1500 ms; one that stops holding drops out unshown', () => {
    const { scheduler } = visit({ seen: allBut('pool', 'shrine') });
    scheduler.observe(arena({ inPool: true, ownShrineBias: 40 }), AT + 5000);
    assert.equal(scheduler.next(AT + 6499, idle), null);
    scheduler.observe(arena({ inPool: false, ownShrineBias: 50 }), AT + 6000);
    assert.deepEqual([...scheduler.waiting.keys()], [], 'the shrine back at 50 % and out of the pool');
    assert.equal(scheduler.next(AT + 7000, idle), null);
    scheduler.observe(arena({ ownShrineBias: 1 }), AT + 8000);
    assert.equal(scheduler.next(AT + 9499, idle), null);
    assert.equal(scheduler.next(AT + 9500, idle), 'shrine');
  });

  const conditions = [
    ['shrine', { ownShrineBias: 49 }, true], ['shrine', { ownShrineBias: 0 }, false], ['shrine', { ownShrineBias: 30, matchRunning: false }, false],
    ['shrine', { ownShrineBias: 30, dead: true }, false], ['monsters', { monsters: true }, true], ['wildhotbar', { wildHotbar: true }, true],
    ['event', { arenaEvent: true }, true], ['pool', { inPool: true, dead: true }, false], ['statpoints', { statPointsOnEntry: 2 }, true],
    ['hudsize', { bigScreen: true }, true], ['hudsize', { bigScreen: true, dead: true }, false],
  ];
  for (const [id, fields, waits] of conditions) {
    test(`${id} ${waits ? 'waits' : 'does not wait'} with ${JSON.stringify(fields)}`, () => {
      const { scheduler } = visit({ seen: allBut(id) });
      scheduler.observe(arena(fields), AT + 5000);
      assert.equal(scheduler.waiting.has(id), waits);
    });
  }

  test('the chat tip needs 90 s in the arena and the stuck tip 180 s', () => {
    const { scheduler } = visit({ seen: allBut('chat', 'stuck'), gapSec: 0 });
    scheduler.observe(arena(), AT + 89_999);
    assert.deepEqual([...scheduler.waiting.keys()], []);
    scheduler.observe(arena(), AT + 90_000);
    assert.equal(scheduler.next(AT + 91_500, idle), 'chat');
    scheduler.observe(arena(), AT + 179_999);
    assert.equal(scheduler.waiting.has('stuck'), false);
    scheduler.observe(arena(), AT + 180_000);
    assert.equal(scheduler.next(AT + 181_500, idle), 'stuck');
  });

  const waits = [['nopower', 45_000], ['levelup', 180_000], ['event', 30_000]];
  for (const [id, ms] of waits) {
    test(`a triggered ${id} tip waits ${ms} ms and needs no hold`, () => {
      const { scheduler } = visit({ level: 3, seen: allBut(id) });
      scheduler.trigger(id, AT + 1000);
      scheduler.trigger(id, AT + 2000);
      scheduler.observe(arena(), AT + 1000 + ms - 1);
      assert.equal(scheduler.waiting.get(id)?.since, AT + 1000, 'from its first trigger');
      scheduler.observe(arena(), AT + 1000 + ms);
      assert.equal(scheduler.waiting.has(id), false);

      const again = visit({ level: 3, seen: allBut(id) });
      again.scheduler.trigger(id, AT + 4000);
      assert.equal(again.scheduler.next(AT + 4000, idle), id);
    });
  }

  test('beginner tips stop after level 5; a seen tip is not triggered', () => {
    const veteran = visit({ level: 6 });
    veteran.scheduler.trigger('nopower', AT);
    veteran.scheduler.observe(arena({ level: 6, dead: true, inPool: true }), AT);
    assert.deepEqual([...veteran.scheduler.waiting.keys()], []);
    assert.equal(veteran.scheduler.next(AT + 10_000, idle), null);

    const grown = visit({ level: 5, seen: ['levelup'] });
    grown.scheduler.observe(arena({ level: 6 }), AT);
    grown.scheduler.trigger('levelup', AT);
    assert.equal(grown.scheduler.next(AT + 10_000, idle), null, 'welcome is a beginner tip and levelup was seen');
  });
});

describe('the tips\' facts', () => {
  const session = (fields = {}) => ({
    arenaTeam: 1, vitals: { dead: false, inPool: true }, shrines: [{ id: 4, team: 2, bias: 10 }, { id: 3, team: 1, bias: 42 }],
    matchResult: null, match: { state: 0 }, monsters: [{ id: 1 }], wildHotbar: null, arenaEvents: { phases: [{ kind: 1, phase: 1, endsAt: 9 }] },
    rules: { ffaRefillS: 30, ffaRefillClericS: 15 }, ...fields,
  });

  test('the arena state from the session, into the one record', () => {
    const into = tipArenaState();
    const state = fillTipArenaState(into, { session: session(), level: 4, statPointsOnEntry: 3, window: { width: 2560, height: 1440 } });
    assert.equal(state, into);
    assert.deepEqual(state, {
      level: 4, dead: false, matchRunning: true, ownShrineBias: 42, monsters: true, wildHotbar: false, arenaEvent: true,
      inPool: true, statPointsOnEntry: 3, bigScreen: true,
    });
    const ended = fillTipArenaState(tipArenaState(), {
      session: session({ match: { state: 1 }, shrines: [], monsters: [], arenaEvents: null, wildHotbar: { every: 1 } }), level: 1, statPointsOnEntry: 0, window: { width: 1920, height: 1080 },
    });
    assert.deepEqual([ended.matchRunning, ended.ownShrineBias, ended.monsters, ended.arenaEvent, ended.wildHotbar, ended.bigScreen], [false, null, false, false, true, false]);
  });

  const bindings = { use: ['KeyE'], scoreboard: ['Tab'], chat: ['Enter'], forward: ['KeyW', 'ArrowUp'], strafeLeft: ['KeyA'], back: ['KeyS'], strafeRight: ['KeyD'], cast: ['Mouse0'] };
  const keyName = (code) => ({ KeyE: 'E', Tab: 'Tab', Enter: 'Enter', KeyW: 'W', KeyA: 'A', KeyS: 'S', KeyD: 'D', Mouse0: 'Left click' })[code] ?? code;
  const context = (fields = {}, sessionFields = {}) => tipContext({
    session: session(sessionFields), character: { class: 0, statPoints: 1 }, bindings, keyName, touch: false, freeForAll: false, mode: 0, arenaTitle: 'Fort Caldera', ...fields,
  });

  test('the context: the first key bound, the refill time by class, the fallen shrine, the Chaos Arena', () => {
    const plain = context();
    assert.deepEqual(plain.keys, { use: 'E', scoreboard: 'Tab', chat: 'Enter', forward: 'W', strafeLeft: 'A', back: 'S', strafeRight: 'D', cast: 'Left click' });
    assert.deepEqual([plain.freeForAll, plain.refillS, plain.ownShrineFallen, plain.chaosArena, plain.statPoints], [false, 30, false, false, 1]);
    assert.equal(context({ bindings: { ...bindings, use: [] } }).keys.use, '-');
    assert.equal(context({ character: { class: 3 }, freeForAll: true }).refillS, 15);
    assert.equal(context({ freeForAll: true }, { rules: {} }).freeForAll, false, 'no refill time from the server');
    assert.equal(context({}, { shrines: [{ id: 3, team: 1, bias: 0 }] }).ownShrineFallen, true);
    assert.equal(context({}, { shrines: [{ id: 255, team: 1, bias: 0 }] }).ownShrineFallen, false);
    assert.equal(context({ arenaTitle: 'The Chaos Arena' }).chaosArena, true);
    assert.equal(context({}, { wildHotbar: { every: 3 } }).wildEvery, 3);
    assert.equal(context({ mode: 3 }).modeDescription, 'Free for All: no teams, everyone is an enemy.');
  });

  const texts = [
    ['death', {}, {}, 'The DEAD banner means you are a ghost. Press E to rise in Valhalla at your shrine\'s call, where nobody can be hurt, then walk into its teleporter. A Cleric can also raise you where you fell.'],
    ['death', {}, { shrines: [{ id: 3, team: 1, bias: 0 }] }, 'Your shrine is down, so you cannot rise in Valhalla now. A Cleric of your team can still raise you, and your living teammates can restore the shrine by standing near it.'],
    ['nopower', { freeForAll: true }, {}, 'Out of spell points. In a free for all they refill by themselves for every class, wherever you stand: a full bar in at most 30 s (faster if your class already refills faster, like an Arcanist in a pool).'],
    ['nopower', { character: { class: 1 } }, {}, 'Out of spell points. Step into any pool, even an enemy\'s: it charges your ley, and your spell points refill fast for a while after.'],
    ['nopower', { character: { class: 6 } }, {}, 'Out of spell points. They refill by themselves while you wait.'],
    ['welcome', {}, {}, 'Bring down every enemy shrine while your own stays at full power: stand close to a shrine to move it. Hold Tab for the scoreboard.'],
    ['welcome', { mode: 1 }, {}, 'Capture the Flag: carry the orbs home. Hold Tab for the scoreboard.'],
    ['welcome', { mode: 6 }, {}, 'Bring down every enemy shrine while your own stays at full power: stand close to a shrine to move it. Hold Tab for the scoreboard.'],
    ['wildhotbar', {}, { wildHotbar: { every: 1 } }, 'Your spell bar is a random hand of spells from every class for now - cast what you are dealt. Each death deals a new hand; your own spells come back when the event ends.'],
    ['wildhotbar', {}, { wildHotbar: { every: 2 } }, 'Your spell bar is a random hand of spells from every class for now - cast what you are dealt. Every 2 deaths deal a new hand; your own spells come back when the event ends.'],
    ['wildhotbar', {}, { wildHotbar: { every: 0 } }, 'Your spell bar is a random hand of spells from every class for now - cast what you are dealt. Your own spells come back when the event ends.'],
    ['event', { arenaTitle: 'Chaos Arena' }, {}, 'An arena event: for a few minutes the rules change. The status line says which and for how long, and [Event] lines in the chat warn you first. The Chaos Arena has a new one every few minutes from half time.'],
    ['levelup', {}, {}, 'Your new spells wait in the study: leave the arena to research and ready them, and to spend your 1 stat point.'],
    ['levelup', { character: { statPoints: 0 } }, {}, 'Your new spells wait in the study: leave the arena to research and ready them.'],
    ['controls', {}, {}, 'Click the view to look; W A S D move, Left click casts, 1-9 pick a spell. Stop running before you cast.'],
    ['controls', { touch: true }, {}, 'The left thumb moves (push to the edge to run), drag on the right to look; tap a spell, then CAST. Stop running before you cast.'],
    ['statpoints', { character: { statPoints: 3 } }, {}, 'You have 3 stat points to spend: in the study, put them into your stats (health, spell points, speed and more). Reset stats in the study gives them all back.'],
    ['chat', {}, {}, 'Press Enter to talk to everyone; start the line with /t to talk to your team only. /help lists the commands. Hold Tab for the scoreboard.'],
    ['chat', { touch: true }, {}, 'Tap CHAT to talk to everyone; start the line with /t to talk to your team only. /help lists the commands. Hold TAB for the scoreboard.'],
  ];
  for (const [id, fields, sessionFields, text] of texts) {
    test(`the ${id} text with ${JSON.stringify({ ...fields, ...sessionFields })}`, () => {
      assert.equal(tipText(id, context(fields, sessionFields)), text);
    });
  }
});

describe('the Tips setting', () => {
  test('hidden until known, then on or off with the count of tips seen; off on the server disables it', () => {
    const account = new TipAccount({ prefs: noPrefs });
    assert.equal(tipsSettingView(account).hidden, true);
    const session = tipSession({ seen: ['welcome', 'pool', 'not-a-tip'] });
    let changes = 0;
    account.onChange(() => { changes += 1; });
    account.bind(session);
    assert.equal(tipsSeen(account), 2);
    assert.deepEqual(tipsSettingView(account), {
      hidden: false, disabled: false, on: true,
      title: 'Short tips in the arena when they help (the first death, out of spell points, a level-up ...), each once on this account. 2 shown so far.',
    });
    assert.equal(classicTipsValue(account), 'On');
    account.setOff(true);
    assert.deepEqual([tipsSettingView(account).on, classicTipsValue(account)], [false, 'Off']);
    session.push({ enabled: false, off: false });
    assert.deepEqual(tipsSettingView(account), { hidden: false, disabled: true, on: false, title: 'Tips are switched off on this server.' });
    assert.equal(classicTipsValue(account), 'Off (server)');
    assert.equal(changes, 3, 'told, switched off, told again');
  });

  test('a new session forgets the old account\'s record; the page keeps one account', () => {
    const first = tipSession({ seen: ['welcome'] });
    const account = pageTipAccount(first);
    assert.equal(pageTipAccount(first), account);
    assert.deepEqual([account.known, [...account.seen]], [true, ['welcome']]);
    account.shown('pool', AT);
    const second = tipSession();
    second.tips = null;
    assert.equal(pageTipAccount(second), account);
    assert.deepEqual([account.known, account.seen.size, account.unconfirmed.size], [false, 0, 0]);
    account.setOff(true);
    assert.deepEqual(first.told, [[1, ['pool']]], 'the old session hears nothing more');
    assert.deepEqual(second.told, [[2, []]]);
  });
});
