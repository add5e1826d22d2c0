import { pageStorage, readKey, writeKey } from '../shell/page-storage.js';

/**
 * The GPU renderer's look, "cv.graphics": "enhanced" (smooth light), "classic" (light in
 * steps) and "low" (stippled see-through, 40 cells of draw distance, 75 % size). Without a valid
 * stored value, the Classic arena look gets "classic" and the Modern one "enhanced".
 *
 * @typedef {'enhanced' | 'classic' | 'low'} GraphicsValue
 * @typedef {{ value: GraphicsValue, label: string, tip: string, smoothLight: boolean, stipple: boolean,
 *   drawDistanceCells: number, bufferScale: string | null }} GraphicsProfile
 */

const KEY = 'cv.graphics';

/** @type {Readonly<Record<GraphicsValue, Readonly<GraphicsProfile>>>} */
export const GRAPHICS_PROFILES = Object.freeze({
  enhanced: Object.freeze({
    value: 'enhanced', label: 'Enhanced',
    tip: 'Smooth lighting: light fades evenly across floors and walls, and mages are lit where they stand, pixel by pixel (GPU renderer)',
    smoothLight: true, stipple: false, drawDistanceCells: Infinity, bufferScale: null,
  }),
  classic: Object.freeze({
    value: 'classic', label: 'Classic', tip: 'The original look: light in squares and steps, one light level for a whole mage',
    smoothLight: false, stipple: false, drawDistanceCells: Infinity, bufferScale: null,
  }),
  low: Object.freeze({
    value: 'low', label: 'Low',
    tip: 'For a slow graphics chip: the Classic look at 75% size, ghosts and glass stippled instead of see-through, and nothing drawn past 40 squares',
    smoothLight: false, stipple: true, drawDistanceCells: 40, bufferScale: '75',
  }),
});

/** @type {Set<(value: GraphicsValue) => void>} */
const listeners = new Set();

/** @param {unknown} value @returns {value is GraphicsValue} */
function isGraphicsValue(value) {
  return value === 'enhanced' || value === 'classic' || value === 'low';
}

/**
 * @param {'modern' | 'classic'} arenaLook the interface mode's arena look
 * @param {import('../shell/page-storage.js').StorageSource} [source]
 * @returns {GraphicsValue}
 */
export function graphicsSetting(arenaLook, source = pageStorage) {
  const stored = readKey(source, KEY);
  if (isGraphicsValue(stored)) return stored;
  return arenaLook === 'classic' ? 'classic' : 'enhanced';
}

/** @param {GraphicsValue} value @param {import('../shell/page-storage.js').StorageSource} [source] */
export function setGraphicsSetting(value, source = pageStorage) {
  if (!isGraphicsValue(value)) return;
  writeKey(source, KEY, value);
  for (const listener of [...listeners]) listener(value);
}

/** @param {(value: GraphicsValue) => void} listener @returns {() => void} unsubscribes */
export function onGraphicsSettingChange(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
