// The match's marks in headless Chromium against cv-serve and the fake live and game server:
// the countdown ticking to the start, an event banner, a Target Resist ring over a player in
// the 3D view, the minimap with a shrine and a pool in their team colours, and the results
// with "Your stay" and "Share". The arena is the fake's generated one, with the mark images,
// a figure and a purple see-through table added. Screenshots are kept in
// test-output/match-marks/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { EFFECT, PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { closeLeftPages, root } from '../browser/serve.js';
import { blockCim, colourDat, emberInFortCaldera, enterDrawnBy, enterFortCaldera, untilDrawnAt, untilState as until } from './arena-page.js';

const output = join(root, 'test-output', 'match-marks');
const VIEWPORT = { width: 1024, height: 640 };
const TARGET_RESIST = 3;
const BOT_BIRCH = 22;
const ENDED = 1;
let harness;

/** The arena's images with the figure (10), the mark images and their sprites; a purple see-through table (5). @param {Record<string, any>} files */
function markedArena(files) {
  const images = [
    ['image1', { name: 'Torch.cim', numviews: 1, imageseq: '0 1', wpixels: 4, wbits: 20, hbits: 40, color_table: 0 }],
    ['image2', { name: 'Statue.cim', numviews: 1, wpixels: 4, color_table: 4 }],
    ['image3', { name: 'Ghost.cim', numviews: 1 }],
    ['image8', { name: 'Ring.cim', numviews: 1, wpixels: 6, wbits: 24, hbits: 24, color_table: 0 }],
    ['image9', { name: 'BigRing.cim', numviews: 1, wpixels: 6, wbits: 32, hbits: 32, color_table: 0 }],
    ['image10', { name: 'Mage.cim', numviews: 1, wpixels: 6, wbits: 32, hbits: 64, color_table: 0 }],
    ['image13', { name: 'Glint.cim', numviews: 1, wpixels: 6, wbits: 8, hbits: 8, color_table: 0 }],
    ['image14', { name: 'BigGlint.cim', numviews: 1, wpixels: 6, wbits: 16, hbits: 16, color_table: 0 }],
    ['image48', { name: 'Shield.cim', numviews: 1, wpixels: 6, wbits: 48, hbits: 64, color_table: 0 }],
  ];
  return {
    'Image.dat': iniText([['imagedefs', { numimages: 48 }], ...images]),
    'IMAGES/RING.CIM': blockCim(1, 240),
    'IMAGES/BIGRING.CIM': blockCim(1, 240),
    'IMAGES/MAGE.CIM': blockCim(1, 30),
    'IMAGES/GLINT.CIM': blockCim(1, 250),
    'IMAGES/BIGGLINT.CIM': blockCim(1, 250),
    'IMAGES/SHIELD.CIM': blockCim(1, 220),
    'Color.dat': colourDat({ 5: 'Purple.col' }),
    'Light/Purple.col': files['Light/Glass.col'],
  };
}

before(async () => {
  mkdirSync(output, { recursive: true });
  const spells = new SpellFileBuilder(4, 1)
    .record(1, 'Spark', PROJECTILE).record(2, 'Flame Dart', PROJECTILE)
    .record(TARGET_RESIST, 'Target Resist', EFFECT, { effect: 19, level: 40 })
    .list(1, 'Fire Law', { 1: 1, 2: 2 })
    .classTable('magician', [1])
    .build();
  harness = await emberInFortCaldera('match-marks', { spells });
  const { server, arena } = harness;
  for (const [path, content] of Object.entries(markedArena(arena.files))) server.gameFiles.put(path, content);
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

const enterArena = () => enterFortCaldera(harness, { viewport: VIEWPORT });

const site = (id, team, bias, power = 10) => ({ id, team, bias, power });
const none = () => site(255, 0, 0, 0);

test('the countdown ticks to the start and shows NOW!, then goes', async () => {
  const { context, page, problems } = await enterArena();
  harness.server.sendToArena({ type: 'matchPhase', phase: 2, waitS: 0, countS: 3, leftMs: 2600, match: 8, guardMs: 0 });
  const live = page.locator('.match-countdown-live');
  await page.locator('.match-countdown-live[data-kind="count"]').waitFor();
  assert.equal(await live.textContent(), 'Match starting in a few seconds');
  assert.equal(await page.locator('canvas.match-countdown.mc-start.on').count(), 1);
  await page.screenshot({ path: join(output, 'countdown-1024x640.png') });
  await page.locator('.match-countdown-live[data-kind="now"]').waitFor({ timeout: 10000 });
  assert.equal(await live.textContent(), 'NOW! The match has begun');
  await page.screenshot({ path: join(output, 'countdown-now-1024x640.png') });
  await page.locator('.match-countdown-live[data-kind="none"]').waitFor({ timeout: 10000 });
  assert.equal(await page.locator('canvas.match-countdown.on').count(), 0, 'both canvases put away');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a shrine restored from nothing shows its banner, the summary lists the shrine and pool, and the minimap paints them in their teams\' colours', async () => {
  const { context, page, problems } = await enterArena();
  harness.server.sendToArena({ type: 'shrinePoolState', shrines: [site(1, 1, 100), none(), none()], pools: [site(1, 2, 60, 5), ...Array.from({ length: 19 }, none)] });
  harness.server.sendToArena({ type: 'biasedShrine', id: 1, team: 1, bias: 10, amount: 10, power: 10, playerId: 1 });
  const banner = page.locator('.event-banner');
  await banner.waitFor();
  assert.equal(await banner.textContent(), 'Your Chaos shrine is restored');
  assert.match(await banner.getAttribute('class'), /\bt1\b/);
  const shrineRow = page.locator('.arena-sites .site-row');
  await shrineRow.first().waitFor();
  assert.match(await shrineRow.first().textContent(), /^Chaos \(yours\)/);
  assert.match(await page.locator('.arena-sites .sites-pools').textContent(), /Order 1/);
  // The shrine (2, 2) and the pool (3, 2) lie up and left of the player at (10, 15).
  const teamPixels = () => {
    const canvas = /** @type {HTMLCanvasElement | null} */ (document.querySelector('.minimap .mm-canvas'));
    if (!canvas || canvas.width === 0) return null;
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let red = 0;
    let blue = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] > 200 && data[i + 1] < 140 && data[i + 2] < 140) red += 1;
      if (data[i + 2] > 200 && data[i] < 140 && data[i + 1] > 130 && data[i + 1] < 200) blue += 1;
    }
    return red > 0 && blue > 0 ? { red, blue } : null;
  };
  const counts = await (await page.waitForFunction(teamPixels, null, { timeout: 10000 })).jsonValue();
  assert.ok(counts.red > 0 && counts.blue > 0, `Chaos red ${counts.red} and Order blue ${counts.blue} pixels`);
  await page.waitForTimeout(1200);
  assert.ok(await page.evaluate(teamPixels), 'the map stays painted when it is laid out again');
  await page.screenshot({ path: join(output, 'banner-and-minimap-1024x640.png') });
  await page.locator('.minimap').screenshot({ path: join(output, 'minimap-shrine-pool.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

for (const renderer of ['cpu', 'gpu']) {
  test(`a player under Target Resist wears the ring in the 3D view (${renderer} renderer)`, async () => {
    const { context, page, problems } = await enterDrawnBy(harness, renderer, VIEWPORT);
    const { yaw } = await page.evaluate(() => globalThis.cvArena.state());
    const x = Math.round(640 + Math.cos(yaw) * 160);
    const y = Math.round(960 + Math.sin(yaw) * 160);
    harness.server.sendToArena({ type: 'moveState', id: BOT_BIRCH, status: 0, speed: 0, z: 0, x, y, direction: 0, unknown: 0 });
    const drawn = await untilDrawnAt(page, BOT_BIRCH, { x, y }, 'the player is drawn');
    const { billboards: plain } = await until(page, (state) => state.frames > drawn.frames + 1, 'a frame with the player is drawn');
    await page.screenshot({ path: join(output, `player-plain-${renderer}-1024x640.png`) });
    harness.server.sendToArena({ type: 'resists', full: 1, rows: [{ id: BOT_BIRCH, resist: 0, target: TARGET_RESIST }] });
    const marked = await until(page, (state) => state.billboards > plain, 'the ring is added to the billboards');
    assert.equal(marked.renderer, renderer);
    await page.waitForTimeout(200);
    await page.screenshot({ path: join(output, `target-resist-${renderer}-1024x640.png`) });
    harness.server.sendToArena({ type: 'resists', full: 1, rows: [] });
    await until(page, (state) => state.billboards === plain, 'the ring goes with the spell');
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('the results of a long stay show its line, "Your stay" opens its wrap-up, and "Share" its three choices', async () => {
  const { context, page, problems } = await enterArena();
  const row = (id, team, kills = 0) => ({ id, team, class: 0, level: 3, flags: 0, realLevel: 3, ping: 20, kills, deaths: 0, raises: 0, score: kills * 10, damage: 0,
    healing: 0, shrine: 0, shrinesDestroyed: 0, pools: 0, exp: 0 });
  harness.server.sendToArena(
    {
      type: 'stayWrapup', flags: 1, arenaId: 1, team: 1, class: 0, levelFrom: 3, level: 4, matches: 3, wins: 2, seconds: 3725, experience: 900, combat: 500,
      objective: 300, bonus: 100, total: 1300, nextLevel: 2000, kills: 6, deaths: 2, raises: 1, score: 6, botKills: 2, botDeaths: 0, damage: 1500,
      damageTaken: 700, healing: 0, shrineBias: 40, shrinesDestroyed: 1, pools: 2, orbs: 0, arenaName: 'Fort Caldera', players: [],
    },
    {
      type: 'matchStats', state: ENDED, winner: 1, countdown: 0, flags: 0, timeLimit: 600, remaining: 0, killLimit: 0, nextMatch: 30, match: 8, godLevel: 0,
      godMinLevel: 0, shrines: [{ team: 1, bias: 100, kind: 0 }, { team: 2, bias: 0, kind: 0 }, { team: 0, bias: 0, kind: 1 }], players: [row(1, 1, 2), row(BOT_BIRCH, 2)],
    },
    {
      type: 'matchEnd', winner: 1, reason: 1, team: 1, flags: 0, nextMatch: 30, match: 8, secondsPlayed: 600, timeLimit: 600, level: 4, ffaCutPct: 0, combat: 80,
      objective: 30, bonus: 10, total: 120, experience: 1300, nextLevel: 2000, levelGap: 0, victoryCut: 0, companionDamage: 0, selfHealing: 0, damageTaken: 0,
      bestHit: 34, bestStreak: 2, victoryAward: null, manaRestored: [],
    },
  );
  const results = page.locator('.arena-results');
  await results.locator('.res-title').waitFor();
  assert.equal(await results.locator('.res-stay-head').textContent(), 'Your stay (1h 02m, 3 matches):');
  await results.locator('button.res-share').click();
  assert.deepEqual(await results.locator('.res-share-menu button').allTextContents(), ['Copy a picture', 'Copy a link', 'Post to Discord']);
  await page.screenshot({ path: join(output, 'results-your-stay-share-1024x640.png') });
  await results.locator('button.res-your-stay').click();
  const wrapUp = page.locator('.wrapup');
  assert.equal(await wrapUp.locator('.wu-title').textContent(), 'Arena wrap-up');
  await page.screenshot({ path: join(output, 'your-stay-1024x640.png') });
  await wrapUp.locator('button', { hasText: 'Close' }).click();
  await wrapUp.waitFor({ state: 'detached' });
  assert.deepEqual(problems, []);
  await context.close();
});
