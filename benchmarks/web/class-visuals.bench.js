// Cost of the Bard's song art per frame: the billboards of 4 song rings and 16 floor pulses,
// all with their art ready.
// Run: node benchmarks/web/class-visuals.bench.js
import { BardEffects, BillboardPool } from '../../web/arena/index.js';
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
