import { CHARMAN_TEXTURES, ClassicManagerScreen } from '../character/manager-screen.js';
import { CREATE_TEXTURES, ClassicCreateScreen } from '../character/create-screen.js';
import { ClassicKit, TEXTURES } from '../kit/classic-kit.js';
import { ClassicStage } from '../stage/classic-stage.js';
import { settingsLinks } from '../settings/settings-links.js';
import { ClassicSettingsPage } from '../settings/settings-page.js';
import { wideTavern } from '../settings/wide-tavern.js';
import { clickRegions } from './click-regions.js';
import { ClassicCreditsScreen } from './credits-screen.js';
import { failurePanel } from './failure-panel.js';
import { ClassicLoginScreen } from './login-screen.js';
import { ClassicScoresScreen } from './scores-screen.js';
import { requireTextures, screenFailure } from './screen-failure.js';
import { ClassicStudyScreen } from './study-screen.js';
import { ClassicTavernScreen } from './tavern-screen.js';
import { bannersFor, creditLinks, webLink } from './server-links.js';

/**
 * The Classic screens between matches on one stage: each `show` takes a new generation (a
 * screen still loading for an older one gives up), loads the screen's textures and shows it;
 * when they cannot be had, a panel says so and offers what can mend it.
 *
 * @typedef {import('../../shell/interface-modes.js').Mode} Mode
 * @typedef {import('../settings/settings-rows.js').SettingRow} SettingRow
 * @typedef {object} ClassicHost
 * @property {import('../../gamefiles/index.js').GameFileStore} store
 * @property {import('../art/classic-art.js').ClassicArt | null} art
 * @property {import('../rich-body-frames.js').BodyArtSource | null} [bodyArt] the looks' art and the experimental
 *   character sprites for the bodies
 * @property {import('../../art/skin-art.js').SkinArt | null} [skinArt] the spell skins' art for their swatches
 * @property {() => any} client the signed-in game client, or null
 * @property {() => { character: any, slot: number }} chosen the character playing in the tavern
 * @property {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs
 * @property {{ browser: boolean, user: string | null, kind: 'discord' | 'smoke' | 'local',
 *   start: (typed: { account: string, password: string }) => Promise<void>, signOut: () => void }} signIn
 * @property {(message: string) => void} signOut signs out and shows the sign-in screen with the message
 * @property {(message: string) => void} goToSignIn
 * @property {() => Mode} mode
 * @property {(mode: Mode) => void} setMode the page shell's interface switch
 * @property {() => boolean} smallTouch
 * @property {(node: Node, place: 'study' | 'tavern') => void} mount puts the stage on the page
 * @property {() => void} reload loads the page anew
 * @property {(character: any, slot: number) => Promise<void>} play enters the tavern with a character
 * @property {() => void} leaveTavern
 * @property {(listing: any, team: number) => Promise<void>} enterArena
 * @property {(listing: any) => void} [prefetchMap]
 * @property {(url: string) => void} openWeb opens an http(s) link, or a path of the page's own site, outside the page
 * @property {() => import('./server-links.js').ServerBanner[]} banners the server's banners, as last heard
 * @property {((section?: string) => void) | null} guide the how-to-play guide, at a section
 * @property {{ unseen: () => boolean, open: () => void } | null} whatsNew
 * @property {(facts: { character: string }) => SettingRow[]} settingsRows
 * @property {() => import('../../menus/menu-context.js').Panels} panels
 * @property {(name: string) => void} [music]
 */

const STUDY_TEXTURES = [TEXTURES.study, TEXTURES.click, TEXTURES.statueL, TEXTURES.statueM, TEXTURES.statueS, TEXTURES.arrows, TEXTURES.blank];
const TAVERN_TEXTURES = [
  TEXTURES.chat, TEXTURES.chatBtns, TEXTURES.chatTabs, TEXTURES.chatTeams, TEXTURES.arrows, TEXTURES.teamSymbols, TEXTURES.blank,
];
const SETTINGS_PANEL = { x: 120, y: 60, w: 400, h: 360 };
const GETTING_STARTED = '/getting-started';

export class ClassicScreens {
  /** @param {ClassicHost} host */
  constructor(host) {
    this.host = host;
    this.generation = 0;
    /** @type {ClassicStage | null} */
    this.stage = null;
    /** @type {ClassicKit | null} */
    this.kit = null;
    /** @type {import('./click-regions.js').ClickRegion[] | null} */
    this.menu = null;
    /** @type {HTMLElement | null} */
    this.panel = null;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
    this.wide = false;
    this.mounting = false;
    /** @type {string} */
    this.showing = '';
    /** @type {any} */
    this.screen = null;
    this.studySelected = -1;
    /** the banners closed on this page @type {Set<string>} */
    this.closedBanners = new Set();
    /** whether the tavern's Arch Magus Arena chip is folded on this page */
    this.godChipFolded = false;
  }

  panels() {
    return this.host.panels();
  }

  /** A link of the server: only an absolute web address leaves the page. @param {unknown} url */
  openLink(url) {
    const link = webLink(url);
    if (link !== null) this.host.openWeb(link);
  }

  /** The first-time guide: the step-by-step page of the game's own site, outside the page. */
  openGettingStarted() {
    this.host.openWeb(GETTING_STARTED);
  }

  /** The server's banners for a place, less those closed. @param {'login' | 'tavern'} place */
  bannersFor(place) {
    return bannersFor(this.host.banners(), place, this.closedBanners);
  }

  /** @param {string} id */
  closeBanner(id) {
    this.closedBanners.add(id);
    this.stage?.invalidate();
  }

  /** The credits' links from the server. */
  creditLinks() {
    return creditLinks(this.host.banners());
  }

  /** The one pending timer of the screens: a later call replaces it; a screen change clears it. @param {number} ms @param {() => void} run */
  later(ms, run) {
    this.#clearTimer();
    this.timer = setTimeout(() => {
      this.timer = null;
      run();
    }, ms);
  }

  #clearTimer() {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  #closePanel() {
    this.panel?.remove();
    this.panel = null;
  }

  /** @param {string} message @param {boolean} [isError] */
  showLogin(message = '', isError = false) {
    return this.#open({
      name: 'login', place: 'study', music: 'login', textures: [TEXTURES.dialog],
      build: (kit) => new ClassicLoginScreen(kit, this, { message, isError }),
      retry: () => this.showLogin(message, isError),
    });
  }

  /** @param {string} [message] @param {number} [select] the slot to select */
  showStudy(message = '', select = -1) {
    if (select >= 0) this.studySelected = select;
    return this.#open({
      name: 'study', place: 'study', music: 'characters', textures: STUDY_TEXTURES,
      build: async (kit) => {
        const client = this.host.client();
        if (!client) throw new Error('Not signed in.');
        const [slots, menu] = await Promise.all([client.slots(), this.#menu(kit)]);
        const shown = this.studySelected >= 0 && slots[this.studySelected] ? this.studySelected : -1;
        return new ClassicStudyScreen(kit, this, { message, slots, menu, selected: shown });
      },
      retry: () => this.showStudy(message, select),
    });
  }

  /** The menu's hot areas, read once from the click picture. @param {ClassicKit} kit */
  async #menu(kit) {
    if (!this.menu) {
      const click = await kit.texture(TEXTURES.click);
      this.menu = click?.picture.indices ? clickRegions({ width: click.width, height: click.height, pixels: click.picture.indices }) : [];
    }
    return this.menu;
  }

  /**
   * @param {any} character @param {number} slot @param {string} [message]
   * @param {{ ok?: boolean, tab?: 'spells' | 'research' }} [options]
   */
  showCharman(character, slot, message = '', { ok = true, tab } = {}) {
    this.studySelected = slot;
    return this.#open({
      name: 'charman', place: 'study', textures: CHARMAN_TEXTURES,
      build: (kit) => new ClassicManagerScreen(kit, this, { character, slot, message, ok, tab }),
      retry: () => this.showCharman(character, slot, message, { ok, tab }),
    });
  }

  /** @param {number} slot */
  showCreate(slot) {
    return this.#open({
      name: 'create', place: 'study', textures: CREATE_TEXTURES,
      build: (kit) => new ClassicCreateScreen(kit, this, slot),
      retry: () => this.showCreate(slot),
    });
  }

  /** @param {string} [message] */
  showTavern(message = '') {
    return this.#open({
      name: 'tavern', place: 'tavern', music: 'lobby', textures: TAVERN_TEXTURES,
      wide: wideTavern(this.host.mode(), this.host.prefs.get('classic.wideTavern'), this.host.smallTouch()),
      build: async (kit) => {
        const client = this.host.client();
        if (!client) throw new Error('Not signed in.');
        const { character, slot } = this.host.chosen();
        const listings = await client.arenas();
        return new ClassicTavernScreen(kit, this, { message, listings, character, slot });
      },
      retry: () => this.showTavern(message),
    });
  }

  /** @param {import('./credits-screen.js').CreditsFrom} [from] */
  credits(from = 'study') {
    return this.#open({
      name: 'credits', place: from === 'tavern' ? 'tavern' : 'study', textures: [TEXTURES.blank],
      build: (kit) => new ClassicCreditsScreen(kit, this, from),
      retry: () => this.credits(from),
    });
  }

  scores() {
    return this.#open({
      name: 'scores', place: 'study', textures: [TEXTURES.blank],
      build: (kit) => new ClassicScoresScreen(kit, this),
      retry: () => this.scores(),
    });
  }

  /** The settings pages, from the study only; the chat rows follow the character chosen there. */
  studySettings() {
    if (this.showing !== 'study') return Promise.resolve(false);
    const character = this.screen?.character?.()?.name ?? '';
    return this.#open({
      name: 'settings', place: 'study', textures: [TEXTURES.blank, TEXTURES.arrows],
      build: (kit) => new ClassicSettingsPage(kit, {
        rows: () => this.host.settingsRows({ character }),
        panel: SETTINGS_PANEL,
        close: () => this.showStudy(''),
        links: this.settingsLinks(),
      }),
      retry: () => this.studySettings(),
    });
  }

  /** The links under the settings list: what's new, the guide, its arena types and the controls. */
  settingsLinks() {
    return settingsLinks(this.host);
  }

  /**
   * @param {{ name: string, place: 'study' | 'tavern', textures: string[], build: (kit: ClassicKit) => any, retry: () => void,
   *   wide?: boolean, music?: string }} parts
   * @returns {Promise<boolean>} whether the screen shows
   */
  async #open({ name, place, textures, build, retry, wide = false, music }) {
    const generation = ++this.generation;
    this.#closePanel();
    this.#clearTimer();
    try {
      const kit = this.kit ?? await ClassicKit.load(this.host.store, { art: this.host.art });
      this.kit = kit;
      await requireTextures(kit, textures);
      const screen = await build(kit);
      if (generation !== this.generation) return false;
      this.#mount(screen, { name, place, wide });
      if (music) this.host.music?.(music);
      return true;
    } catch (error) {
      if (generation !== this.generation) return false;
      this.#fail(error, retry, name === 'login');
      return false;
    }
  }

  /** @param {any} screen @param {{ name: string, place: 'study' | 'tavern', wide: boolean }} where */
  #mount(screen, { name, place, wide }) {
    if (!this.stage) this.stage = new ClassicStage({ wide: () => this.wide, kit: this.kit });
    const stage = this.stage;
    this.wide = wide;
    this.mounting = true;
    try {
      this.host.mount(stage.root, place);
    } finally {
      this.mounting = false;
    }
    for (const input of document.querySelectorAll('.classic-layer > input')) input.remove();
    stage.clearInputs();
    document.body.classList.add('classic-ui');
    stage.relayout();
    stage.show(screen);
    this.screen = screen;
    this.showing = name;
    screen.attach?.(stage);
    stage.invalidate();
  }

  /** The page showed another screen than these. */
  left() {
    if (this.mounting) return;
    this.generation += 1;
    this.#clearTimer();
    this.#closePanel();
    this.stage?.show({ render: () => {} });
    this.screen = null;
    this.showing = '';
  }

  /** @param {unknown} error @param {() => void} retry @param {boolean} signingIn */
  #fail(error, retry, signingIn) {
    const model = screenFailure(error, { signedIn: signingIn || Boolean(this.host.client()) });
    this.panel = failurePanel(model, (action) => {
      this.#closePanel();
      if (action === 'reload') this.host.reload();
      else if (action === 'modern') this.host.setMode('modern');
      else if (action === 'sign-in') this.host.goToSignIn('');
      else retry();
    });
    document.body.append(this.panel);
  }

  dispose() {
    this.generation += 1;
    this.#clearTimer();
    this.#closePanel();
    this.stage?.dispose();
    this.stage = null;
    this.screen = null;
    this.showing = '';
    document.body.classList.remove('classic-ui');
  }
}
