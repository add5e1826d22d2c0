// The start screen's backdrop in headless Chromium: signed in against the fake live server,
// the page paints the screenshot of a generated arena's Preview.dat into the canvas
// "backdrop" at its own size.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { startFakeGameServer, testCharacter } from '../../fakes/fake-game-server.js';
import { encodeCpak } from '../../fixtures/gamefiles/cpak.js';
import { encodePcx, makePalette } from '../../fixtures/gamefiles/pcx.js';
import { carryGameSocket, cvServe, startShell } from './serve.js';

const WIDTH = 40;
const HEIGHT = 30;
const palette = makePalette((i) => [i, 255 - i, (i * 5) & 255]);
// Index by position: left half 10, right half 200, with a stripe of 77 in row 5.
const indexAt = (x, y) => (y === 5 ? 77 : x < WIDTH / 2 ? 10 : 200);

let server;
let shell;
let browser;

before(async () => {
  assert.ok(existsSync(cvServe), `${cvServe} is missing: run scripts/build first`);
  server = await startFakeGameServer();
  server.signInRequired = false;
  server.addUser('Ayla', { characters: [testCharacter('Ember', 0, 3)] });
  const screenshot = encodePcx({ width: WIDTH, height: HEIGHT, indices: Uint8Array.from({ length: WIDTH * HEIGHT }, (_, i) => indexAt(i % WIDTH, Math.floor(i / WIDTH))), palette });
  const preview = encodeCpak({ name: 'preview', entries: [{ name: 'readme.txt', data: Uint8Array.of(1) }, { name: 'SCRSHOT.PCX', data: screenshot }] });
  for (let grid = 0; grid <= 12; grid++) server.gameFiles.put(`Grids/Grid${String(grid).padStart(2, '0')}/Preview.dat`, preview);
  shell = await startShell(server.origin, mkdtempSync(join(tmpdir(), 'cv-backdrop-')));
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
});

after(async () => {
  await browser?.close();
  shell?.child.kill();
  await server?.close();
});

test('signed in, the page paints a generated arena\'s screenshot into the backdrop', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await carryGameSocket(page, server.wsOrigin);
  await page.goto(`http://127.0.0.1:${shell.port}/`);
  assert.equal(await page.evaluate(() => document.getElementById('backdrop').width), 300, 'nothing painted before the sign-in');
  await page.locator('input[name="username"]').fill('Ayla');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
  await page.locator('.slot-card', { hasText: 'Ember' }).waitFor();
  await page.waitForFunction((width) => document.getElementById('backdrop').width === width, WIDTH);

  const painted = await page.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('backdrop'));
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const at = (x, y) => [...data.subarray((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 4)];
    return { width: canvas.width, height: canvas.height, left: at(3, 2), right: at(30, 20), stripe: at(25, 5) };
  });
  const colour = (index) => [palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255];
  assert.deepEqual(painted, { width: WIDTH, height: HEIGHT, left: colour(10), right: colour(200), stripe: colour(77) });
  const asked = server.gameFiles.requests.filter((request) => /\/Preview\.dat$/.test(request.path));
  assert.equal(asked.length, 1);
  assert.deepEqual(problems, []);
  await context.close();
});
