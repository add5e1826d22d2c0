import { fetchJson } from './fetch-retry.js';
import { LoadMap } from './load-map.js';
import { gameFiles } from './page-files.js';

/**
 * The live server's tables derived from the game's files, "/game-derived/data/NAME.json",
 * each fetched once per store and shared, in the shapes the page's readers of the game's own
 * files give:
 * - "spells": {count, records, lists, listCount, classLists} becomes a spell file whose
 *   offsets, sizes and bookkeeping fields are 0, each list with its 56-byte `nameField`;
 * - "images": {declared, images: [definition]} (definitions as Image.dat gives them);
 * - "sounds": {count, sounds: [{id, file, volume}]} becomes {count, dir, sounds (Map by id), labels};
 * - "walls": [{id, frames, colorTable, timer, translucent}] becomes a Map by id;
 * - "classic": {viewport, fonts} with empty maps for screens, text and textures.
 *
 * @typedef {'spells' | 'images' | 'sounds' | 'walls' | 'classic'} DerivedName
 */

const LIST_NAME_BYTES = 56;
const SPELL_FILE_BOOKKEEPING = ['size', 'uncheckedByte', 'version', 'recordsEnd', 'classTableOffset', 'checksumOffset', 'checksumStored', 'checksumComputed'];

/** @param {unknown} value @returns {value is Record<string, any>} */
function isRecord(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** @param {string} name @param {boolean} holds */
function expect(name, holds) {
  if (!holds) throw new Error(`derived data "${name}" is not in the expected shape`);
}

/** @param {string} text the characters' codes, at most 55, then zeros */
export function listNameField(text) {
  const field = new Uint8Array(LIST_NAME_BYTES);
  for (let i = 0; i < Math.min(text.length, LIST_NAME_BYTES - 1); i++) field[i] = text.charCodeAt(i) & 255;
  return field;
}

/** @type {Record<DerivedName, (data: any) => any>} */
const SHAPES = {
  spells(data) {
    expect('spells', isRecord(data) && Array.isArray(data.records) && Array.isArray(data.lists));
    const file = { ...data };
    for (const key of SPELL_FILE_BOOKKEEPING) file[key] = 0;
    file.records = data.records.map((record) => ({ ...record, offset: 0, size: 0 }));
    file.lists = data.lists.map((list) => ({ ...list, offset: 0, nameField: listNameField(String(list?.name ?? '')) }));
    return file;
  },
  images(data) {
    expect('images', isRecord(data) && Array.isArray(data.images));
    return { declared: Number(data.declared) || 0, images: data.images.filter(isRecord) };
  },
  sounds(data) {
    expect('sounds', isRecord(data) && Array.isArray(data.sounds));
    const sounds = new Map();
    for (const sound of data.sounds.filter(isRecord)) {
      const file = String(sound.file ?? '').trim();
      sounds.set(Number(sound.id), { id: Number(sound.id), file, volume: Number(sound.volume ?? 5), label: '', empty: file.toLowerCase() === 'empty.wav' });
    }
    return { count: Number(data.count) || 0, dir: 'sounds', sounds, labels: {} };
  },
  walls(data) {
    expect('walls', Array.isArray(data));
    const walls = new Map();
    for (const wall of data.filter(isRecord)) walls.set(Number(wall.id), { wbits: 0, hbits: 0, sound: 0, ...wall });
    return walls;
  },
  classic(data) {
    expect('classic', isRecord(data));
    return { viewport: data.viewport, fonts: Array.isArray(data.fonts) ? data.fonts : [], screens: {}, text: {}, textures: {} };
  },
};

/** @type {WeakMap<import('./game-file-store.js').GameFileStore, LoadMap<any>>} */
const loadsByStore = new WeakMap();

/**
 * @param {DerivedName} name
 * @param {import('./game-file-store.js').GameFileStore} [store] whose retries and retry notices to use
 */
export function derivedGameData(name, store = gameFiles) {
  const shape = SHAPES[name];
  if (!shape) return Promise.reject(new Error(`unknown derived data "${name}"`));
  let loads = loadsByStore.get(store);
  if (!loads) {
    loads = new LoadMap();
    loadsByStore.set(store, loads);
  }
  return loads.get(name, async () => {
    const label = `the ${name} data`;
    const url = `/game-derived/data/${name}.json`;
    return shape(await fetchJson(url, store.retryOptions(label, { cache: 'no-cache' })));
  });
}
