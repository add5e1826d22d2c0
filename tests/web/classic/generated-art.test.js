// The Classic art the build writes to build/classic-art: every texture at its size and cells,
// the click map's six hot areas, the fonts by number, and manifests that name their packs by
// size and SHA-256.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import { decodePcx } from '../../../web/gamefiles/index.js';
import { KNOWN_CONTROLS, readArtPack } from '../../../web/classic/art/index.js';
import { TEXTURES, readBitmapFont, readSmoothPack, smoothFontKey } from '../../../web/classic/kit/index.js';
import { classicArtFolder } from '../../fakes/classic-art-files.js';
import { root } from '../browser/serve.js';

const folder = classicArtFolder(root);
const read = (path) => new Uint8Array(readFileSync(join(folder, path)));
const picture = (path) => decodePcx(read(path));

before(() => {
  assert.ok(existsSync(folder), `${folder} is missing: run scripts/build first`);
});

/** The 4-connected regions of indices other than 255, in scan order, as their index and box. */
function hotAreas({ width, height, indices }) {
  const seen = new Uint8Array(width * height);
  const areas = [];
  for (let start = 0; start < width * height; start++) {
    if (seen[start] || indices[start] === 255) continue;
    const box = { x0: width, y0: height, x1: -1, y1: -1 };
    const colours = new Set();
    const stack = [start];
    seen[start] = 1;
    while (stack.length) {
      const at = stack.pop();
      const x = at % width;
      const y = (at - x) / width;
      colours.add(indices[at]);
      Object.assign(box, { x0: Math.min(box.x0, x), y0: Math.min(box.y0, y), x1: Math.max(box.x1, x), y1: Math.max(box.y1, y) });
      for (const [nx, ny] of [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]]) {
        const next = ny * width + nx;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[next] || indices[next] === 255) continue;
        seen[next] = 1;
        stack.push(next);
      }
    }
    areas.push({ colours: [...colours], box });
  }
  return areas;
}

describe('generated textures', () => {
  const sizes = [
    ['logo', 640, 480], ['study', 640, 480], ['click', 640, 480], ['play', 640, 480], ['chat', 640, 480],
    ['charman', 640, 480], ['blank', 640, 480], ['dialog', 640, 480],
  ];
  for (const [key, width, height] of sizes) {
    test(`${TEXTURES[key]} is a ${width} by ${height} screen`, () => {
      const { width: w, height: h, planes } = picture(TEXTURES[key]);
      assert.deepEqual([w, h, planes], [width, height, 1]);
    });
  }

  // Key, cell width and height, and the least columns and rows of cells.
  const sheets = [
    ['chatBtns', 64, 20, 2, 1], ['charBtns', 64, 20, 2, 1], ['charBtns2', 128, 20, 2, 1], ['classes', 90, 90, 2, 4],
    ['teamSymbols', 60, 60, 4, 1], ['arrows', 20, 20, 2, 2], ['chatTabs', 460, 32, 1, 2], ['charTabs', 192, 32, 1, 1],
    ['playTabs', 208, 22, 1, 3], ['portraits', 90, 90, 4, 2], ['playBtns', 18, 17, 1, 1], ['jewels', 8, 8, 1, 1],
    ['shrineBars', 1, 32, 1, 3], ['statueL', 76, 126, 1, 1], ['statueM', 60, 112, 1, 1], ['statueS', 49, 101, 1, 1],
  ];
  test('every sheet holds whole cells of its size', () => {
    for (const [key, cellW, cellH, columns, rows] of sheets) {
      const { width, height } = picture(TEXTURES[key]);
      assert.equal(width % cellW, 0, `${key} width ${width}`);
      assert.equal(height % cellH, 0, `${key} height ${height}`);
      assert.ok(width / cellW >= columns && height / cellH >= rows, `${key}: ${width / cellW} by ${height / cellH} cells`);
    }
    const portraits = picture(TEXTURES.portraits);
    assert.equal((portraits.width / 90) * (portraits.height / 90), 8, 'eight character models');
    assert.equal(picture(TEXTURES.playTabs).height / 22, 3);
    assert.equal(picture(TEXTURES.shrineBars).height / 32, 3, 'three bands of 32 rows');
  });

  test('every texture the kit names is there', () => {
    for (const path of Object.values(TEXTURES)) assert.ok(existsSync(join(folder, path)), path);
  });

  test('the click map has exactly six hot areas, one per study menu entry in scan order', () => {
    const areas = hotAreas(picture(TEXTURES.click));
    assert.equal(areas.length, 6);
    areas.forEach((area, i) => assert.deepEqual(area.colours, [i + 1], `area ${i} is one colour of its own`));
    for (let i = 1; i < areas.length; i++) assert.ok(areas[i].box.y0 > areas[i - 1].box.y1, 'each area lies below the one before');
  });
});

describe('generated fonts and description', () => {
  const description = JSON.parse(readFileSync(join(folder, 'data', 'classic.json'), 'utf8'));

  test('the fonts 0, 3, 5, 6, 7, 8 and 9, PCX fonts 8-bit with whole bands, bitmap fonts of 256 glyphs', () => {
    assert.deepEqual(description.fonts.map((font) => font.index), [0, 3, 5, 6, 7, 8, 9]);
    for (const font of description.fonts) {
      const bytes = read(`Fonts/${font.file}`);
      if (font.pcxFont) {
        const { planes, height } = decodePcx(bytes);
        assert.equal(planes, 1, font.file);
        assert.ok(Number.isInteger(font.pcxColors) && font.pcxColors >= 1 && height % font.pcxColors === 0, font.file);
      } else {
        assert.ok(readBitmapFont(bytes).height > 0, font.file);
      }
    }
    const { viewport } = description;
    assert.ok(viewport.right > viewport.left && viewport.bottom > viewport.top);
  });
});

describe('generated manifests and packs', () => {
  const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');
  const pcxFonts = JSON.parse(readFileSync(join(folder, 'data', 'classic.json'), 'utf8')).fonts.filter((font) => font.pcxFont);

  test('each HD art pack is named by its size and SHA-256 and reads without a skipped asset', () => {
    const { packs } = JSON.parse(readFileSync(join(folder, 'art', 'classic.json'), 'utf8'));
    assert.deepEqual(packs.map((pack) => pack.key).sort(), ['hd', 'hd-login']);
    const full = packs.find((pack) => pack.key === 'hd');
    for (const entry of packs) {
      const bytes = read(entry.url.slice(1));
      assert.equal(bytes.length, entry.bytes, entry.url);
      assert.equal(sha(bytes), entry.sha256, entry.url);
      const pack = readArtPack(bytes, KNOWN_CONTROLS);
      assert.deepEqual(pack.skipped, [], entry.url);
      if (entry.key === 'hd-login') assert.equal(pack.index.parent, full.sha256, 'the login pack names the full pack');
    }
  });

  test('each HD font pack serves a PCX font of its row height', () => {
    const { fonts } = JSON.parse(readFileSync(join(folder, 'art', 'fonts-hd.json'), 'utf8'));
    assert.ok(fonts.length >= 3);
    for (const entry of fonts) {
      const bytes = read(entry.url.slice(1));
      assert.equal(bytes.length, entry.bytes, entry.url);
      assert.equal(sha(bytes), entry.sha256, entry.url);
      const pack = readSmoothPack(bytes);
      const font = pcxFonts.find((candidate) => smoothFontKey(candidate.file) === pack.key);
      assert.ok(font, `a font for ${pack.key}`);
      assert.equal(pack.lineHeight, decodePcx(read(`Fonts/${font.file}`)).height / font.pcxColors, pack.key);
    }
  });
});
