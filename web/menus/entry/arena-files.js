import { ArenaMechanics } from '../../arena/index.js';
import { loadWallTextures } from '../../art/index.js';
import { gridFolder, readGameText } from '../../gamefiles/index.js';
import { LOOKS } from '../rules/index.js';

/**
 * What an entry loads for a map: its "Trigger.dat" (a failure counts as an empty file), the
 * arena's files through the game file store with progress, the figure sprites of every look
 * and the colour tables they use, the spell walls' textures (`wallTextures` of the arena; none
 * with a warning when they cannot be read), and the arena's mechanics built from "Trigger.dat".
 *
 * @typedef {{ stage: 'map' | 'textures', done: number, total: number }} LoadProgress
 * @typedef {object} LoadedArena the arena record with its mechanics
 * @property {any} arena as the arena loader gives it
 * @property {ArenaMechanics} mechanics
 * @typedef {(store: any, map: number, options: { progress: (progress: LoadProgress) => void }) => Promise<any>} ArenaLoader
 */

const LOOK_SPRITES = LOOKS.flatMap((look) => [look.walk, look.crouch, look.death, look.float]);

/**
 * @param {{ store: any, loadArena: ArenaLoader }} parts
 * @returns {(map: number, report: (progress: LoadProgress) => void) => Promise<LoadedArena>}
 */
export function arenaFilesLoader({ store, loadArena }) {
  return async (map, report) => {
    const triggerText = readGameText(store, `${gridFolder(map)}/Trigger.dat`).then((text) => text ?? '', () => '');
    const arena = await loadArena(store, map, { progress: report });
    await Promise.all([preloadLooks(arena), addWallTextures(store, arena)]);
    const mechanics = new ArenaMechanics();
    mechanics.load(await triggerText, arena.grid, arena.misc?.thins ?? [], arena.doors ?? null);
    return { arena, mechanics };
  };
}

/** The figures of every look, and their colour tables; a missing one is left to the renderer. @param {any} arena */
async function preloadLooks(arena) {
  const sprites = arena.sprites;
  if (!sprites?.preload) return;
  const present = LOOK_SPRITES.filter((number) => arena.images?.byNumber?.(number));
  await Promise.all(present.map((number) => Promise.resolve(sprites.preload(number)).catch(() => {})));
  const tables = new Set(present.map((number) => arena.images.byNumber(number)?.colorTable ?? 0));
  if (arena.textures?.loadTable) await Promise.all([...tables].map((id) => Promise.resolve(arena.textures.loadTable(id)).catch(() => {})));
}

/** @param {any} store @param {any} arena */
async function addWallTextures(store, arena) {
  arena.wallTextures = new Map();
  if (!arena.textures) return;
  try {
    arena.wallTextures = await loadWallTextures(store, arena.textures);
  } catch (error) {
    arena.warnings?.push(`spell walls: ${error instanceof Error ? error.message : String(error)}`);
  }
}
