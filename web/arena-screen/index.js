export { ArenaScreen } from './arena-screen.js';
export { ArenaInput } from './arena-input.js';
export { ArenaView } from './arena-view.js';
export { SessionRouting } from './session-routing.js';
export { HudFeed } from './hud-feed.js';
export { ArenaLines } from './arena-lines.js';
export { CharacterSheet } from './character-sheet.js';
export { enterArena } from './enter-arena.js';
