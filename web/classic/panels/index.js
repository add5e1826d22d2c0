export { ClassicLoadoutsPanel } from './loadouts-panel.js';
export { LoadoutChoices } from './loadout-choices.js';
export { ClassicLooksPanel, ClassicSkinsPanel } from './wardrobe-panel.js';
export { GRID, wardrobeRows, gridCaption, detailLine, movedSelection, gridTop } from './wardrobe-grid.js';
