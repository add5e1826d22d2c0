// An arena's HD art put in use: textures in the texture set and the render workers, the sky on
// the renderer when it fits the arena's own, the props with the sprites.
import { arenaProps } from '../arena/index.js';
import { fitSky } from './sky-pack.js';

/** @type {WeakMap<import('./sky-pack.js').SkyPack, { native: import('./sky-pack.js').Sky, result: ReturnType<typeof fitSky> }>} */
const fittedSkies = new WeakMap();

/**
 * Applies the loaded art; the prop images that placed objects use start cutting.
 * @param {{ arena: any, renderer: { sky: unknown }, workerPool?: { setHdTextures: (pack?: unknown, dropLevels?: number) => void, setHdSky: (pack?: unknown) => void },
 *   dropLevels?: number }} context
 * @param {import('./arena-art.js').ArenaArt} art
 * @returns {{ textures: import('./hd-textures.js').HdStats, sky: string, props: number }}
 */
export function applyArenaArt({ arena, renderer, workerPool, dropLevels = 0 }, art) {
  const textures = arena.textures.setHd(art.textures ?? null, { dropLevels });
  workerPool?.setHdTextures(art.textures, dropLevels);
  renderer.sky = arena.sky;
  let sky = 'original';
  if (art.sky && !arena.sky) sky = 'no native sky';
  if (art.sky && arena.sky) {
    let fit = fittedSkies.get(art.sky);
    if (!fit || fit.native !== arena.sky) {
      fit = { native: arena.sky, result: fitSky(art.sky, arena.sky) };
      fittedSkies.set(art.sky, fit);
    }
    if ('sky' in fit.result) {
      renderer.sky = fit.result.sky;
      sky = 'hd';
    } else {
      sky = fit.result.why;
    }
  }
  workerPool?.setHdSky(sky === 'hd' ? art.sky : undefined);
  const props = arena.sprites.setProps(art.props, placedImageNames(arena));
  return { textures, sky, props };
}

/**
 * The lower-case base names of the images that the arena's placed objects show.
 * @param {any} arena
 */
function placedImageNames(arena) {
  const names = new Set();
  for (const prop of arenaProps(arena, 0)) {
    const def = arena.images.byNumber(prop.imagenum);
    if (def) names.add(def.base.toLowerCase());
  }
  return [...names];
}
