// Small arenas for the renderers' tests, as the live server's "/game" tree, loaded through the
// fake game files and `loadArena` like the page loads them. Textures have texels that say
// where they are (wall "stone" 8 × 8: 1 + u·8 + v; floor "floor" 4 × 4: 100 + u·4 + v;
// ceiling "ceil": 200 + u·2 + v, 2 × 2), so a test can tell from a pixel which texel it shows.
import { GameFileStore } from '../../../web/gamefiles/index.js';
import { Raycaster } from '../../../web/render/raycaster.js';
import { loadArena } from '../../../web/arena/index.js';
import { FakeGameFiles } from '../../fakes/game-files.js';
import { encodeCim } from '../../fixtures/gamefiles/cim.js';
import { encodeCol, encodeTran565 } from '../../fixtures/gamefiles/colour.js';
import { OPEN_CELL, encodeGrid } from '../../fixtures/gamefiles/grid.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';
import { encodeObjects } from '../../fixtures/gamefiles/objects.js';
import { encodePcx, makePalette } from '../../fixtures/gamefiles/pcx.js';

/** Distinct colours: index i is (i, 255 − i, i·7 mod 256). */
export const PALETTE = makePalette((i) => [i, 255 - i, (i * 7) & 255]);
let tran565 = null;

/** Texture numbers of the arenas. */
export const TEX = { stone: 1, floor: 2, ceil: 3, door: 4, glass: 5, brick: 6 };

/** @param {number} w @param {number} h @param {(u: number, v: number) => number} texel */
function texture(w, h, texel) {
  const indices = new Uint8Array(w * h);
  for (let v = 0; v < h; v++) for (let u = 0; u < w; u++) indices[v * w + u] = texel(u, v);
  return encodePcx({ width: w, height: h, indices, palette: PALETTE });
}

/** A plain room cell and a solid wall cell. */
export const ROOM = { ...OPEN_CELL, wallTex: TEX.stone, floorTex: TEX.floor, ceilTex: TEX.ceil, ceilH: 256 };
export const WALL = { wallTex: TEX.stone, floorTex: TEX.floor, ceilTex: TEX.ceil, floorH: 0, ceilH: 0, roofH: 32767 };

/**
 * @param {{ width?: number, height?: number, cell?: (x: number, y: number) => object, thins?: object[],
 *   sky?: { width: number, height: number, rgb: (x: number, y: number) => [number, number, number] },
 *   objects?: object[], defs?: object[], images?: [string, Record<string, string | number>][], cims?: Record<string, Uint8Array> }} [plan]
 */
export function renderArenaFiles({ width = 12, height = 12, cell, thins = [], sky, objects = [], defs = [], images = [], cims = {} } = {}) {
  const dir = 'Grids/Grid07';
  const border = (x, y) => x === 0 || y === 0 || x === width - 1 || y === height - 1;
  const cellOf = cell ?? ((x, y) => (border(x, y) ? WALL : ROOM));
  const files = {
    [`${dir}/Grid.dat`]: encodeGrid({ width, height, cell: cellOf, objects }),
    [`${dir}/Objects.dat`]: encodeObjects({ defs }),
    [`${dir}/Misc.dat`]: encodeMisc({
      textures: [
        { slot: 0, name: 'stone', frames: ['stone'] },
        { slot: 1, name: 'floor', frames: ['floor'] },
        { slot: 2, name: 'ceil', frames: ['ceil'] },
        { slot: 3, name: 'door', frames: ['door'] },
        { slot: 4, name: 'glass', frames: ['glass'], translucent: 1, colorTable: 0 },
        { slot: 5, name: 'brick', frames: ['brick'] },
      ],
      thins,
    }),
    [`${dir}/World.dat`]: iniText({ light: { ambient: 32, outdoor: 32 } }),
    'Image.dat': iniText([['imagedefs', { numimages: images.length }], ...images]),
    'Color.dat': iniText({ color_tables: { 0: 'Base.col' }, trans_tables: { 0: 'Glass.col' } }),
    'Light/Base.col': encodeCol(PALETTE),
    'Light/Glass.col': encodeCol(PALETTE, (level) => level / 40),
    'Light/Tran565.tra': (tran565 ??= encodeTran565(PALETTE)),
    'Textures/stone.pcx': texture(8, 8, (u, v) => 1 + u * 8 + v),
    'Textures/floor.pcx': texture(4, 4, (u, v) => 100 + u * 4 + v),
    'Textures/ceil.pcx': texture(2, 2, (u, v) => 200 + u * 2 + v),
    'Textures/door.pcx': texture(8, 8, (u) => 120 + u),
    'Textures/glass.pcx': texture(4, 4, () => 16),
    'Textures/brick.pcx': texture(8, 8, () => 140),
    'World.dat': iniText({ light: { ambient: 32, outdoor: 32 } }),
    'Arenas.dat': iniText([['arena7', { name: 'Render Court', grid: 'Grid07' }]]),
    ...Object.fromEntries(Object.entries(cims).map(([name, bytes]) => [`IMAGES/${name}`, bytes])),
  };
  if (sky) {
    const rgb = new Uint8Array(sky.width * sky.height * 3);
    for (let y = 0; y < sky.height; y++) for (let x = 0; x < sky.width; x++) rgb.set(sky.rgb(x, y), (y * sky.width + x) * 3);
    files[`${dir}/Backgrnd.pcx`] = encodePcx({ width: sky.width, height: sky.height, rgb });
  }
  return files;
}

/** @param {Parameters<typeof renderArenaFiles>[0]} [plan] */
export async function loadRenderArena(plan) {
  const fake = new FakeGameFiles(renderArenaFiles(plan));
  const store = new GameFileStore({ opts: { sleep: async () => {}, random: () => 0, fetch: fake.fetch } });
  return loadArena(store, 7, { kernels: async () => [] });
}

/** A sprite of one frame, `w` columns of `h` texels of one index. */
export function blockCim(w, h, index) {
  return encodeCim({ frames: [{ columns: Array.from({ length: w }, () => ({ top: 0, pixels: new Array(h).fill(index) })) }] });
}

/**
 * The CPU renderer on an arena's world, doors, lighting, see-through tables and sky, drawing
 * frames of a fixed size without a canvas.
 * @param {import('../../../web/arena/load-arena.js').ArenaRecord} arena
 * @param {{ width: number, height: number }} size
 * @param {{ lighting?: boolean }} [options] without lighting, light by distance
 */
export function arenaRaycaster(arena, size, { lighting = true } = {}) {
  const r = new Raycaster(null);
  r.bufferSize = size;
  r.setWorld(arena.grid, arena.textures, arena.sprites);
  r.setDoors(arena.doors);
  if (lighting) r.setLighting(arena.lighting);
  r.translucency = arena.translucency ?? null;
  r.sky = arena.sky ?? null;
  return r;
}
