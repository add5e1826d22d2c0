// The arena screen's whole frame in headless Chromium (movement, billboards, the CPU renderer's
// drawing and the heads-up feed) at 1280 × 720, against cv-serve and the fake servers: the page
// enters Fort Caldera from the tavern and the diagnostic handle runs 600 frames at 60 Hz
// timestamps while W is held, once with no other players and once with 16 placed ones.
// Run (after scripts/build): node benchmarks/web/arena-screen-page.bench.js
import { testCharacter } from '../../tests/fakes/fake-game-server.js';
import { startBrowserHarness } from '../../tests/web/browser/serve.js';
import { enterFortCaldera } from '../../tests/web/arena-screen/arena-page.js';

const harness = await startBrowserHarness('arena-screen-bench');
const { server } = harness;
server.signInRequired = false;
server.addUser('Ayla', { characters: [testCharacter('Ember', 0, 3)] });
server.gameFiles.putDerived('spells', { records: [], lists: [], classLists: {} });
server.serveArena(1);

/** @param {number[]} values */
function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (p) => sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
  return `p50 ${at(0.5).toFixed(2)}  p95 ${at(0.95).toFixed(2)}  p99 ${at(0.99).toFixed(2)}  max ${sorted.at(-1).toFixed(2)} ms`;
}

try {
  // The page's own settings: the render workers as the page chooses them.
  const { context, page } = await enterFortCaldera(harness, { viewport: { width: 1280, height: 720 }, setup: () => {} });

  const run = () => page.evaluate(() => {
    const times = [];
    const start = performance.now() + 100000;
    for (let i = 0; i < 600; i++) {
      const began = performance.now();
      globalThis.cvArena.frame(start + i * (1000 / 60));
      times.push(performance.now() - began);
    }
    return { times, state: globalThis.cvArena.state() };
  });
  await page.keyboard.down('KeyW');
  const alone = await run();
  console.log(`page frame, 0 players   ${summary(alone.times.slice(60))}  (${alone.state.buffer.width}x${alone.state.buffer.height}, ${alone.state.billboards} billboards)`);
  const players = Array.from({ length: 16 }, (_, i) => ({
    name: `Bot${i}`, playerId: 30 + i, worldId: 1, team: 1 + (i % 2), class: i % 4, level: 3, opLevel: 0, look: 0, skin: 0,
  }));
  server.sendToArena({ type: 'playerEnterLarge', players },
    ...players.map((player, i) => ({ type: 'moveState', id: player.playerId, status: 0, speed: 40, z: 0, x: 500 + i * 20, y: 1100, direction: 0, unknown: 0 })));
  await page.waitForTimeout(300);
  const crowd = await run();
  console.log(`page frame, 16 players  ${summary(crowd.times.slice(60))}  (${crowd.state.billboards} billboards)`);
  await page.keyboard.up('KeyW');
  await context.close();
} finally {
  await harness.close();
}
