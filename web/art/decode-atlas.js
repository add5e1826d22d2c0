// Atlas images decoded by the browser: without premultiplied alpha or colour conversion,
// drawn on an off-screen canvas (or a page canvas) and read back as RGBA.

/**
 * @param {Uint8Array} bytes
 * @param {'webp' | 'png'} codec
 * @returns {Promise<import('./rgba-frame.js').Atlas>}
 */
export async function decodeAtlas(bytes, codec) {
  const bitmap = await createImageBitmap(new Blob([bytes], { type: `image/${codec}` }), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  try {
    const { width, height } = bitmap;
    const canvas = typeof OffscreenCanvas === 'function'
      ? new OffscreenCanvas(width, height)
      : typeof document === 'object' ? Object.assign(document.createElement('canvas'), { width, height }) : null;
    const context = /** @type {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D | null} */ (canvas?.getContext('2d', { willReadFrequently: true }) ?? null);
    if (!context) throw new Error('no 2D context');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, width, height, { colorSpace: 'srgb' }).data;
    return { width, height, rgba: new Uint8Array(data.buffer, data.byteOffset, data.byteLength) };
  } finally {
    bitmap.close();
  }
}
