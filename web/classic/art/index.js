export { ClassicArt, ART_FAILED_TEXT, stateFrame } from './classic-art.js';
export { readArtPack, assetKey, assetProblem, artLevel } from './art-pack.js';
export { OWN_CONTROLS, CONTROLS_BY_ID, KNOWN_CONTROLS, CONTROL_STATES, STATE_FALLBACKS } from './own-controls.js';
export { drawOwnControl } from './own-control-drawing.js';
