// The render worker: its own copy of the arena, loaded from the game files at "/game", and of
// the CPU renderer, casting the strips of columns the page asks for.
import { loadArena } from '../arena/load-arena.js';
import { GameFileStore } from '../gamefiles/game-file-store.js';
import { RenderWorkerCore } from './render-worker-core.js';

const scope = /** @type {DedicatedWorkerGlobalScope} */ (/** @type {unknown} */ (self));
const core = new RenderWorkerCore({
  load: (gridId) => loadArena(new GameFileStore({ base: '/game', listing: 'manifest' }), gridId),
  post: (message, transfer = []) => scope.postMessage(message, transfer),
  canvas: typeof OffscreenCanvas === 'function' ? /** @type {any} */ (new OffscreenCanvas(1, 1)) : null,
});
scope.onmessage = (event) => core.handle(event.data);
