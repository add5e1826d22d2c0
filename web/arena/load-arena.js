import {
  FetchFailure,
  FileDirectory,
  decodePcx,
  gridFolder,
  isPassingFailure,
  readGameFile,
  readGameText,
} from '../gamefiles/index.js';
import { ArtStore, ColorTables, ImageDefs, TextureSet, Translucency, readCol } from '../art/index.js';
import { ArenaLighting } from './arena-lighting.js';
import { readArenas } from './arenas-dat.js';
import { DoorSet } from './door-set.js';
import { GridMap } from './grid-map.js';
import { builtInKernels } from './light-kernels.js';
import { MiscDat } from './misc-dat.js';
import { ObjectsDat, isLoadableDef } from './objects-dat.js';
import { readWorld } from './world-dat.js';

/**
 * Everything an arena needs from the game's files, read in parallel: one record that the
 * renderers and the arena play use for the whole match. Missing or bad grid, object and misc
 * files fail the load, and so does any read that met a connection or sign-in failure; every
 * other problem is a warning.
 *
 * @typedef {{ stage: 'map' | 'textures', done: number, total: number }} LoadProgress
 * @typedef {(import('./light-kernels.js').LightKernel | null)[]} Kernels
 * @typedef {{ width: number, height: number, abgr: Uint32Array, horizonRow: number, pixelsPerRadian: number }} Sky
 * @typedef {object} ArenaRecord
 * @property {number} gridId
 * @property {string} dir
 * @property {import('./arenas-dat.js').ArenaInfo | undefined} info
 * @property {GridMap} grid
 * @property {ObjectsDat} olist
 * @property {MiscDat} misc
 * @property {import('./world-dat.js').World} world
 * @property {string} worldText
 * @property {ColorTables} colors
 * @property {ImageDefs} images
 * @property {TextureSet} textures
 * @property {ArtStore} sprites
 * @property {ArenaLighting} lighting
 * @property {DoorSet} doors
 * @property {Map<number, number>} shrineObjects placed object index to shrine number
 * @property {(number | undefined)[]} objectZ per placed object, its world height when placed
 * @property {Kernels | undefined} kernels
 * @property {Sky | undefined} sky
 * @property {Translucency | undefined} translucency
 * @property {string[]} warnings
 */

const SHRINE_MARKS = [150, 179];
const TOP_TABLES = 16;

/** @param {PromiseLike<unknown>} promise keeps a failure from being unhandled while it waits */
function settle(promise) {
  Promise.resolve(promise).catch(() => {});
  return promise;
}

/** @param {unknown} error */
function messageOf(error) {
  return error instanceof Error ? error.message : String(error);
}

/** @param {Uint8Array} bytes */
function skyFrom(bytes) {
  const image = decodePcx(bytes);
  const abgr = new Uint32Array(image.width * image.height);
  for (let i = 0; i < abgr.length; i++) {
    const [r, g, b] = image.rgb
      ? [image.rgb[i * 3], image.rgb[i * 3 + 1], image.rgb[i * 3 + 2]]
      : [0, 1, 2].map((c) => image.palette[/** @type {Uint8Array} */ (image.indices)[i] * 3 + c]);
    abgr[i] = ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0;
  }
  return { width: image.width, height: image.height, abgr, horizonRow: Math.round(image.height * 0.65), pixelsPerRadian: 225 };
}

/**
 * @param {FileDirectory} files
 * @param {ColorTables} colors
 * @returns {Promise<{ translucency?: Translucency, warnings: string[] }>}
 */
async function loadTranslucency(files, colors) {
  const tra = await files.read('Light/Tran565.tra');
  if (!tra) return { warnings: ['Light/Tran565.tra missing: translucent surfaces are drawn solid'] };
  /** @type {Map<number, import('../art/index.js').ColTable>} */
  const tables = new Map();
  await Promise.all([...colors.trans].map(async ([id, name]) => {
    const bytes = await files.read(`Light/${name}`);
    try {
      if (bytes) tables.set(id, readCol(bytes));
    } catch {
      // A table that does not read is left out.
    }
  }));
  try {
    return { translucency: new Translucency(tra, tables), warnings: [] };
  } catch (error) {
    return { warnings: [`translucency: ${messageOf(error)}`] };
  }
}

/**
 * @param {import('./grid-map.js').GridMap} grid
 * @param {import('./world-dat.js').World} world
 */
function findShrineObjects(grid, world) {
  const shrines = new Set(world.shrines.map((shrine) => shrine.index));
  /** @type {Map<number, number>} shrine number to the last object standing on it */
  const byShrine = new Map();
  grid.objects.forEach((object, index) => {
    const cx = Math.floor(object.x / 64);
    const cy = Math.floor(object.y / 64);
    if (!grid.inside(cx, cy)) return;
    const mark = grid.fields(cx, cy)[8] & 255;
    if (mark >= SHRINE_MARKS[0] && mark <= SHRINE_MARKS[1] && shrines.has(mark - 150)) byShrine.set(mark - 150, index);
  });
  return new Map([...byShrine].map(([shrine, index]) => [index, shrine]));
}

/**
 * @param {import('../gamefiles/index.js').GameFileStore} store
 * @param {number} gridId
 * @param {{ progress?: (report: LoadProgress) => void, install?: { images: ImageDefs | { declared: number, images: any[] } },
 *   kernels?: () => Promise<Kernels> }} [options]
 * @returns {Promise<ArenaRecord>}
 */
export async function loadArena(store, gridId, options = {}) {
  const dir = gridFolder(gridId);
  const report = { stage: /** @type {LoadProgress['stage']} */ ('map'), done: 0, total: 0 };
  const tell = () => options.progress?.({ ...report });
  /** @type {unknown} */
  let passing = null;
  /** @template T @param {() => Promise<T>} step */
  const watch = async (step) => {
    report.total += 1;
    tell();
    try {
      return await step();
    } catch (error) {
      if (!passing && isPassingFailure(error)) passing = error;
      throw error;
    } finally {
      report.done += 1;
      tell();
    }
  };
  const watched = {
    /** @param {string} path */
    read: (path) => watch(() => store.read(path)),
    /** @param {string} folder */
    list: (folder) => watch(() => store.list(folder)),
  };
  const files = new FileDirectory(/** @type {any} */ (watched));
  const text = async (path) => (await readGameText(/** @type {any} */ (watched), path)) ?? '';

  const [gridBytes, objectBytes, miscBytes, worldText, topWorldText, lightListing, topColors, arenaColors, images] = await Promise.all([
    readGameFile(/** @type {any} */ (watched), `${dir}/Grid.dat`),
    readGameFile(/** @type {any} */ (watched), `${dir}/Objects.dat`),
    readGameFile(/** @type {any} */ (watched), `${dir}/Misc.dat`),
    text(`${dir}/World.dat`),
    text('World.dat'),
    watched.list(`${dir}/Light`),
    text('Color.dat'),
    text(`${dir}/Color.dat`),
    options.install
      ? Promise.resolve(options.install.images instanceof ImageDefs ? options.install.images : ImageDefs.fromDefs(options.install.images.declared, options.install.images.images))
      : text('Image.dat').then((imageText) => ImageDefs.parse(imageText)),
  ].map(settle));

  report.stage = 'textures';
  tell();
  const grid = new GridMap(gridBytes);
  const olist = new ObjectsDat(objectBytes);
  const misc = new MiscDat(miscBytes);
  grid.setMisc(misc);
  grid.repairPlaceholders();
  const world = readWorld(worldText);
  const colors = new ColorTables(topColors, arenaColors, lightListing.map((name) => `Light/${name}`));
  /** @type {string[]} */
  const warnings = [];

  const kernelsLoad = settle(options.kernels ? options.kernels() : Promise.resolve(builtInKernels()));
  const skyLoad = settle(files.read(`${dir}/Backgrnd.pcx`));
  const translucencyLoad = settle(loadTranslucency(files, colors));
  const arenasLoad = settle(options.install ? Promise.resolve([]) : readArenas(/** @type {any} */ (watched)));

  const sprites = new ArtStore(images, async (path) => {
    if (!(await files.has(path))) throw new FetchFailure(`missing game file: ${path}`, 'missing');
    return readGameFile(/** @type {any} */ (watched), path);
  });
  const spriteNumbers = new Set();
  for (const object of grid.objects) {
    const def = olist.byType(object.type);
    if (isLoadableDef(def) && images.byNumber(def.imagenum)) spriteNumbers.add(def.imagenum);
  }
  const preloads = Promise.all([...spriteNumbers].map((number) => sprites.preload(number)));

  /** The first of the paths that the listings name. @param {...string} paths */
  const firstOf = async (...paths) => {
    for (const path of paths) {
      const bytes = await files.read(path);
      if (bytes) return bytes;
    }
    return undefined;
  };
  const textures = await TextureSet.build(misc, colors, {
    texture: (name) => firstOf(`${dir}/Textures/${name}.pcx`, `Textures/${name}.pcx`),
    col: (path, id) => (id < TOP_TABLES ? firstOf(path, `${dir}/${path}`) : firstOf(`${dir}/${path}`, path)),
  });
  for (const name of textures.missing) warnings.push(`texture ${name}`);

  await preloads;
  const shrineObjects = findShrineObjects(grid, world);
  const objectZ = grid.objects.map((object) => {
    const def = olist.byType(object.type);
    return def && grid.objectPlaced(object, def.height) ? grid.objectWorldZ(object) : undefined;
  });
  const spriteTables = new Set([...spriteNumbers].map((number) => images.byNumber(number)?.colorTable ?? 0));
  if (shrineObjects.size) for (const id of [1, 2, 3, 4]) spriteTables.add(id);
  await Promise.all([...spriteTables].map((id) => textures.loadTable(id)));
  for (const path of sprites.missing) warnings.push(`sprite ${path}`);

  /** @type {Kernels | undefined} */
  let kernels;
  try {
    kernels = (await kernelsLoad) ?? undefined;
  } catch (error) {
    warnings.push(`light kernels: ${messageOf(error)}`);
  }
  if (!kernels?.some((kernel) => kernel)) {
    kernels = undefined;
    warnings.push('light kernels unavailable: object lights are off');
  }
  const lighting = new ArenaLighting(grid, worldText, topWorldText);
  if (kernels) lighting.setObjects(grid, olist, kernels);

  const doors = new DoorSet();
  doors.load(misc.thins, grid.width, grid.height);

  /** @type {Sky | undefined} */
  let sky;
  try {
    const skyBytes = await skyLoad;
    if (skyBytes) sky = skyFrom(skyBytes);
  } catch (error) {
    if (!isPassingFailure(error)) warnings.push(`sky: ${messageOf(error)}`);
  }
  /** @type {Translucency | undefined} */
  let translucency;
  try {
    const loaded = await translucencyLoad;
    translucency = loaded.translucency;
    warnings.push(...loaded.warnings);
  } catch {
    // A connection failure: remembered by the watch.
  }
  let info;
  try {
    const gridName = `grid${String(gridId).padStart(2, '0')}`;
    info = (await arenasLoad).find((arena) => arena.grid.toLowerCase() === gridName);
  } catch {
    // As above.
  }

  if (passing) throw passing;
  return {
    gridId, dir, info, grid, olist, misc, world, worldText, colors, images, textures, sprites, lighting, doors,
    shrineObjects, objectZ, kernels, sky, translucency, warnings,
  };
}
