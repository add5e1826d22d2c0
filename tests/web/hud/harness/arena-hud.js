// The heads-up display driven by scripted views, one scene per page: "vitals", "kills",
// "banners" and "minimap" (?scene=NAME). `window.harness` tells when the scene is up and
// what it expects to show.
import {
  EventBanners, HitFeedback, HudLayer, MatchCountdown, Minimap, adminBanner, countdownFrame, countdownPhase, orbBanner,
  shrineBanner, wallCounterView,
} from '/web/hud/index.js';

const LONG = 600_000;
const scene = new URLSearchParams(location.search).get('scene') ?? 'vitals';
const layer = new HudLayer(() => {}, () => false, { slotKey: (slot) => String(slot + 1) });
document.body.append(layer.root);

const SLOTS = [
  { spellId: 11, name: 'Fireball', sp: 450, fatigue: 300, kind: 'projectile', usable: true },
  { spellId: 52, name: 'Lightning Bolt', sp: 800, fatigue: 500, kind: 'bolt', usable: true },
  { spellId: 51, name: 'Earthwall', sp: 1200, fatigue: 800, kind: 'wall', usable: false },
  { spellId: 30, name: 'Heal', sp: 600, fatigue: 200, kind: 'healing', scope: 'Self only', usable: true },
  { spellId: 40, name: 'Resist Fire', sp: 500, fatigue: 200, kind: 'effect', usable: true },
  null,
];

function baseHud() {
  layer.vitals({ hp: 30, maxHp: 100, sp: 4200, maxSp: 6000, fatigue: 6400, maxFatigue: 10000, running: false, inPool: false, ley: 18, songManaPct: 0, songFatiguePct: 0 });
  layer.progress(14, 61_250, 56_000, 70_000, false, null, null);
  layer.matchExp({ combat: 320, objective: 120, bonus: 0 });
  layer.spellBar(SLOTS, 1, 0, 4000);
  layer.expNumbers(true);
}

const scenes = {
  vitals() {
    baseHud();
    layer.spellBar(SLOTS, 1, 0.8, 4000);
    layer.effectList([{ name: 'Haste', remainingMs: 12_400 }, { name: 'Resist Fire', remainingMs: 48_000 }]);
    layer.targetName('Bob - Cleric 12', 't1');
    return {};
  },
  kills() {
    baseHud();
    const feedback = new HitFeedback({
      me: 1,
      spellType: () => 1,
      known: () => true,
      teamKill: () => false,
      monsterArticle: () => null,
      nameOf: (id) => 'ABCDE'[id - 2],
    });
    let banner = null;
    for (let i = 0; i < 5; i++) banner = feedback.log({ kind: 4, otherId: i + 2, amount: i === 4 ? 3 : 1, spree: i === 4 ? 10 : i + 1 }, i * 1500).banner;
    layer.killBanner({ ...banner, ms: LONG });
    return { text: banner.text, sub: banner.sub };
  },
  banners() {
    baseHud();
    const box = document.createElement('div');
    box.className = 'event-banners';
    document.body.append(box);
    const banners = new EventBanners(box);
    const now = Date.now();
    for (const made of [shrineBanner({ team: 2, amount: 156, bias: 0 }, 2), orbBanner({ event: 5, team: 3 }, 1, 2), adminBanner('Double experience for the next hour')]) {
      banners.show({ ...made, lifeMs: LONG }, now);
    }
    layer.wallCount(wallCounterView({ walls: 3, most: 3 }, 0, true), 0);
    const start = Date.now();
    const phase = { phase: 1, countS: 5, leftMs: 2500, startsAt: start + 2500 };
    const session = { matchPhase: phase, now: () => start, listen: () => () => {} };
    new MatchCountdown(session, null, { reducedMotion: () => false });
    const frame = countdownFrame(countdownPhase(phase), start, false);
    return { countdown: { kind: frame.kind, line1: frame.line1, big: frame.big } };
  },
  minimap() {
    baseHud();
    const width = 40;
    const height = 28;
    const open = (x, y) => {
      if (x === 0 || y === 0 || x === width - 1 || y === height - 1) return false;
      if (x === 20 && y !== 8 && y !== 20) return false;
      if (y === 14 && x > 4 && x < 14) return false;
      return true;
    };
    const grid = { width, height, isOpen: open, isVoid: (x, y) => x < 3 && y < 3 };
    const cell = (x, y) => [x, y];
    const start = performance.now();
    const map = new Minimap({
      touch: false,
      classic: () => false,
      files: { list: async () => [], read: async () => undefined },
      gridId: 7,
      grid,
      toast: () => {},
      scene: () => {
        const t = (performance.now() - start) / 1000;
        return {
          me: { x: 12 * 64, y: 9 * 64, yaw: 0.6, orb: 0 },
          mates: [{ x: 15 * 64 + Math.sin(t) * 128, y: 11 * 64, team: 2, ghost: false, orb: 3 }, { x: 9 * 64, y: 6 * 64, team: 2, ghost: true, orb: 0 }],
          shrines: [{ cells: [cell(6, 5), cell(7, 5), cell(6, 6), cell(7, 6)], team: 2, fallen: false }, { cells: [cell(32, 20), cell(33, 20)], team: 1, fallen: true }],
          pools: [{ cells: [cell(16, 10), cell(17, 10)], team: 2 }, { cells: [cell(25, 18)], team: 0 }],
          orbs: [{ x: 6.5 * 64, y: 5.5 * 64, team: 2, home: true }, { x: 18 * 64, y: 7 * 64, team: 3, home: false }],
          valhalla: false,
          bounty: { x: 17 * 64, y: 13 * 64 },
          goblin: { x: 10 * 64, y: 12 * 64 },
        };
      },
    });
    const loop = (time) => {
      map.place(time);
      map.frame(time);
      requestAnimationFrame(loop);
    };
    requestAnimationFrame(loop);
    return {};
  },
};

const expected = scenes[scene]();
requestAnimationFrame(() => requestAnimationFrame(() => {
  window.harness = { scene, expected, ready: true };
}));
