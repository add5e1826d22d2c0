// The arena screen's match marks per frame: the minimap's scene from the session's state
// (32 players, 3 shrines, 20 pools, 3 orbs, the bounty and the goblin), the shrine and orb
// summary, and the resist marks beside 32 drawn players; each in microseconds per frame with
// the bytes a warm frame allocates.
// Run: node --expose-gc --max-semi-space-size=128 benchmarks/web/match-marks.bench.js
import { GridMap, emptyList } from '../../web/arena/index.js';
import { MinimapScene } from '../../web/arena-screen/minimap-scene.js';
import { ResistBoards } from '../../web/arena-screen/resist-boards.js';
import { SiteSummary } from '../../web/arena-screen/site-summary.js';
import { encodeGridMap } from '../../tests/fixtures/gamefiles/grid.js';
import { installPage } from '../../tests/web/shell/dom-env.js';

installPage();
const SIZE = 40;
const FRAMES = 20000;
const SAMPLED = 50000;
const PLAYERS = 32;
const open = (mark = 0) => ({ wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 256, roofH: 32767, mark });
const legend = { '.': open(), a: open(150), b: open(151), c: open(152) };
for (let id = 0; id < 20; id++) legend[String.fromCharCode(0x41 + id)] = open(120 + id);
const lines = Array.from({ length: SIZE }, (_, y) => Array.from({ length: SIZE }, (_, x) => {
  if (x === 0 || y === 0 || x === SIZE - 1 || y === SIZE - 1) return '#';
  if (y === 2 && x < 5) return 'abc'[x % 3];
  if (y === 20 && x > 4 && x < 25) return String.fromCharCode(0x41 + (x - 5));
  return '.';
}).join(''));
const grid = new GridMap(encodeGridMap(lines, legend));
const world = { pools: Array.from({ length: 20 }, (_, index) => ({ index })) };

const players = new Map(Array.from({ length: PLAYERS }, (_, i) => [i + 2, {
  id: i + 2, team: 1 + (i % 3), placed: true, dead: i % 7 === 0, x: 200 + i * 40, y: 300 + i * 20, z: 0, name: `P${i}`,
}]));
const session = {
  arenaPlayerId: 1, players, now: () => 0, listen: () => () => {},
  shrines: [0, 1, 2].map((id) => ({ id, team: id + 1, bias: 50, power: 10 })),
  pools: Array.from({ length: 20 }, (_, id) => ({ id, team: 1 + (id % 3), bias: id * 5 })),
  orbs: [{ team: 1, state: 0, carrier: 0, x: 0, y: 0, returnS: 0, captures: 1 }, { team: 2, state: 1, carrier: 5, x: 0, y: 0, returnS: 0, captures: 0 },
    { team: 3, state: 2, carrier: 0, x: 900, y: 900, returnS: 20, captures: 2 }],
  arenaEvents: { bountyId: 9, goblin: { id: 12 } },
  match: { shrines: [{ team: 1, bias: 50, kind: 0 }, { team: 2, bias: 50, kind: 0 }, { team: 3, bias: 50, kind: 2 }] },
  resists: new Map([...players.keys()].map((id) => [id, { resist: 20, target: id % 2 === 0 ? 21 : 0 }])),
};

/**
 * Time per frame over many warm frames, then the bytes a warm frame allocates: the heap's
 * growth over 50000 frames, with a young space large enough (the run's flag) that no
 * collection runs between the two readings.
 * @param {string} name @param {(frame: number) => void} step
 */
function measure(name, step) {
  for (let i = 0; i < 2000; i++) step(i);
  const start = process.hrtime.bigint();
  for (let i = 0; i < FRAMES; i++) step(i);
  const us = Number(process.hrtime.bigint() - start) / 1000 / FRAMES;
  globalThis.gc?.();
  const heap = process.memoryUsage().heapUsed;
  for (let i = 0; i < SAMPLED; i++) step(i);
  const bytes = Math.max(0, process.memoryUsage().heapUsed - heap) / SAMPLED;
  console.log(`${name.padEnd(40)} ${us.toFixed(2)} µs per frame, ${bytes.toFixed(0)} bytes allocated per frame`);
}

const scene = new MinimapScene(grid, world);
const facts = { me: { x: 640, y: 640, yaw: 0 }, myId: 1, myTeam: 1, freeForAll: false, players, shrines: session.shrines, pools: session.pools, orbs: session.orbs, events: session.arenaEvents };
measure(`minimap scene, ${PLAYERS} players`, (frame) => {
  facts.me.x = 640 + (frame % 64);
  scene.fill(facts);
});

const roster = { selfId: 1, selfTeam: 1, who: (id) => players.get(id) ?? null, departed: () => null, spellName: () => null };
const summary = new SiteSummary(roster);
measure('shrine and orb summary (every 100 ms)', (frame) => summary.view(session, 1, frame * 16));

const SPELLS = { 20: { rec: { type: 4, effect: 4, element: 1, level: 40 } }, 21: { rec: { type: 4, effect: 19, level: 20 } } };
const boards = [...players.values()].map((player) => ({ ...player, imagenum: 10, step: 0, height: 64, facing: 0, art: null, nameplate: {} }));
const list = [];
const screen = {
  session, spellBook: { get: (id) => SPELLS[id] }, frameTime: 0, camera: { x: 0, y: 0 }, scene: { shown: players },
  // As the scene empties its list each frame.
  buildBoards: () => {
    emptyList(list);
    for (const board of boards) list.push(board);
    return list;
  },
  record: { translucency: {}, images: { byNumber: () => ({ colorTable: 0 }) }, sprites: { preload: async () => {} }, textures: { loadTable: async () => {} } },
};
const resist = new ResistBoards(screen);
await new Promise((resolve) => setTimeout(resolve, 0));
measure(`resist marks, ${PLAYERS} players`, (frame) => {
  screen.frameTime = frame * 16;
  screen.buildBoards();
});
console.log(`(marks in the last frame: ${list.length - boards.length})`);
resist.dispose();
