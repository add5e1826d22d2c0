// Cost of the class effect art per frame, with all its art ready: the Bard's billboards with 4
// song rings, 16 overlays on bodies and the floor pulses of 16 bards.
// Run: node benchmarks/web/class-visuals.bench.js
import { BardEffects, BillboardPool } from '../../web/arena/index.js';
import { rate } from './rate.js';

const art = { ready: () => true, request() {}, frames: () => 12, frameMs: () => 80 };
const places = new Map(Array.from({ length: 24 }, (_, id) => [id, { x: 100 + id * 64, y: 300, z: 0 }]));
const placeOf = (id) => places.get(id) ?? null;

/** Milliseconds per frame of a controller's `billboards`. @param {{ billboards: Function }} effects */
function frameMs(effects) {
  const pool = new BillboardPool();
  const out = [];
  let now = 1;
  const perSecond = rate(() => {
    out.length = 0;
    pool.reset();
    effects.billboards(out, pool, now % 900, placeOf, 0);
    now += 1;
  });
  return { ms: 1000 / perSecond, boards: out.length };
}

function bardBillboards() {
  const effects = new BardEffects(art);
  for (let bard = 1; bard <= 2; bard++) {
    for (const [songId, flags] of [[531, 0], [532, 16]]) effects.bardSong({ bardId: bard, kind: 0, songId, flags, radius: 224, targets: [] }, 0, placeOf);
  }
  const targets = Array.from({ length: 16 }, (_, i) => ({ id: 4 + i }));
  effects.bardSong({ bardId: 1, kind: 2, songId: 568, flags: 0, radius: 224, durationMs: 60000, targets }, 0, placeOf);
  for (let i = 0; i < 16; i++) effects.bardSong({ bardId: 4 + i, kind: 1, songId: 534, flags: 0, radius: 224, durationMs: 0, targets: [] }, 0, placeOf);
  const { ms, boards } = frameMs(effects);
  console.log(`bard billboards, 4 song rings + 16 overlays + 16 pulses (${boards} boards)`.padEnd(64), `${ms.toFixed(5)} ms per frame`);
}

bardBillboards();
