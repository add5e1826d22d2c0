import { decodePcx, gameFiles, gridFolder, pcxToRgba, readArchive } from '../gamefiles/index.js';
import { makeElement } from '../shell/dom.js';

/**
 * The tavern's 100 by 100 map preview of an arena: the small map of its folder's
 * "Preview.dat" (its screenshot when it has none), scaled to fit and centred. Each grid's
 * picture is read once for the page; one that cannot be read leaves the grid's number.
 */

const SIZE = 100;
const PICTURES = ['smallmap.pcx', 'scrshot.pcx'];

/** @type {Map<number, Promise<ImageData | null>>} */
const pictures = new Map();

/** @param {number} grid @returns {Promise<ImageData | null>} */
async function readPicture(grid) {
  const bytes = await gameFiles.read(`${gridFolder(grid)}/Preview.dat`);
  if (!bytes) return null;
  const entries = readArchive(bytes).entries;
  for (const name of PICTURES) {
    const entry = entries.find((candidate) => candidate.name.toLowerCase() === name);
    if (!entry) continue;
    const image = decodePcx(entry.data);
    if (!(image.width > 0 && image.height > 0)) continue;
    const rgba = pcxToRgba(image);
    return new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), image.width, image.height);
  }
  return null;
}

/** @param {number} grid */
function picture(grid) {
  let kept = pictures.get(grid);
  if (!kept) {
    kept = readPicture(grid).catch(() => null);
    pictures.set(grid, kept);
  }
  return kept;
}

/** @param {HTMLCanvasElement} canvas @param {ImageData} image */
function paint(canvas, image) {
  const source = document.createElement('canvas');
  source.width = image.width;
  source.height = image.height;
  source.getContext('2d')?.putImageData(image, 0, 0);
  const scale = Math.min(SIZE / image.width, SIZE / image.height);
  const width = Math.round(image.width * scale);
  const height = Math.round(image.height * scale);
  const context = canvas.getContext('2d');
  if (!context) return;
  context.imageSmoothingEnabled = false;
  context.drawImage(source, Math.floor((SIZE - width) / 2), Math.floor((SIZE - height) / 2), width, height);
}

/** @param {number | null} grid @returns {HTMLElement} */
export function arenaPreview(grid) {
  if (grid === null) return makeElement('div.arena-map', '?');
  const canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas.arena-map', { width: SIZE, height: SIZE, 'aria-hidden': 'true', 'data-grid': grid }));
  picture(grid).then((image) => {
    if (image) paint(canvas, image);
  }).catch(() => {});
  return canvas;
}
