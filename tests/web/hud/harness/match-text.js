// The harness page: every panel of the match text built from the fixture table and scripted
// lines, on a clock that stands still, so that the page test can read and photograph them.
import * as hud from '/web/hud/index.js';
import { FakeClock } from '/tests/web/session/fake-clock.js';
import { AT, context, matchResult, table } from '/tests/web/hud/match-fixture.js';
import { stay } from '/tests/web/hud/wrap-up-fixture.js';

const clock = new FakeClock(AT + 1000);
const memory = new Map();
const prefs = {
  get: (name) => memory.get(name) ?? '',
  set: (name, text) => memory.set(name, String(text)),
  remove: (name) => memory.delete(name),
};
const section = (name) => document.querySelector(`[data-panel="${name}"]`);
const disposers = [];

/** A rendered line: texts, and names as [name, team] in their team's colour. */
function line(...parts) {
  const element = document.createElement('span');
  for (const part of parts) {
    if (typeof part === 'string') element.append(part);
    else element.append(Object.assign(document.createElement('span'), { className: hud.teamClass(part[1]), textContent: part[0] }));
  }
  return element;
}

const ctx = context({ now: clock.now() });
hud.renderScoreboard(document.getElementById('sb-classic'), table(), ctx);
hud.renderScoreboard(document.getElementById('sb-beta'), table(), { ...ctx, beta: true, detailed: true });
const results = hud.renderResults(document.getElementById('results'), matchResult({ flags: 5, levelGap: 40, victoryCut: 1, at: clock.now() }),
  { ...ctx, clock }, { share() {}, yourStay() {}, tavern() {}, stay() {} }, stay(), [{ stat: 3, value: 1840, previous: 1500 }], null);
disposers.push(() => results.dispose());

const chatArea = section('chat');
const chat = new hud.ChatBox({
  cycleKey: 'Y', settings: new hud.ChatSettingsStore(prefs), prefs, view: () => ({ width: chatArea.clientWidth, height: chatArea.clientHeight }),
});
chatArea.appendChild(chat.element);
const at = Date.UTC(2026, 0, 12, 19, 42);
chat.add('team', line(['Ann', 1], ': rush the Order shrine'), at);
for (let i = 0; i < 3; i++) chat.add('system', line('Snik joined the arena'), at + i * 1000);
chat.add('kills', line(['Ann', 1], ' slew ', ['Cass', 2], ' with Fireball.'), at + 4000);
chat.add('chat', line(['Dorn', 2], ': gg all'), at + 5000);
chat.add('admin', line('[Admin] The arena restarts in 5 minutes'), at + 6000);
chat.add('combat', line('You hit ', ['Cass', 2], ' for 25 with Fireball.'), at + 7000);
disposers.push(() => chat.dispose());

const feedArea = section('feed');
const feed = new hud.ArenaFeed({ mode: 'all', size: 'medium', keepInChat: true }, { clock });
feedArea.appendChild(feed.element);
const place = hud.feedPlacement({
  view: { width: feedArea.clientWidth, height: feedArea.clientHeight }, side: 'right', anchor: null, obstacles: [], scale: 1, size: 'medium',
});
Object.assign(feed.element.style, { left: `${place.left}px`, top: `${place.top + 24}px`, width: `${place.width}px` });
feed.setRoom(place.lines);
feed.setPlaceable(true);
const quiet = { hitText: false, killBanners: false };
const kill = () => line(['Ann', 1], ' slew ', ['Cass', 2], '.');
feed.offer('kills', 'Ann slew Cass.', kill(), null, quiet);
feed.offer('objectives', 'The Order shrine is down to 62%.', line('The ', ['Order', 2], ' shrine is down to 62%.'), null, quiet);
feed.offer('kills', 'Ann slew Cass.', kill(), null, quiet);
feed.offer('combat', 'You hit Cass for 25.', line('You hit ', ['Cass', 2], ' for 25.'), 'hitText', quiet);
disposers.push(() => feed.dispose());

const banners = new hud.DmBanners(feedArea, { enabled: () => true, clock });
banners.show('Ember', 'meet me at the pool by the Order shrine, I have a plan that needs two mages and a lot of luck to work out');
disposers.push(() => banners.dispose());

const entries = table().players.map((row) => ({
  id: row.id, name: ctx.labelOf(row.id)?.name ?? `#${row.id}`, team: row.team, dead: (row.flags & 2) !== 0 || row.id === 3,
  bot: (row.flags & 1) !== 0, me: row.id === ctx.me, cls: ctx.labelOf(row.id)?.cls ?? '', level: row.level,
  deadSince: row.id === 3 ? clock.now() - 65_000 : clock.now() - 6000, exact: row.id !== 3, calledAt: 0,
}));
const view = (mode) => ({ mode, entries, ownTeam: 1, freeForAll: false, teamless: false, noBots: false, now: clock.now() });
const compact = new hud.PlayerList(document.getElementById('hud-players'));
compact.render(view('compact'));
const deadOnly = new hud.PlayerList(document.getElementById('hud-players-dead'));
deadOnly.render(view('dead'));
disposers.push(() => compact.dispose(), () => deadOnly.dispose());

const feats = new hud.FeatToasts({ serverTiming: () => ({ toastSec: 4, levelUpSec: 7, maxStacked: 3 }), prefs, clock });
section('feats').appendChild(feats.element);
feats.feat({ name: 'Shrine Keeper', goal: 'Restore your shrine from below 25%', icon: 'shrine', tier: 2, flags: 0 });
feats.level(11);
feats.feat({ name: 'Pool Hopper', goal: 'Take three pools in one life', icon: 'pool', tier: 1, flags: 1 });
feats.feat({ name: 'First Blood', goal: 'Make the first kill of a match', icon: 'blood', tier: 1, flags: 0 });
disposers.push(() => feats.dispose());

const keys = { use: 'E', scoreboard: 'Tab', chat: 'Enter', forward: 'W', strafeLeft: 'A', back: 'S', strafeRight: 'D', cast: 'Space' };
const tipContext = { keys, touch: false, freeForAll: false, mode: 0, modeDescription: '', cls: 3, ownShrineFallen: false, refillS: 20, wildEvery: 0, chaosArena: false, statPoints: 0 };
const guide = [];
const tip = hud.tipCard('death', hud.tipText('death', tipContext), () => {}, { account: { setOff() {} }, openGuide: (part) => guide.push(part), clock });
section('tip').appendChild(tip.element);
disposers.push(() => tip.dispose());

window.harness = {
  ready: true,
  pendingTimers: () => clock.timers.size,
  guide,
  openWrapUp: () => hud.openWrapUp(stay(), {
    buttons: [{ label: 'Back to the tavern', action() {} }, { label: 'Stay for the next match', primary: true, action() {} }],
  }),
  disposeAll() {
    for (const dispose of disposers.splice(0)) dispose();
  },
};
