// The arena events of a match in headless Chromium against cv-serve and the fake live and game
// server: the server's event, mark and private-match messages become the notices, the sounds,
// the finale's banner, a private match's warning banner and the Modern status lines. The
// sounds are the project's own generated waves. Screenshots are kept in test-output/event-notices/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { stereoSine } from '../../fixtures/audio/wave-writer.js';
import { root } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera } from './arena-page.js';

const output = join(root, 'test-output', 'event-notices');
const EVIL_LAUGH = 92;
const MONSTER_RISE = 68;
const ME = 1;
const BOT_BIRCH = 22;
const FORT_CALDERA = 1;
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('event-notices');
  const { server } = harness;
  server.gameFiles.putDerived('sounds', { count: 100, sounds: [{ id: MONSTER_RISE, file: 'Rise.wav', volume: 5 }, { id: EVIL_LAUGH, file: 'Laugh.wav', volume: 5 }] });
  server.gameFiles.put('Sounds/Rise.wav', stereoSine(2205));
  server.gameFiles.put('Sounds/Laugh.wav', stereoSine(2205));
});

after(async () => {
  await harness?.close();
});

/** @param {import('playwright-core').Page} page */
const statusLines = (page) => page.locator('.status-lines .status-line').allTextContents();

/** @param {import('playwright-core').Page} page @param {(lines: string[]) => boolean} check @param {string} what */
async function untilStatus(page, check, what) {
  const deadline = Date.now() + 10000;
  let lines = [];
  while (Date.now() < deadline) {
    lines = await statusLines(page);
    if (check(lines)) return lines;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`${what}; the status lines: ${JSON.stringify(lines)}`);
}

/** @param {import('playwright-core').Page} page @param {(recent: number[]) => boolean} check @param {string} what */
async function untilPlayed(page, check, what) {
  const deadline = Date.now() + 10000;
  let sound = null;
  while (Date.now() < deadline) {
    sound = (await page.evaluate(() => globalThis.cvArena?.state() ?? null))?.sound ?? null;
    if (sound && check(sound.recent)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`${what}; the sound: ${JSON.stringify(sound)}`);
}

/** @param {{ goblin?: [number, number], bountyId?: number, finale?: number, events: [number, number, number][] }} given kind, phase, ms left */
const arenaEvents = ({ goblin = [0, 0], bountyId = 0, finale = 0, events }) => ({
  type: 'arenaEvents', goblinId: goblin[1] > 0 ? 40 : 0, bountyId, finale, goblinHp: goblin[0], goblinMaxHp: goblin[1],
  events: events.map(([kind, phase, msLeft]) => ({ kind, phase, msLeft })),
});

test('the events of a match: notices, sounds, the finale and a private match\'s warning, and the status lines', async () => {
  const { server } = harness;
  const { context, page, problems } = await enterFortCaldera(harness, { viewport: { width: 1024, height: 640 } });
  await page.mouse.click(512, 320);
  const toast = (text) => page.locator('.toasts .cv-toast', { hasText: text }).waitFor();

  // Santa's warning sets the frost season for the monsters too; the Santa line is not
  // offered, so the laugh plays.
  server.sendToArena(arenaEvents({ goblin: [25, 100], events: [[17, 1, 20000], [14, 2, 60000]] }));
  await toast('Sleigh bells jingle in the dark... Santa is coming!');
  await toast('Santa\'s unruly helpers are loose!');
  await untilPlayed(page, (recent) => recent.includes(EVIL_LAUGH) && recent.includes(MONSTER_RISE), 'the laugh and the monsters\' rise play');
  await untilStatus(page, (lines) => lines.some((line) => /^Event: Santa in 0:(19|20)!$/.test(line)) && lines.includes('Santa [###-------] 25%'),
    'the coming event and the figure\'s health');

  // A bounty on another mage, then a meteor on the player.
  server.sendToArena(arenaEvents({ bountyId: BOT_BIRCH, events: [[12, 2, 60000]] }));
  await toast('Santa vanishes up the chimney...');
  await untilStatus(page, (lines) => lines.includes('Bounty: Bot Birch') && lines.some((line) => line.startsWith('Event: Bounty \u2013 ')), 'the bounty\'s lines');
  server.sendToArena({ type: 'eventMarks', marks: [{ kind: 1, targetId: ME, radius: 48, x: 640, y: 960, z: 0, msLeft: 8000 }] });
  await toast('A meteor is falling on you - MOVE!');
  await untilStatus(page, (lines) => /^Meteor on you \u2013 move! \d\.\d s$/.test(lines[0] ?? ''), 'the meteor leads the status lines');

  // A finale with the bounty on the player.
  server.sendToArena(arenaEvents({ bountyId: ME, finale: 1, events: [[10, 2, 45000], [12, 2, 45000]] }));
  await page.locator('.event-banner.finale', { hasText: 'FINALE: Blood Moon!' }).waitFor();
  await toast('FINALE: Blood Moon! Vampiric Magic and a Bounty at once');
  const lines = await untilStatus(page, (now) => now.includes('Event: Vampiric Magic + Bounty + a short night'), 'the finale\'s lines');
  assert.ok(lines.includes('Bounty: on you \u2013 everyone hunts you!'), `the bounty on the player: ${lines}`);
  assert.ok(lines.some((line) => /^FINALE: Blood Moon! \u2013 0:4\d$/.test(line)), `the finale's clock: ${lines}`);

  // The private match's pushed warning; an answer to a request carrying the flag shows nothing.
  // The match's clock sits below the banners.
  server.sendToArena({ type: 'privateState', flags: 1 | 8, arenaId: FORT_CALDERA, note: 'An answer, not a warning.' });
  const endsAt = Math.floor(Date.now() / 1000) + 300;
  server.sendToArena({ type: 'privateState', flags: 8, arenaId: FORT_CALDERA, mode: 1, endsAt, note: 'Your private match ends in 5 minutes.' });
  await page.locator('.event-banner', { hasText: 'Your private match ends in 5 minutes.' }).waitFor();
  assert.equal(await page.locator('.event-banner', { hasText: 'An answer' }).count(), 0);
  await page.locator('.match-clock', { hasText: /^Private · [45]:\d\d left$/ }).waitFor();
  await page.waitForFunction(() => {
    const clock = document.querySelector('.match-clock').getBoundingClientRect();
    const banners = document.querySelector('.event-banners').getBoundingClientRect();
    return banners.height > 0 && Math.abs(clock.top - (banners.bottom + 4)) <= 1;
  }, null, { timeout: 10000 });
  await page.screenshot({ path: join(output, 'finale-and-warning.png') });

  // The finale ends.
  server.sendToArena(arenaEvents({ events: [] }));
  await toast('The Blood Moon sets: the finale is over.');
  await untilStatus(page, (now) => !now.some((line) => line.startsWith('FINALE') || line.startsWith('Bounty')), 'the finale\'s lines go');
  assert.equal(await page.locator('.toasts .cv-toast', { hasText: 'The bounty is lifted.' }).count(), 0, 'the finale\'s events end with it');
  assert.deepEqual(problems, []);
  await context.close();
});
