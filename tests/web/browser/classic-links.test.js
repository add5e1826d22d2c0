// The server's links on the Classic screens, in headless Chromium against cv-serve and the fake
// game server: the credits' links and the sign-in screen's banners and credit line. Only http(s)
// links leave the page: in a browser through a new tab, in the desktop program through the
// shell's opener; a javascript:, data: or relative link is refused. Screenshots go to
// test-output/classic-links/.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { hasStageRegion, pressRegion as press, stageRegion as region } from './classic-stage-clicks.js';
import { openClassicPage, signInClassic, stageShot } from './classic-page.js';
import { closeLeftPages, followSignInLink, root, startBrowserHarness } from './serve.js';

const output = join(root, 'test-output', 'classic-links');
const VIEWPORT = { width: 1280, height: 960 };
const SITE = 'https://credits.example.net/team';
const CUP = 'https://cup.example.net/spring';
const HOSTILE = ['javascript:alert(document.cookie)', 'data:text/html,<script>alert(1)</script>', '/auth/logout'];
const BANNERS = [
  {
    id: 'credits', name: 'Credits', where: 'credits',
    parts: [{ text: 'The team', url: SITE }, ...HOSTILE.map((url, i) => ({ text: `Hostile ${i}`, url })), { text: 'The wiki', url: 'https://wiki.example.net/' }],
  },
  { id: 'cup', name: 'Spring cup', where: 'login', parts: ['The spring cup: ', { text: 'sign up', url: CUP }, { text: ' (rules)', url: HOSTILE[0] }] },
  { id: 'news', name: 'News', where: 'tavern', parts: ['Tonight: ', { text: 'the finals', url: CUP }] },
];
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('classic-links');
  const { server } = harness;
  server.signInRequired = false;
  serveClassicArt(server, classicArtFolder(root));
  server.banners = BANNERS;
  server.addUser('Tamsin', { characters: [testCharacter('Quill', 0, 3)] });
  server.addUser('Ivo', { characters: [testCharacter('Rook', 3, 2)] });
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** A Classic page that notes every window it is asked to open instead of opening it. @param {string} origin */
const classicPage = (origin) => openClassicPage(harness, {
  mode: 'classic', viewport: VIEWPORT, origin,
  initScript: () => {
    globalThis.openedWindows = [];
    window.open = (url) => {
      globalThis.openedWindows.push(String(url));
      return null;
    };
  },
});

/** @param {import('playwright-core').Page} page @param {string} name */
const shot = (page, name) => stageShot(page, join(output, `${name}.png`));

/** The ids and tooltips of the regions whose id begins with a prefix. @param {import('playwright-core').Page} page @param {string} prefix */
function regionsLike(page, prefix) {
  return page.evaluate((start) => globalThis.cvClassicStage.regions
    .filter((r) => r.id.startsWith(start)).map((r) => ({ id: r.id, label: r.label ?? '' })), prefix);
}

test('in a browser: the credits open only their web links in a new tab; the sign-in screen shows the banners and the credit line', async () => {
  const { context, page, problems } = await classicPage(harness.browserOrigin);
  await signInClassic(page, 'Tamsin');
  await press(page, 'study-credits');
  await region(page, 'credit-0');
  await shot(page, 'credits');
  assert.deepEqual((await regionsLike(page, 'credit-')).map((r) => r.label), [SITE, 'https://wiki.example.net/'], 'the hostile links are no links');
  await press(page, 'credit-0');
  await page.waitForFunction(() => globalThis.openedWindows.length === 1);
  // Asked straight for a hostile link, the screens open nothing.
  await page.evaluate((links) => {
    for (const link of links) globalThis.cvClassicStage.screen.screens.openLink(link);
  }, HOSTILE);
  await press(page, 'credit-1');
  await page.waitForFunction(() => globalThis.openedWindows.length === 2);
  assert.deepEqual(await page.evaluate(() => globalThis.openedWindows), [SITE, 'https://wiki.example.net/']);
  await page.keyboard.press('Escape');
  await region(page, 'statue-0');

  // The tavern's news line.
  await press(page, 'study-tavern');
  await region(page, 'banner-news-1');
  await shot(page, 'tavern-news');
  await press(page, 'banner-news-close');
  await page.waitForFunction(() => !globalThis.cvClassicStage.regions.some((r) => r.id === 'banner-news-1'));
  await press(page, 'tavern-exit');
  await region(page, 'statue-0');

  // Signed out, the sign-in screen keeps the banners heard in the session.
  await page.keyboard.press('Escape');
  await region(page, 'banner-cup-1');
  await shot(page, 'sign-in-banners');
  assert.deepEqual(await regionsLike(page, 'banner-cup-'), [
    { id: 'banner-cup-1', label: CUP }, { id: 'banner-cup-close', label: 'Close the Spring cup banner' },
  ]);
  assert.deepEqual((await regionsLike(page, 'login-credit-')).map((r) => r.label), [SITE, 'https://wiki.example.net/']);
  await press(page, 'banner-cup-1');
  await page.waitForFunction((count) => globalThis.openedWindows.length === count, 3);
  assert.equal(await page.evaluate(() => globalThis.openedWindows[2]), CUP);
  await press(page, 'banner-cup-close');
  assert.equal(await hasStageRegion(page, 'banner-cup-1'), false);

  // The notice opens the credits, which return to the sign-in screen.
  await press(page, 'login-notice');
  await region(page, 'return-login');
  await press(page, 'return-login');
  await region(page, 'login-ok');
  await press(page, 'login-getting-started');
  await page.waitForFunction((count) => globalThis.openedWindows.length === count, 4);
  assert.equal(await page.evaluate(() => globalThis.openedWindows[3]), '/getting-started');
  assert.deepEqual(problems, []);
  await context.close();
});

test('in the desktop program: a credit link goes through the shell\'s opener, a hostile one nowhere', async () => {
  const { server } = harness;
  server.signInRequired = true;
  server.nextSignInUser = 'Ivo';
  const opened = join(harness.shell.folder, 'opened.txt');
  const { context, page, problems } = await classicPage(harness.desktopOrigin);
  // The shell signs in through the user's browser: the test follows the link it opened.
  await page.locator('a.button.primary', { hasText: 'Sign in with Discord' }).click();
  await followSignInLink(opened);
  // Signed in with the browser, the Classic dialog shows the name; OK enters the game.
  await press(page, 'login-ok');
  await region(page, 'statue-0');
  const before = readFileSync(opened, 'utf8').trim().split('\n').length;
  await press(page, 'study-credits');
  await region(page, 'credit-0');
  await page.evaluate((links) => {
    for (const link of links) globalThis.cvClassicStage.screen.screens.openLink(link);
  }, HOSTILE);
  await press(page, 'credit-0');
  const deadline = Date.now() + 5000;
  while (!readFileSync(opened, 'utf8').includes(SITE) && Date.now() < deadline) await page.waitForTimeout(50);
  const lines = readFileSync(opened, 'utf8').trim().split('\n').slice(before);
  assert.deepEqual(lines, [SITE], 'the shell opened the web link and nothing else');
  assert.deepEqual(await page.evaluate(() => globalThis.openedWindows), [], 'no window of the page itself');
  assert.equal(context.pages().length, 1);
  assert.deepEqual(problems, []);
  await context.close();
});
