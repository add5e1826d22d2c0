// The retail font readers on the project's generated fonts, the readable face's fitting and
// the text cutting helpers.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { decodePcx } from '../../../web/gamefiles/index.js';
import {
  bitmapGlyphStrip, ellipsizeText, fitText, pcxBandColours, pcxBandCount, pcxGlyphTable, pcxInkRows, pcxTextWidth,
  readBitmapFont, readableFit, readableSize, wrapText,
} from '../../../web/classic/kit/index.js';
import { BAND_INKS, bitmapFontFile, pcxFontFile } from '../../../tools/classic-art/fonts.js';
import { glyph } from '../../../tools/classic-art/glyphs.js';

const ROW = 12;

/** @param {object} spec */
function loadFont(spec) {
  const picture = decodePcx(pcxFontFile({ rowHeight: ROW, top: 2, ...spec }));
  const bands = pcxBandCount(spec.bands ?? 6, picture.height);
  const rowHeight = Math.floor(picture.height / bands);
  const glyphs = pcxGlyphTable(picture, rowHeight, { numeric: spec.numeric, extraSpacing: spec.extraSpacing ?? 0 });
  return { picture, rowHeight, glyphs };
}

describe('PCX glyph table', () => {
  const { picture, rowHeight, glyphs } = loadFont({ extraSpacing: 1 });

  test('each character spans its own inked columns, one empty column after it', () => {
    for (const character of ['!', 'A', 'm', '"', '~', '\x7f']) {
      const code = character.charCodeAt(0);
      assert.equal(glyphs.end[code] - glyphs.start[code], glyph(character).width, character);
      assert.equal(glyphs.width[code], glyph(character).width + 1, `${character}: its columns plus the extra spacing`);
    }
    assert.ok(glyphs.start['B'.charCodeAt(0)] > glyphs.end['A'.charCodeAt(0)]);
  });

  test('the space is as wide as the gap before "!"', () => {
    assert.equal(glyphs.start[32], 0);
    assert.equal(glyphs.end[32], glyphs.start[33] - 1);
    assert.equal(glyphs.width[32], glyphs.start[33] - 1 + 1);
  });

  test('codes 0 to 31, code 200 and codes from 128 draw as "*"', () => {
    const star = 42;
    for (const code of [0, 9, 30, 31, 128, 200, 255]) {
      assert.equal(glyphs.start[code], glyphs.start[star], `code ${code}`);
      assert.equal(glyphs.width[code], glyphs.width[star], `code ${code}`);
    }
    assert.ok(Number.isFinite(pcxTextWidth(glyphs, 'Ren\u00e9e\u00c8')));
  });

  test('a numeric font measures every letter and the space as "0"', () => {
    const digits = loadFont({ numeric: true }).glyphs;
    const zero = digits.width[48];
    assert.ok(zero > 0);
    for (const code of [32, 33, 47, 58, 65, 122, 126, 127, 200]) assert.equal(digits.width[code], zero, `code ${code}`);
    assert.notEqual(digits.start[49], digits.start[48], '"1" has its own glyph');
  });

  test('a strip that ends early leaves the later codes on "*", or on nothing without a "*"', () => {
    const cut = { ...picture, indices: picture.indices, width: glyphs.start[40] };
    const table = pcxGlyphTable({ indices: cropColumns(picture, cut.width), width: cut.width }, rowHeight);
    assert.ok(table.start[39] >= 0);
    assert.equal(table.width[90], 0, 'no "*" glyph either: width 0');
    assert.equal(pcxTextWidth(table, 'Z!'), table.width[33]);
  });

  test('ink rows on "H" and over every printable character', () => {
    const rows = pcxInkRows(picture, glyphs, rowHeight);
    assert.deepEqual(rows, { capTop: 2, baseline: 8, top: 2, bottom: 11 });
    const blank = { ...picture, indices: new Uint8Array(picture.indices.length) };
    assert.deepEqual(pcxInkRows(blank, glyphs, rowHeight), { baseline: rowHeight - 2, capTop: 1, top: 0, bottom: rowHeight });
  });

  test('each band\'s ink is its own colour; a band without ink takes band 0\'s', () => {
    const colours = pcxBandColours(picture, 6, rowHeight);
    assert.deepEqual(colours.map((band) => band.ink), BAND_INKS);
    const inkless = { ...picture, indices: picture.indices.slice() };
    inkless.indices.fill(0, rowHeight * picture.width * 2, rowHeight * picture.width * 3);
    assert.deepEqual(pcxBandColours(inkless, 6, rowHeight)[2], colours[0]);
  });

  test('pcxColors is accepted only as a whole number from 1 to the height', () => {
    assert.deepEqual([6, 1, 72, 0, -1, 2.5, 73, '6', null].map((value) => pcxBandCount(value, 72)), [6, 1, 72, null, null, null, null, null, null]);
  });
});

function cropColumns(picture, width) {
  const out = new Uint8Array(width * picture.height);
  for (let y = 0; y < picture.height; y++) out.set(picture.indices.subarray(y * picture.width, y * picture.width + width), y * width);
  return out;
}

describe('bitmap fonts', () => {
  test('256 glyphs of height bytes, bit 7 leftmost, widened by the size', () => {
    const font = readBitmapFont(bitmapFontFile({ height: 10, top: 1 }));
    assert.equal(font.height, 10);
    const strip = bitmapGlyphStrip(font, 2);
    assert.equal(strip.width, 256 * 16);
    const code = 'I'.charCodeAt(0);
    const row = 1;
    const lit = [];
    for (let x = 0; x < 16; x++) if (strip.alpha[row * strip.width + code * 16 + x]) lit.push(x);
    assert.deepEqual(lit, [0, 1, 2, 3, 4, 5], '"I" top bar of 3 bits, each 2 wide');
  });

  test('a size that is no multiple of 256 is refused; an empty file counts as missing', () => {
    assert.throws(() => readBitmapFont(new Uint8Array(300)), { message: 'bitmap font size 300 is not a multiple of 256' });
    assert.equal(readBitmapFont(new Uint8Array(0)), null);
  });
});

describe('readable faces', () => {
  test('native / web 0.9 is squeezed to exactly the native width', () => {
    const fit = readableFit({ native: 90, web: 100 });
    assert.equal(fit.squeeze, 0.9);
    assert.equal(fit.shrink, 1);
    assert.equal(fit.drawnWidth, 90);
  });

  test('native / web 0.8 is squeezed to 0.84 and shrunk by 0.8 / 0.84', () => {
    const fit = readableFit({ native: 80, web: 100 });
    assert.equal(fit.squeeze, 0.84);
    assert.equal(fit.shrink, 0.8 / 0.84);
    assert.ok(Math.abs(fit.drawnWidth - 80) < 1e-9);
  });

  test('a narrower text widens its spaces up to the native space width', () => {
    assert.deepEqual(readableFit({ native: 100, web: 90, spaces: 2, nativeSpace: 6, webSpace: 3 }), { spaceExtra: 3, squeeze: 1, shrink: 1, drawnWidth: 96 });
    assert.equal(readableFit({ native: 100, web: 99.95, spaces: 1, nativeSpace: 6, webSpace: 3 }).spaceExtra, 0, 'a widening of 0.05 or less is left out');
  });

  test('the face size follows the cap height and the row, and narrows a face that is too wide', () => {
    const face = { l: 0.7, c: 0.8, d: 0.25 };
    const font = { baseline: 9, capTop: 2, rowHeight: 12 };
    const plain = readableSize(face, font);
    assert.ok(Math.abs(plain.size - Math.min(7 * 1.1 / 0.7, 13 / 1.05)) < 1e-9);
    const wide = readableSize(face, font, 1.2);
    assert.ok(Math.abs(wide.size - plain.size * 0.97 / 1.2) < 1e-9);
    assert.ok(plain.baseline <= 13 - 0.25 * plain.size + 1e-9);
  });
});

describe('fit, ellipsize and wrap', () => {
  const measure = (text) => text.length * 6;

  test('ellipsize gives the longest prefix, trailing blanks removed, with "..."; empty when even "..." does not fit', () => {
    assert.equal(ellipsizeText('short', 30, measure), 'short');
    assert.equal(ellipsizeText('Thunder Keep', 48, measure), 'Thund...');
    assert.equal(ellipsizeText('ab cd', 24, measure), 'a...');
    assert.equal(ellipsizeText('ab  cdef', 30, measure), 'ab...');
    assert.equal(ellipsizeText('abcdef', 18, measure), '...');
    assert.equal(ellipsizeText('abcdef', 17, measure), '');
  });

  test('fit cuts from the end', () => {
    assert.equal(fitText('abcdef', 20, measure), 'abc');
  });

  test('wrap splits at blanks and cuts a single word that is too wide', () => {
    assert.deepEqual(wrapText('the quick brown fox', 60, measure), ['the quick', 'brown fox']);
    assert.deepEqual(wrapText('unbreakable', 30, measure), ['unbre', 'akabl', 'e']);
    assert.deepEqual(wrapText('one\ntwo', 600, measure), ['one', 'two']);
  });
});
