import { notifyGameDataRetry } from './game-data-retry.js';
import { GameFileStore } from './game-file-store.js';

/** The page's one store of game files. */
export const gameFiles = new GameFileStore({ base: '/game', listing: 'manifest' });
gameFiles.onRetry = notifyGameDataRetry;
