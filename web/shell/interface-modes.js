import { readKey, writeKey } from './page-storage.js';

/**
 * The four interface modes: which screens the menus use and which display the arena uses.
 * @typedef {'modern' | 'classic' | 'classic-wide' | 'hybrid'} Mode
 * @typedef {'modern' | 'classic'} Look
 * @typedef {{ mode: Mode, label: string, toggleLabel: string, description: string, menu: Look, arena: Look }} ModeEntry
 */

/** @type {readonly ModeEntry[]} */
export const INTERFACE_MODES = Object.freeze([
  {
    mode: 'modern', label: 'Modern', toggleLabel: 'Modern',
    description: 'Modern: full-window screens and HUD everywhere', menu: 'modern', arena: 'modern',
  },
  {
    mode: 'classic', label: 'Classic', toggleLabel: 'Classic (retail 640x480)',
    description: 'Classic: the original 640x480 screens everywhere', menu: 'classic', arena: 'classic',
  },
  {
    mode: 'classic-wide', label: 'Classic Wide', toggleLabel: 'Classic Wide (widescreen arena)',
    description: 'Classic Wide: the original screens, the arena and tavern as wide as the window',
    menu: 'classic', arena: 'classic',
  },
  {
    mode: 'hybrid', label: 'Hybrid', toggleLabel: 'Hybrid (Classic menus, Modern arena)',
    description: 'Hybrid: Classic menus and tavern, Modern full-window arena', menu: 'classic', arena: 'modern',
  },
].map((entry) => Object.freeze(/** @type {ModeEntry} */ (entry))));

export const MODE_KEY = 'cv.ui';
export const ALT_MODE_KEY = 'cv.ui.alt';

/** @param {unknown} mode */
export function isMode(mode) {
  return INTERFACE_MODES.some((entry) => entry.mode === mode);
}

/** @param {Mode} mode */
export function modeEntry(mode) {
  return /** @type {ModeEntry} */ (INTERFACE_MODES.find((entry) => entry.mode === mode));
}

/**
 * A stored "cv.ui": anything but the four modes counts as Modern.
 * @param {string | null} text
 * @returns {Mode}
 */
export function storedMode(text) {
  return isMode(text) ? /** @type {Mode} */ (text) : 'modern';
}

/**
 * A stored "cv.ui.alt": anything but Hybrid or Classic Wide counts as Classic.
 * @param {string | null} text
 * @returns {Mode}
 */
export function storedAltMode(text) {
  return text === 'hybrid' || text === 'classic-wide' ? text : 'classic';
}

/**
 * @param {Mode} mode
 * @param {'menu' | 'arena'} place
 * @returns {Look}
 */
export function lookFor(mode, place) {
  const entry = modeEntry(mode);
  return place === 'arena' ? entry.arena : entry.menu;
}

/**
 * Where F10 goes: Modern to the alt mode, every other mode to Modern.
 * @param {Mode} mode
 * @param {Mode} alt
 * @returns {Mode}
 */
export function toggleTarget(mode, alt) {
  if (mode !== 'modern') return 'modern';
  return alt === 'hybrid' || alt === 'classic-wide' ? alt : 'classic';
}

/**
 * The mode a first visit gets, or null when nothing is to be written.
 * @param {{ stored: string | null, returning: boolean, touch: boolean, automated: boolean }} facts
 * @returns {Mode | null}
 */
export function firstRunDecision({ stored, returning, touch, automated }) {
  if (isMode(stored) || automated) return null;
  return returning || touch ? 'modern' : 'hybrid';
}

/**
 * The current mode: read once from the storage, then kept in memory; changes are stored and
 * announced to the listeners.
 */
export class InterfaceModes {
  /** @param {import('./page-storage.js').StorageSource} source */
  constructor(source) {
    this.source = source;
    /** @type {Mode | null} */
    this.current = null;
    /** @type {Set<(mode: Mode) => void>} */
    this.listeners = new Set();
  }

  /** @returns {Mode} */
  mode() {
    if (this.current === null) this.current = storedMode(readKey(this.source, MODE_KEY));
    return this.current;
  }

  /** @returns {Mode} the stored alt mode, the target of F10 from Modern */
  altMode() {
    return storedAltMode(readKey(this.source, ALT_MODE_KEY));
  }

  /** @param {Mode} mode */
  set(mode) {
    if (!isMode(mode)) throw new TypeError(`unknown interface mode ${JSON.stringify(mode)}`);
    const before = this.mode();
    if (mode === before) return;
    this.current = mode;
    writeKey(this.source, MODE_KEY, mode);
    writeKey(this.source, ALT_MODE_KEY, mode === 'modern' ? before : mode);
    for (const listener of [...this.listeners]) listener(mode);
  }

  /**
   * @param {(mode: Mode) => void} listener
   * @returns {() => void} unsubscribes
   */
  subscribe(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** @returns {Look} */
  menuLook() {
    return lookFor(this.mode(), 'menu');
  }
}
