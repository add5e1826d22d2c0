import { markStableCanvas } from '../recorder/index.js';

/** A canvas of the size, marked stable for the recorder. @param {number} width @param {number} height */
export function stableCanvas(width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, width);
  canvas.height = Math.max(1, height);
  return markStableCanvas(canvas);
}

/** A stable canvas holding RGBA pixels. @param {Uint8Array | Uint8ClampedArray} rgba @param {number} width @param {number} height */
export function rgbaCanvas(rgba, width, height) {
  const canvas = stableCanvas(width, height);
  const image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4).slice(), width, height);
  /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).putImageData(image, 0, 0);
  return canvas;
}

/**
 * A copy of part of a picture with every pixel's colour replaced by `colour`, keeping its
 * alpha (made steeper by `gamma` when given).
 * @param {CanvasImageSource} source @param {number} sx @param {number} sy @param {number} w @param {number} h
 * @param {string} colour @param {number} [gamma]
 */
export function tintedCopy(source, sx, sy, w, h, colour, gamma = 1) {
  const canvas = stableCanvas(w, h);
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d', { willReadFrequently: gamma !== 1 }));
  ctx.drawImage(source, sx, sy, w, h, 0, 0, w, h);
  if (gamma !== 1) {
    const image = ctx.getImageData(0, 0, w, h);
    for (let i = 3; i < image.data.length; i += 4) image.data[i] = Math.round(255 * (image.data[i] / 255) ** gamma);
    ctx.putImageData(image, 0, 0);
  }
  ctx.globalCompositeOperation = 'source-in';
  ctx.fillStyle = colour;
  ctx.fillRect(0, 0, w, h);
  return canvas;
}

/** @param {number[]} rgb */
export const cssColour = (rgb) => `rgb(${rgb[0]},${rgb[1]},${rgb[2]})`;
