// Cost of telling the event's monsters apart each frame: the monster facts of 64 shown players
// against a list of 16 monsters (frames per second of that work alone), and the heap it adds
// over 600 frames once warm.
// Run: node --expose-gc benchmarks/web/arena-monsters.bench.js
import { applyMonster } from '../../web/arena-screen/monster-roles.js';
import { rate } from './rate.js';

const monsters = Array.from({ length: 16 }, (_, i) => ({ id: 100 + i, kind: 1 + (i % 11), hpPct: 50 + i, windingUp: i % 2 === 0 }));
const shown = Array.from({ length: 64 }, (_, i) => ({ id: i < 16 ? 100 + i : i, look: i % 5 === 0 ? 244 : 1 }));
const lookArt = { loaded: (key) => key.length % 2 === 0, drawn: (key, fallback) => (key === 'wild-turkey' ? fallback : key) };
const frame = () => {
  for (const player of shown) applyMonster(player, player.look, monsters, lookArt);
};

const perSecond = rate(frame, 1000);
for (let i = 0; i < 100; i++) frame();
globalThis.gc?.();
const before = process.memoryUsage().heapUsed;
for (let i = 0; i < 600; i++) frame();
const grown = process.memoryUsage().heapUsed - before;
console.log(`monster facts, 64 players and 16 monsters: ${Math.round(perSecond)} frames/s (${(1000 / perSecond).toFixed(4)} ms a frame)`);
console.log(`heap grown over 600 warm frames: ${grown} bytes${globalThis.gc ? '' : ' (run with --expose-gc for a settled figure)'}`);
