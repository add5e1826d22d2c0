import { ArtStore, ColorTables, ImageDefs, colPalette, readCol } from '../art/index.js';
import { gameFiles, readGameFile, readGameText } from '../gamefiles/index.js';

/**
 * The menus' character figures from the game's own sprites: a look's walk sprite facing the
 * viewer, in its colour table at full light. The image list, the colour tables and each
 * sprite are read once for the page; a figure that cannot be drawn keeps what it shows.
 *
 * @typedef {import('../art/art-store.js').Look} Look
 * @typedef {{ width: number, height: number, rgba: Uint8ClampedArray }} FigurePixels
 */

const FRONT = 0;

/**
 * A sprite frame as RGBA: column-major palette indices, 0 transparent, mirrored when the view
 * asks for it.
 * @param {Look} look @param {Uint8Array} palette 256 RGB triples
 * @returns {FigurePixels}
 */
export function figurePixels(look, palette) {
  const { width, height, columns } = look.frame;
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let x = 0; x < width; x++) {
    const to = look.mirrored ? width - 1 - x : x;
    for (let y = 0; y < height; y++) {
      const index = columns[x * height + y];
      if (index === 0) continue;
      const at = (y * width + to) * 4;
      rgba[at] = palette[index * 3];
      rgba[at + 1] = palette[index * 3 + 1];
      rgba[at + 2] = palette[index * 3 + 2];
      rgba[at + 3] = 255;
    }
  }
  return { width, height, rgba };
}

/** @type {Promise<{ sprites: ArtStore, colors: ColorTables, palettes: Map<number, Promise<Uint8Array | null>> }> | null} */
let loading = null;

function art() {
  loading ??= (async () => {
    const [imageText, colorText] = await Promise.all([readGameText(gameFiles, 'Image.dat'), readGameText(gameFiles, 'Color.dat')]);
    const sprites = new ArtStore(ImageDefs.parse(imageText ?? ''), (path) => readGameFile(gameFiles, path));
    return { sprites, colors: new ColorTables(colorText ?? ''), palettes: new Map() };
  })();
  loading.catch(() => {
    loading = null;
  });
  return loading;
}

/** @param {Awaited<ReturnType<typeof art>>} kit @param {number} table */
function palette(kit, table) {
  let kept = kit.palettes.get(table);
  if (!kept) {
    const found = kit.colors.resolve(table);
    kept = found ? readGameFile(gameFiles, found.path).then((bytes) => colPalette(readCol(bytes)), () => null) : Promise.resolve(null);
    kit.palettes.set(table, kept);
  }
  return kept;
}

/**
 * The figure of a sprite seen from an angle (0 faces the viewer; 4096 a turn), or null when
 * the game's files do not give one.
 * @param {number} sprite @param {number} [angle]
 * @returns {Promise<FigurePixels | null>}
 */
export async function spriteFigure(sprite, angle = FRONT) {
  try {
    const kit = await art();
    await kit.sprites.preload(sprite);
    const look = kit.sprites.look(sprite, angle, 0, false);
    if (!look || look.rgba) return null;
    const colours = await palette(kit, look.colorTable);
    return colours ? figurePixels(look, colours) : null;
  } catch {
    return null;
  }
}

/**
 * Paints a sprite's figure into a canvas at a scale, once it is read.
 * @param {HTMLCanvasElement} canvas @param {number} sprite @param {number} scale @param {number} [angle]
 * @returns {Promise<boolean>} whether it was drawn
 */
export async function paintFigure(canvas, sprite, scale, angle = FRONT) {
  const figure = await spriteFigure(sprite, angle);
  const context = canvas.getContext('2d');
  if (!figure || !context) return false;
  const source = document.createElement('canvas');
  source.width = figure.width;
  source.height = figure.height;
  source.getContext('2d')?.putImageData(new ImageData(figure.rgba, figure.width, figure.height), 0, 0);
  canvas.width = Math.max(1, Math.round(figure.width * scale));
  canvas.height = Math.max(1, Math.round(figure.height * scale));
  context.imageSmoothingEnabled = false;
  context.drawImage(source, 0, 0, canvas.width, canvas.height);
  return true;
}

/**
 * Paints a body's first walk frame seen from the front (the look's art or the character
 * sprites that `frames` gives) into a canvas at a scale.
 * @param {HTMLCanvasElement} canvas @param {import('../classic/body-preview.js').BodyFrames} frames
 * @param {number} sprite @param {string} look @param {boolean} sprites @param {number} scale
 * @returns {Promise<boolean>} whether it was drawn
 */
export async function paintBody(canvas, frames, sprite, look, sprites, scale) {
  const frame = (await frames.art(String(sprite), look, sprites))?.frame(0, 0);
  const context = canvas.getContext('2d');
  if (!frame || !context) return false;
  canvas.width = Math.max(1, Math.round(frame.w * scale));
  canvas.height = Math.max(1, Math.round(frame.h * scale));
  context.imageSmoothingEnabled = false;
  context.drawImage(frame.image, 0, 0, canvas.width, canvas.height);
  return true;
}
