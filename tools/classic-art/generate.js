#!/usr/bin/env node
// Writes the project's own Classic art in the game-file layout: "Textures/", "Statues/",
// "Fonts/", "data/classic.json" (the screen description the live server derives), and
// "art/" with the HD art manifest and packs and the HD font manifest and packs.
// usage: node tools/classic-art/generate.js OUT_FOLDER
import { createHash } from 'node:crypto';
import { mkdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { encodePcx } from '../../tests/fixtures/gamefiles/pcx.js';
import { bitmapFontFile, pcxFontFile, smoothPackFile } from './fonts.js';
import { hdControls, hdMap, hdTexture } from './hd-art.js';
import { artPackFile } from './packs.js';
import { retailTextures } from './textures.js';

/** The fonts by number: list 0, small 3, tiny 5, title 6, body 7, outline 8, chat 9. */
export const FONTS = [
  { index: 0, file: 'Clibra10.pcx', pcx: { rowHeight: 11, top: 1, bands: 6, extraSpacing: 1 }, smooth: true },
  { index: 3, file: 'Small.fnt', bitmap: { height: 10, top: 1 }, width: 6, size: 1 },
  { index: 5, file: 'Tiny.fnt', bitmap: { height: 9, top: 0 }, width: 6, size: 1 },
  { index: 6, file: 'Clibra13.pcx', pcx: { rowHeight: 13, top: 2, bands: 6, bold: true, extraSpacing: 1 }, smooth: true },
  { index: 7, file: 'Cbasker9.pcx', pcx: { rowHeight: 12, top: 2, bands: 6, extraSpacing: 1 }, smooth: true },
  { index: 8, file: 'Clibra8.pcx', pcx: { rowHeight: 11, top: 1, bands: 1, extraSpacing: 1 } },
  { index: 9, file: 'Chat.fnt', bitmap: { height: 11, top: 1 }, width: 6, size: 1 },
];

/** The 3D view on the arena screen. */
const VIEWPORT = { left: 110, top: 10, right: 530, bottom: 323 };

/** @param {Uint8Array} bytes */
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

/** @param {string} out */
export function generate(out) {
  /** @type {Map<string, Uint8Array | string>} */
  const files = new Map();
  const textures = retailTextures();
  for (const { path, picture, palette } of textures) {
    files.set(path, encodePcx({ width: picture.width, height: picture.height, indices: picture.indices, palette }));
  }

  const fonts = [];
  const smooth = [];
  for (const font of FONTS) {
    if (font.pcx) {
      files.set(`Fonts/${font.file}`, pcxFontFile(font.pcx));
      fonts.push({ index: font.index, file: font.file, pcxFont: true, pcxColors: font.pcx.bands, pcxNumeric: false, extraSpacing: font.pcx.extraSpacing });
      if (font.smooth) {
        const key = font.file.toLowerCase().replace(/\.pcx$/, '');
        const bytes = smoothPackFile(font.pcx, key);
        files.set(`art/fonts/${key}.cfh`, bytes);
        smooth.push({ key, url: `/art/fonts/${key}.cfh`, bytes: bytes.length, sha256: sha256(bytes) });
      }
    } else {
      files.set(`Fonts/${font.file}`, bitmapFontFile(font.bitmap));
      fonts.push({ index: font.index, file: font.file, pcxFont: false, width: font.width, size: font.size });
    }
  }
  files.set('data/classic.json', JSON.stringify({ viewport: VIEWPORT, fonts }));
  files.set('art/fonts-hd.json', JSON.stringify({ fonts: smooth }));

  const byPath = new Map(textures.map((texture) => [texture.path, texture]));
  const title = hdTexture(/** @type {any} */ (byPath.get('Textures/Arcanum.pcx')), 'title');
  const study = hdTexture(/** @type {any} */ (byPath.get('Textures/Study.pcx')), 'study');
  const blank = hdTexture(/** @type {any} */ (byPath.get('Textures/Blank.pcx')), 'blank');
  const controls = hdControls();
  const full = artPackFile({ assets: [title, study, blank, hdMap(9, 120, 90), ...controls] });
  const fullSha = sha256(full);
  const login = artPackFile({ parent: fullSha, assets: [title, study] });
  files.set('art/classic-hd.ccl', full);
  files.set('art/classic-hd-login.ccl', login);
  files.set('art/classic.json', JSON.stringify({
    packs: [
      { key: 'hd', url: '/art/classic-hd.ccl', bytes: full.length, sha256: fullSha },
      { key: 'hd-login', url: '/art/classic-hd-login.ccl', bytes: login.length, sha256: sha256(login) },
    ],
  }));

  // Written beside the target and moved into place, so that a stopped build leaves the old
  // folder or the new one.
  const building = `${out}.building`;
  rmSync(building, { recursive: true, force: true });
  for (const [path, content] of files) {
    const target = join(building, path);
    mkdirSync(dirname(target), { recursive: true });
    writeFileSync(target, content);
  }
  rmSync(out, { recursive: true, force: true });
  renameSync(building, out);
  return files;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const out = process.argv[2];
  if (!out) {
    console.error('usage: generate.js OUT_FOLDER');
    process.exit(2);
  }
  const started = Date.now();
  const files = generate(out);
  console.log(`classic-art: ${files.size} files in ${Date.now() - started} ms`);
}
