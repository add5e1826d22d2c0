export { ClassicStage, liveStages } from './classic-stage.js';
export { classicLayout, layoutToLocal, centreOffset, LOGICAL_W, LOGICAL_H } from './classic-layout.js';
export { classicCuts } from './classic-cuts.js';
export { CrispImages } from './crisp-images.js';
