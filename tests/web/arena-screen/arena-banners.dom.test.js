// The arena's banners and notices on happy-dom, with the screen around them faked: the arena
// events' notices, sounds and finale banner as the session's mirror changes, and a private
// match's pushed warning as a banner, or a toast without banners or in the Classic display.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let ArenaBanners;

before(async () => {
  installPage();
  ({ ArenaBanners } = await import('../../../web/arena-screen/arena-banners.js'));
});

beforeEach(() => {
  localStorage.clear();
  document.body.replaceChildren();
});

/** A screen in arena 181 whose session raises what the test gives, at the session clock 10 s. */
function fakeScreen({ classic = false } = {}) {
  const listeners = new Map();
  const toasts = [];
  const played = [];
  const session = {
    now: () => 10_000,
    arenaPlayerId: 7,
    arenaEvents: null,
    eventMarks: [],
    expEvent: null,
    listen(kind, listener) {
      listeners.set(kind, listener);
      return () => listeners.delete(kind);
    },
  };
  const root = document.createElement('div');
  document.body.append(root);
  const screen = {
    root, session, listing: { id: 181 }, team: 1, classicHud: classic ? {} : null,
    lines: { toast: (text, kind) => toasts.push([text, kind]), line() {} },
    sounds: { playOr: (id, fallback) => played.push([id, fallback]) },
    events: { roster: { who: () => null } },
  };
  const banners = new ArenaBanners(screen);
  const raise = (kind, value) => listeners.get(kind)?.(value);
  const shown = () => [...root.querySelectorAll('.event-banner')].map((element) => [element.textContent, element.className]);
  return { banners, session, raise, toasts, played, shown };
}

test('the arena events: the goblin\'s warning with its laugh, its start, the finale\'s banner and the ends', () => {
  const { banners, session, raise, toasts, played, shown } = fakeScreen();
  session.arenaEvents = { phases: [{ kind: 3, phase: 1, endsAt: 15_000 }], finale: 0, goblin: null, bountyId: 0 };
  raise('arenaEvents');
  banners.frame(1000);
  assert.deepEqual(toasts, [['Something cackles in the dark... a Chaos Goblin is coming!', 'warn']], 'told once, by the event and by the frame');
  assert.deepEqual(played, [[92, undefined]]);
  session.arenaEvents = { phases: [{ kind: 10, phase: 2, endsAt: 70_000 }, { kind: 12, phase: 2, endsAt: 70_000 }], finale: 1, goblin: null, bountyId: 0 };
  raise('arenaEvents');
  assert.deepEqual(shown(), [['FINALE: Blood Moon!', 'event-banner t0 finale']]);
  assert.deepEqual(toasts.slice(1), [
    ['FINALE: Blood Moon! Vampiric Magic and a Bounty at once - feed on your foes and hunt the marked mage.', 'warn'],
    ['The Chaos Goblin vanishes...', 'warn'],
  ]);
  session.eventMarks = [{ targetId: 7, endsAt: 12_000 }, { targetId: 8, endsAt: 12_000 }];
  session.arenaEvents = null;
  raise('arenaEvents');
  assert.deepEqual(toasts.slice(3), [['The Blood Moon sets: the finale is over.', 'good'], ['A meteor is falling on you - MOVE!', 'warn']]);
  assert.equal(played.length, 1);
  banners.dispose();
});

test('a private match\'s warning: a banner, a toast without banners or in the Classic display, nothing for another match', () => {
  const warning = { flags: 8, arenaId: 181, note: 'Your private match ends in <b>5</b> minutes.' };
  const modern = fakeScreen();
  modern.raise('Private', warning);
  modern.raise('Private', { ...warning, arenaId: 190 });
  modern.raise('Private', { ...warning, flags: 9 });
  assert.deepEqual(modern.shown(), [['Your private match ends in <b>5</b> minutes.', 'event-banner t0']], 'the note is text');
  assert.deepEqual(modern.toasts, []);
  modern.banners.dispose();

  localStorage.setItem('cv.hud.banners', '0');
  const off = fakeScreen();
  off.raise('Private', warning);
  assert.deepEqual([off.shown(), off.toasts], [[], [['Your private match ends in <b>5</b> minutes.', 'warn']]]);
  off.banners.dispose();

  localStorage.clear();
  const classic = fakeScreen({ classic: true });
  classic.raise('Private', warning);
  assert.deepEqual([classic.shown(), classic.toasts], [[], [['Your private match ends in <b>5</b> minutes.', 'warn']]]);
  classic.banners.dispose();
});
