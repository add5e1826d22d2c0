// Bounded fuzzing of the pack readers: seeded changes to the bytes of good packs, and to
// single values of their JSON indexes; each reader answers with a pack or a failure of its
// own prefix, never a TypeError or RangeError.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { parseCharacterPack } from '../../../web/art/character-pack.js';
import { readLookPack } from '../../../web/art/look-pack.js';
import { readPropPack } from '../../../web/art/prop-pack.js';
import { readSkinPack } from '../../../web/art/skin-pack.js';
import { readSkyPack } from '../../../web/art/sky-pack.js';
import { readSpellFxPack } from '../../../web/art/spell-fx-pack.js';
import { readTexturePack } from '../../../web/art/texture-pack.js';
import { characterPackBytes } from '../../fixtures/art/character-pack.js';
import { propPack, skyPackBytes, texturePackBytes } from '../../fixtures/art/hd-packs.js';
import { lookPack } from '../../fixtures/art/look-pack.js';
import { testDecoder } from '../../fixtures/art/png.js';
import { skinPack } from '../../fixtures/art/skin-pack.js';
import { spellFxPack } from '../../fixtures/art/spell-fx-pack.js';
import { mutate } from '../gamefiles/fuzz-kit.js';
import { makeRandom } from '../wire/prng.js';

const JUNK = [null, -1, 0, 1, 2.5, 1e12, 65536, 'x', '', true, [], [0], {}, { x: 1 }];

/** Sets one value anywhere in a JSON tree to junk. @param {ReturnType<typeof makeRandom>} random @param {any} tree */
function spoil(random, tree) {
  let node = tree;
  for (;;) {
    const keys = node && typeof node === 'object' ? Object.keys(node) : [];
    if (keys.length === 0) return;
    const key = random.pick(keys);
    const child = node[key];
    if (child && typeof child === 'object' && random.next() < 0.7) {
      node = child;
      continue;
    }
    if (random.next() < 0.15 && !Array.isArray(node)) delete node[key];
    else node[key] = structuredClone(random.pick(JUNK));
    return;
  }
}

/** @param {unknown} error @param {string} prefix */
function ownFailure(error, prefix) {
  return error instanceof Error && !(error instanceof TypeError) && !(error instanceof RangeError) && error.message.startsWith(prefix);
}

/**
 * @param {string} prefix
 * @param {(bytes: Uint8Array) => unknown} read
 * @param {(edit?: (index: any) => void) => Uint8Array} make a good pack, its index edited
 * @param {(pack: any) => unknown} [use] cuts what the pack holds
 */
async function fuzzReader(prefix, read, make, use = () => {}, runs = 300) {
  const random = makeRandom(1996);
  const good = make();
  for (let run = 0; run < runs; run++) {
    const bytes = run % 2 ? mutate(random, good) : make((index) => spoil(random, index));
    try {
      await use(await read(bytes));
    } catch (error) {
      if (!ownFailure(error, prefix)) assert.fail(`${prefix}run ${run} (${bytes.length} bytes): ${/** @type {Error} */ (error)?.stack ?? error}`);
    }
  }
}

describe('pack readers on damaged packs', () => {
  test('full-colour look packs', () => fuzzReader('look rgba pack: ', (bytes) => readLookPack(bytes, testDecoder), (edit) => lookPack({ edit }), (pack) => pack.settled()));
  test('spell-effect packs', () => fuzzReader('spell fx pack: ', (bytes) => readSpellFxPack(bytes, testDecoder), (edit) => spellFxPack({ edit }), (pack) => pack.warm()));
  test('spell-skin packs', () => fuzzReader('spell skin pack: ', (bytes) => readSkinPack(bytes, testDecoder), (edit) => skinPack({ version: 2, edit }), (pack) => pack.warm()));
  test('HD prop packs', () => fuzzReader('HD prop pack: ', (bytes) => readPropPack(bytes, testDecoder), (edit) => propPack({ edit }), (pack) => pack.settled()));
  test('character packs, inflated', () => fuzzReader('Character pack: ', parseCharacterPack, () => characterPackBytes()));
  test('HD texture packs', () => fuzzReader('HD texture pack: ', (bytes) => readTexturePack(gzipSync(bytes)), (edit) => texturePackBytes({ edit }), () => {}, 150));
  test('HD sky packs', () => {
    const sky = { width: 4, height: 3, abgr: new Uint32Array(12).fill(0xff102030) };
    return fuzzReader('HD sky pack: ', (bytes) => readSkyPack(gzipSync(bytes)), (edit) => skyPackBytes(sky, { edit }), () => {}, 150);
  });
});
