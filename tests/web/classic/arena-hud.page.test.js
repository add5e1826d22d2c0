// The Classic arena HUD in headless Chromium through cv-serve and the fake game server with
// the generated art, over a stand-in arena: the map's fallback chain, the scoreboard, the
// results, chat and presses, in Classic and Classic Wide at 1920 by 1080. Screenshots go to
// test-output/classic-hud/.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { encodeCpak } from '../../fixtures/gamefiles/cpak.js';
import { encodePcx } from '../../fixtures/gamefiles/pcx.js';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { startFakeGameServer } from '../../fakes/fake-game-server.js';
import { cvServe, root, startShell } from '../browser/serve.js';

const output = join(root, 'test-output', 'classic-hud');
const VIEWPORT = { width: 1920, height: 1080 };
let server;
let shell;
let browser;

/** A picture of one palette colour with a lighter cross, as a PCX. */
function picture(width, height, colour) {
  const indices = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) indices[y * width + x] = x === width >> 1 || y === height >> 1 ? 2 : 1;
  const palette = new Uint8Array(768);
  palette.set(colour, 3);
  palette.set([250, 250, 250], 6);
  return encodePcx({ width, height, indices, palette });
}

before(async () => {
  assert.ok(existsSync(cvServe), `${cvServe} is missing: run scripts/build first`);
  mkdirSync(output, { recursive: true });
  server = await startFakeGameServer();
  serveClassicArt(server, classicArtFolder(root));
  // Grid 1 has a map picture, grid 2 only a small map in its preview archive, grid 3 nothing.
  server.gameFiles.put('Grids/Grid01/MAP.PCX', picture(120, 90, [200, 40, 40]));
  server.gameFiles.put('Grids/Grid01/World.dat', '[Map]\r\nmap_x_offset=2\r\nmap_y_offset=1\r\n');
  server.gameFiles.put('Grids/Grid02/Preview.dat', encodeCpak({ entries: [{ name: 'SmallMap.pcx', data: picture(64, 48, [40, 40, 200]) }] }));
  server.gameFiles.put('Grids/Grid03/Trigger.dat', '');
  // The generated HD art has a map of grid 9 for a retail map of 120 by 90.
  server.gameFiles.put('Grids/Grid09/MAP.PCX', picture(120, 90, [200, 40, 40]));
  shell = await startShell(server.origin, mkdtempSync(join(tmpdir(), 'cv-classic-hud-')));
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
});

after(async () => {
  await browser?.close();
  shell?.child.kill();
  await server?.close();
});

/** @param {Record<string, string>} query */
async function openHud(query) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`http://127.0.0.1:${shell.port}/classic-hud-demo.html?${new URLSearchParams(query)}`);
  await page.waitForFunction(() => document.documentElement.dataset.demoReady === '1', null, { timeout: 20000 });
  await page.waitForFunction(() => globalThis.cvClassicArena.map() !== 'loading', null, { timeout: 20000 });
  await settle(page);
  return { context, page, problems };
}

/** Lets the textures land and the stage repaint. */
async function settle(page) {
  await page.evaluate(async () => {
    const { kit } = globalThis.cvClassicHudDemo;
    await Promise.all([...kit.loads.values()]);
    await document.fonts.ready;
    globalThis.cvClassicStage.repaint();
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
}

/** The mean [r, g, b, a] of a logical rectangle of the HUD's canvas. */
function meanColour(page, box) {
  return page.evaluate((rect) => {
    const stage = globalThis.cvClassicStage;
    const { res } = stage.layout;
    const data = stage.canvas.getContext('2d').getImageData(Math.round(rect.x * res), Math.round(rect.y * res), Math.round(rect.w * res), Math.round(rect.h * res)).data;
    const sum = [0, 0, 0, 0];
    for (let i = 0; i < data.length; i += 4) for (let c = 0; c < 4; c++) sum[c] += data[i + c];
    return sum.map((value) => Math.round(value / (data.length / 4)));
  }, box);
}

/** Clicks a logical point of the HUD through the window. */
async function clickLogical(page, x, y) {
  const point = await page.evaluate(([lx, ly]) => {
    const box = globalThis.cvClassicStage.toClient({ x: lx, y: ly, w: 0, h: 0 });
    return { x: box.left, y: box.top };
  }, [x, y]);
  await page.mouse.click(point.x + 1, point.y + 1);
  await settle(page);
}

/** The rectangle of a region by id. */
function regionRect(page, id) {
  return page.evaluate((wanted) => globalThis.cvClassicStage.hitAreas().find((area) => area.id === wanted)?.rect ?? null, id);
}

for (const mode of [{ name: 'classic', wide: '0', w: 640 }, { name: 'wide', wide: '1', w: 853 }]) {
  describe(`the HUD in ${mode.name === 'classic' ? 'Classic' : 'Classic Wide'} at 1920x1080`, () => {
    test('the map tab falls back from map.pcx to the plan, the small map and no map; the HD art\'s map replaces the picture', async () => {
      const cases = [
        { query: { grid: '9', hd: '1' }, kind: 'grid', hd: true },
        { query: { grid: '1' }, kind: 'grid' },
        { query: { grid: '3', plan: '1' }, kind: 'plan' },
        { query: { grid: '2' }, kind: 'small' },
        { query: { grid: '3' }, kind: 'none' },
        { query: {}, kind: 'none' },
      ];
      for (const { query, kind, hd = false } of cases) {
        const { context, page, problems } = await openHud({ ...query, wide: mode.wide });
        assert.equal(await page.evaluate(() => globalThis.cvClassicArena.map()), kind, JSON.stringify(query));
        const tab = await regionRect(page, 'tab-map');
        await clickLogical(page, tab.x + 5, tab.y + 5);
        assert.equal(await page.evaluate(() => globalThis.cvClassicArena.tab()), 'map');
        assert.equal(await page.evaluate(() => localStorage.getItem('cv.classic.arenaTab')), 'map');
        if (hd) {
          await page.waitForFunction(() => {
            globalThis.cvClassicStage.repaint();
            return globalThis.cvClassicArena.mapArt();
          }, null, { timeout: 15000, polling: 200 });
        }
        assert.equal(await page.evaluate(() => globalThis.cvClassicArena.mapArt()), hd, 'the HD map only where the art has one');
        const box = await page.evaluate(() => {
          const { layout } = globalThis.cvClassicArena.hud;
          return layout.map;
        });
        const colour = await meanColour(page, box);
        if (hd) assert.ok(colour[1] > colour[0] + 30, `the green HD map is drawn: ${colour}`);
        else if (kind === 'grid') assert.ok(colour[0] > colour[2] + 40, `the red map picture is drawn: ${colour}`);
        if (kind === 'small') assert.ok(colour[2] > colour[0] + 40, `the blue small map is drawn: ${colour}`);
        if (kind === 'plan') assert.ok(colour[0] > 120 && colour[1] > 100, `the sandy plan is drawn: ${colour}`);
        if (kind === 'none') assert.ok(colour[0] < 60, `the box stays dark with its note: ${colour}`);
        await page.screenshot({ path: join(output, `${mode.name}-map-${kind}${query.grid ? `-grid${query.grid}` : ''}${hd ? '-hd' : ''}.png`) });
        assert.deepEqual(problems, []);
        await context.close();
      }
    });

    test('the view is transparent over the arena, and the layout follows the width', async () => {
      const { context, page, problems } = await openHud({ grid: '1', wide: mode.wide });
      const state = await page.evaluate(() => ({ w: globalThis.cvClassicStage.layout.w, view: globalThis.cvClassicArena.view(), client: globalThis.cvClassicArena.hud.viewportClient() }));
      assert.equal(state.w, mode.w);
      assert.deepEqual(state.view, mode.w === 640 ? { x: 110, y: 10, w: 420, h: 313 } : { x: 110, y: 10, w: 420 + 213, h: 335 });
      const inside = await meanColour(page, { x: state.view.x + 20, y: state.view.y + 120, w: 40, h: 40 });
      assert.equal(inside[3], 0, 'the view rectangle is cleared to transparent');
      const frame = await meanColour(page, { x: 2, y: 300, w: 8, h: 8 });
      assert.equal(frame[3], 255, 'the play frame is drawn around it');
      // The stand-in arena canvas lies under the view: the page shows it through the HUD.
      const shot = await page.screenshot({ clip: { x: state.client.left + 40, y: state.client.top + 240, width: 20, height: 20 } });
      assert.ok(shot.length > 0);
      await page.screenshot({ path: join(output, `${mode.name}-play.png`) });
      assert.deepEqual(problems, []);
      await context.close();
    });

    test('the scoreboard shows the teams with the own row, and scrolls', async () => {
      const { context, page, problems } = await openHud({ grid: '1', wide: mode.wide, players: '40' });
      await page.evaluate(() => globalThis.cvClassicArena.hud.showBoard(true));
      await settle(page);
      const dark = await meanColour(page, { x: 120, y: 200, w: 30, h: 30 });
      assert.ok(dark[3] > 150, 'the board covers the view');
      await page.screenshot({ path: join(output, `${mode.name}-scoreboard.png`) });
      await page.evaluate(() => globalThis.cvClassicArena.hud.scrollBoard(1000));
      await settle(page);
      const end = await page.evaluate(() => globalThis.cvClassicArena.pages().board);
      assert.ok(end > 0, 'a delta of 1000 jumps to the end');
      await page.evaluate(() => globalThis.cvClassicArena.hud.showBoard(false));
      await settle(page);
      assert.equal((await meanColour(page, { x: 120, y: 200, w: 30, h: 30 }))[3], 0, 'closed, the view is clear again');
      assert.deepEqual(problems, []);
      await context.close();
    });

    test('the results page covers the screen, its controls act and presses stay on it', async () => {
      const { context, page, problems } = await openHud({ grid: '1', wide: mode.wide });
      await page.evaluate(() => {
        const { hud, match } = globalThis.cvClassicHudDemo;
        globalThis.resultActions = [];
        const table = hud.facts.table();
        hud.showResults({
          result: {
            winner: 1, reason: 0, team: 1, flags: 1, nextMatch: 30, match: 42, secondsPlayed: 600, timeLimit: 900, level: 10, ffaCutPct: 0, combat: 300, objective: 120, bonus: 50,
            total: 470, experience: 5000, nextLevel: 6000, levelGap: 0, victoryCut: 0, companionDamage: 0, selfHealing: 0, damageTaken: 0, bestHit: 0, bestStreak: 0,
            victoryAward: { amount: 50 }, manaRestored: [{ id: 2, amount: 120 }], table, at: Date.now(),
          },
          context: hud.facts.scoreContext(),
          actions: { tavern: () => globalThis.resultActions.push('tavern'), stay: () => globalThis.resultActions.push('stay'), share: () => globalThis.resultActions.push('share') },
          stay: { seconds: 3725, matches: 3, damage: 1200, damageTaken: 800, healing: 0, shrineBias: 40, pools: 2, orbs: 0, level: 11, levelFrom: 10, experience: 2100 },
        });
        match.pressesBelow = 0;
        document.querySelector('.arena-stand-in').addEventListener('pointerdown', () => { match.pressesBelow += 1; });
        window.addEventListener('pointerdown', () => { match.pressesBelow += 1; });
      });
      await settle(page);
      const paper = await meanColour(page, { x: 300, y: 160, w: 40, h: 10 });
      assert.ok(paper[0] + paper[1] + paper[2] > 300 && paper[3] === 255, `the blank paper covers the view: ${paper}`);
      await page.screenshot({ path: join(output, `${mode.name}-results.png`) });
      const share = await regionRect(page, 'results-share');
      assert.ok(share, 'the share control has its region');
      await clickLogical(page, share.x + 10, share.y + 5);
      const yourStay = await regionRect(page, 't:your stay:490,450');
      assert.ok(yourStay, 'with a stay, the Your stay control has its region');
      await clickLogical(page, yourStay.x + 10, yourStay.y + 5);
      assert.deepEqual(await page.evaluate(() => globalThis.resultActions), ['share', 'stay']);
      await clickLogical(page, 320, 300);
      assert.equal(await page.evaluate(() => globalThis.cvClassicHudDemo.match.pressesBelow), 0, 'presses on the results do not reach the arena');
      await page.evaluate(() => {
        const { hud } = globalThis.cvClassicArena;
        hud.showResults({ ...hud.results, stay: null });
      });
      await settle(page);
      assert.equal(await regionRect(page, 't:your stay:490,450'), null, 'without a stay there is no Your stay control');
      await page.keyboard.press('Escape');
      await settle(page);
      assert.equal(await page.evaluate(() => globalThis.cvClassicArena.hud.results), null, 'Escape leaves the results');
      assert.equal((await meanColour(page, { x: 120, y: 200, w: 30, h: 30 }))[3], 0, 'and the view is clear again');
      assert.deepEqual(problems, []);
      await context.close();
    });

    test('in the view: effect icons, the dead banner, the countdown, the arena feed and the status lines', async () => {
      const { context, page, problems } = await openHud({ grid: '1', wide: mode.wide });
      await page.evaluate(() => {
        localStorage.setItem('cv.hud.arenaFeed', 'all');
        const { hud, match } = globalThis.cvClassicHudDemo;
        hud.effectList([{ name: 'Torch', remainingMs: 5000, image: 1 }, { name: 'Double XP', remainingMs: 90000, xp: { multiplier: 2, title: 'Double experience' } }]);
        hud.ghostView(true, 'You are dead.');
        match.countdown = { phase: 2, countS: 5, leftMs: 4000, at: match.now(), goAt: match.now() + 4000 };
        hud.log('Ayla slew Borin', '', 'kills');
      });
      await page.waitForFunction(() => {
        globalThis.cvClassicStage.repaint();
        return globalThis.cvClassicStage.hitAreas().some((area) => area.id === 'effect-Torch') && globalThis.cvClassicArena.deadPicture() === 'retail';
      }, null, { timeout: 10000, polling: 100 });
      const state = await page.evaluate(() => {
        const { dataset } = globalThis.cvClassicStage.canvas;
        const arena = globalThis.cvClassicArena;
        return {
          view: arena.view(), feed: arena.arenaFeed(), countdown: arena.countdown(), status: arena.status(),
          boxes: { feed: dataset.arenaFeed, countdown: dataset.countdown, crosshair: dataset.crosshair },
          icon: globalThis.cvClassicStage.hitAreas().find((area) => area.id === 'effect-Torch').rect,
          xp: globalThis.cvClassicStage.hitAreas().find((area) => area.id === 'xp-Double XP').rect,
        };
      });
      const box = (text) => { const [x, y, w, h] = text.split(',').map(Number); return { x, y, w, h }; };
      const { view } = state;
      assert.deepEqual(state.feed, ['Ayla slew Borin']);
      const feed = box(state.boxes.feed);
      assert.ok(feed.y >= view.y + 36 && feed.y + feed.h <= view.y + view.h / 2, `the feed runs across the top of the view: ${state.boxes.feed}`);
      assert.equal(state.countdown.kind, 'count');
      assert.equal(state.countdown.line, 'Match starting in');
      const countdown = box(state.boxes.countdown);
      assert.ok(Math.abs(countdown.y + countdown.h / 2 - (view.y + Math.round(view.h * 0.55))) <= 1, `the number stands at 55 % of the view: ${state.boxes.countdown}`);
      assert.equal(state.icon.x + state.icon.w, view.x + view.w - 4, 'the first icon at the view\'s top right');
      assert.ok(state.xp.x + state.xp.w <= state.icon.x, 'the boost box left of it');
      assert.match(state.status[0], /^Time left .* - 12 mages$/, 'the match phase and its players lead the status lines');
      assert.ok(state.status.includes('Torch 5') && !state.status.includes('Double XP 90'), 'effects also as lines, boosts only as boxes');
      const icon = await meanColour(page, { x: state.icon.x + 1, y: state.icon.y + 1, w: 6, h: 6 });
      assert.ok(icon[0] > 150 && icon[2] < 100, `the game image is drawn as the icon: ${icon}`);
      const [cx, cy] = state.boxes.crosshair.split(',').map(Number);
      const dead = await meanColour(page, { x: cx - 44, y: cy - 44, w: 8, h: 8 });
      assert.ok(dead[0] > 150 && dead[2] > 120 && dead[1] < 90, `the game's dead banner stands over the view's middle: ${dead}`);
      await page.screenshot({ path: join(output, `${mode.name}-view-marks.png`) });
      await page.evaluate(() => {
        const { hud, match } = globalThis.cvClassicHudDemo;
        hud.ghostView(false, '');
        match.countdown = null;
      });
      await settle(page);
      assert.equal(await page.evaluate(() => globalThis.cvClassicStage.canvas.dataset.countdown), '', 'no countdown, no box');
      assert.deepEqual(problems, []);
      await context.close();
    });
  });
}

describe('the HUD in play', () => {
  test('presses go through to the arena except where a region takes them', async () => {
    const { context, page } = await openHud({ grid: '1' });
    await page.evaluate(() => {
      const { match } = globalThis.cvClassicHudDemo;
      match.pressesBelow = 0;
      window.addEventListener('pointerdown', () => { match.pressesBelow += 1; });
    });
    await clickLogical(page, 300, 150);
    assert.equal(await page.evaluate(() => globalThis.cvClassicHudDemo.match.pressesBelow), 1, 'a press in the view goes through');
    const tab = await regionRect(page, 'tab-spells');
    await clickLogical(page, tab.x + 5, tab.y + 5);
    assert.equal(await page.evaluate(() => globalThis.cvClassicHudDemo.match.pressesBelow), 1, 'the tab took its press');
    assert.equal(await page.evaluate(() => globalThis.cvClassicArena.tab()), 'spells');
    const list = await regionRect(page, 'list-0');
    await clickLogical(page, list.x + 5, list.y + 3);
    const spell = await regionRect(page, 'spell-102');
    await clickLogical(page, spell.x + 5, spell.y + 3);
    assert.deepEqual(await page.evaluate(() => globalThis.cvClassicHudDemo.match.readied), [{ spellId: 102, slot: 0 }]);
    assert.equal(await page.evaluate(() => globalThis.cvClassicArena.tab()), 'ready', 'readying a spell shows the ready tab');
    await context.close();
  });

  test('a god pages its class lists and the GM lists in two columns inside the box', async () => {
    const { context, page } = await openHud({ grid: '1' });
    await page.evaluate(() => {
      const { hud } = globalThis.cvClassicHudDemo;
      const list = (name, gm, id) => ({ name, level: 49, gm, spells: [{ id, name: `${name} spell`, description: '' }] });
      const lists = [
        ...Array.from({ length: 30 }, (_, i) => list(`Class list ${i + 1}`, false, 1000 + i)),
        ...Array.from({ length: 5 }, (_, i) => list(`GM list ${i + 1}`, true, 2000 + i)),
      ];
      hud.facts = { ...hud.facts, spellLists: () => lists };
    });
    const tab = await regionRect(page, 'tab-spells');
    await clickLogical(page, tab.x + 5, tab.y + 5);
    const shown = () => page.evaluate(() => globalThis.cvClassicStage.hitAreas().filter((area) => /^list-\d+$/.test(area.id)).map((area) => ({ id: area.id, rect: area.rect })));
    const link = async (id) => {
      const rect = await regionRect(page, id);
      assert.ok(rect, `${id} is drawn`);
      await clickLogical(page, rect.x + 2, rect.y + 3);
    };
    const first = await shown();
    assert.deepEqual(first.map((row) => row.id), Array.from({ length: 24 }, (_, i) => `list-${i}`), 'the first page holds 24 class lists');
    assert.equal(new Set(first.map((row) => row.rect.x)).size, 2, 'in two columns');
    assert.ok(first.every((row) => row.rect.y >= 360 && row.rect.y + row.rect.h <= 466), 'every row inside the box');
    await link('lists-more');
    assert.deepEqual((await shown()).map((row) => row.id), Array.from({ length: 6 }, (_, i) => `list-${24 + i}`), 'more > shows the rest of the class lists');
    await link('lists-group');
    assert.deepEqual((await shown()).map((row) => row.id), ['list-30', 'list-31', 'list-32', 'list-33', 'list-34'], 'GM lists (5) > shows the GM lists');
    await link('list-32');
    assert.ok(await regionRect(page, 'spell-2002'), 'a GM list opens with its spells');
    await clickLogical(page, tab.x + 5, tab.y + 5);
    await link('lists-group');
    assert.equal((await shown())[0].id, 'list-0', '< Class lists goes back to the first page');
    await context.close();
  });

  test('a voice mark follows the names of mages in a voice channel, with its tooltip', async () => {
    const { context, page } = await openHud({ grid: '1' });
    await page.evaluate(() => {
      const { hud } = globalThis.cvClassicHudDemo;
      const mage = (id, name, voice) => ({ id, name, team: 1, level: 9, dead: false, me: id === 1, voice });
      const mages = [
        mage(1, 'Ember', 4 | 2),
        mage(2, 'Ayla', 1 | 8),
        mage(3, 'Muted', 8),
        mage(4, 'Nobody', 0),
        mage(5, 'Averyveryverylongname', 2),
      ];
      hud.facts = { ...hud.facts, mages: () => mages };
      globalThis.cvClassicStage.repaint();
    });
    await settle(page);
    const marks = await page.evaluate(() => globalThis.cvClassicStage.hitAreas()
      .filter((area) => area.id.startsWith('voice-')).map((area) => [area.id, area.label]));
    assert.deepEqual(marks, [
      ['voice-Ember', 'In voice with your team'],
      ['voice-Ayla', 'In voice: Tavern (muted)'],
    ], 'a mark for someone in a channel only, left out when the name fills the row');
    const ember = await regionRect(page, 'voice-Ember');
    const [r, g, b] = await meanColour(page, ember);
    assert.ok(g > r && g > b, `the own team's channel is green: ${[r, g, b].map(Math.round)}`);
    await context.close();
  });

  test('chat rows, the filter word, toasts, scrolling and dispose', async () => {
    const { context, page, problems } = await openHud({ grid: '1' });
    await page.evaluate(() => {
      const { hud } = globalThis.cvClassicHudDemo;
      for (let i = 0; i < 30; i++) hud.log(`Line ${i} <b>bold</b> \u2014 caf\u00e9`, '', 'chat', Date.now());
      for (let i = 1; i <= 4; i++) hud.toast(`Toast ${i}`);
    });
    await settle(page);
    const rows = await page.evaluate(() => globalThis.cvClassicArena.chatRows());
    assert.ok(rows.includes('Line 29 <b>bold</b> - caf'), `server text is folded, never markup: ${rows.at(-1)}`);
    assert.deepEqual(await page.evaluate(() => globalThis.cvClassicArena.prints()), ['Toast 2', 'Toast 3', 'Toast 4'], 'a fourth toast pushes the oldest out');
    const word = await regionRect(page, 'chat-filter');
    await clickLogical(page, word.x + 2, word.y + 3);
    assert.equal(await page.evaluate(() => globalThis.cvClassicArena.prints().at(-1)), 'Chat shows: Chat + kills');
    const client = await page.evaluate(() => globalThis.cvClassicStage.toClient({ x: 100, y: 400, w: 0, h: 0 }));
    await page.mouse.move(client.left, client.top);
    for (let i = 0; i < 50; i++) await page.mouse.wheel(0, -100);
    await settle(page);
    const scroll = await page.evaluate(() => globalThis.cvClassicArena.hud.chatScroll);
    const total = await page.evaluate(() => globalThis.cvClassicArena.chatRows().length);
    assert.ok(scroll > 0 && scroll < total, `scrolled back no further than the oldest row: ${scroll} of ${total}`);
    await page.screenshot({ path: join(output, 'classic-chat-scrolled.png') });
    const line = await regionRect(page, 'chat-line');
    await clickLogical(page, line.x + 20, line.y + 3);
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'chat-input', 'the chat line focuses the input');
    assert.equal(await page.evaluate(() => document.activeElement?.tagName), 'INPUT');
    const after = await page.evaluate(() => {
      const { hud } = globalThis.cvClassicHudDemo;
      hud.dispose();
      const input = document.getElementById('chat-input');
      return { back: input?.parentElement === document.body, className: input?.className, stage: document.querySelector('.classic-stage') === null, global: globalThis.cvClassicArena === undefined };
    });
    assert.deepEqual(after, { back: true, className: '', stage: true, global: true });
    assert.deepEqual(problems, []);
    await context.close();
  });
});
