import { ClassicLoadoutsPanel } from '../classic/panels/index.js';
import { sizedKeys } from '../menus/rules/index.js';
import { effectiveKeys } from './sheet-panels.js';

/**
 * The Classic loadouts panel in a Classic arena, over the HUD: opened by the spells tab's
 * "Loadouts >". The arena's bar is saved with every change, so nothing is left unsaved; a
 * loaded loadout becomes the readied spells at once.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 * @typedef {import('../classic/hud/index.js').ClassicArenaHud} ClassicArenaHud
 */

/**
 * @param {ArenaScreen} screen @param {ClassicArenaHud} hud
 * @returns {ClassicLoadoutsPanel}
 */
export function arenaLoadouts(screen, hud) {
  return new ClassicLoadoutsPanel(hud.kit, hud.stage, {
    client: screen.session,
    slot: screen.context.slot ?? 0,
    readied: () => sizedKeys(screen.spellKeys, screen.usableSlots().length),
    wouldReady: (keys) => effectiveKeys(screen, keys),
    spellName: (key) => screen.spellBook?.get(key)?.name ?? `#${key}`,
    unsaved: () => false,
    loaded: (keys) => {
      screen.spellKeys = keys.slice();
      if (screen.character) screen.character.spellKeys = keys.map((spell) => ({ spell }));
      screen.refreshHud(performance.now(), true);
    },
    clearAll: () => {
      void screen.sheet.assign(sizedKeys([], screen.usableSlots().length));
    },
  });
}
