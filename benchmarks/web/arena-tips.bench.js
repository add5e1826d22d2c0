// Cost of the arena tips' tick (every 250 ms of a match): the state read from a busy session,
// the conditions watched and the next tip asked for, with every tip seen (nothing to show) and
// with none seen (the queue full, blocked by the gap); and one tip text.
// Run: node benchmarks/web/arena-tips.bench.js
import { fillTipArenaState, tipArenaState, tipContext } from '../../web/arena-screen/tip-facts.js';
import { TipAccount } from '../../web/hud/tip-account.js';
import { TIPS, tipText } from '../../web/hud/tip-catalogue.js';
import { TipScheduler } from '../../web/hud/tip-scheduler.js';

const ROUNDS = 5;
const SECONDS_PER_ROUND = 0.5;
const BATCH = 10000;

/** Repeats `work` (BATCH calls) for a while per round; the best round counts. */
function measure(label, work) {
  let best = Infinity;
  for (let round = 0; round < ROUNDS; round++) {
    let calls = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0;
    do {
      work();
      calls += BATCH;
      elapsed = Number(process.hrtime.bigint() - start);
    } while (elapsed < SECONDS_PER_ROUND * 1e9);
    best = Math.min(best, elapsed / calls);
  }
  console.log(`${label.padEnd(52)} ${best.toFixed(1).padStart(10)} ns per call`);
}

const session = {
  arenaTeam: 1, vitals: { dead: false, inPool: true, inCombat: false }, matchResult: null, match: { state: 0 },
  shrines: [{ id: 1, team: 1, bias: 40 }, { id: 2, team: 2, bias: 90 }, { id: 3, team: 3, bias: 70 }],
  monsters: [{ id: 1 }, { id: 2 }], wildHotbar: { every: 2 }, arenaEvents: { phases: [{ kind: 1, phase: 1, endsAt: 0 }, { kind: 2, phase: 0, endsAt: 0 }] },
  rules: { ffaRefillS: 30, ffaRefillClericS: 15 },
};

/** @param {string[]} seen */
function visit(seen) {
  const account = new TipAccount({ prefs: { get: () => '', remove() {} } });
  account.bind({ tips: { enabled: true, off: false, fresh: false, quietSec: 8, gapSec: 60, seen }, onTips: () => () => {}, tipAction() {} });
  account.lastShownAt = 0;
  return new TipScheduler(account, 0, 3);
}

const state = tipArenaState();
const window = { width: 1920, height: 1080 };
const idle = { menu: false, windUp: false, lastFightAt: -Infinity };
let sink = 0;
for (const [label, seen] of [['tick, every tip seen', TIPS.map((tip) => tip.id)], ['tick, none seen (blocked by the gap)', []]]) {
  const scheduler = visit(seen);
  let now = 5000;
  measure(label, () => {
    for (let i = 0; i < BATCH; i++) {
      now += 250;
      if (now > 59_000) now = 5000;
      scheduler.observe(fillTipArenaState(state, { session, level: 3, statPointsOnEntry: 2, window }), now);
      if (scheduler.next(now, idle)) sink += 1;
    }
  });
}

const bindings = { use: ['KeyE'], scoreboard: ['Tab'], chat: ['Enter'], forward: ['KeyW'], strafeLeft: ['KeyA'], back: ['KeyS'], strafeRight: ['KeyD'], cast: ['Mouse0'] };
measure('the controls tip text with its context', () => {
  for (let i = 0; i < BATCH; i++) {
    const context = tipContext({ session, character: { class: i % 6, statPoints: 2 }, bindings, keyName: (code) => code, touch: false, freeForAll: false, mode: 0, arenaTitle: 'Fort Caldera' });
    sink += tipText('controls', context).length;
  }
});
if (sink < 0) console.log(sink);
