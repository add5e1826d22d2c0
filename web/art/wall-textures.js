import { decodePcx, derivedGameData, pcxToPalette } from '../gamefiles/index.js';
import { colPalette } from './color-tables.js';
import { MISSING_TEXTURE, textureFrame } from './texture-frame.js';

/**
 * The textures of spell walls, from the derived data "walls": per wall its frame files under
 * "Textures", colour table, frame time and whether it is see-through. Frames that are missing
 * or do not decode are left out; a wall without frames is absent.
 *
 * @typedef {{ frames: import('./texture-frame.js').TextureFrame[], colorTable: number, timer: number, translucent: number }} WallTexture
 */

/**
 * @param {Map<number, { frames?: unknown, colorTable?: number, timer?: number, translucent?: number }>} walls
 * @param {(path: string) => Promise<Uint8Array | undefined>} read a game file, or nothing
 * @param {(colorTable: number) => Uint8Array | undefined} [paletteFor] for RGB frames
 */
export async function buildWallTextures(walls, read, paletteFor = () => undefined) {
  /** @type {Map<number, WallTexture>} */
  const built = new Map();
  await Promise.all([...walls].map(async ([id, wall]) => {
    const colorTable = Number(wall.colorTable) || 0;
    const names = Array.isArray(wall.frames) ? wall.frames.filter((name) => typeof name === 'string') : [];
    const frames = await Promise.all(names.map(async (name) => {
      try {
        const bytes = await read(`Textures/${name}`);
        if (!bytes) return null;
        const image = decodePcx(bytes);
        const palette = image.rgb ? paletteFor(colorTable) : undefined;
        if (image.rgb && !palette) return null;
        return textureFrame(image, palette ? pcxToPalette(image, palette) : /** @type {Uint8Array} */ (image.indices), { colorTable, name });
      } catch {
        return null;
      }
    }));
    const kept = frames.filter((frame) => frame !== null);
    if (kept.length) built.set(id, { frames: kept, colorTable, timer: Number(wall.timer) || 0, translucent: Number(wall.translucent) || 0 });
  }));
  return built;
}

/** A wall whose texture is missing: the checkerboard. @type {WallTexture} */
export const MISSING_WALL_TEXTURE = Object.freeze({ frames: [MISSING_TEXTURE], colorTable: 0, timer: 0, translucent: 0 });

/**
 * The spell walls' textures of the derived data "walls", read through a game file store; the
 * walls' colour tables are loaded into the arena's texture set, whose palettes RGB frames take.
 * @param {import('../gamefiles/game-file-store.js').GameFileStore} store
 * @param {import('./texture-set.js').TextureSet} textures
 */
export async function loadWallTextures(store, textures) {
  const walls = await derivedGameData('walls', store);
  const tables = new Set([...walls.values()].map((wall) => Number(wall.colorTable) || 0));
  await Promise.all([...tables].map((id) => textures.loadTable(id)));
  return buildWallTextures(walls, (path) => store.read(path), (id) => {
    const table = textures.tables.get(id);
    return table ? colPalette(table) : undefined;
  });
}

/**
 * The frame of a wall born at `born`, at time `t`.
 * @param {WallTexture} wall @param {number} t @param {number} born
 */
export function wallFrameAt(wall, t, born) {
  if (wall.frames.length === 1 || wall.timer <= 0) return wall.frames[0];
  return wall.frames[Math.floor(Math.max(0, t - born) / wall.timer) % wall.frames.length];
}

/** @param {WallTexture} wall @param {boolean} [asked] the caller wants it see-through */
export function wallSeeThrough(wall, asked = false) {
  return wall.translucent > 0 || asked;
}
