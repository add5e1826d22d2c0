import { pageStorage, readKey, removeKey, writeKey } from './page-storage.js';

/**
 * The Modern arena's renderer, "cv.render": "auto" (stored by removing the key), "gpu" or "cpu".
 * @typedef {'auto' | 'gpu' | 'cpu'} RendererChoice
 */

const KEY = 'cv.render';

export const RENDERER_CHOICES = Object.freeze([
  { value: 'auto', label: 'Auto', tip: 'The GPU renderer where this device has hardware WebGL2 (when the server offers it to you), else the CPU renderer' },
  { value: 'gpu', label: 'GPU', tip: 'The GPU (WebGL2) renderer: much less work for the processor, a true perspective looking up and down' },
  { value: 'cpu', label: 'CPU', tip: "The original's column renderer, on every device" },
]);

/** @type {Set<(choice: RendererChoice) => void>} */
const listeners = new Set();

/** @param {import('./page-storage.js').StorageSource} [source] @returns {RendererChoice} */
export function rendererSetting(source = pageStorage) {
  const stored = readKey(source, KEY);
  return stored === 'gpu' || stored === 'cpu' ? stored : 'auto';
}

/**
 * @param {RendererChoice} choice
 * @param {import('./page-storage.js').StorageSource} [source]
 */
export function setRendererSetting(choice, source = pageStorage) {
  const value = choice === 'gpu' || choice === 'cpu' ? choice : 'auto';
  if (value === 'auto') removeKey(source, KEY);
  else writeKey(source, KEY, value);
  for (const listener of [...listeners]) listener(value);
}

/** @param {(choice: RendererChoice) => void} listener @returns {() => void} unsubscribes */
export function onRendererSettingChange(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
