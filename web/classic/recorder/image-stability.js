/**
 * Which image sources the recorder may keep in a remembered frame: image bitmaps, loaded
 * image elements, and canvases the Classic code marks as stable or counts the redraws of.
 */

/** @type {WeakSet<object>} */
const stable = new WeakSet();
/** @type {WeakMap<object, number>} */
const generations = new WeakMap();

/** A canvas whose pixels never change once drawn. @param {object} canvas */
export function markStableCanvas(canvas) {
  stable.add(canvas);
  return canvas;
}

/** A canvas that was drawn again: draws of it in the next frame differ. @param {object} canvas */
export function countCanvasRedraw(canvas) {
  generations.set(canvas, (generations.get(canvas) ?? 0) + 1);
  return canvas;
}

/**
 * The source's generation (0 for a stable one) or why the frame cannot be remembered.
 * @param {any} source
 * @returns {{ generation: number, reason: string | null }}
 */
export function imageState(source) {
  if (typeof ImageBitmap !== 'undefined' && source instanceof ImageBitmap) return { generation: 0, reason: null };
  if (typeof HTMLImageElement !== 'undefined' && source instanceof HTMLImageElement) {
    return source.complete && source.naturalWidth > 0 ? { generation: 0, reason: null } : { generation: 0, reason: 'image-loading' };
  }
  if (typeof HTMLCanvasElement !== 'undefined' && source instanceof HTMLCanvasElement) {
    if (stable.has(source)) return { generation: 0, reason: null };
    const generation = generations.get(source);
    if (generation !== undefined) return { generation, reason: null };
    const tag = source.dataset?.tag;
    return { generation: 0, reason: `canvas:${tag || `untagged ${source.width}x${source.height}`}` };
  }
  if (typeof OffscreenCanvas !== 'undefined' && source instanceof OffscreenCanvas) {
    return stable.has(source) ? { generation: 0, reason: null } : { generation: 0, reason: 'offscreen-canvas' };
  }
  return { generation: 0, reason: 'other-image' };
}
