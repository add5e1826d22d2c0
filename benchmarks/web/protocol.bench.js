// Throughput of the game protocol codec: server frames split and decoded per
// second from a recorded-style stream, beside JSON.parse of the same messages as
// JSON texts arriving in the same WebSocket messages, and client messages encoded
// per second.
// Run: node benchmarks/web/protocol.bench.js
import {
  SequenceCounter,
  ServerFrameParser,
  decodeServerMessage,
  encodeClientFrame,
  encodeClientMessage,
  encodeServerFrame,
  encodeServerMessage,
} from '../../web/wire/index.js';
import { makeRandom } from '../../tests/web/wire/prng.js';

const random = makeRandom(1996);
const ROUNDS = 5;
const SECONDS_PER_ROUND = 1;

const names = ['Mira', 'Okk', 'Tallow', 'Vey', 'Brann', 'Sel', 'Quist', 'Ardo', 'Pim', 'Lute', 'Nox', 'Rhea'];
const around = (spread) => random.int(-spread, spread);

/** Server messages in about the mix of a busy arena: mostly movement and casting. */
const serverMix = [
  [40, () => ({ type: 'moveState', id: random.int(1, 12), status: 1, speed: 40, z: around(300), x: random.int(0, 4000), y: random.int(0, 4000), direction: random.int(0, 4095) })],
  [10, () => ({ type: 'moveStateShort', id: random.int(1, 12), direction: random.int(0, 4095) })],
  [8, () => ({ type: 'vitals', hp: random.int(0, 300), maxHp: 300, mana: random.int(0, 200), maxMana: 200, fatigue: 50, maxFatigue: 100 })],
  [8, () => ({ type: 'castBolt', id: random.int(1, 12), spellId: random.int(1, 300), group: 1, speed: 600, targetId: random.int(1, 12), distance: 500, direction: random.int(0, 4095) })],
  [6, () => ({ type: 'spellImpact', casterId: random.int(1, 12), group: 1, spellId: random.int(1, 300), x: random.int(0, 4000), y: random.int(0, 4000), targetId: random.int(1, 12), kind: 1 })],
  [6, () => ({ type: 'updateHealth', attackerId: random.int(1, 12), damage: random.int(1, 60), power: 3, hp: random.int(0, 300) })],
  [5, () => ({ type: 'combatLog', kind: 1, otherId: random.int(1, 12), spellId: random.int(1, 300), amount: random.int(1, 90), exp: 12 })],
  [4, () => ({ type: 'chat', from: random.int(1, 12), target: 0, chatType: 1, text: 'good fight, see you at the shrine' })],
  [3, () => ({ type: 'effects', effects: Array.from({ length: random.int(1, 6) }, () => ({ spellId: random.int(1, 300), remainingMs: random.int(100, 30000) })) })],
  [3, () => ({ type: 'teamHealth', full: 1, rows: Array.from({ length: 6 }, (_, i) => ({ id: i + 1, pct: random.int(1, 100) })) })],
  [2, () => ({ type: 'spellObjects', objects: Array.from({ length: random.int(1, 8) }, (_, i) => ({ id: i + 1, kind: 2, spellId: 40, ownerId: 3, x: 100, y: 200, lifeMs: 9000 })) })],
  [2, () => ({
    type: 'matchStatsDelta',
    state: 2,
    timeLimit: 900,
    remaining: random.int(0, 900),
    players: names.map((_, i) => ({ id: i + 1, team: (i % 3) + 1, class: i % 7, level: 20, kills: random.int(0, 30), damage: 9000 })),
  })],
  [1, () => ({
    type: 'playerEnterLarge',
    players: names.map((name, i) => ({ name, playerId: i + 1, worldId: 3, team: (i % 3) + 1, class: i % 7, level: 20 })),
  })],
  [1, () => ({ type: 'tavernLine', at: 1700000000, class: 2, level: 14, name: random.pick(names), text: 'anyone for a match in the pit?' })],
];

/** @param {Array<[number, () => object]>} mix */
function weighted(mix) {
  const total = mix.reduce((sum, [weight]) => sum + weight, 0);
  return () => {
    let roll = random.next() * total;
    for (const [weight, make] of mix) {
      roll -= weight;
      if (roll < 0) return make();
    }
    return mix[0][1]();
  };
}

/** WebSocket messages as a server writes them: a few frames at a time, now and then split. */
function recordedStream(frameCount) {
  const next = weighted(serverMix);
  const frames = Array.from({ length: frameCount }, () => encodeServerFrame(encodeServerMessage(next())));
  const stream = Buffer.concat(frames);
  const chunks = [];
  let at = 0;
  let frame = 0;
  let end = 0;
  while (at < stream.length) {
    for (let group = random.int(1, 8); group > 0 && frame < frames.length; group--) end += frames[frame++].length;
    const split = random.next() < 0.1 ? random.int(-40, 40) : 0;
    const stop = Math.min(stream.length, Math.max(at + 1, end + split));
    chunks.push(new Uint8Array(stream.subarray(at, stop)).buffer);
    at = stop;
  }
  return { chunks, frameCount, bytes: stream.length };
}

/** Runs `work` for about a second; gives the runs per second. */
function rate(work) {
  let runs = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0;
  do {
    work();
    runs++;
    elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  } while (elapsed < SECONDS_PER_ROUND);
  return runs / elapsed;
}

/** @param {string} label @param {string} unit @param {number} perSecond */
function print(label, unit, perSecond) {
  console.log(`${label.padEnd(44)} ${Math.round(perSecond).toLocaleString('en-US').padStart(12)} ${unit}/s`);
}

/** Repeats `work` for about a second per round; the best round counts. */
function measure(label, unit, perRun, work) {
  let best = 0;
  for (let round = 0; round < ROUNDS; round++) best = Math.max(best, rate(work) * perRun);
  print(label, unit, best);
  return best;
}

/**
 * Two kinds of work in alternate rounds, so that both meet the same load of the machine.
 * @returns {[number, number]} the best rate of each
 */
function measureSideBySide(first, second, perRun) {
  const best = [0, 0];
  for (let round = 0; round < ROUNDS; round++) {
    best[0] = Math.max(best[0], rate(first.work) * perRun);
    best[1] = Math.max(best[1], rate(second.work) * perRun);
  }
  print(first.label, first.unit, best[0]);
  print(second.label, second.unit, best[1]);
  return best;
}

const stream = recordedStream(20000);
const check = new ServerFrameParser();
const checked = stream.chunks.flatMap((chunk) => check.push(chunk)).map(decodeServerMessage);
if (checked.length !== stream.frameCount || new Set(checked.map((m) => m.type)).size !== serverMix.length) {
  throw new Error('the recorded stream does not decode whole');
}
console.log(`server stream: ${stream.frameCount} frames, ${stream.bytes} bytes in ${stream.chunks.length} WebSocket messages`);

measure('server frames split (parser only)', 'frames', stream.frameCount, () => {
  const parser = new ServerFrameParser();
  for (const chunk of stream.chunks) parser.push(chunk);
});
// The same messages as JSON texts, grouped as the frames came in their WebSocket messages.
const texts = [];
{
  const parser = new ServerFrameParser();
  let at = 0;
  for (const chunk of stream.chunks) {
    const count = parser.push(chunk).length;
    texts.push(checked.slice(at, at + count).map((message) => JSON.stringify(message)));
    at += count;
  }
}
const [decoded, parsed] = measureSideBySide(
  {
    label: 'server frames split and decoded',
    unit: 'frames',
    work: () => {
      const parser = new ServerFrameParser();
      for (const chunk of stream.chunks) for (const frame of parser.push(chunk)) decodeServerMessage(frame);
    },
  },
  {
    label: 'JSON.parse of the same messages',
    unit: 'messages',
    work: () => {
      for (const group of texts) for (const text of group) JSON.parse(text);
    },
  },
  stream.frameCount,
);
console.log(`${'  = bytes decoded'.padEnd(44)} ${((decoded * stream.bytes) / stream.frameCount / 1e6).toFixed(1).padStart(12)} MB/s`);
console.log(`${'  = decoding against JSON.parse'.padEnd(44)} ${(decoded / parsed).toFixed(2).padStart(12)} times`);

const clientMix = weighted([
  [50, () => ({ type: 'moveState', status: 1, speed: 40, z: around(300), x: random.int(0, 4000), y: random.int(0, 4000), direction: random.int(0, 4095) })],
  [15, () => ({ type: 'castBolt', spellId: random.int(1, 300), group: 1, speed: 600, targetId: 4, distance: 500, direction: random.int(0, 4095) })],
  [10, () => ({ type: 'castTargeted', spellId: random.int(1, 300), range: 400, sourceId: 2, targetId: 5, direction: 100, pitch: 3, aimed: 1 })],
  [10, () => ({ type: 'heartbeat', time: random.int(0, 2 ** 32 - 1) })],
  [10, () => ({ type: 'chat', target: 0, chatType: 1, text: 'heal me, I am at the pool' })],
  [5, () => ({ type: 'activity' })],
]);
const outgoing = Array.from({ length: 10000 }, clientMix);
measure('client messages encoded into frames', 'messages', outgoing.length, () => {
  const counter = new SequenceCounter();
  for (const message of outgoing) {
    const { code, payload } = encodeClientMessage(message);
    encodeClientFrame(counter.take(), code, payload);
  }
});
