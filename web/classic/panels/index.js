export { ClassicLoadoutsPanel } from './loadouts-panel.js';
export { LoadoutChoices } from './loadout-choices.js';
