export { CanvasRecorder } from './canvas-recorder.js';
export { markStableCanvas, countCanvasRedraw, imageState } from './image-stability.js';
export { memoDraw, recorderOf, registerRecorder } from './recorder-registry.js';
