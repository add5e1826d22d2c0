// Cost of the class effects' art per frame, all with their art ready: the Bard's billboards of
// 4 song rings and 16 floor pulses; the Druid's update and billboards with 16 overlays and 8
// storms over 24 bodies.
// Run: node benchmarks/web/class-visuals.bench.js
import { BardEffects, BillboardPool, DruidEffects } from '../../web/arena/index.js';
import { rate } from './rate.js';

const art = { ready: () => true, request() {}, frames: () => 12, frameMs: () => 80 };
const effects = new BardEffects(art);
const places = new Map(Array.from({ length: 20 }, (_, id) => [id, { x: 100 + id * 64, y: 300, z: 0 }]));
const placeOf = (id) => places.get(id) ?? null;
for (let bard = 0; bard < 2; bard++) {
  for (const [songId, flags] of [[531, 0], [532, 16]]) effects.bardSong({ bardId: bard, kind: 0, songId, flags, radius: 224, targets: [] }, 0, placeOf);
}
for (let i = 0; i < 16; i++) effects.bardSong({ bardId: 4 + i, kind: 1, songId: 534, flags: 0, radius: 224, targets: [] }, 0, placeOf);
const pool = new BillboardPool();
const out = [];
let now = 1;
const perSecond = rate(() => {
  out.length = 0;
  pool.reset();
  effects.billboards(out, pool, now % 900, placeOf);
  now += 1;
});
console.log(`bard billboards, 4 song rings + 16 pulses (${out.length} boards)`.padEnd(56), `${(1000 / perSecond).toFixed(5)} ms per frame`);

const bodies = Array.from({ length: 24 }, (_, id) => ({ id: 100 + id, x: 200 + (id % 8) * 90, y: 300 + Math.floor(id / 8) * 90, z: 0, dead: false }));
const bodyPlaces = new Map(bodies.map((body) => [body.id, body]));
const druid = new DruidEffects(art, {
  placeOf: (id) => bodyPlaces.get(id) ?? null,
  bodies: () => bodies,
  allies: () => true,
  self: () => 1,
  signs: () => [],
  walls: () => [],
});
const storms = [415, 432, 437, 455, 472, 415, 432, 437];
storms.forEach((spellId, i) => druid.impact({ casterId: 10 + i, spellId, x: 200 + i * 90, y: 400, z: 0, targetId: 0 }, 0));
for (let i = 0; i < 16; i++) druid.targeted({ id: 10, spellId: 424, targetId: 100 + i }, 0);
const druidOut = [];
let then = 1;
const druidPerSecond = rate(() => {
  druidOut.length = 0;
  pool.reset();
  for (const zone of druid.zones) zone.until = then + 1500;
  for (const overlay of druid.overlays) overlay.until = then + 5000;
  druid.update(then);
  druid.billboards(druidOut, pool, then);
  then += 1;
});
console.log(`druid billboards, ${druid.overlays.length} overlays + ${druid.zones.length} storms (${druidOut.length} boards)`.padEnd(56), `${(1000 / druidPerSecond).toFixed(5)} ms per frame`);
