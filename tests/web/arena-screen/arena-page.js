// What the arena screen's page tests share: Ayla's Magician Ember with two spells readied,
// block sprites for the arena's images, waiting on the screen's diagnostic state or on what it
// draws, and a fresh page that signs in as Ayla, plays Ember and enters Fort Caldera as Chaos.
import assert from 'node:assert/strict';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { encodeCim } from '../../fixtures/gamefiles/cim.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { hasStageRegion, pressRegion } from '../browser/classic-stage-clicks.js';
import { carryGameSocket, startBrowserHarness, watchedPage } from '../browser/serve.js';

/**
 * The spell file the live server derives (lists without their raw names), and Ayla with Ember,
 * who knows the first list and has spells 1 and 2 readied.
 * @param {any} server the fake game server
 * @param {any} file a built spell file (`SpellFileBuilder.build()`)
 * @param {{ flags?: number, readied?: number[] }} [account] the account's flags; the spells readied (1 and 2)
 */
export function serveEmber(server, file, { flags = 0, readied = [1, 2] } = {}) {
  server.gameFiles.putDerived('spells', { ...file, lists: file.lists.map(({ nameField, ...list }) => list) });
  const ember = { ...testCharacter('Ember', 0, 3), lists: Uint8Array.of(1, 0, 0, 0, 0, 0, 0, 0, 0, 0), listLevels: Uint8Array.of(2, 0, 0, 0, 0, 0, 0, 0, 0, 0) };
  ember.spellKeys = readied.map((spell) => ({ spell }));
  server.addUser('Ayla', { characters: [ember], flags });
}

/**
 * The browser harness with Ember (knowing Spark and Flame Dart unless `spells` says otherwise)
 * and the fake's Fort Caldera, whose generated files come as `arena`.
 * @param {string} name the harness's name (its data folder)
 * @param {{ spells?: any, flags?: number, readied?: number[] }} [options] a built spell file, the account's
 *   flags, the spells Ember has readied
 */
export async function emberInFortCaldera(name, { spells, flags = 0, readied } = {}) {
  const harness = await startBrowserHarness(name);
  const { server } = harness;
  server.signInRequired = false;
  const file = spells ?? new SpellFileBuilder(2, 1)
    .record(1, 'Spark', PROJECTILE).record(2, 'Flame Dart', PROJECTILE)
    .list(1, 'Fire Law', { 1: 1, 2: 2 })
    .classTable('magician', [1])
    .build();
  serveEmber(server, file, { flags, readied });
  const arena = server.serveArena(1);
  return { ...harness, arena };
}

/** A sprite of `frames` frames, each a solid block of one colour index. @param {number} frames @param {number} colour @param {number} [width] */
export function blockCim(frames, colour, width = 6) {
  return encodeCim({
    frames: Array.from({ length: frames }, () => ({ columns: Array.from({ length: width }, () => ({ top: 0, pixels: new Array(width).fill(colour) })) })),
  });
}

/** The generated arena's Color.dat with see-through tables besides its glass (0). @param {Record<number, string>} trans */
export function colourDat(trans) {
  return iniText({
    color_tables: { 0: 'Base.col', 1: 'Chaos.col', 2: 'Order.col', 3: 'Balance.col', 4: 'Neutral.col' },
    trans_tables: { 0: 'Glass.col', ...trans },
  });
}

/**
 * Polls the screen's state until the check holds.
 * @param {import('playwright-core').Page} page @param {(state: any) => boolean} check @param {string} what
 * @param {number} [timeoutMs]
 */
export async function untilState(page, check, what, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let state;
  while (Date.now() < deadline) {
    state = await page.evaluate(() => globalThis.cvArena?.state() ?? null);
    if (state && check(state)) return state;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`${what}; the screen's state: ${JSON.stringify(state)}`);
}

/**
 * Reads until the check holds or the time is up, and gives the last reading: what the page
 * shows can follow its state by some frames on a loaded machine.
 * @template R
 * @param {() => Promise<R>} read @param {(reading: R) => boolean} check @param {number} [timeoutMs]
 */
export async function readUntil(read, check, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let reading = await read();
  while (!check(reading) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    reading = await read();
  }
  return reading;
}

/**
 * Polls the screen's state until it draws the player `id` at the place (within a unit): the
 * screen eases other players to where the server put them.
 * @param {import('playwright-core').Page} page @param {number} id @param {{ x: number, y: number }} at
 * @param {string} what
 */
export function untilDrawnAt(page, id, at, what) {
  return untilState(page, (state) => state.shown.some((body) => body.id === id && Math.hypot(body.x - at.x, body.y - at.y) < 1), what);
}

/** The cast delay the arena keeps without rules that change it. */
const CAST_DELAY_MS = 500;

/**
 * Waits until the cast delay is over after a cast the fake heard at `heardAt` (`Date.now()`):
 * the page took its cast before that.
 * @param {import('playwright-core').Page} page @param {number} heardAt
 */
export async function castDelayOver(page, heardAt) {
  await page.waitForTimeout(Math.max(0, heardAt + CAST_DELAY_MS - Date.now()));
}

/**
 * Waits at least `ms` and until the page has drawn `frames` more animation frames, so that
 * what a frame reads (a controller held, say) is read however slowly frames come.
 * @param {import('playwright-core').Page} page @param {number} ms @param {number} [frames]
 */
export async function holdFor(page, ms, frames = 3) {
  await Promise.all([
    page.waitForTimeout(ms),
    page.evaluate((count) => new Promise((resolve) => {
      let left = count;
      const step = () => (--left <= 0 ? resolve(undefined) : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), frames),
  ]);
}

/**
 * @template T
 * @param {{ server: any, browser: any, browserOrigin: string }} harness
 * @param {object} [options]
 * @param {{ width: number, height: number }} [options.viewport]
 * @param {boolean} [options.hasTouch]
 * @param {(argument: T) => void} [options.setup] runs in the page before its own scripts
 * @param {T} [options.setupArgument]
 * @param {(page: import('playwright-core').Page) => Promise<void>} [options.beforeEnter] runs once the team is chosen
 * @returns the watched page, and `heard`: what the fake hears from before the page opened
 */
export async function enterFortCaldera(harness, { viewport = { width: 1024, height: 640 }, hasTouch = false, setup, setupArgument, beforeEnter } = {}) {
  const { server, browser, browserOrigin } = harness;
  const heard = server.since();
  const watched = await watchedPage(browser, hasTouch ? { viewport, hasTouch } : { viewport });
  const { page } = watched;
  await page.addInitScript(setup ?? (() => localStorage.setItem('cv.view.threads', '1')), setupArgument);
  await carryGameSocket(page, server.wsOrigin);
  await page.goto(`${browserOrigin}/?diag=1`);
  await page.locator('input[name="username"]').fill('Ayla');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
  await page.locator('.slot-card', { hasText: 'Ember' }).locator('button', { hasText: 'Play' }).click();
  await page.locator('.arena-card', { hasText: 'Fort Caldera' }).click();
  await page.locator('.team-button[data-team="1"]').click();
  await beforeEnter?.(page);
  await page.locator('.enter-arena').click();
  await page.locator('.arena-screen .arena-line', { hasText: 'Entered Fort Caldera' }).waitFor();
  await page.locator('.arena-loading').waitFor({ state: 'detached' });
  await untilState(page, (state) => state.frames > 2, 'frames are drawn');
  return { ...watched, heard };
}

/**
 * Enters Fort Caldera with a renderer chosen (one render thread) and waits until it draws.
 * @param {{ server: any, browser: any, browserOrigin: string }} harness @param {'cpu' | 'gpu'} renderer
 * @param {{ width: number, height: number }} viewport
 */
export async function enterDrawnBy(harness, renderer, viewport) {
  const watched = await enterFortCaldera(harness, {
    viewport,
    setup: (chosen) => {
      localStorage.setItem('cv.view.threads', '1');
      localStorage.setItem('cv.render', chosen);
    },
    setupArgument: renderer,
  });
  const state = await untilState(watched.page, (seen) => seen.renderer === renderer, `the ${renderer} renderer draws`);
  return { ...watched, state };
}

/**
 * A fresh page in a Classic interface mode that signs in, plays Ember and enters Fort Caldera
 * through the Classic study and tavern, once the Classic HUD has its map and textures.
 * @param {{ server: any, browser: any, browserOrigin: string }} harness
 * @param {string} mode the interface mode ("classic" or "classic-wide")
 * @param {{ width: number, height: number }} viewport
 * @returns the watched page, and `heard`: what the fake hears from before the page opened
 */
export async function enterClassicArena(harness, mode, viewport) {
  const { server, browser, browserOrigin } = harness;
  const heard = server.since();
  const watched = await watchedPage(browser, { viewport });
  const { page } = watched;
  await page.addInitScript((ui) => {
    localStorage.setItem('cv.view.threads', '1');
    localStorage.setItem('cv.ui', ui);
  }, mode);
  await carryGameSocket(page, server.wsOrigin);
  await page.goto(`${browserOrigin}/?diag=1`);
  // The Classic screens: the sign-in dialog, the study (Ember selected), the tavern.
  await page.locator('.classic-layer input[name="username"]').fill('Ayla');
  await page.locator('.classic-layer input[name="password"]').fill('throwaway');
  await page.locator('.classic-layer input[name="password"]').press('Enter');
  await pressRegion(page, 'study-tavern');
  // A click selects an arena; a click on the selected one shows it.
  await pressRegion(page, 'match-1');
  if (!(await hasStageRegion(page, 'team-1'))) await pressRegion(page, 'match-1');
  await pressRegion(page, 'team-1');
  await pressRegion(page, 'tavern-enter');
  await page.locator('.arena-loading').waitFor({ state: 'detached', timeout: 20000 });
  await page.waitForFunction(() => globalThis.cvClassicArena?.map() && globalThis.cvClassicArena.map() !== 'loading', null, { timeout: 20000 });
  await page.waitForFunction(() => globalThis.cvArena?.state().frames > 2, null, { timeout: 20000 });
  await page.evaluate(async () => {
    await Promise.all([...globalThis.cvClassicArena.hud.kit.loads.values()]);
    globalThis.cvClassicStage.repaint();
  });
  return { ...watched, heard };
}
