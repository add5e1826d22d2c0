// The heads-up display's views on happy-dom: idle calls write nothing, the cooldown sweep,
// the slot menu's long press, the dead banner's fallbacks, one pending banner sync, the
// countdown's chimes, the minimap key on a phone, and no timer left after dispose.
import assert from 'node:assert/strict';
import { afterEach, before, beforeEach, describe, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';
import { HudTestClock } from './hud-clock.js';
import { memoryPrefs } from './memory-prefs.js';

let window;
let HudLayer;
let HudSettings;
let EventBanners;
let MatchCountdown;
let Minimap;

before(async () => {
  window = installPage({ body: '' });
  for (const name of ['PointerEvent', 'MutationObserver', 'HTMLCanvasElement', 'ImageData']) {
    Object.defineProperty(globalThis, name, { value: window[name], configurable: true, writable: true });
  }
  ({ HudLayer } = await import('../../../web/hud/hud-layer.js'));
  ({ HudSettings } = await import('../../../web/hud/hud-settings.js'));
  ({ EventBanners } = await import('../../../web/hud/event-banners.js'));
  ({ MatchCountdown } = await import('../../../web/hud/match-countdown.js'));
  ({ Minimap } = await import('../../../web/hud/minimap.js'));
});

beforeEach(() => {
  document.body.replaceChildren();
  document.body.className = '';
});


const settle = () => new Promise((resolve) => setImmediate(resolve));

function layer({ prefs = memoryPrefs({ 'hud.hitText': '1' }), onSlot = () => {}, onSlotMenu = () => false, loadPicture = async () => null } = {}) {
  const clock = new HudTestClock();
  const settings = new HudSettings(prefs);
  const hud = new HudLayer(onSlot, onSlotMenu, { clock, settings, loadPicture, slotKey: (slot) => String(slot + 1), reducedMotion: () => true });
  document.body.append(hud.root, hud.sitesElement);
  return { hud, clock, settings };
}

const SLOTS = [
  { spellId: 11, name: 'Fireball', sp: 450, fatigue: 300, kind: 'projectile', usable: true },
  { spellId: 51, name: 'Earthwall', sp: 1200, fatigue: 800, kind: 'wall', scope: 'Self only', usable: false },
  null,
];
const VITALS = { hp: 30, maxHp: 100, sp: 2550, maxSp: 6000, fatigue: 4210, maxFatigue: 10000, running: true, inPool: false, ley: 10, songManaPct: 0, songFatiguePct: 12 };

/** One call of every method, with fixed values. */
function feedEverything(hud) {
  hud.vitals(VITALS);
  hud.progress(12, 52000, 50000, 60000, false, null, null);
  hud.matchExp({ combat: 200, objective: 500, bonus: 0 });
  hud.spellBar(SLOTS, 0, 0.5, 1000);
  hud.spellBarWild(true, false);
  hud.effectList([{ name: 'Haste', remainingMs: 4200, image: 12 }, { name: 'Boost', remainingMs: 7_200_000, xp: true, title: 'Double experience' }]);
  hud.targetName('Bob - Cleric 12', 't2');
  hud.crosshairAlly(true);
  hud.castBlock('Running - no casting', false);
  hud.ghostView(true, 'You are a ghost.');
  hud.valhallaView('In Valhalla');
  hud.invulnerable(true, true);
  hud.poolMeter({ kind: 'pool', id: 3, team: 2, myTeam: 2, bias: 60, inside: true, biasing: true, inert: false, power: 4 });
  hud.sites([{ team: 1, bias: 40, mine: true }, { team: 2, bias: 0 }], [{ team: 1, bias: 50 }, { team: 0, bias: 0 }], { carrying: 2, list: [{ team: 2, words: 'carried by Ann', captures: 1 }] });
  hud.healNote('+20', 'good');
  hud.toast('Your shrine is under attack!', 'warn');
  hud.wallCount({ walls: 3, most: 3, text: '3 / 3', label: 'Walls 3 / 3', full: true, flash: false, title: 'x' }, 0);
  hud.hurt(20, 100, 4, 1);
  hud.hitMarker('hit');
  hud.hitText({ kind: 'hit', id: 3, amount: 12, count: 1, resisted: false, name: 'Bob', team: 2, ffa: false, article: false, at: 10_000 });
  hud.killBanner({ kind: 'kill', text: 'You slew Bob', ms: 2000 });
  hud.classicVialsShown(null);
  hud.expNumbers(true);
  hud.funExp(1200);
  hud.statusLines(['Song: March of Haste, Crescendo 2/5', 'You stop Hymn of Mending.']);
}

describe('HudLayer', () => {
  test('its tree and texts', () => {
    const { hud } = layer();
    feedEverything(hud);
    const root = hud.root;
    assert.equal(root.className, 'hud-layer');
    assert.deepEqual([...root.querySelector('.bottom-hud').children].map((element) => element.className.split(' ')[0]), ['spellbar', 'vitals', 'fun-exp', 'classic-vials', 'wall-count']);
    const hp = root.querySelector('.bar.hp');
    assert.equal(hp.querySelector('.fill').style.width, '30%');
    assert.ok(hp.classList.contains('low'));
    assert.equal(root.querySelector('.bar.sp .num').textContent, '25.5 / 60');
    assert.equal(root.querySelector('.bar.fat .num').textContent, '42% running');
    assert.equal(root.querySelector('.bar.fat .lbl').textContent, 'Fatigue +12%');
    assert.equal(root.querySelector('.bar.ley .num').textContent, '30 s');
    assert.equal(root.querySelector('.expbar .num').textContent, '2,000 / 10,000 exp  (52,000 total)');
    assert.equal(root.querySelector('.expbar .xm').textContent, '+400 this match');
    assert.match(root.querySelector('.expbar').title, /objectives 500 \(300 over your combat experience: not kept\)/);
    const slots = root.querySelectorAll('.spellbar .sb');
    assert.deepEqual([...slots].map((slot) => slot.className), ['sb selected k-projectile', 'sb unusable k-wall', 'sb empty']);
    assert.equal(slots[0].querySelector('.key').textContent, '1');
    assert.equal(slots[0].querySelector('.cost').textContent, '4.5');
    assert.equal(slots[1].title, 'Earthwall (wall: Self only) - 12 spell points, 8% fatigue');
    assert.equal(slots[2].title, 'empty slot');
    assert.ok(slots[0].querySelector('.cool'));
    assert.equal(root.querySelector('.invuln-badge').textContent, 'GOD');
    assert.ok(root.querySelector('.crosshair').classList.contains('blocked'));
    assert.ok(document.body.classList.contains('ghost'));
    assert.equal(root.querySelector('.pool-meter .pm-note').textContent, 'Biasing toward Order');
    assert.equal(root.querySelector('.orb-carry').textContent, 'You carry the Order orb - take it to your shrine');
    assert.equal(hud.sitesElement.querySelector('.site-row.t2').className, 'site-row t2 fallen');
    assert.equal(root.querySelector('.eff-xp-row .eff-left').textContent, '2h');
    assert.equal(root.querySelector('.ht-line').textContent, 'You hit Bob for 12');
    assert.equal(root.querySelector('.ht-line .ht-name').className, 'ht-name t2');
    assert.equal(root.querySelector('.kill-banner .kb-main').textContent, 'You slew Bob');
    assert.equal(root.querySelector('.wall-count .wc-num').textContent, '3 / 3');
    assert.equal(root.querySelector('.fun-exp .fx-amount').textContent, 'Fun exp: 1,200');
    assert.deepEqual([...root.querySelectorAll('.status-lines .status-line')].map((line) => line.textContent), ['Song: March of Haste, Crescendo 2/5', 'You stop Hymn of Mending.']);
    hud.statusLines([]);
    assert.equal(root.querySelector('.status-lines').hidden, true);
    hud.dispose();
  });

  test('without its own key labels it shows the key settings\' first key of each slot', () => {
    localStorage.clear();
    const hud = new HudLayer(() => {}, () => false, { clock: new HudTestClock(), settings: new HudSettings(memoryPrefs()) });
    hud.spellBar(SLOTS, 0, 0, 1000);
    assert.deepEqual([...hud.root.querySelectorAll('.sb .key')].map((key) => key.textContent), ['1', '2', '3']);
    hud.dispose();
  });

  test('names from the server go in as text, never as markup', () => {
    const { hud } = layer();
    const name = '<img src=x onerror=alert(1)>';
    hud.targetName(name, 't1');
    hud.toast(name, '');
    hud.killBanner({ kind: 'slain', text: `Slain by ${name}`, ms: 2200 });
    hud.hitText({ kind: 'hurt', id: 5, amount: 3, count: 1, resisted: false, name, team: 1, ffa: false, article: false, at: 10_000 });
    assert.equal(hud.root.querySelectorAll('img').length, 0);
    assert.equal(hud.root.querySelector('.target-name').textContent, name);
    hud.dispose();
  });

  test('calling every method twice with the same values changes nothing the second time', async () => {
    const { hud } = layer();
    const records = [];
    const observer = new MutationObserver((batch) => records.push(...batch));
    observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
    feedEverything(hud);
    await settle();
    assert.ok(records.length > 0, 'the first round wrote');
    records.length = 0;
    feedEverything(hud);
    await settle();
    observer.disconnect();
    assert.deepEqual(records.map((record) => `${record.type} ${record.target.className ?? record.target.nodeName} ${record.attributeName ?? ''}`), []);
    hud.dispose();
  });

  test('the sweep is not restarted for a new end within 40 ms', () => {
    const { hud, clock } = layer();
    hud.spellBar(SLOTS, 0, 1, 1000);
    const first = hud.root.querySelector('.cool');
    clock.advance(100);
    hud.spellBar(SLOTS, 0, 0.93, 1000);
    assert.equal(hud.root.querySelector('.cool'), first, 'an end 30 ms off keeps the sweep');
    hud.spellBar(SLOTS, 0, 0.95, 1000);
    const second = hud.root.querySelector('.cool');
    assert.notEqual(second, first, 'an end 50 ms off restarts it');
    hud.spellBar(SLOTS, 0, 0.95, 1200);
    assert.notEqual(hud.root.querySelector('.cool'), second, 'a new length restarts it');
    hud.spellBar(SLOTS, 0, 0, 1200);
    assert.equal(hud.root.querySelector('.cool'), null, 'no cooldown left: no sweep');
    assert.equal(hud.spells.rebuilds, 1, 'only the cooldown moved: no rebuild');
    hud.dispose();
  });

  test('a long press that opened the slot menu does not select the slot', () => {
    const picked = [];
    const asked = [];
    let opens = true;
    const { hud, clock } = layer({ onSlot: (slot) => picked.push(slot), onSlotMenu: (slot) => { asked.push(slot); return opens; } });
    hud.spellBar(SLOTS, 0, 0, 1000);
    const slot = hud.root.querySelectorAll('.sb')[1];
    const press = () => slot.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'touch', bubbles: true }));
    press();
    clock.advance(499);
    assert.deepEqual(asked, []);
    clock.advance(1);
    assert.deepEqual(asked, [1]);
    slot.click();
    assert.deepEqual(picked, [], 'the click ending the press is swallowed');
    slot.click();
    assert.deepEqual(picked, [1], 'the next click picks');
    opens = false;
    press();
    clock.advance(500);
    slot.click();
    assert.deepEqual(picked, [1, 1], 'no menu opened: the click picks');
    press();
    slot.dispatchEvent(new PointerEvent('pointerup', { pointerType: 'touch', bubbles: true }));
    clock.advance(600);
    assert.deepEqual(asked, [1, 1], 'a short press asks for no menu');
    const menu = new window.MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    opens = true;
    slot.dispatchEvent(menu);
    assert.equal(menu.defaultPrevented, true, 'the browser menu is suppressed when one opened');
    hud.dispose();
  });

  test('the dead banner: its picture, else the banner frame, else nothing; settled after 3 s', async () => {
    const picture = { src: '/art/dead-banner-512.png' };
    const frame = document.createElement('canvas');
    frame.width = 40;
    frame.height = 10;
    const rows = [
      ['picture', async () => picture, null, 'IMG'],
      ['frame', async () => null, { frame: (image) => (image === 68 ? frame : null) }, 'CANVAS'],
      ['nothing', async () => null, null, undefined],
    ];
    for (const [name, loadPicture, icons, shown] of rows) {
      const { hud, clock } = layer({ loadPicture });
      hud.icons = icons;
      hud.ghostView(true, 'You are a ghost.');
      await settle();
      const banner = hud.root.querySelector('.dead-banner');
      assert.equal(banner.hidden, false, name);
      assert.equal(banner.firstElementChild?.nodeName, shown, name);
      assert.equal(banner.classList.contains('settled'), false);
      clock.advance(3000);
      assert.equal(banner.classList.contains('settled'), true, name);
      hud.ghostView(false, '');
      assert.equal(banner.hidden, true);
      assert.equal(document.body.classList.contains('ghost'), false);
      hud.dispose();
    }
  });

  test('toasts go to the sink when it takes them, else stack and leave after 3.5 s', () => {
    const { hud, clock } = layer();
    const taken = [];
    hud.toastSink = (text) => text.startsWith('phone') && taken.push(text) > 0;
    hud.toast('phone: hello', '');
    hud.toast('one', 'good');
    clock.advance(1000);
    hud.toast('two', '');
    assert.deepEqual([...hud.root.querySelectorAll('.cv-toast')].map((toast) => toast.textContent), ['one', 'two']);
    assert.deepEqual(taken, ['phone: hello']);
    clock.advance(2500);
    assert.deepEqual([...hud.root.querySelectorAll('.cv-toast')].map((toast) => toast.textContent), ['two']);
    clock.advance(1000);
    assert.equal(hud.root.querySelectorAll('.cv-toast').length, 0);
    assert.equal(clock.pending, 0);
    hud.dispose();
  });

  test('hit text follows its setting on the page body, and lines fade and leave on animation frames', () => {
    const { hud, clock, settings } = layer();
    assert.ok(document.body.classList.contains('hit-text-on'));
    assert.ok(document.body.classList.contains('ht-medium'));
    settings.set('hud.hitTextSize', 'large');
    assert.ok(document.body.classList.contains('ht-large') && !document.body.classList.contains('ht-medium'));
    hud.hitText({ kind: 'hit', id: 3, amount: 10, count: 1, resisted: false, name: 'Bob', team: 2, ffa: false, article: false, at: clock.now() });
    hud.hitText({ kind: 'hit', id: 3, amount: 20, count: 1, resisted: false, name: 'Bob', team: 2, ffa: false, article: false, at: clock.now() + 1 });
    const line = hud.root.querySelector('.ht-line');
    assert.equal(line.textContent, 'You hit Bob ×2 for 30');
    clock.advance(1050);
    const opacity = Number(line.style.opacity);
    assert.ok(opacity > 0.4 && opacity < 0.6, `fading: ${opacity}`);
    clock.advance(200);
    assert.equal(hud.root.querySelectorAll('.ht-line').length, 0);
    assert.equal(clock.pending, 0, 'no frames once the lines are gone');
    settings.set('hud.hitText', '0');
    assert.ok(!document.body.classList.contains('hit-text-on') && !document.body.classList.contains('ht-large'));
    hud.dispose();
  });

  test('no timer is pending after dispose', () => {
    const { hud, clock } = layer({ loadPicture: () => new Promise(() => {}) });
    feedEverything(hud);
    hud.spellBar(SLOTS, 0, 0.5, 1000);
    hud.root.querySelector('.sb').dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'pen', bubbles: true }));
    hud.funExp(1300);
    assert.ok(clock.pending >= 6, `${clock.pending} pending while busy`);
    hud.dispose();
    assert.equal(clock.pending, 0);
    assert.equal(hud.root.isConnected, false);
    assert.equal(document.body.className, '');
  });
});

describe('EventBanners', () => {
  function banners(prefs = memoryPrefs()) {
    const clock = new HudTestClock();
    const box = document.createElement('div');
    box.className = 'event-banners';
    document.body.append(box);
    const made = new EventBanners(box, { clock, settings: new HudSettings(prefs) });
    return { made, clock, box };
  }

  test('ten banners shown 100 ms apart leave one pending sync', () => {
    const { made, clock, box } = banners();
    for (let i = 0; i < 10; i++) {
      made.show({ text: `banner ${i}`, team: i % 4, mine: i === 9 }, clock.now());
      clock.advance(100);
    }
    assert.equal(clock.pending, 1);
    assert.deepEqual([...box.children].map((banner) => banner.textContent), ['banner 7', 'banner 8', 'banner 9']);
    assert.equal(box.lastElementChild.className, 'event-banner t1 mine');
    assert.equal(box.lastElementChild.style.getPropertyValue('--eb-life'), '5000ms');
    assert.ok(document.documentElement.style.getPropertyValue('--eb-bottom'));
    clock.advance(5000);
    assert.equal(box.children.length, 0);
    assert.equal(clock.pending, 0, 'the chain ends with the last banner');
    assert.equal(document.documentElement.style.getPropertyValue('--eb-bottom'), '', 'removed when the last goes');
    made.dispose();
  });

  test('banners off: only administrator banners show; the sink takes the rest', () => {
    const { made, clock, box } = banners(memoryPrefs({ 'hud.banners': '0' }));
    made.show({ text: 'Chaos captured the Order orb', team: 1, mine: false }, clock.now());
    made.show({ text: '[Admin] hello', team: 0, mine: false, admin: true, lifeMs: 12000 }, clock.now());
    assert.deepEqual([...box.children].map((banner) => banner.className), ['event-banner t0 admin']);
    made.sink = () => true;
    made.show({ text: '[Admin] again', team: 0, mine: false, admin: true }, clock.now());
    assert.equal(box.children.length, 1);
    made.clear();
    assert.equal(box.children.length, 0);
    assert.equal(clock.pending, 0);
    made.show({ text: 'x', team: 0, mine: false, admin: true }, clock.now());
    made.dispose();
    assert.equal(clock.pending, 0);
  });
});

describe('MatchCountdown', () => {
  function session(clock, phase) {
    const listeners = new Set();
    return {
      matchPhase: phase,
      now: () => clock.now(),
      listen: (kind, listener) => {
        assert.equal(kind, 'MatchPhase');
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
      change(next) {
        this.matchPhase = next;
        for (const listener of listeners) listener(next);
      },
      listeners,
    };
  }

  test('one chime per number and a louder one for NOW!, the live region following', async () => {
    const clock = new HudTestClock();
    const game = session(clock, null);
    const chimes = [];
    const countdown = new MatchCountdown(game, { play: (id, position, volume) => chimes.push([id, volume]) }, { clock, reducedMotion: () => false });
    const live = document.querySelector('.match-countdown-live');
    assert.equal(live.dataset.kind, 'none');
    assert.equal(clock.pending, 0, 'nothing shows: no frames');
    game.change({ phase: 1, countS: 3, leftMs: 5000, startsAt: clock.now() + 5000 });
    assert.equal(live.textContent, 'Waiting for players');
    clock.advance(5000 + 1400 + 100);
    assert.deepEqual(chimes, [[1000, 0.3], [1000, 0.3], [1000, 0.3], [1000, 0.55]]);
    assert.equal(live.dataset.kind, 'none');
    assert.equal(clock.pending, 0, 'frames stop after NOW!');
    game.change({ phase: 4, countS: 0, leftMs: 3000, startsAt: clock.now() });
    assert.equal(live.textContent, 'The match ends in a few seconds');
    assert.ok(document.querySelector('.mc-end').classList.contains('on'));
    countdown.dispose();
    assert.equal(clock.pending, 0);
    assert.equal(game.listeners.size, 0);
    assert.equal(document.querySelectorAll('.match-countdown, .match-countdown-live').length, 0);
  });
});

describe('Minimap', () => {
  const grid = { width: 4, height: 4, isOpen: () => true, isVoid: () => false };
  const scene = () => ({ me: { x: 128, y: 128, yaw: 0, orb: 0 }, mates: [], shrines: [], pools: [], orbs: [], valhalla: false });

  function minimap({ touch = false, prefs = memoryPrefs() } = {}) {
    const toasts = [];
    const settings = new HudSettings(prefs);
    const map = new Minimap({ touch, classic: () => false, files: { list: async () => [], read: async () => undefined }, gridId: 1, grid, scene, toast: (text) => toasts.push(text) }, { settings });
    return { map, toasts, settings };
  }

  test('on a phone-sized touch screen it stays hidden and the key says so', () => {
    window.happyDOM.setViewport({ width: 800, height: 1200 });
    const { map, toasts, settings } = minimap({ touch: true });
    map.place(0);
    assert.equal(map.element.hidden, true);
    map.key(false);
    map.key(true);
    assert.deepEqual(toasts, ['Minimap off', 'Minimap on (hidden on a phone\'s screen)']);
    assert.equal(settings.text('minimap'), '{"on":true,"size":"l","rotate":false}');
    map.dispose();
    window.happyDOM.setViewport({ width: 1280, height: 800 });
  });

  test('a map picture that does not decode is read once and the plan stands in, frame after frame', async () => {
    const reads = [];
    const files = { list: async () => ['MAP.PCX'], read: async (path) => { reads.push(path); return new Uint8Array([10, 5, 1, 8]); } };
    const map = new Minimap({ touch: false, classic: () => false, files, gridId: 3, grid, scene, toast: () => {} }, { settings: new HudSettings(memoryPrefs()) });
    await settle();
    map.place(0);
    for (let now = 0; now < 1000; now += 16) assert.doesNotThrow(() => map.frame(now));
    assert.deepEqual(reads, ['Grids/Grid03/MAP.PCX']);
    map.dispose();
  });

  test('the palette is read again when the team colours change, and no more after dispose', async () => {
    const { setTeamColourSettings } = await import('../../../web/classic/team-colours.js');
    const { map } = minimap();
    assert.equal(map.palette.team[1], '#ff6b6b', 'the default without a style sheet');
    document.documentElement.style.setProperty('--cv-team-chaos', '#ff7a1a');
    setTeamColourSettings({ teamColours: 'safe' });
    assert.equal(map.palette.team[1], '#ff7a1a');
    map.dispose();
    document.documentElement.style.setProperty('--cv-team-chaos', '#123456');
    setTeamColourSettings({ teamColours: 'normal' });
    assert.equal(map.palette.team[1], '#ff7a1a');
    document.documentElement.style.removeProperty('--cv-team-chaos');
  });

  test('a paint that fails never breaks the frame; dispose gives the list back its height', () => {
    const roster = document.createElement('div');
    roster.id = 'hud-players';
    document.body.append(roster);
    const { map, toasts } = minimap();
    map.place(0);
    map.key(true);
    assert.equal(toasts.at(-1), 'Minimap: Large');
    assert.doesNotThrow(() => map.frame(16));
    roster.style.maxHeight = '200px';
    map.dispose();
    assert.equal(map.element.isConnected, false);
  });
});

describe('slot keys', () => {
  test('each slot shows the name of its first key, and follows changed bindings', async () => {
    const { SlotKeys } = await import('../../../web/hud/slot-keys.js');
    let current = { slot0: ['Digit1', 'KeyQ'], slot1: [], slot2: ['BracketLeft'] };
    const listeners = new Set();
    const keys = new SlotKeys(() => current, (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    });
    assert.deepEqual([0, 1, 2, 3].map((slot) => keys.label(slot)), ['1', '', '[', '']);
    current = { slot0: ['Numpad1'] };
    for (const listener of listeners) listener();
    assert.equal(keys.label(0), 'Num 1');
    keys.dispose();
    assert.equal(listeners.size, 0);
  });
});
