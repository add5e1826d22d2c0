import { prefStore } from '../shell/pref-store.js';

/**
 * The settings of the arena's heads-up display, as data: key (without the "cv." prefix that the
 * settings store adds), default text, label, title and, for a choice, its values.
 * @typedef {{ key: string, fallback: string, label: string, title: string, choices?: readonly (readonly [string, string])[] }} HudSettingRow
 * @typedef {Pick<typeof prefStore, 'get' | 'set'>} Prefs
 */

const HIT_TEXT_TITLE = '"You hit Bob" / "Bob hit you" / "You healed Bob" briefly under the crosshair (off by default; Classic shows it low in the view unless F1\'s Hit text position says Crosshair)';

/** @type {readonly HudSettingRow[]} */
export const HUD_SETTINGS = Object.freeze([
  { key: 'hud.hitMarker', fallback: '1', label: 'Hit marker', title: 'The crosshair flashes an X when your spell hits (ember for a kill, cyan for a heal on a teammate)' },
  { key: 'hud.killBanners', fallback: '1', label: 'Kill banners', title: '"You slew Bob" (and Double kill, Triple kill...) at the top when you kill; "Slain by Bob" when you die. Each kill restarts the six-second multi-kill window.' },
  { key: 'hud.spreeNews', fallback: '1', label: 'Spree announcements', title: 'Show a feed line when another player reaches a killing spree tier' },
  { key: 'hud.hitSound', fallback: '0', label: 'Hit sound', title: 'A short, quiet tick when your spell hits (off by default)' },
  { key: 'hud.hitText', fallback: '0', label: 'Hit text', title: HIT_TEXT_TITLE },
  { key: 'hud.hitTextSize', fallback: 'medium', label: 'Hit text size', title: 'How big the hit text under the crosshair is', choices: [['small', 'Small'], ['medium', 'Medium'], ['large', 'Large']] },
  { key: 'hud.hitTextPosition', fallback: 'bottom', label: 'Hit text position', title: '', choices: [['bottom', 'Bottom'], ['crosshair', 'Crosshair']] },
  { key: 'hud.healMissText', fallback: '1', label: 'Show heal-miss text', title: 'A brief "Missed" near the crosshair when your Heal Other has nobody to land on (no cast sound plays for a miss)' },
  { key: 'hud.damageFlash', fallback: '1', label: 'Damage flash', title: 'A red tint at the screen\'s edges when someone hurts you' },
  { key: 'hud.banners', fallback: '1', label: 'Event banners', title: 'A short line under these buttons when a shrine falls or is restored, or an orb is captured' },
  { key: 'hud.wallCount', fallback: '1', label: 'Show wall counter', title: '"Walls 2 / 3" while you have spell walls up: how many of yours stand and the most you can have - at the most, your next wall replaces your oldest (on by default)' },
  { key: 'hud.classicVials', fallback: '0', label: 'Health bars', title: 'Hybrid\'s arena: your health, fatigue, spell points and ley as Modern\'s bars under the spell bar, or as Classic\'s four tall vials beside it.', choices: [['0', 'Modern'], ['1', 'Classic vials']] },
  { key: 'hud.infoDock', fallback: '0', label: 'Info box', title: 'The box at the top left (arena, position, time left, frame rate): shown, or docked as a tab at the left edge', choices: [['0', 'Shown'], ['1', 'Docked at the left edge']] },
  { key: 'hud.funExpPops', fallback: '1', label: 'Fun exp pops', title: '' },
  { key: 'vials', fallback: 'original', label: 'Vial colours', title: '', choices: [['original', 'Original'], ['oldschool', 'Old school']] },
  { key: 'minimap', fallback: '{"on":true,"size":"m","rotate":false}', label: 'Minimap', title: 'The arena map in the bottom right corner (hidden on a phone\'s screen)' },
  { key: 'hud.resistFx', fallback: '1', label: 'Show resists and armour on targets', title: 'A faint tint in the element\'s colour on a player wearing a Resist or an Armor (armour also glints at its edges), a purple ring over one with Target Resist, and a flash in that colour when your hit is resisted - stronger for higher ranks (on by default)' },
  { key: 'modernBeta', fallback: '0', label: 'New Modern layout (beta)', title: '' },
  { key: 'dm.banner', fallback: '1', label: 'DM banners', title: 'A small banner for a few seconds when a player sends you a private message (/dm Name message). The purple chat line always shows.' },
  {
    key: 'hud.expNumbers', fallback: '', label: 'Experience numbers', choices: [['hover', 'On hover'], ['always', 'Always']],
    title: 'The experience bar\'s numbers (this level\'s experience and the next level\'s): shown always, or only under the pointer (tap the bars on a phone). Always by default in Hybrid, on hover in Modern.',
  },
  { key: 'view.reduceDark', fallback: '0', label: 'Reduce darkness effects', title: 'Night arenas and the Halloween blackout get at most half as dark, never below a brighter floor, and without the flicker' },
  { key: 'guildNames', fallback: 'tag', label: 'Guild names', title: '', choices: [['none', 'None'], ['tag', 'Tag'], ['full', 'Full']] },
].map((row) => Object.freeze(row)));

/** The short label of the resist marks' switch. */
export const RESIST_FX_SHORT_LABEL = 'Resists & armour';

const ROWS = new Map(HUD_SETTINGS.map((row) => [row.key, row]));

/** @param {string} key */
function rowOf(key) {
  const row = ROWS.get(key);
  if (!row) throw new RangeError(`not a heads-up display setting: ${key}`);
  return row;
}

/**
 * The settings over the page's settings store. A change is written at once, kept in memory (so
 * a blocked storage still keeps it for the page's life) and told to every listener.
 */
export class HudSettings {
  /** @type {Map<string, string>} */
  #changed = new Map();
  /** @type {Set<(key: string) => void>} */
  #listeners = new Set();

  /** @param {Prefs} prefs */
  constructor(prefs) {
    this.prefs = prefs;
  }

  /**
   * The stored text, or the default when none is stored.
   * @param {string} key
   */
  text(key) {
    const row = rowOf(key);
    const kept = this.#changed.get(key);
    if (kept !== undefined) return kept;
    const stored = this.prefs.get(key);
    return stored === '' ? row.fallback : stored;
  }

  /**
   * A switch: on unless stored "0" for those on by default, on only when stored "1" for
   * those off by default.
   * @param {string} key
   */
  on(key) {
    const text = this.text(key);
    return rowOf(key).fallback === '1' ? text !== '0' : text === '1';
  }

  /**
   * A choice: the stored value when it is one of the choices, else the default.
   * @param {string} key
   */
  choice(key) {
    const row = rowOf(key);
    const text = this.text(key);
    return row.choices?.some(([value]) => value === text) ? text : row.fallback;
  }

  /**
   * @param {string} key
   * @param {string} text
   */
  set(key, text) {
    rowOf(key);
    this.prefs.set(key, text);
    this.#changed.set(key, text);
    for (const listener of [...this.#listeners]) listener(key);
  }

  /**
   * @param {(key: string) => void} listener called with the changed key
   * @returns {() => void} removes the listener
   */
  subscribe(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }
}

/** The page's one set of heads-up display settings, shared by the settings pages and the arena. */
export const hudSettings = new HudSettings(prefStore);

/**
 * Whether the experience bar's numbers always show: as stored, else always in Hybrid only.
 * @param {Pick<HudSettings, 'text'>} settings @param {string} mode the interface mode
 */
export function expNumbersAlways(settings, mode) {
  const stored = settings.text('hud.expNumbers');
  return stored === 'always' || (stored !== 'hover' && mode === 'hybrid');
}

/**
 * Whether the new Modern layout is on: the player's setting and the server's allowance
 * ("cv.modernBetaMode": "all", or "admins" for an administrator).
 * @param {HudSettings} settings
 * @param {string} serverMode
 * @param {boolean} admin
 */
export function modernBetaOn(settings, serverMode, admin) {
  return settings.text('modernBeta') === '1' && (serverMode === 'all' || (serverMode === 'admins' && admin));
}
