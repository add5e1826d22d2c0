// The arena screen in headless Chromium against cv-serve and the fake live and game server:
// the page signs in, enters Fort Caldera from the tavern (a generated arena that the fake
// serves) and plays. The page records every socket send with the animation frame's time, so
// the own moves' spacing is read where they leave. Screenshots are kept in
// test-output/arena-screen/.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join, normalize } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { EFFECT, PROJECTILE, SpellFileBuilder, WALL } from '../../fixtures/spells/spell-file-builder.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { skinPack } from '../../fixtures/art/skin-pack.js';
import { carryGameSocket, closeLeftPages, root, watchedPage } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera, readUntil, untilState as until } from './arena-page.js';
import { ClientFrameParser, decodeClientMessage } from '../../../web/wire/index.js';

const output = join(root, 'test-output', 'arena-screen');
const VIEWPORT = { width: 1024, height: 640 };
const BOT_BIRCH = 22;
const SNARING_ROOTS = 401;
const UPHEAVAL = 449;
/** The Druid's art the fake offers: the snare's pack is listed but never comes, the upheaval's comes. */
const SNARE_PACK = '/art/dr-snare-area.cvk';
const UPHEAVAL_PACK = '/art/dr-upheaval.cvk';
let harness;

/** A Magician list of a few spells, and the Druid's Snaring Roots and Upheaval. */
function spellFile() {
  return new SpellFileBuilder(UPHEAVAL, 1)
    .record(1, 'Spark', PROJECTILE, { imagenum: 1, death_imagenum: 1, death_image_timer_max: 1500, velocity: 200, fatigue: 10, duration_timer: 5000 })
    .record(SNARING_ROOTS, 'Snaring Roots', PROJECTILE, { imagenum: 1, death_imagenum: 1, death_image_timer_max: 1500, velocity: 450 })
    .record(UPHEAVAL, 'Upheaval', PROJECTILE, { imagenum: 1, death_imagenum: 1, death_image_timer_max: 1500, velocity: 450 }).record(2, 'Flame Dart', PROJECTILE).record(3, 'Glow', EFFECT).record(4, 'Woodwall', WALL, { cast_distance: 40, thick: 8, length: 64, wallheight: 60, max_wallheight: 100, texturenum: 901 })
    .record(5, 'Stonewall', WALL, { cast_distance: 40, thick: 8, length: 64, wallheight: 60, max_wallheight: 100, texturenum: 907 })
    .list(1, 'Fire Law', { 1: 1, 2: 2, 3: 3 })
    .classTable('magician', [1])
    .build();
}

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('arena-screen', { spells: spellFile() });
  const { server } = harness;
  const upheaval = skinPack({ key: 'dr-upheaval' });
  server.artFiles.put('/art/skins.json', { skins: [
    { key: 'dr-snare-area', url: SNARE_PACK, sha256: 'ab'.repeat(32), bytes: 4096 },
    { key: 'dr-upheaval', ...entryFor(UPHEAVAL_PACK, upheaval) },
  ] }).setStatus(SNARE_PACK, 404).put(UPHEAVAL_PACK, upheaval);
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** The browser contexts a test opened: closed after it even when it fails, so no page of it stays in the arena. */
const opened = [];

afterEach(async () => {
  for (const context of opened.splice(0)) await context.close();
});

/** @template {{ context: import('playwright-core').BrowserContext }} T @param {T} entered @returns {T} */
function kept(entered) {
  opened.push(entered.context);
  return entered;
}

/**
 * The page's watches, set before its own scripts: no render workers, the pointer-lock
 * requests, and (when asked) a graphics context that the GPU canvas cannot get.
 * @param {{ breakGpu: boolean }} options
 */
function pageWatches({ breakGpu }) {
  localStorage.setItem('cv.view.threads', '1');
  window.__lockRequests = 0;
  const lock = HTMLCanvasElement.prototype.requestPointerLock;
  HTMLCanvasElement.prototype.requestPointerLock = function watchedLock(...args) {
    window.__lockRequests += 1;
    return lock.apply(this, args);
  };
  if (breakGpu) {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function brokenGpu(kind, ...rest) {
      if (this.id === 'glview' && kind === 'webgl2') return null;
      return getContext.call(this, kind, ...rest);
    };
  }
}

/**
 * Every socket send from now on, with the time of the animation frame it left in. The socket
 * class is the one the test's socket routing put in the page, so it is watched in place.
 */
function watchSends() {
  const sent = [];
  Object.defineProperty(window, '__sent', { value: sent });
  const send = WebSocket.prototype.send;
  WebSocket.prototype.send = function watchedSend(data) {
    const bytes = data instanceof ArrayBuffer ? new Uint8Array(data) : ArrayBuffer.isView(data) ? new Uint8Array(data.buffer, data.byteOffset, data.byteLength) : null;
    if (bytes) sent.push({ at: document.timeline.currentTime, bytes: Array.from(bytes) });
    return send.call(this, data);
  };
}

/** The page's sends so far, decoded, each with its frame time. @param {import('playwright-core').Page} page */
async function sentMessages(page) {
  const sent = await page.evaluate(() => window.__sent.slice());
  const parser = new ClientFrameParser();
  const messages = [];
  for (const { at, bytes } of sent) {
    for (const frame of parser.push(Uint8Array.from(bytes))) messages.push({ at, message: decodeClientMessage(frame) });
  }
  return messages;
}

/**
 * A fresh page that signs in, plays Ember and enters Fort Caldera as Chaos; the session's chat
 * callback and event names are noted and the sends watched just before entering.
 * @param {{ breakGpu?: boolean }} [options]
 */
async function enterArena({ breakGpu = false } = {}) {
  return kept(await enterFortCaldera(harness, {
    viewport: VIEWPORT,
    setup: pageWatches,
    setupArgument: { breakGpu },
    beforeEnter: async (page) => {
      await page.evaluate(() => {
        window.__ownChat = () => {};
        globalThis.cvApp.client.events.chat = window.__ownChat;
        window.__eventNames = Object.keys(globalThis.cvApp.client.events).sort();
      });
      await page.evaluate(watchSends);
    },
  }));
}

test('the page signs in, enters the arena with its entry line, and draws frames on the CPU renderer', async () => {
  const { context, page, problems } = await enterArena();
  const entry = await page.locator('.arena-screen .arena-line', { hasText: 'Entered Fort Caldera' }).textContent();
  assert.equal(entry, 'Entered Fort Caldera as Chaos. H: keys, N: minimap.');
  const before = await until(page, (state) => state.frames > 10, 'ten frames');
  assert.equal(before.renderer, 'cpu');
  assert.deepEqual(before.body, { x: 640, y: 960, z: 0 }, 'the screen starts where the server placed the player');
  const picture = await page.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('view'));
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return { width: canvas.width, height: canvas.height, colours: colours.size };
  });
  assert.ok(picture.width >= 64 && picture.height >= 48, `a buffer of ${picture.width} x ${picture.height}`);
  assert.ok(picture.colours > 8, `the view shows the arena (${picture.colours} colours)`);
  const later = await until(page, (state) => state.frames > before.frames + 10, 'more frames');
  assert.match(later.info, /^Fort Caldera {2}Chaos {2}#1\nx 640 y 960 z 0 {2}cell 10,15\n\d+ fps {2}\d+\.\d ms {2}\d+x\d+ /);
  await page.screenshot({ path: join(output, 'entered-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('holding W sends moves at least 33 ms apart, and they stop when W is released', async () => {
  const { context, page, problems, heard } = await enterArena();
  const start = (await sentMessages(page)).length;
  const movesSent = async () => (await sentMessages(page)).slice(start).filter((entry) => entry.message.type === 'moveState');
  await page.keyboard.down('KeyW');
  await until(page, (state) => state.body.y !== 960 || state.body.x !== 640, 'the body moves');
  // Held for at least 600 ms, and on until three moves have left however slowly frames come.
  const heldFrom = Date.now();
  await readUntil(movesSent, (moves) => moves.length >= 3 && Date.now() - heldFrom >= 600, 20000);
  await page.keyboard.up('KeyW');
  const held = await movesSent();
  assert.ok(held.length >= 3, `${held.length} moves while W was held`);
  for (let i = 1; i < held.length; i++) {
    assert.ok(held[i].at - held[i - 1].at >= 33, `moves ${i - 1} and ${i} left ${held[i].at - held[i - 1].at} ms apart`);
  }
  // The body slides to a stop; then nothing more is sent.
  let quiet = false;
  for (let tries = 0; tries < 40 && !quiet; tries++) {
    const count = (await sentMessages(page)).filter((entry) => entry.message.type === 'moveState').length;
    await page.waitForTimeout(400);
    quiet = (await sentMessages(page)).filter((entry) => entry.message.type === 'moveState').length === count;
  }
  assert.ok(quiet, 'the moves stop after W is released');
  const logged = await readUntil(async () => heard.messagesOf('moveState').length, (count) => count >= held.length);
  assert.ok(logged >= held.length, `the fake game server logged the moves (${logged} of ${held.length})`);
  await page.screenshot({ path: join(output, 'walked-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('the cast key casts the readied spell: the server hears it and its flight is drawn', async () => {
  const { context, page, problems } = await enterArena();
  harness.server.sendToArena({ type: 'vitals', hp: 34, maxHp: 34, mana: 1150, maxMana: 1150, fatigue: 10000, maxFatigue: 10000, flags: 0, ley: 10, respawnMs: 0, songRates: null });
  await page.locator('.bar.hp .num', { hasText: '34 / 34' }).waitFor();
  const before = await page.evaluate(() => globalThis.cvArena.state().billboards);
  const cast = harness.server.nextMessage('castProjectile');
  await page.keyboard.press('KeyF');
  const message = await cast;
  assert.equal(message.spellId, 1);
  const drawn = await until(page, (state) => state.billboards > before, 'the predicted flight is drawn');
  assert.ok(drawn.billboards > before);
  await page.screenshot({ path: join(output, 'cast-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('K opens the character sheet: its stats and loadouts, a spell readied from its grid, and the spells a level sync keeps waiting', async () => {
  const { context, page, problems } = await enterArena();
  await page.keyboard.press('KeyK');
  const sheet = page.locator('.character-sheet');
  await sheet.locator('.sheet-head h2', { hasText: 'Ember' }).waitFor();
  assert.equal(await sheet.locator('.sheet-stats .stat-row').count(), 10);
  assert.equal(await sheet.locator('.sheet-stats button').count(), 0, 'stat points are spent in the study');
  await sheet.locator('.loadout-status', { hasText: 'No loadout active.' }).waitFor();
  assert.deepEqual(await sheet.locator('.readied-slot .slot-spell').allTextContents(), ['Spark', 'Flame Dart', ...new Array(10).fill('<empty>')]);

  await sheet.locator('.readied-slot[data-slot="2"]').click();
  const saved = harness.server.nextMessage('saveCharacter');
  await sheet.locator('.known-spells .spell-chip[data-spell="1"]').click();
  const message = await saved;
  assert.deepEqual(message.spellKeys.slice(0, 3).map((key) => key.spell), [0, 2, 1], 'Spark moves to the third slot');
  await sheet.locator('.readied-slot.selected[data-slot="2"] .slot-spell', { hasText: 'Spark' }).waitFor();
  assert.equal((await page.evaluate(() => globalThis.cvArena.state())).selected, 2, 'the slot is readied on the bar');

  harness.server.sendToArena({ type: 'progress', level: 3, spellPicks: 0, statPoints: 5, spellLevel: 1, experience: 1000, levelStart: 500, nextLevel: 5000, maxHp: 34, maxMana: 1150 });
  await page.waitForFunction(() => globalThis.cvApp.client.progress?.spellLevel === 1);
  await page.keyboard.press('KeyK');
  await page.keyboard.press('KeyK');
  await sheet.locator('.sheet-sync', { hasText: 'New spells await you in the study. (1 from level 3; they can be readied once you leave the arena.)' }).waitFor();
  assert.equal(await sheet.locator('.stat-points').textContent(), 'You have 5 stat points to spend. Spend them in the study.');
  assert.deepEqual(await sheet.locator('.known-spells .spell-chip').evaluateAll((chips) => chips.map((chip) => chip.dataset.spell)), ['1'], 'level 1 knows Spark only');
  await page.screenshot({ path: join(output, 'character-sheet-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

/** A spell wall of a spell 100 units ahead of the player, across the view, as the server sends it. @param {any} state */
function wallAhead(state, id, spellId) {
  const x = Math.round(state.body.x + Math.cos(state.yaw) * 100);
  const y = Math.round(state.body.y + Math.sin(state.yaw) * 100);
  // A wall faces along (-sin, cos) of its 12-bit direction.
  const direction = Math.round(((state.yaw - Math.PI / 2) / (2 * Math.PI)) * 4096) & 4095;
  return { type: 'spellObjects', objects: [
    { id, kind: 1, state: 0, spellId, ownerId: BOT_BIRCH, team: 2, x, y, z: 0, direction, height: 60, startHeight: 60, ageMs: 0, lifeMs: 20000, otherId: 0 },
  ] };
}

/**
 * The colours in the middle of the view below the eye line, where a wall ahead stands, read
 * after the screen's next frame from the canvas of the renderer drawing: the share of warm
 * pixels (the generated wall art's, almost without blue) and of blue-dominated ones.
 * @param {import('playwright-core').Page} page
 */
function viewMiddle(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const gpu = /** @type {HTMLCanvasElement} */ (document.getElementById('glview'));
    const gpuShown = Boolean(gpu) && getComputedStyle(gpu).display !== 'none' && globalThis.cvArena.state().renderer === 'gpu';
    const canvas = gpuShown ? gpu : /** @type {HTMLCanvasElement} */ (document.getElementById('view'));
    const { width, height } = canvas;
    const x0 = Math.floor(width * 0.45);
    const y0 = Math.floor(height * 0.56);
    const w = Math.max(1, Math.floor(width * 0.1));
    const h = Math.max(1, Math.floor(height * 0.1));
    let data;
    if (gpuShown) {
      const gl = /** @type {WebGL2RenderingContext} */ (gpu.getContext('webgl2'));
      data = new Uint8Array(w * h * 4);
      gl.readPixels(x0, height - y0 - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, data);
    } else {
      data = canvas.getContext('2d').getImageData(x0, y0, w, h).data;
    }
    let warm = 0;
    let blue = 0;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (r > 16 && b * 8 < Math.min(r, g)) warm += 1;
      if (b > 2 * r && b > g) blue += 1;
      colours.add((r << 16) | (g << 8) | b);
    }
    const pixels = data.length / 4;
    resolve({ warm: warm / pixels, blue: blue / pixels, colours: colours.size, gpu: gpuShown });
  })));
}

test('a palette spell wall from the server is drawn in its art by the CPU and by the GPU renderer', async () => {
  const { context, page, problems } = await enterArena();
  const start = await until(page, (state) => state.frames > 2, 'frames');
  const before = await viewMiddle(page);
  assert.ok(before.warm < 0.2, `no wall art before the wall (${before.warm})`);
  harness.server.sendToArena(wallAhead(start, 12, 4));
  const state = await until(page, (seen) => seen.spellWalls > 0, 'the wall reaches the renderer');
  assert.ok(state.spellWallArt.every((name) => name === 'swall1a.pcx' || name === 'swall1b.pcx'), state.spellWallArt.join());
  const cpu = await readUntil(() => viewMiddle(page), (middle) => middle.warm > 0.6);
  assert.equal(cpu.gpu, false);
  assert.ok(cpu.warm > 0.6, `the CPU renderer draws the wall's art ahead (${cpu.warm} of the middle)`);
  await page.screenshot({ path: join(output, 'spell-wall-cpu-1024x640.png') });
  await page.locator('.arena-gear').click();
  await page.locator('.audio-menu').click();
  await page.locator('.audio-panel select[title="Which renderer draws the arena"]').selectOption('gpu');
  await until(page, (seen) => seen.renderer === 'gpu' && seen.gpuDrew, 'the GPU renderer draws');
  await page.locator('.arena-gear').click();
  const gpu = await readUntil(() => viewMiddle(page), (middle) => middle.gpu && middle.warm > 0.6);
  assert.equal(gpu.gpu, true);
  assert.ok(gpu.warm > 0.6, `the GPU renderer draws the wall's art ahead (${gpu.warm} of the middle)`);
  await page.screenshot({ path: join(output, 'spell-wall-gpu-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('with render workers casting the columns the palette spell wall is drawn in its art', async () => {
  const { context, page, problems } = kept(await enterFortCaldera(harness, {
    viewport: VIEWPORT,
    setup: () => localStorage.setItem('cv.view.threads', '3'),
  }));
  const start = await until(page, (state) => state.frames > 2 && state.renderer === 'workers', 'frames cast by the render workers');
  harness.server.sendToArena(wallAhead(start, 14, 4));
  await until(page, (seen) => seen.spellWalls > 0, 'the wall reaches the renderer');
  // The render workers hand their strips back some frames after the state changed.
  const drawn = await readUntil(() => viewMiddle(page), (middle) => middle.warm > 0.6, 20000);
  assert.equal(drawn.gpu, false);
  assert.ok(drawn.warm > 0.6, `the wall's art ahead (${drawn.warm} of the middle)`);
  const later = await until(page, (state) => state.frames > start.frames + 5, 'more frames');
  assert.equal(later.renderer, 'workers', 'the workers still cast');
  await page.screenshot({ path: join(output, 'spell-wall-workers-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a spell wall whose art the walls\' textures lack is drawn in the checkerboard', async () => {
  const { context, page, problems } = await enterArena();
  const start = await until(page, (state) => state.frames > 2, 'frames');
  const before = await viewMiddle(page);
  harness.server.sendToArena(wallAhead(start, 13, 5));
  const state = await until(page, (seen) => seen.spellWalls > 0, 'the wall reaches the renderer');
  assert.ok(state.spellWallArt.every((name) => name === '(missing)'), state.spellWallArt.join());
  const drawn = await readUntil(() => viewMiddle(page), (middle) => middle.blue > 0.9);
  assert.ok(drawn.blue > 0.9, `the checkerboard's blues fill the middle (${drawn.blue})`);
  assert.notDeepEqual(drawn, before);
  await page.screenshot({ path: join(output, 'spell-wall-missing-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

/** A spell impact of another caster 120 units ahead of the player, as the server sends it. @param {any} state */
function impactAhead(state, group, spellId = 1) {
  const x = Math.round(state.body.x + Math.cos(state.yaw) * 120);
  const y = Math.round(state.body.y + Math.sin(state.yaw) * 120);
  return { type: 'spellImpact', casterId: BOT_BIRCH, group, index: 0, spellId, x, y, z: Math.round(state.body.z + 40), targetId: 0, kind: 0 };
}

test('another caster\'s impact bursts ahead of the player, drawn by the CPU and by the GPU renderer', async () => {
  const { context, page, problems } = await enterArena();
  const start = await until(page, (state) => state.frames > 2, 'frames');
  harness.server.sendToArena(impactAhead(start, 1));
  const cpu = await until(page, (state) => state.spellBoards.includes('burst'), 'the burst is among the billboards');
  assert.equal(cpu.renderer, 'cpu');
  await page.screenshot({ path: join(output, 'burst-cpu-1024x640.png') });
  await until(page, (state) => !state.spellBoards.includes('burst'), 'the burst ends after its frames');
  await page.locator('.arena-gear').click();
  await page.locator('.audio-menu').click();
  await page.locator('.audio-panel select[title="Which renderer draws the arena"]').selectOption('gpu');
  await until(page, (state) => state.renderer === 'gpu' && state.gpuDrew, 'the GPU renderer draws');
  await page.locator('.arena-gear').click();
  harness.server.sendToArena(impactAhead(start, 2));
  const gpu = await until(page, (state) => state.spellBoards.includes('burst'), 'the burst is among the GPU frame\'s billboards');
  assert.equal(gpu.renderer, 'gpu');
  await until(page, (state) => state.frames > gpu.frames + 1 && state.spellBoards.includes('burst'), 'a later GPU frame with the burst');
  await page.screenshot({ path: join(output, 'burst-gpu-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a druid impact with the pack unloaded shows the ordinary burst and asks for the art once', async () => {
  const pack = SNARE_PACK;
  const { context, page, problems, heard } = await enterArena();
  const start = await until(page, (state) => state.frames > 2, 'frames');
  harness.server.sendToArena(impactAhead(start, 1, SNARING_ROOTS));
  const first = await until(page, (state) => state.spellBoards.includes('burst'), 'the ordinary burst is drawn');
  assert.equal(first.druid.marks, 0, 'no druid mark without its art');
  await page.screenshot({ path: join(output, 'druid-impact-unloaded-1024x640.png') });
  await readUntil(async () => heard.artRequestsOf(pack).length, (count) => count > 0);
  await until(page, (state) => !state.spellBoards.includes('burst'), 'the first burst ends');
  harness.server.sendToArena(impactAhead(start, 2, SNARING_ROOTS));
  const second = await until(page, (state) => state.spellBoards.includes('burst'), 'the second impact bursts the same way');
  await until(page, (state) => state.frames > second.frames + 10, 'ten frames more');
  assert.equal(second.druid.marks, 0);
  assert.equal(heard.artRequestsOf('/art/skins.json').length, 1, 'the skins manifest once');
  assert.equal(heard.artRequestsOf(pack).length, 1, 'the pack once');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a druid impact whose art is there lays the druid\'s floor art beside the ordinary burst', async () => {
  const { context, page, problems, heard } = await enterArena();
  const start = await until(page, (state) => state.frames > 2, 'frames');
  const z = Math.round(start.body.z);
  const state = () => page.evaluate(() => globalThis.cvArena.state());
  // The first impacts ask for the pack; once it is cut, an impact lays its art for its few frames.
  let laid = null;
  const deadline = Date.now() + 30000;
  for (let group = 3; !laid && Date.now() < deadline; group++) {
    harness.server.sendToArena({ ...impactAhead(start, group, UPHEAVAL), z });
    for (let look = 0; look < 10 && !laid; look++) {
      const now = await state();
      if (now.druid.marks > 0) laid = now;
      else await new Promise((resolve) => setTimeout(resolve, 30));
    }
  }
  assert.ok(laid, 'the upheaval\'s floor art is laid once its pack is cut');
  assert.ok(laid.spellBoards.includes('burst'), 'the ordinary burst stays');
  await page.screenshot({ path: join(output, 'druid-impact-loaded-1024x640.png') });
  assert.equal(heard.artRequestsOf(UPHEAVAL_PACK).length, 1, 'the pack once');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the first click on the view only asks for pointer lock', async () => {
  const { context, page, problems } = await enterArena();
  await page.mouse.click(VIEWPORT.width / 2, VIEWPORT.height / 2);
  const state = await page.evaluate(() => ({ requests: window.__lockRequests, state: globalThis.cvArena.state() }));
  assert.equal(state.requests, 1);
  assert.deepEqual(state.state.keys, [], 'the click pressed nothing');
  await page.screenshot({ path: join(output, 'first-click-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('I tells and stores the next match information mode each press, coming round to full', async () => {
  const { context, page, problems } = await enterArena();
  const notices = [];
  for (const mode of ['compact', 'minimal', 'full']) {
    await page.keyboard.press('KeyI');
    await page.locator('.toasts .cv-toast', { hasText: `Match info: ${mode}` }).waitFor();
    notices.push(await page.evaluate(() => localStorage.getItem('cv.hud.matchInfo')));
  }
  assert.deepEqual(notices, ['compact', 'minimal', 'full']);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the stored match information mode and look projection come back at entry, and the touch menu names and turns them', async () => {
  const { context, page, problems } = await enterFortCaldera(harness, {
    viewport: VIEWPORT,
    hasTouch: true,
    setup: () => {
      localStorage.setItem('cv.view.threads', '1');
      localStorage.setItem('cv.touch', 'on');
      localStorage.setItem('cv.hud.matchInfo', 'minimal');
      localStorage.setItem('cv.view.perspective', '0');
    },
  });
  const menu = page.locator('.touch-controls .tc-menu');
  const openMenu = async () => {
    await page.locator('.touch-controls .tc-menu-button').tap();
    await menu.waitFor();
    return menu.locator('.tc-menu-entry').allTextContents();
  };
  const tap = async (label, notice) => {
    await menu.locator('.tc-menu-entry', { hasText: label }).tap();
    await page.locator('.toasts .cv-toast', { hasText: notice }).waitFor();
  };
  const stored = () => page.evaluate(() => [localStorage.getItem('cv.hud.matchInfo'), localStorage.getItem('cv.view.perspective')]);

  const first = await openMenu();
  assert.ok(first.includes('Look projection: retail') && first.includes('Match info: minimal (tap for full)'), first.join(' | '));
  await tap('Match info', 'Match info: full');
  assert.deepEqual(await stored(), ['full', '0']);
  const second = await openMenu();
  assert.ok(second.includes('Match info: full (tap for compact)'), second.join(' | '));
  await tap('Look projection', 'Look up/down: retail projection (V)');
  assert.deepEqual(await stored(), ['full', '1']);
  assert.ok((await openMenu()).includes('Look projection: perspective'));
  await page.locator('.touch-controls .tc-menu-button').tap();
  await menu.waitFor({ state: 'hidden' });
  await page.keyboard.press('KeyI');
  await page.locator('.toasts .cv-toast', { hasText: 'Match info: compact' }).waitFor();
  assert.deepEqual(await stored(), ['compact', '1']);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a kill event that comes twice writes one line', async () => {
  const { context, page, problems } = await enterArena();
  const kill = { type: 'kill', victimId: BOT_BIRCH, killerId: 1, spellId: 0, cause: 0, spree: 0, credit: null };
  harness.server.sendToArena({ type: 'playerDeath', victimId: BOT_BIRCH, killerId: 1 }, kill, { type: 'playerDeath', victimId: BOT_BIRCH, killerId: 1 }, kill);
  await page.locator('.arena-screen .arena-line', { hasText: 'You killed Bot Birch!' }).waitFor();
  harness.server.sendToArena({ type: 'chat', from: 0, target: 0, chatType: 3, text: '[System] after the kills' });
  await page.locator('.arena-screen .arena-line', { hasText: 'after the kills' }).waitFor();
  const lines = (await page.evaluate(() => globalThis.cvArena.state().lines)).filter((line) => line.includes('Bot Birch'));
  assert.deepEqual(lines, ['You killed Bot Birch!']);
  await page.screenshot({ path: join(output, 'kill-line-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('thousands of huge event marks, gone mechanics, unknown spell objects and players leave the frames going', async () => {
  const { context, page, problems } = await enterArena();
  const marks = Array.from({ length: 3000 }, (_, i) => ({ kind: i % 3, targetId: 0, radius: 65535, x: 600 + (i % 40), y: 900 + (i % 70), z: 0, msLeft: 5000 }));
  harness.server.sendToArena(
    { type: 'eventMarks', marks },
    { type: 'mechanics', triggers: [{ id: 250, flags: 0, height: 0, position: 0, hold: 0 }] },
    { type: 'spellObjects', objects: [
      { id: 40, kind: 1, state: 0, spellId: 999, ownerId: 98, team: 7, x: 600, y: 900, z: 0, direction: 0, height: 80, startHeight: 0, ageMs: 0, lifeMs: 9000, otherId: 0 },
      { id: 41, kind: 2, state: 5, spellId: 1, ownerId: 98, team: 2, x: 600, y: 900, z: 0, direction: 0, height: 0, startHeight: 0, ageMs: 0, lifeMs: 0, otherId: 0 },
    ] },
    { type: 'playerDeath', victimId: 99, killerId: 98 },
    { type: 'kill', victimId: 99, killerId: 98, spellId: -7, cause: 9, spree: 0, credit: null },
  );
  await page.locator('.arena-screen .arena-line', { hasText: '#98 killed #99.' }).waitFor();
  const before = await page.evaluate(() => globalThis.cvArena.state());
  const after = await until(page, (state) => state.frames > before.frames + 20, 'frames go on');
  const props = 7;
  assert.ok(after.billboards <= props + 64 * 16, `${after.billboards} billboards: at most 64 marks are drawn`);
  await page.screenshot({ path: join(output, 'marks-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a GPU renderer that cannot start leaves the CPU renderer drawing, with the warn line', async () => {
  const { context, page, problems, heard } = await enterArena({ breakGpu: true });
  await page.locator('.arena-gear').click();
  await page.locator('.audio-menu').click();
  await page.locator('.audio-panel select[title="Which renderer draws the arena"]').selectOption('gpu');
  await page.locator('.arena-screen .arena-line.warn', { hasText: 'GPU renderer unavailable (' }).waitFor();
  const warn = await page.locator('.arena-screen .arena-line.warn', { hasText: 'GPU renderer unavailable (' }).textContent();
  assert.equal(warn, 'GPU renderer unavailable (WebGL2 unavailable): the CPU renderer draws.');
  const before = await page.evaluate(() => globalThis.cvArena.state());
  const after = await until(page, (state) => state.frames > before.frames + 5, 'frames after the failure');
  assert.equal(after.renderer, 'cpu');
  assert.equal(after.decision.code, 'failed');
  assert.equal(await page.locator('#glview').count(), 0, 'the GPU canvas is removed again');
  const reports = await readUntil(async () => heard.messagesOf('rendererReport'), (seen) => seen.at(-1)?.why === 4);
  assert.deepEqual(reports.at(-1), { type: 'rendererReport', renderer: 0, why: 4 }, 'the server hears "cpu" with "failed"');
  await page.screenshot({ path: join(output, 'gpu-failed-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('choosing the GPU renderer mid-match draws with it; choosing the CPU stops it with its line', async () => {
  const { context, page, problems } = await enterArena();
  await page.locator('.arena-gear').click();
  await page.locator('.audio-menu').click();
  const renderer = page.locator('.audio-panel select[title="Which renderer draws the arena"]');
  await renderer.selectOption('gpu');
  await page.locator('.arena-screen .arena-line', { hasText: 'Renderer: GPU (' }).waitFor();
  const drawing = await until(page, (state) => state.renderer === 'gpu' && state.gpuDrew, 'the GPU renderer draws');
  assert.equal(drawing.decision.code, 'chosen');
  assert.equal(await page.locator('#glview.view-gl.on').count(), 1);
  await page.screenshot({ path: join(output, 'gpu-1024x640.png') });
  await renderer.selectOption('cpu');
  await page.locator('.arena-screen .arena-line', { hasText: 'Renderer: CPU (' }).waitFor();
  assert.equal(await page.locator('.arena-screen .arena-line', { hasText: 'Renderer: CPU (' }).textContent(), 'Renderer: CPU (CPU: chosen in the settings).');
  const back = await until(page, (state) => state.renderer === 'cpu', 'the CPU renderer draws again');
  assert.equal(back.gpuDrew, false);
  assert.equal(await page.locator('#glview').count(), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test('leaving the arena stops the screen and gives the session its handlers back', async () => {
  const { context, page, problems, heard } = await enterArena();
  const during = await page.evaluate(() => globalThis.cvApp.client.events.chat === window.__ownChat);
  assert.equal(during, false, 'the screen takes the chat over while it runs');
  await page.locator('.arena-gear').click();
  await page.locator('.menu-leave').click();
  await heard.waitFor('exitWorld');
  const back = await page.evaluate(() => ({
    chat: globalThis.cvApp.client.events.chat === window.__ownChat,
    names: Object.keys(globalThis.cvApp.client.events).sort(),
    before: window.__eventNames,
    playing: document.body.classList.contains('playing'),
    handle: 'cvArena' in globalThis,
  }));
  assert.deepEqual(back, { chat: true, names: back.before, before: back.before, playing: false, handle: false });
  await page.locator('.enter-arena').waitFor();
  await page.screenshot({ path: join(output, 'left-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('the short entry joins through the session, loads the arena and starts the screen where the server placed the player', async () => {
  const { server, browser, browserOrigin } = harness;
  const heard = server.since();
  const { context, page, problems } = kept(await watchedPage(browser, { viewport: VIEWPORT }));
  await page.addInitScript(pageWatches, { breakGpu: false });
  await carryGameSocket(page, server.wsOrigin);
  // The page's own modules (and the data they import), served under its origin, run beside the built page.
  const modules = '/__arena-under-test/';
  await page.route(`${browserOrigin}${modules}**`, (route) => {
    const name = normalize(new URL(route.request().url()).pathname.slice(modules.length));
    if (name.startsWith('..') || !/\.(js|json)$/.test(name)) return route.fulfill({ status: 404, body: '' });
    const contentType = name.endsWith('.json') ? 'application/json' : 'text/javascript';
    return route.fulfill({ status: 200, contentType, body: readFileSync(join(root, 'web', name)) });
  });
  await page.goto(`${browserOrigin}/?diag=1`);
  await page.locator('input[name="username"]').waitFor();
  const entered = await page.evaluate(async (base) => {
    const { GameClient } = await import(`${base}session/index.js`);
    const { enterArena } = await import(`${base}arena-screen/index.js`);
    const client = new GameClient(`ws://${location.host}/ws`);
    await client.login('Ayla', 'throwaway');
    const left = [];
    const screen = await enterArena(client, 1, { leave: (message) => left.push(message) });
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const state = screen.state();
    screen.leave('bye');
    return { state, left, playing: screen.playing() };
  }, modules);
  assert.deepEqual(entered.state.body, { x: 640, y: 960, z: 0 });
  assert.equal(entered.state.lines[0], 'Entered Fort Caldera as Chaos. H: keys, N: minimap.');
  assert.ok(entered.state.frames >= 1);
  assert.deepEqual(entered.left, ['bye']);
  assert.equal(entered.playing, false);
  const joined = heard.messagesOf('enterWorld').at(-1);
  assert.deepEqual([joined.worldId, joined.team, joined.name], [1, 1, 'Ember']);
  await heard.waitFor('exitWorld');
  assert.deepEqual(problems, []);
  await context.close();
});
