import { openWrapUp } from '../../hud/index.js';
import { loadArena } from '../../arena/index.js';
import { derivedGameData, gameFiles, onGameDataRetry } from '../../gamefiles/index.js';
import { spellBook } from '../spell-book-data.js';
import { systemClock } from '../../session/clock.js';
import { ArenaLoadingPanel, MapPrefetch, arenaBusy, enhancedArtState, isSlowConnection, pageArtPrefetch, wantedArt } from '../../shell/loading/index.js';
import { showNotice } from '../../shell/notice.js';
import { arenaAudio } from '../../shell/page-audio.js';
import { page } from '../../shell/page-state.js';
import { mountScreen } from '../../shell/screens.js';
import { ArenaFileCache } from './arena-file-cache.js';
import { arenaFilesLoader } from './arena-files.js';
import { makeOpenArenaScreen } from './arena-hand-over.js';
import { makeEnterArena } from './enter-arena.js';

/**
 * The page's arena entry: the one file cache, the loading panel, the spell book and sounds
 * from the derived data, and the arena screen that the page is given.
 * @typedef {import('./arena-hand-over.js').ArenaScreenBuilder} ArenaScreenBuilder
 */

/** @type {ArenaScreenBuilder | null} */
let screenBuilder = null;

/** The arena screen the entry hands over to. @param {ArenaScreenBuilder | null} builder */
export function provideArenaScreen(builder) {
  screenBuilder = builder;
}

/**
 * @type {{ showTavern: (message: string) => void, goToSignIn: (message: string) => void, classic: () => boolean,
 *   classicKit: (() => Promise<any>) | null }}
 */
const places = { showTavern: () => {}, goToSignIn: () => {}, classic: () => false, classicKit: null };

/**
 * Where leaving an arena goes, and whether the entry runs in the Classic interface with its
 * kit: set once by the page.
 * @param {Partial<typeof places>} targets
 */
export function setEntryPlaces(targets) {
  Object.assign(places, targets);
}

const cache = new ArenaFileCache({ load: arenaFilesLoader({ store: gameFiles, loadArena }), now: () => systemClock.now() });

/**
 * @param {number} map
 * @param {{ rotation?: boolean, listener?: (progress: any) => void }} [options]
 */
export const loadArenaFiles = (map, options) => cache.get(map, options);

export const mapPrefetch = new MapPrefetch({
  load: (map) => loadArenaFiles(map),
  slow: () => isSlowConnection(),
  arenaLoading: () => arenaBusy.held() || cache.loading(),
});

const current = () => ({ character: page.character, slot: page.slot });

export const openArenaScreen = makeOpenArenaScreen({
  get client() {
    return page.currentClient;
  },
  current,
  builder: () => screenBuilder,
  audio: () => arenaAudio(),
  mount: (...nodes) => mountScreen(...nodes),
  setPlace: (place, arena) => {
    page.place = /** @type {any} */ (place);
    page.arena = arena;
  },
  showTavern: (message) => {
    page.arena = null;
    places.showTavern(message);
  },
  goToSignIn: (message) => {
    page.arena = null;
    places.goToSignIn(message);
  },
  showWrapUp: (stay) => {
    const close = openWrapUp(stay, { buttons: [{ label: 'Continue', primary: true, action: () => close() }] });
  },
  prefetchMap: (map) => {
    if (!isSlowConnection()) loadArenaFiles(map, { rotation: true }).catch(() => {});
  },
  showNotice: (text) => {
    const element = showNotice(text, 60000);
    return { close: () => element.remove() };
  },
  enterArena: (listing, team) => enterArena(listing, team),
});

/** @type {ReturnType<typeof makeEnterArena>} */
export const enterArena = (listing, team, options) => makeEnterArena({
  client: page.currentClient,
  clock: systemClock,
  loadArenaFiles: (map, fileOptions) => loadArenaFiles(map, fileOptions),
  spellBook,
  sounds: () => derivedGameData('sounds'),
  classicKit: places.classic() ? places.classicKit : null,
  makePanel: (panelOptions) => new ArenaLoadingPanel(panelOptions),
  artState: () => enhancedArtState(pageArtPrefetch.status(), wantedArt()),
  busy: arenaBusy,
  onRetry: (listener) => onGameDataRetry(() => listener()),
  confirm: (text) => Promise.resolve(globalThis.confirm(text)),
  current,
  openArenaScreen,
  classic: places.classic(),
})(listing, team, options);
