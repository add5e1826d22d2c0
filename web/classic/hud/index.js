export { ClassicArenaHud } from './classic-arena-hud.js';
export { vialHeight } from './classic-vials.js';
export { hudLayout, WIDE_EXTRA_HEIGHT } from './hud-layout.js';
export { loadClassicMap } from './hud-map.js';
export { HudSettingsOverlay } from './settings-overlay.js';
