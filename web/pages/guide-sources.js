/**
 * What the guide reads from parts of the client that register it: the gamepad's buttons, the
 * arena types of the game's mode table and the controls settings. Until one is registered the
 * guide shows no rows for it, and "Change keys, gamepad and touch..." only closes the guide.
 * @typedef {{ name: string, shortName: string, rules: readonly string[] }} ArenaType
 * @typedef {(options: { classic: boolean }) => void} SettingsOpener
 */

const sources = {
  /** @type {() => readonly (readonly [string, string])[]} */
  gamepadRows: () => [],
  /** @type {() => readonly ArenaType[]} */
  arenaTypes: () => [],
  /** @type {SettingsOpener | null} */
  controlsSettings: null,
};

/** @param {() => readonly (readonly [string, string])[]} read the gamepad's [button, does] rows */
export function registerGamepadRows(read) {
  sources.gamepadRows = read;
}

/** @param {() => readonly ArenaType[]} read every playable arena type */
export function registerArenaTypes(read) {
  sources.arenaTypes = read;
}

/** @param {SettingsOpener} open */
export function registerControlsSettings(open) {
  sources.controlsSettings = open;
}

export const gamepadRows = () => sources.gamepadRows();
export const arenaTypes = () => sources.arenaTypes();

/** @param {{ classic: boolean }} options */
export function openControlsSettings(options) {
  sources.controlsSettings?.(options);
}
