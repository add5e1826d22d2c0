import { prefStore } from '../shell/pref-store.js';

/**
 * The crosshair's colour and size, kept as "cv.crosshair.colour" and "cv.crosshair.size".
 * "original" is the display's own colour (white, green over an ally); "team" is the player's
 * team colour. Both displays draw from `crosshairLook`.
 * @typedef {{ get: (name: string) => string, set: (name: string, text: string) => void }} Prefs
 * @typedef {{ colour: string, size: number }} CrosshairLook
 */

export const CROSSHAIR_COLOURS = Object.freeze([
  { value: 'original', label: 'Original', ink: '' },
  { value: 'team', label: 'Team colour', ink: '' },
  { value: 'white', label: 'White', ink: '#ffffff' },
  { value: 'black', label: 'Black', ink: '#000000' },
  { value: 'red', label: 'Red', ink: '#ff3b30' },
  { value: 'green', label: 'Green', ink: '#3ddc4a' },
]);

export const CROSSHAIR_SIZES = Object.freeze([
  { value: '0.5', label: '0.5x' }, { value: '1', label: '1x' }, { value: '1.5', label: '1.5x' }, { value: '2', label: '2x' },
]);

/** @param {Prefs} prefs @returns {CrosshairLook} a stored value that is not one of the choices gives the default */
export function crosshairLook(prefs) {
  const colour = prefs.get('crosshair.colour');
  const size = prefs.get('crosshair.size');
  return {
    colour: CROSSHAIR_COLOURS.some((choice) => choice.value === colour) ? colour : 'original',
    size: CROSSHAIR_SIZES.some((choice) => choice.value === size) ? Number(size) : 1,
  };
}

/**
 * The crosshair's ink: a fixed colour, the team's, or none for the display's own.
 * @param {CrosshairLook} look @param {string} teamInk
 */
export function crosshairInk(look, teamInk) {
  if (look.colour === 'team') return teamInk;
  return CROSSHAIR_COLOURS.find((choice) => choice.value === look.colour)?.ink ?? '';
}

/**
 * The size as a scale that keeps the 22-pixel crosshair's lines on whole device pixels.
 * @param {number} size @param {number} ratio the device pixel ratio
 */
export function crosshairScale(size, ratio) {
  const pixels = ratio > 0 && Number.isFinite(ratio) ? ratio : 1;
  return Math.max(1, Math.round(22 * size * pixels)) / pixels / 22;
}

/**
 * The page's crosshair: changes go to the store and to every listener (the page's style).
 */
export class CrosshairSetting {
  /** @type {Set<(look: CrosshairLook) => void>} */
  #listeners = new Set();

  /** @param {Prefs} prefs */
  constructor(prefs) {
    this.prefs = prefs;
  }

  get() {
    return crosshairLook(this.prefs);
  }

  /** @param {{ colour?: string, size?: string }} change */
  set({ colour, size }) {
    if (colour !== undefined) this.prefs.set('crosshair.colour', colour);
    if (size !== undefined) this.prefs.set('crosshair.size', size);
    const look = this.get();
    for (const listener of [...this.#listeners]) listener(look);
  }

  /** @param {(look: CrosshairLook) => void} listener @returns {() => void} */
  subscribe(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }
}

/** The page's one crosshair setting. */
export const crosshairSetting = new CrosshairSetting(prefStore);
