export { STAGES, LoadingModel, enhancedArtState } from './loading-model.js';
export { LOADING_EVENT, dispatchLoading } from './loading-event.js';
export { ArenaLoadingPanel, artText } from './arena-loading-panel.js';
export { ArtPrefetch } from './art-prefetch.js';
export { MapPrefetch } from './map-prefetch.js';
export { isSlowConnection } from './connection-speed.js';
export { arenaBusy, pageArtPrefetch, setSpellEffectsArt, wantedArt } from './page-art.js';
