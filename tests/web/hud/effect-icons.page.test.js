// The Modern effects panel's icons in headless Chromium: the display takes its icons from the
// screen's icon source, draws a row's picture once it comes in, and a companion's own icon at
// 64 pixels with its health bar along the lower edge.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { MODULE_ORIGIN, launchChromium, modulePage } from '../browser/module-page.js';

let browser;
let page;
let problems;

before(async () => {
  browser = await launchChromium();
  ({ page, problems } = await modulePage(browser));
  await page.evaluate(async (origin) => {
    const { HudLayer } = await import(`${origin}/web/hud/hud-layer.js`);
    const { EffectIcons } = await import(`${origin}/web/arena-screen/effect-icons.js`);
    const { prepareEffectRows } = await import(`${origin}/web/arena-screen/effect-rows.js`);
    /** A picture of one colour, handed over when the test lets it come in. */
    const solid = (colour) => {
      const canvas = document.createElement('canvas');
      canvas.width = 8;
      canvas.height = 8;
      const context = canvas.getContext('2d');
      context.fillStyle = colour;
      context.fillRect(0, 0, 8, 8);
      return canvas;
    };
    const pictures = new Map([[45, solid('#2040c0')], [60, solid('#c0a020')]]);
    const waiting = [];
    const asked = [];
    const hud = new HudLayer(() => {}, () => false);
    document.body.append(hud.root);
    const icons = new EffectIcons({
      picture: (image) => {
        asked.push(image);
        return new Promise((resolve) => waiting.push(() => resolve(pictures.get(image) ?? null)));
      },
      pictureOf: (spellId) => ({ 434: 60, 9: 45 })[spellId],
      arrived: () => hud.redrawEffects(),
    });
    hud.icons = icons;
    hud.ownIcon = (spellId) => icons.own(spellId);
    const spells = new Map([[403, { name: 'Snaring Roots', rec: { overlay_imagenum: 45 } }], [434, { name: 'Summon Bear', rec: {} }]]);
    const rows = prepareEffectRows([{ spellId: 403, remainingMs: 1500 }, { spellId: 434, remainingMs: 15000 }],
      { spell: (id) => spells.get(id), listedImage: () => true, companionHp: 20 });
    window.effects = {
      show: () => hud.effectList(rows),
      arrive: async () => {
        for (const release of waiting.splice(0)) release();
        await new Promise((resolve) => setTimeout(resolve, 0));
      },
      asked: () => [...asked],
      /** Each row's name, time, icon size and the colours at the icon's middle and foot. */
      read: () => [...hud.root.querySelectorAll('.effects .eff')].map((row) => {
        const canvas = row.querySelector('canvas.eff-icon');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const at = (x, y) => [...pixels.slice((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 4)].join(',');
        return [row.querySelector('.eff-name').textContent, row.querySelector('.eff-left').textContent, canvas.width,
          at(canvas.width >> 1, canvas.height >> 2), at(2, canvas.height - 2), at(canvas.width - 2, canvas.height - 2)];
      }),
    };
  }, MODULE_ORIGIN);
});

after(async () => {
  await browser?.close();
});

test('the panel draws each row\'s picture once it comes in, and a companion\'s own icon with its health', async () => {
  await page.evaluate(() => window.effects.show());
  const clear = '0,0,0,0';
  assert.deepEqual(await page.evaluate(() => window.effects.read()), [
    ['Rooted', '2s', 32, clear, clear, clear],
    ['Spirit Bear 20%', '15s', 32, clear, clear, clear],
  ], 'before the pictures come in: empty boxes');
  assert.deepEqual(await page.evaluate(() => window.effects.asked()), [45, 60]);
  await page.evaluate(() => window.effects.arrive());
  assert.deepEqual(await page.evaluate(() => window.effects.read()), [
    ['Rooted', '2s', 32, '32,64,192,255', '32,64,192,255', '32,64,192,255'],
    // 20% health: a red fill at the left of the bar, the dark backing over the picture beyond.
    ['Spirit Bear 20%', '15s', 64, '192,160,32,255', '224,80,80,255', '42,35,7,255'],
  ]);
  await page.evaluate(() => window.effects.show());
  assert.deepEqual(await page.evaluate(() => window.effects.asked()), [45, 60], 'a picture is asked for once');
  assert.deepEqual(problems, []);
});
