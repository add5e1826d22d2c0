// The orbs of capture the flag and the event goblin in the 3D view, in headless Chromium
// against cv-serve and the fake live and game server, drawn by the CPU and by the GPU
// renderer: a dropped orb ahead, an orb over its carrier, and the goblin tinted green while
// its art is not there. The arena is the fake's generated one with a figure image (10, the
// goblin's and the bot's model) and the orb's image (206) added; one orb team has a
// see-through table, the other is drawn solid. Then a player with a season title, an honour
// and a developer's tavern line joins: its label gets the laurel and the title line. Screenshots
// are kept in test-output/orbs-goblin/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { closeLeftPages, root } from '../browser/serve.js';
import { blockCim, colourDat, emberInFortCaldera, enterDrawnBy, readUntil, untilState as until } from './arena-page.js';

const output = join(root, 'test-output', 'orbs-goblin');
const VIEWPORT = { width: 1024, height: 640 };
const BOT_BIRCH = 22;
const GOBLIN = 30;
const DARA = 31;
const GROUND = 2;
const CARRIED = 1;
const NONE = 255;
// Palette entries of the generated arena (i, 3i, 255 - i): 85 is (85, 255, 170), green once
// tinted as the goblin; 250 is (250, 238, 5), a yellow nothing else in the arena shows.
const FIGURE_COLOUR = 85;
const ORB_COLOUR = 250;
let harness;

/** The arena's images with the figure and the orb; a see-through table 2 for the Chaos orb, none (4) for the Order orb. */
function orbArena() {
  return {
    'Image.dat': iniText([
      ['imagedefs', { numimages: 206 }],
      ['image1', { name: 'Torch.cim', numviews: 1, imageseq: '0 1', wpixels: 4, wbits: 20, hbits: 40, color_table: 0 }],
      ['image2', { name: 'Statue.cim', numviews: 1, wpixels: 4, color_table: 4 }],
      ['image3', { name: 'Ghost.cim', numviews: 1 }],
      ['image10', { name: 'Mage.cim', numviews: 1, wpixels: 6, wbits: 32, hbits: 64, color_table: 0 }],
      ['image206', { name: 'Orb.cim', numviews: 1, imageseq: '0 1', numinseq: 2, wpixels: 6, wbits: 24, hbits: 24, color_table: 0 }],
    ]),
    'IMAGES/MAGE.CIM': blockCim(1, FIGURE_COLOUR),
    'IMAGES/ORB.CIM': blockCim(2, ORB_COLOUR),
    'Color.dat': colourDat({ 2: 'Glass.col' }),
  };
}

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('orbs-goblin');
  for (const [path, content] of Object.entries(orbArena())) harness.server.gameFiles.put(path, content);
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/**
 * Pixels of the page's picture: those of the goblin's tint (green well above red and blue) and
 * of the solid orb (yellow).
 * @param {import('playwright-core').Page} page
 */
async function countColours(page) {
  const shot = await page.screenshot();
  return page.evaluate(async (bytes) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(bytes)], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    let green = 0;
    let yellow = 0;
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (g > 50 && g > 2 * r && g > 2.5 * b) green += 1;
      if (r > 90 && g > 80 && b * 4 < g && Math.abs(r - g) < r / 4) yellow += 1;
    }
    return { green, yellow };
  }, [...shot]);
}

/**
 * Pixels of the name labels' overlay in the laurel's colour (#ffd36b) and in the developer's (#ff8a1f).
 * @param {import('playwright-core').Page} page
 */
function countLabelColours(page) {
  return page.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.querySelector('canvas.view-names'));
    const { data } = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).getImageData(0, 0, canvas.width, canvas.height);
    let laurel = 0;
    let dev = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] < 120 || data[i] < 235) continue;
      const [g, b] = [data[i + 1], data[i + 2]];
      if (g > 195 && g < 228 && b > 85 && b < 130) laurel += 1;
      if (g > 122 && g < 152 && b < 60) dev += 1;
    }
    return { laurel, dev };
  });
}

/** A place `ahead` units in front of the player and `aside` to its left. @param {any} state */
function inFront(state, ahead, aside) {
  return {
    x: Math.round(state.body.x + Math.cos(state.yaw) * ahead - Math.sin(state.yaw) * aside),
    y: Math.round(state.body.y + Math.sin(state.yaw) * ahead + Math.cos(state.yaw) * aside),
  };
}

for (const renderer of ['cpu', 'gpu']) {
  test(`orbs on the ground and over their carrier, and the goblin tinted until its art comes, in the 3D view (${renderer} renderer)`, async () => {
    const { context, page, problems, state } = await enterDrawnBy(harness, renderer, VIEWPORT);
    const empty = state.billboards;
    const plain = await countColours(page);
    const { server } = harness;
    const birch = inFront(state, 220, -60);
    const goblin = inFront(state, 180, 50);
    server.sendToArena(
      { type: 'playerJoin', id: GOBLIN, playerId: GOBLIN, worldId: 1, team: 0, name: 'Chaos Goblin', class: 0, level: 20, opLevel: 0, look: 252, skin: 0 },
      { type: 'arenaEvents', goblinId: GOBLIN, bountyId: 0, finale: 0, goblinHp: 40, goblinMaxHp: 100, events: [{ kind: 3, phase: 2, msLeft: 60000 }] },
      { type: 'moveState', id: GOBLIN, status: 0, speed: 0, z: 0, ...goblin, direction: 0, unknown: 0 },
      { type: 'moveState', id: BOT_BIRCH, status: 0, speed: 0, z: 0, ...birch, direction: 0, unknown: 0 },
    );
    const players = await until(page, (seen) => seen.billboards === empty + 2, 'the goblin and the bot are drawn');
    const tinted = await readUntil(() => countColours(page), (seen) => seen.green > plain.green + 40);
    assert.ok(tinted.green > plain.green + 40, `the goblin's green tint shows: ${plain.green} then ${tinted.green} pixels`);
    await page.screenshot({ path: join(output, `goblin-${renderer}-1024x640.png`) });

    const dropped = inFront(state, 130, 10);
    const orb = (team, orbState, carrier, at) => ({ team, state: orbState, carrier, returnS: 20, x: at.x, y: at.y, z: 0, captures: 0 });
    server.sendToArena({
      type: 'orbState', flags: 1, event: 0, eventTeam: 0, eventPlayer: 0,
      orbs: [orb(1, GROUND, 0, dropped), orb(2, CARRIED, BOT_BIRCH, { x: 0, y: 0 }), orb(3, NONE, 0, { x: 0, y: 0 })],
    });
    const withOrbs = await until(page, (seen) => seen.billboards === players.billboards + 2, 'the dropped and the carried orb are drawn, the orb of no state is not');
    assert.equal(withOrbs.renderer, renderer);
    const lit = await readUntil(() => countColours(page), (seen) => seen.yellow > tinted.yellow + 20);
    assert.ok(lit.yellow > tinted.yellow + 20, `the solid Order orb over the bot shows: ${tinted.yellow} then ${lit.yellow} yellow pixels`);
    await page.screenshot({ path: join(output, `orbs-${renderer}-1024x640.png`) });

    server.sendToArena({ type: 'orbState', flags: 0, event: 0, eventTeam: 0, eventPlayer: 0, orbs: [orb(0, NONE, 0, dropped), orb(0, NONE, 0, dropped), orb(0, NONE, 0, dropped)] });
    await until(page, (seen) => seen.billboards === players.billboards, 'the orbs go with the list');

    const untitled = await countLabelColours(page);
    server.sendToArena(
      { type: 'titles', flags: 0, rows: [{ name: 'Dara', rank: 4, honour: 1, flags: 0, ascension: 0, title: 'Stormcaller' }] },
      { type: 'tavernLine', at: 1000, class: 1, level: 30, flags: 2, rank: 4, name: 'Dara', text: 'Good luck in there.' },
      { type: 'playerJoin', id: DARA, playerId: DARA, worldId: 1, team: 2, name: 'Dara', class: 1, level: 30, opLevel: 0, look: 1, skin: 0 },
      { type: 'moveState', id: DARA, status: 0, speed: 0, z: 0, ...inFront(state, 140, 0), direction: 0, unknown: 0 },
    );
    const titled = await until(page, (seen) => seen.plates.some((plate) => plate.id === DARA && plate.sub), 'Dara\'s plate has its title line');
    const plate = titled.plates.find((entry) => entry.id === DARA);
    assert.deepEqual([plate.text, plate.sub, plate.subColor, plate.laurel], ['Dara', 'R4 Dev', '#ff8a1f', '#ffd36b']);
    const labelled = await readUntil(() => countLabelColours(page), (seen) => seen.laurel > untitled.laurel + 8 && seen.dev > untitled.dev + 8);
    assert.ok(labelled.laurel > untitled.laurel + 8, `the laurel is painted: ${untitled.laurel} then ${labelled.laurel} pixels`);
    assert.ok(labelled.dev > untitled.dev + 8, `the "Dev" line is painted: ${untitled.dev} then ${labelled.dev} pixels`);
    await page.screenshot({ path: join(output, `title-line-${renderer}-1024x640.png`) });
    assert.deepEqual(problems, []);
    await context.close();
  });
}
