// The page side of benchmarks/web/hud.bench.js: the heads-up display fed as the arena screen feeds it, the
// minimap's paints and the resist marks, timed in the browser. The figures go to `window.harness`.
import { HudLayer, HudSettings, Minimap, ResistMarks } from '/web/hud/index.js';
import { memoryPrefs } from '/tests/web/hud/memory-prefs.js';


const SLOTS = Array.from({ length: 10 }, (_, i) => ({ spellId: 10 + i, name: `Spell ${i + 1}`, sp: 300 + 50 * i, fatigue: 200, kind: ['projectile', 'wall', 'healing', 'bolt'][i % 4], usable: i % 3 !== 0 }));
const EFFECTS = [{ name: 'Haste', remainingMs: 12_000, image: 3 }, { name: 'Resist Fire', remainingMs: 40_000, image: 8 }];
const SHRINES = [{ team: 1, bias: 80, mine: true }, { team: 2, bias: 30 }, { team: 3, bias: 0 }];
const POOLS = [{ team: 1, bias: 40 }, { team: 0, bias: 0 }];
const WALLS = { walls: 2, most: 3, text: '2 / 3', label: 'Walls 2 / 3', full: false, flash: false, title: 'Your walls: 2 standing of at most 3.' };
const CAST_AT = performance.now();
const vitals = { hp: 180, maxHp: 200, sp: 4000, maxSp: 6000, fatigue: 5000, maxFatigue: 10000, running: false, inPool: false, ley: 20, songManaPct: 0, songFatiguePct: 0 };

/** One frame of the arena screen's feed. */
function feed(layer, frame, { vitalsMove, cooldownMove }) {
  if (vitalsMove) {
    vitals.hp = 100 + (frame % 100);
    vitals.sp = 3000 + (frame % 500) * 3;
  }
  layer.vitals(vitals);
  layer.progress(14, 61_250, 56_000, 70_000, false, null, null);
  layer.matchExp({ combat: 320, objective: 120, bonus: 0 });
  // The cooldown runs on the page's clock, as a cast's does.
  layer.spellBar(SLOTS, 1, cooldownMove ? 1 - ((performance.now() - CAST_AT) % 4000) / 4000 : 0, 4000);
  layer.spellBarWild(false, false);
  layer.effectList(EFFECTS);
  layer.targetName(null, '');
  layer.crosshairAlly(false);
  layer.castBlock(null, false);
  layer.ghostView(false, '');
  layer.valhallaView(null);
  layer.invulnerable(false, false);
  layer.poolMeter(null);
  layer.sites(SHRINES, POOLS, null);
  layer.wallCount(WALLS, 0);
  layer.expNumbers(false);
  layer.funExp(null);
}

function layerRun(frames, mode) {
  const layer = new HudLayer(() => {}, () => false, { settings: new HudSettings(memoryPrefs()), slotKey: (slot) => String(slot + 1) });
  document.body.append(layer.root, layer.sitesElement);
  for (let i = 0; i < 200; i++) feed(layer, i, mode);
  let mutations = 0;
  const observer = new MutationObserver((records) => { mutations += records.length; });
  observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  const rebuilds = layer.spells.rebuilds;
  const start = performance.now();
  for (let i = 0; i < frames; i++) feed(layer, 200 + i, mode);
  const ms = performance.now() - start;
  mutations += observer.takeRecords().length;
  observer.disconnect();
  const result = { usPerFrame: (ms * 1000) / frames, mutationsPerFrame: mutations / frames, spellBarRebuilds: layer.spells.rebuilds - rebuilds };
  layer.dispose();
  return result;
}

function minimapRun() {
  const width = 64;
  const height = 64;
  const grid = { width, height, isOpen: (x, y) => (x * 7 + y * 3) % 11 !== 0, isVoid: (x, y) => x + y < 6 };
  const mate = { x: 20 * 64, y: 20 * 64, team: 2, ghost: false, orb: 0 };
  const sites = Array.from({ length: 6 }, (_, i) => ({ cells: [[5 + i * 8, 10], [6 + i * 8, 10], [5 + i * 8, 11]], team: (i % 3) + 1, fallen: i === 5 }));
  const scene = { me: { x: 30 * 64, y: 30 * 64, yaw: 0.4, orb: 0 }, mates: [mate, { x: 900, y: 1400, team: 2, ghost: true, orb: 1 }], shrines: sites.slice(0, 3), pools: sites.slice(3), orbs: [{ x: 1000, y: 1000, team: 1, home: true }], valhalla: false, bounty: { x: 1500, y: 1700 }, goblin: null };
  const settings = new HudSettings(memoryPrefs({ minimap: '{"on":true,"size":"xl","rotate":false}' }));
  const map = new Minimap({ touch: false, classic: () => false, files: { list: async () => [], read: async () => undefined }, gridId: 1, grid, scene: () => scene, toast: () => {} }, { settings });
  map.place(0);
  let now = 1000;
  for (let i = 0; i < 20; i++) {
    mate.x += 64;
    map.frame((now += 60));
  }
  const fullFrames = 300;
  const before = map.draws;
  const start = performance.now();
  for (let i = 0; i < fullFrames; i++) {
    mate.x = 20 * 64 + (i % 40) * 16;
    map.frame((now += 60));
  }
  const fullDraws = map.draws - before;
  const fullMs = (performance.now() - start) / fullDraws;
  const drawsBefore = map.draws;
  const seconds = 5;
  for (let i = 0; i < seconds * 60; i++) {
    mate.y = 20 * 64 + i;
    map.frame((now += 1000 / 60));
  }
  const result = { fullDrawMs: fullMs, fullDraws, ratio: window.devicePixelRatio, canvas: `${map.canvas.width}x${map.canvas.height}`, drawsPerSecondWhileMateMoves: (map.draws - drawsBefore) / seconds };
  map.dispose();
  return result;
}

function resistRun() {
  const spells = { 1: { type: 4, effect: 4, element: 1, level: 60 }, 2: { type: 4, effect: 19, level: 50 }, 3: { type: 4, effect: 4, element: 7, level: 20 } };
  const marks = new ResistMarks({ spellOf: (id) => spells[id], settings: new HudSettings(memoryPrefs()) });
  marks.blending = true;
  marks.ready = true;
  const players = Array.from({ length: 32 }, (_, i) => ({ x: (i % 8) * 200, y: Math.floor(i / 8) * 200, z: 0, imagenum: 300, step: 1, height: 64, facing: 0, art: null }));
  const viewer = { x: 700, y: 350 };
  const sprites = [];
  const frame = (now) => {
    sprites.length = 0;
    marks.begin(now);
    for (let i = 0; i < players.length; i++) {
      if (now % 200 < 17) marks.resisted(i, i % 2 === 0 ? 1 : 3, 0.5, now);
      marks.body(sprites, i, players[i], viewer, i % 2 === 0 ? 1 : 3, i % 4 === 0 ? 2 : 0, now);
    }
    return marks.end();
  };
  let now = 0;
  for (let i = 0; i < 500; i++) frame((now += 16));
  const frames = 5000;
  let drawn = 0;
  const start = performance.now();
  for (let i = 0; i < frames; i++) drawn += frame((now += 16));
  const ms = performance.now() - start;
  marks.dispose();
  return { usPerFrame: (ms * 1000) / frames, marksPerFrame: drawn / frames };
}

window.harness = {
  ready: true,
  idle: layerRun(20_000, { vitalsMove: false, cooldownMove: false }),
  vitalsChanging: layerRun(5_000, { vitalsMove: true, cooldownMove: false }),
  cooldownOnly: layerRun(5_000, { vitalsMove: false, cooldownMove: true }),
  minimap: minimapRun(),
  resist: resistRun(),
};
