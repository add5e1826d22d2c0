// Cost of the class effect art per frame, with all its art ready: the Bard's billboards with 4
// song rings, 16 overlays on bodies and the floor pulses of 16 bards; the Druid's update and
// billboards with 16 overlays on bodies and 8 storms over 24 bodies; each again with its floor
// decals on the floor masks of a 40 × 40 arena (the masks built in the warm-up); and the druid
// walls' art put on the faces of 64 spell walls; the Druid's sounds with 16 loops (flights, held
// bodies and storms) moved each frame, and the heap a run of frames leaves.
// Run: node --expose-gc benchmarks/web/class-visuals.bench.js
import { DruidSounds } from '../../web/arena-screen/druid-sounds.js';
import { BardEffects, BillboardPool, DruidEffects, GridMap, MarkMasks, makeArena } from '../../web/arena/index.js';
import { encodeGridMap } from '../../tests/fixtures/gamefiles/grid.js';
import { rate } from './rate.js';

const SIZE = 40;
const open = { wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 256, roofH: 32767 };
const lines = Array.from({ length: SIZE }, (_, y) => Array.from({ length: SIZE }, (_, x) => {
  if (x === 0 || y === 0 || x === SIZE - 1 || y === SIZE - 1 || (x % 7 === 3 && y % 7 === 3)) return '#';
  return '.';
}).join(''));
const arena = makeArena({ grid: new GridMap(encodeGridMap(lines, { '.': open })) });
/** Frames before the timing: time for one mask a frame to be built for every floor decal. */
const WARM_FRAMES = 64;

const art = { ready: () => true, request() {}, frames: () => 12, frameMs: () => 80 };
const places = new Map(Array.from({ length: 24 }, (_, id) => [id, { x: 100 + id * 64, y: 300, z: 0 }]));
const placeOf = (id) => places.get(id) ?? null;

/** Milliseconds per frame of a controller's `billboards`. @param {{ billboards: Function }} effects */
function frameMs(effects) {
  const pool = new BillboardPool();
  const out = [];
  let now = 1;
  const step = () => {
    out.length = 0;
    pool.reset();
    effects.billboards(out, pool, now % 900, placeOf, 0);
    now += 1;
  };
  for (let i = 0; i < WARM_FRAMES; i++) step();
  const perSecond = rate(step);
  return { ms: 1000 / perSecond, boards: out.length };
}

/** @param {boolean} onMasks */
function bardBillboards(onMasks) {
  const effects = new BardEffects(art, onMasks ? new MarkMasks({ arena }) : null);
  for (let bard = 1; bard <= 2; bard++) {
    for (const [songId, flags] of [[531, 0], [532, 16]]) effects.bardSong({ bardId: bard, kind: 0, songId, flags, radius: 224, targets: [] }, 0, placeOf);
  }
  const targets = Array.from({ length: 16 }, (_, i) => ({ id: 4 + i }));
  effects.bardSong({ bardId: 1, kind: 2, songId: 568, flags: 0, radius: 224, durationMs: 60000, targets }, 0, placeOf);
  for (let i = 0; i < 16; i++) effects.bardSong({ bardId: 4 + i, kind: 1, songId: 534, flags: 0, radius: 224, durationMs: 0, targets: [] }, 0, placeOf);
  const { ms, boards } = frameMs(effects);
  console.log(`bard billboards, 4 song rings + 16 overlays + 16 pulses${onMasks ? ' on masks' : ''} (${boards} boards)`.padEnd(76), `${ms.toFixed(5)} ms per frame`);
}

/** @param {boolean} onMasks */
function druidBillboards(onMasks) {
  const bodies = Array.from({ length: 24 }, (_, id) => ({ id: 100 + id, x: 200 + (id % 8) * 90, y: 300 + Math.floor(id / 8) * 90, z: 0, dead: false }));
  const bodyPlaces = new Map(bodies.map((body) => [body.id, body]));
  const druid = new DruidEffects(art, {
    placeOf: (id) => bodyPlaces.get(id) ?? null, bodies: () => bodies, allies: () => true, self: () => 1, signs: () => [], walls: () => [],
  }, onMasks ? new MarkMasks({ arena }) : null);
  [415, 432, 437, 455, 472, 415, 432, 437].forEach((spellId, i) => druid.impact({ casterId: 10 + i, spellId, x: 200 + i * 90, y: 400, z: 0, targetId: 0 }, 0));
  for (let i = 0; i < 16; i++) druid.targeted({ id: 10, spellId: 424, targetId: 100 + i }, 0);
  // The storms and overlays are held alive, so every frame walks the same 16 overlays and 8 storms.
  const frames = {
    billboards(out, pool, now) {
      for (const zone of druid.zones) zone.until = now + 1500;
      for (const overlay of druid.overlays) overlay.until = now + 5000;
      druid.update(now);
      druid.billboards(out, pool, now);
    },
  };
  const { ms, boards } = frameMs(frames);
  console.log(`druid billboards, ${druid.overlays.length} overlays + ${druid.zones.length} storms${onMasks ? ' on masks' : ''} (${boards} boards)`.padEnd(76), `${ms.toFixed(5)} ms per frame`);
}

function druidWallArt() {
  const druid = new DruidEffects(art, { placeOf: () => null, bodies: () => [], allies: () => true, self: () => 1, signs: () => [], walls: () => [] });
  const faces = Array.from({ length: 256 }, (_, i) => ({ spellId: [404, 412, 444, 4][i % 4], bornAt: 0, skin: null, step: 0 }));
  let now = 0;
  const perSecond = rate(() => druid.wallArt(faces, (now += 16)));
  console.log('druid wall art, 256 faces of 64 walls'.padEnd(76), `${(1000 / perSecond).toFixed(5)} ms per frame`);
}

for (const onMasks of [false, true]) {
  bardBillboards(onMasks);
  druidBillboards(onMasks);
}
function druidSounds() {
  const handle = { move() {}, stop() {} };
  const outlet = { druid() {}, druidLoop: () => handle };
  const flights = Array.from({ length: 6 }, (_, i) => ({ spell: { id: [400, 467, 409][i % 3] }, flight: { x: 100 + i, y: 200 }, caster: 10 + i }));
  const sounds = new DruidSounds(outlet, { placeOf, self: () => 0, flights: () => flights, signs: () => [] });
  for (let i = 0; i < 6; i++) sounds.combat({ type: 'targeted', id: 1, spellId: 402, targetId: 1 + i }, 0);
  [415, 432, 437, 455].forEach((spellId, i) => sounds.combat({ type: 'impact', casterId: 20 + i, spellId, x: i * 400, y: 0, z: 0, targetId: 0 }, 0));
  let now = 1;
  const step = () => {
    for (const loop of sounds.loops) if (loop.follows === null) loop.until = now + 5000;
    for (const fx of flights) fx.flight.x += 1;
    sounds.update(now);
    now += 16;
  };
  const perSecond = rate(step);
  globalThis.gc?.();
  const before = process.memoryUsage().heapUsed;
  for (let i = 0; i < 20000; i++) step();
  const grown = process.memoryUsage().heapUsed - before;
  console.log(`druid sounds, ${sounds.loops.length} loops moved`.padEnd(76), `${(1000 / perSecond).toFixed(5)} ms per frame`);
  console.log('druid sounds, heap after 20000 frames (without gc)'.padEnd(76), `${(grown / 1024).toFixed(1)} KiB`);
}

druidWallArt();
druidSounds();
