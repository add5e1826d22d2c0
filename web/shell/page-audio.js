import { AudioEngine } from '../audio/index.js';
import { derivedGameData, gameFiles } from '../gamefiles/index.js';
import { systemClock } from '../session/clock.js';
import { pageKeyStore } from './page-storage.js';

/**
 * The page's one sound engine: made at the first use, its hooks (unlock at the first input,
 * the M key, the hint) installed once by the page, the game's files read only while they are
 * allowed, and the screens' songs.
 */

/** @type {AudioEngine | null} */
let engine = null;
/** @type {() => boolean} */
let allowed = () => true;

/** The page's sound engine, made at the first call. */
export function pageAudio() {
  if (engine) return engine;
  engine = new AudioEngine({
    createContext: () => new AudioContext(),
    storage: pageKeyStore,
    timers: {
      setTimeout: (run, ms) => setTimeout(run, ms),
      clearTimeout: (id) => clearTimeout(id),
      setInterval: (run, ms) => setInterval(run, ms),
      clearInterval: (id) => clearInterval(id),
      now: () => systemClock.now(),
    },
    files: gameFiles,
    tableSource: () => derivedGameData('sounds'),
    filesAllowed: () => allowed(),
    fetch: (...args) => globalThis.fetch(...args),
  });
  return engine;
}

/** @param {AudioEngine} audio */
function loadTable(audio) {
  if (!allowed() || audio.table !== null || tableLoading) return;
  tableLoading = true;
  audio.load().catch((error) => console.warn(`The sound table could not be read: ${error?.message ?? error}`)).finally(() => {
    tableLoading = false;
  });
}

let tableLoading = false;

/** The engine with its sound table, for an arena. */
export function arenaAudio() {
  const audio = pageAudio();
  loadTable(audio);
  return audio;
}

/**
 * Installs the engine's page hooks once, with the test whether the game's files may be read.
 * @param {Document} document @param {() => boolean} filesAllowed
 */
export function installPageAudio(document, filesAllowed) {
  allowed = filesAllowed;
  return pageAudio().install(document);
}

/** The sign-in state changed: the music decides again, and the table loads once files are allowed. */
export function pageFilesChanged() {
  const audio = pageAudio();
  audio.filesChanged();
  loadTable(audio);
}

/** A screen's song by its name, or silence. @param {string | null} name */
export function playMusic(name) {
  pageAudio().music(name ? { name } : null);
}
