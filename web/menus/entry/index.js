export { ArenaFileCache } from './arena-file-cache.js';
export { arenaFilesLoader } from './arena-files.js';
export { EntryRefused, makeEnterArena, entryMap, opensFirst, titleOf } from './enter-arena.js';
export { makeOpenArenaScreen, nextRoundText } from './arena-hand-over.js';
export { enterArena, loadArenaFiles, openArenaScreen, mapPrefetch, provideArenaScreen, setEntryPlaces } from './page-entry.js';
