import { artPicture } from '../../hud/art-pictures.js';
import { chatSettings } from '../../hud/chat-settings.js';
import { blankCountdownFrame, countdownFrame } from '../../hud/countdown-frame.js';
import { ChatModel } from '../../hud/chat-model.js';
import { crosshairSetting } from '../../hud/crosshair-setting.js';
import { HitTextFeed } from '../../hud/hit-text-feed.js';
import { hudSettings } from '../../hud/hud-settings.js';
import { OneTimer } from '../../hud/one-timer.js';
import { prefersReducedMotion } from '../../hud/page-clock.js';
import { prefStore } from '../../shell/pref-store.js';
import { FONT, TEXTURES } from '../kit/classic-kit.js';
import { ClassicStage } from '../stage/classic-stage.js';
import { onTeamColourSettings } from '../team-colours.js';
import { classicCrosshairInk } from './classic-crosshair.js';
import { BOARD_END, boardLines, drawScoreboard } from './classic-scoreboard.js';
import { RESULT_ROWS, drawResults } from './classic-results.js';
import { drawVials } from './classic-vials.js';
import { chatFits, chatRows, clampChatScroll, drawChat, nextClassicFilter } from './hud-chat.js';
import { hudLayout } from './hud-layout.js';
import { loadClassicMap } from './hud-map.js';
import { drawClock, drawMages, drawPanel } from './hud-side.js';
import { TABS, TAB_KEY, drawMap, drawReady, drawSpells, drawTabs } from './hud-tabs.js';
import { poolLines } from './pool-lines.js';
import { statusLines } from './status-lines.js';
import { ClassicViewFeed, feedPieces } from './view-feed.js';
import { drawViewOverlays } from './view-overlays.js';

/**
 * The Classic play screen around the 3D view, on a pass-through Classic stage: the arena
 * screen pushes the values in (the Modern display's calls and the Classic ones), the HUD
 * paints them, and the view's rectangle stays transparent for the 3D canvas under it.
 *
 * @typedef {import('./hud-tabs.js').HudTab} HudTab
 * @typedef {import('./hud-side.js').HudCharacter} HudCharacter
 * @typedef {import('./hud-side.js').HudMage} HudMage
 * @typedef {import('./hud-tabs.js').SpellList} SpellList
 * @typedef {import('./hud-tabs.js').ReadySlot} ReadySlot
 * @typedef {import('./classic-results.js').ShownResults} ShownResults
 * @typedef {import('./pool-lines.js').StatusLine} StatusLine
 * @typedef {import('../../hud/vitals-texts.js').VitalsView} VitalsView
 * @typedef {import('../../hud/hit-feedback.js').HitTextLine} HitTextLine
 * @typedef {import('../../hud/hit-feedback.js').KillBanner} KillBanner
 * @typedef {import('../../hud/scoreboard-model.js').ScoreboardContext} ScoreboardContext
 * @typedef {import('../../hud/match-table.js').MatchTable} MatchTable
 *
 * @typedef {object} HudFacts what the HUD reads of the match each repaint
 * @property {() => HudCharacter | null} character
 * @property {() => HudMage[]} mages in the roster's order, the player among them
 * @property {() => boolean} freeForAll
 * @property {() => string} clock the match clock's text
 * @property {() => boolean} ended
 * @property {() => MatchTable | null} table
 * @property {() => ScoreboardContext} scoreContext
 * @property {() => { grid: number | null, plan: import('../../hud/minimap-plan.js').PlanGrid | null }} arena
 * @property {import('../../hud/minimap-picture.js').MapFiles} files
 * @property {() => { me: { x: number, y: number } | null, mates: import('./hud-tabs.js').MapMate[], pools: import('./hud-tabs.js').MapPool[], valhalla: boolean }} places
 * @property {() => Partial<Record<'status' | 'score' | 'guard' | 'god' | 'arena' | 'orbs', string[]>>} status
 * @property {() => SpellList[]} spellLists
 * @property {() => boolean} belowRealLevel
 * @property {(slot: number) => string} slotKey
 * @property {() => import('../../hud/countdown-frame.js').CountdownPhase | null} [countdown] the match's phase for the countdown
 * @property {() => number} [serverNow] the session's clock, in the match phase's time
 * @property {(image: number) => Promise<Picture | null>} [picture] the first frame of a game image, by its number (an image or a canvas marked stable, so the recorder can keep it)
 *
 * @typedef {CanvasImageSource & { width: number, height: number }} Picture
 *
 * @typedef {object} HudActions what the HUD asks of the arena screen
 * @property {(slot: number) => void} selectSlot
 * @property {(spellId: number, slot: number) => void} readySpell readies a spell in a slot (and takes it out of any other)
 * @property {(() => void) | null} [openLoadouts]
 *
 * @typedef {object} SettingsOverlay the settings pages drawn over the view while open
 * @property {(ctx: CanvasRenderingContext2D, stage: ClassicStage, view: { x: number, y: number, w: number, h: number }) => void} render
 * @property {(event: KeyboardEvent) => boolean} [pageKey]
 * @property {(dy: number) => void} [wheel]
 * @property {() => void} [hide] the overlay closed
 *
 * @typedef {object} HudPanel a panel of the Classic screens over the HUD (the loadouts): drawn last, given the keys first while open
 * @property {boolean} open
 * @property {(ctx: CanvasRenderingContext2D) => void} draw
 * @property {(event: KeyboardEvent) => boolean} key
 * @property {() => void} show
 * @property {() => void} dispose
 *
 * @typedef {object} HudOptions
 * @property {import('../kit/classic-kit.js').ClassicKit} kit
 * @property {HudFacts} facts
 * @property {HudActions} actions
 * @property {() => boolean} wide whether to lay out in Classic Wide
 * @property {Element} parent where the stage goes
 * @property {HTMLInputElement | null} [chatInput] the page's chat input, taken while the HUD lives
 * @property {SettingsOverlay | null} [settings]
 * @property {{ now: () => number, setTimeout: (run: () => void, ms: number) => unknown, clearTimeout: (timer: unknown) => void }} [clock]
 */

const CHECK_MS = 250;
const STALE_MS = 200;
const FLASH_MS = 120;
const TOAST_MS = 3500;
const PRINTS = 3;
const QUEST_MS = 5000;
const RANK_UP_MS = 7000;
const MARKER_MS = 220;
const CHAT_WHEEL_ROWS = 2;
const HIT_TEXT_SCALES = /** @type {Record<string, number>} */ ({ small: 0.8, medium: 1, large: 1.3 });
const DEAD_ART = '/art/dead-banner-128.png';
const DEAD_IMAGE = 68;
const MOVING_COUNTDOWN = new Set(['count', 'now', 'end']);

/** @type {{ now: () => number, setTimeout: (run: () => void, ms: number) => unknown, clearTimeout: (timer: unknown) => void }} */
const frameClock = Object.freeze({
  now: () => performance.now(),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (timer) => globalThis.clearTimeout(/** @type {any} */ (timer)),
});

/** @param {unknown} value */
const storedTab = (value) => (TABS.includes(/** @type {HudTab} */ (value)) ? /** @type {HudTab} */ (value) : 'ready');

export class ClassicArenaHud {
  /** @type {VitalsView | null} */
  vitalsNow = null;
  /** @type {ReadySlot[]} */
  slots = [];
  selected = 0;
  wild = false;
  wildFlash = false;
  /** @type {{ name: string, remainingMs: number, image?: number, step?: number, xp?: { multiplier: number, title: string } }[]} */
  effects = [];
  invulnerableNow = { on: false, god: false };
  /** @type {import('../../hud/sites-texts.js').OrbSummary | null} */
  orbs = null;
  /** @type {Picture | null} */
  deadPicture = null;
  /** @type {'art' | 'retail' | 'none' | null} where the dead banner's picture came from, none asked yet */
  deadPictureFrom = null;
  countdown = blankCountdownFrame();
  castBlockText = '';
  /** @type {import('../../hud/pool-meter-texts.js').PoolMeterView | null} */
  pool = null;
  ghost = '';
  dead = false;
  valhalla = '';
  /** @type {{ label: string, flash: boolean } | null} */
  wall = null;
  ally = false;
  team = 0;
  flashUntil = 0;
  /** @type {{ kind: 'hit' | 'kill' | 'heal', until: number } | null} */
  marker = null;
  /** @type {(KillBanner & { until: number }) | null} */
  banner = null;
  /** @type {{ text: string, until: number }[]} */
  prints = [];
  /** @type {{ text: string, gold: boolean, until: number, lead: boolean }[]} */
  topPrints = [];
  /** @type {{ title: string, text: string } | null} */
  tip = null;
  /** @type {{ team: number, bias: number }[]} */
  shrines = [];
  /** @type {{ combat: number, objective: number, bonus: number } | null} */
  match = null;
  /** @type {number | null} */
  experience = null;
  /** @type {number | null} */
  fun = null;
  chatScroll = 0;
  boardShown = false;
  /** @type {number | null} */
  boardScroll = null;
  boardFirst = 0;
  /** @type {ShownResults | null} */
  results = null;
  resultsPage = 0;
  resultsAt = 0;
  settingsOpen = false;
  magesPage = 0;
  openList = -1;
  listPage = 0;
  overviewPage = 0;
  readyScroll = 0;
  /** @type {import('./hud-map.js').ClassicMap | null} */
  map = null;
  /** whether the map tab last showed the HD art's map */
  mapArt = false;
  #disposed = false;
  /** @type {Map<string, string>} */
  #signatures = new Map();
  /** @type {{ key: string, rows: import('./hud-chat.js').ChatRow[] }} */
  #chat = { key: '', rows: [] };
  /** @type {Map<number, Picture | null>} game images by number; null while one loads or when it has none */
  #pictures = new Map();
  feed = new ClassicViewFeed(prefStore);
  /** @type {HudPanel | null} */
  panel = null;

  /** @param {HudOptions} options */
  constructor({ kit, facts, actions, wide, parent, chatInput = null, settings = null, clock = frameClock }) {
    this.kit = kit;
    this.facts = facts;
    this.actions = actions;
    this.settings = settings;
    this.clock = clock;
    this.tab = storedTab(prefStore.get(TAB_KEY));
    this.chatSettings = chatSettings.read();
    this.chatModel = new ChatModel(this.chatSettings);
    this.hitTexts = new HitTextFeed();
    this.timer = new OneTimer(clock);
    this.stage = new ClassicStage({ wide, passThrough: true, kit });
    this.layout = hudLayout(this.stage.layout.w, kit.viewport);
    this.stops = [
      chatSettings.subscribe((next) => {
        this.chatSettings = next;
        this.chatModel.configure(next);
        this.#repaint();
      }),
      hudSettings.subscribe(() => this.#repaint()),
      onTeamColourSettings(() => this.#repaint()),
    ];
    this.chatInput = chatInput ?? this.#ownInput();
    this.inputHome = chatInput ? { parent: chatInput.parentNode, next: chatInput.nextSibling, className: chatInput.className, style: chatInput.getAttribute('style') } : null;
    this.#takeInput(this.chatInput);
    const capture = (/** @type {PointerEvent} */ event) => this.#capturePress(event);
    window.addEventListener('pointerdown', capture, true);
    const panelKey = (/** @type {KeyboardEvent} */ event) => this.#panelKey(event);
    window.addEventListener('keydown', panelKey, true);
    this.stops.push(() => {
      window.removeEventListener('pointerdown', capture, true);
      window.removeEventListener('keydown', panelKey, true);
    });
    this.stage.mount(parent);
    this.stage.show({ render: (ctx, stage) => this.#render(ctx, stage), onWheel: (dy, x, y) => this.#wheel(dy, x, y), onKey: (event) => this.#key(event) });
    void kit.preload(Object.values(TEXTURES));
    const { grid, plan } = facts.arena();
    loadClassicMap(facts.files, grid, plan).then((map) => {
      if (this.#disposed) return;
      this.map = map;
      this.#repaint();
    });
    this.#schedule();
    globalThis.cvClassicArena = this.#diagnostics();
  }

  // --- the Modern display's calls -------------------------------------------------------

  /** @param {VitalsView} view */
  vitals(view) {
    if (this.#changed('vitals', `${view.hp}|${view.maxHp}|${view.sp}|${view.maxSp}|${view.fatigue}|${view.maxFatigue}|${view.ley}`)) this.vitalsNow = view;
  }

  /** @param {VitalsView} view */
  vitalsView(view) {
    this.vitals(view);
  }

  /** @param {number} level @param {number} exp */
  progress(level, exp) {
    if (this.#changed('progress', `${level}|${exp}`)) this.experience = exp;
  }

  /** @param {{ combat: number, objective: number, bonus: number } | null} match */
  matchExp(match) {
    if (this.#changed('matchExp', match ? `${match.combat}|${match.objective}|${match.bonus}` : '')) this.match = match;
  }

  /** @param {(ReadySlot | null)[]} slots @param {number} selected */
  spellBar(slots, selected) {
    const sig = `${selected}|${slots.map((slot) => (slot ? `${slot.spellId}:${slot.usable ? 1 : 0}` : '-')).join(',')}`;
    if (!this.#changed('spellBar', sig)) return;
    this.slots = slots.map((slot) => slot ?? null);
    this.selected = selected;
  }

  /** @param {boolean} wild @param {boolean} flash */
  spellBarWild(wild, flash) {
    if (!this.#changed('wild', `${wild}|${flash}`)) return;
    this.wild = wild;
    this.wildFlash = flash;
  }

  /** @param {{ name: string, remainingMs: number, image?: number, step?: number, xp?: { multiplier: number, title: string } }[]} rows */
  effectList(rows) {
    if (this.#changed('effects', rows.map((row) => `${row.name}:${row.image ?? ''}:${row.step ?? ''}:${Math.ceil(row.remainingMs / 1000)}`).join(','))) this.effects = rows;
  }

  /** The target line is the Modern display's; the Classic screen shows none. */
  targetName() {}

  /** @param {boolean} ally */
  crosshairAlly(ally) {
    if (this.#changed('ally', String(ally))) this.ally = ally;
  }

  /** @param {number} team the player's team, for the crosshair in the team colour */
  crosshairTeam(team) {
    if (this.#changed('crosshairTeam', String(team))) this.team = team;
  }

  /** @param {string | null} text */
  castBlock(text) {
    if (this.#changed('castBlock', text ?? '')) this.castBlockText = text ?? '';
  }

  /** @param {boolean} dead @param {string} text */
  ghostView(dead, text) {
    if (!this.#changed('ghost', `${dead}|${text}`)) return;
    this.dead = dead;
    this.ghost = dead ? text : '';
    if (dead && this.deadPictureFrom === null) this.#loadDeadPicture();
  }

  /** @param {string | null} text */
  valhallaView(text) {
    if (this.#changed('valhalla', text ?? '')) this.valhalla = text ?? '';
  }

  /** @param {boolean} on @param {boolean} god */
  invulnerable(on, god) {
    if (this.#changed('invulnerable', `${on}|${god}`)) this.invulnerableNow = { on, god };
  }

  /** @param {import('../../hud/pool-meter-texts.js').PoolMeterView | null} view */
  poolMeter(view) {
    const sig = view ? `${view.kind}|${view.id}|${view.team}|${view.bias}|${view.inside}|${view.biasing}|${view.power}|${view.pace ?? ''}` : '';
    if (this.#changed('pool', sig)) this.pool = view;
  }

  /**
   * @param {readonly { team: number, bias: number }[]} shrines @param {readonly unknown[]} [_pools]
   * @param {import('../../hud/sites-texts.js').OrbSummary | null} [orbs]
   */
  sites(shrines, _pools, orbs = null) {
    if (this.#changed('sites', shrines.map((shrine) => `${shrine.team}:${shrine.bias}`).join(','))) this.shrines = [...shrines];
    const orbSig = orbs ? `${orbs.carrying}|${orbs.list.map((orb) => `${orb.team},${orb.words},${orb.captures}`).join(';')}` : '';
    if (this.#changed('orbs', orbSig)) this.orbs = orbs;
  }

  /** @param {string} text @param {string} [_className] @param {number} [ms] */
  healNote(text, _className, ms = 1600) {
    this.#print(text, ms);
  }

  /** @param {string} text */
  toast(text) {
    this.#print(text, TOAST_MS);
  }

  /** @param {import('../../hud/wall-counter-view.js').WallCounterView | null} view */
  wallCount(view) {
    const next = view ? { label: view.label, flash: view.flash } : null;
    if (this.#changed('wall', next ? `${next.label}|${next.flash}` : '')) this.wall = next;
  }

  hurt() {
    this.flashUntil = this.clock.now() + FLASH_MS;
    this.#repaint();
  }

  /** @param {'hit' | 'kill' | 'heal'} kind @param {number} [ms] */
  hitMarker(kind, ms = MARKER_MS) {
    if (!hudSettings.on('hud.hitMarker')) return;
    this.marker = { kind, until: this.clock.now() + ms };
    this.#repaint();
  }

  /** @param {HitTextLine} line */
  hitText(line) {
    if (!hudSettings.on('hud.hitText')) return;
    this.hitTexts.push(line, this.clock.now());
    this.#repaint();
  }

  clearHitText() {
    this.hitTexts.clear();
    this.#repaint();
  }

  /** @param {KillBanner} banner */
  killBanner(banner) {
    if (!hudSettings.on('hud.killBanners')) return;
    this.banner = { ...banner, until: this.clock.now() + banner.ms };
    this.#repaint();
  }

  /** The Classic vials are always the HUD's own. */
  classicVialsShown() {}

  /** Experience numbers are always shown in Classic. */
  expNumbers() {}

  /** @param {number | null} total */
  funExp(total) {
    if (this.#changed('fun', String(total))) this.fun = total;
  }

  // --- the Classic display's own calls --------------------------------------------------

  /** @param {{ name: string, goal?: string }} feat @param {number} ms the server's feat time @param {number} [stack] the server's stack count */
  featPrint(feat, ms, stack = 3) {
    const text = `Feat earned: ${feat.name}${feat.goal ? ` - ${feat.goal}` : ''}`;
    this.#topPrint([{ text, gold: false }], ms, false, stack);
  }

  /** @param {string} text @param {boolean} [rankUp] */
  questPrint(text, rankUp = false) {
    this.#topPrint([{ text, gold: false }], rankUp ? RANK_UP_MS : QUEST_MS, false, 3);
  }

  /** @param {number} level @param {string[]} feats @param {number} ms the server's level time */
  levelPrint(level, feats, ms) {
    this.#topPrint([{ text: 'LEVEL UP!', gold: true }, { text: `You are now level ${level}`, gold: true }, ...feats.map((name) => ({ text: `Feat: ${name}`, gold: true }))], ms, true, Infinity);
  }

  /** @param {number} ascension @param {number} ms */
  ascensionPrint(ascension, ms) {
    this.#topPrint([{ text: 'ASCENSION!', gold: true }, { text: `You reached Ascension ${ascension}`, gold: true }, { text: 'Prestige only: nothing changes in play', gold: true }], ms, true, Infinity);
  }

  /** @param {{ title: string, text: string } | null} tip */
  tipPrint(tip) {
    this.tip = tip;
    this.#repaint();
  }

  /**
   * A chat line.
   * @param {string} text @param {string} [_kind] @param {import('../../hud/chat-categories.js').Category} [category] @param {number} [time]
   */
  log(text, _kind = '', category = 'chat', time = Date.now()) {
    const line = String(text);
    const feedback = { hitText: hudSettings.on('hud.hitText'), killBanners: hudSettings.on('hud.killBanners') };
    const mages = () => (this.facts.freeForAll() ? this.facts.mages().map((mage) => ({ name: mage.name, team: mage.me ? mage.team : 1 })) : this.facts.mages());
    const keep = this.feed.offer(line, category, () => feedPieces(line, mages()), feedback, this.clock.now());
    if (keep) this.chatModel.add({ cat: category, text: line, line: text, at: time });
    this.#repaint();
  }

  cycleChatFilter() {
    const next = nextClassicFilter(this.chatSettings.classic);
    chatSettings.save({ ...this.chatSettings, classic: /** @type {any} */ (next.id) });
    this.toast(`Chat shows: ${next.label}`);
  }

  /** @param {import('../../hud/chat-settings.js').ChatSettings} settings */
  chatConfigure(settings) {
    this.chatSettings = settings;
    this.chatModel.configure(settings);
    this.#repaint();
  }

  /** @param {boolean} on */
  showBoard(on) {
    if (this.boardShown === on) return;
    this.boardShown = on;
    this.boardScroll = null;
    this.#repaint();
  }

  /** @param {number} delta rows; 1000 or more jumps to the end */
  scrollBoard(delta) {
    this.boardScroll = delta >= 1000 ? BOARD_END : Math.max(0, (this.boardScroll ?? this.boardFirst) + delta);
    this.#repaint();
  }

  /** @param {ShownResults | null} shown */
  showResults(shown) {
    this.results = shown;
    this.resultsPage = 0;
    this.resultsAt = shown?.context.now ?? 0;
    this.stage.recorder.invalidateCanvas();
    this.#repaint();
  }

  /** The panel that the HUD draws over everything while it is open. @param {HudPanel} panel */
  usePanel(panel) {
    this.panel?.dispose();
    this.panel = panel;
  }

  /** Opens the panel, leaving pointer lock. */
  showPanel() {
    if (!this.panel) return;
    if (document.pointerLockElement) document.exitPointerLock();
    this.panel.show();
    this.#repaint();
  }

  toggleSettings() {
    this.settingsOpen = !this.settingsOpen;
    if (this.settingsOpen && document.pointerLockElement) document.exitPointerLock();
    if (!this.settingsOpen) this.settings?.hide?.();
    this.#repaint();
  }

  /** @param {KeyboardEvent} event @returns {boolean} whether the key turned a page */
  pageKey(event) {
    const step = event.key === 'PageDown' ? 1 : event.key === 'PageUp' ? -1 : 0;
    if (this.results) {
      if (!step) return false;
      const pages = Math.max(1, Math.ceil(this.results.result.table.players.length / RESULT_ROWS));
      this.resultsPage = Math.max(0, Math.min(pages - 1, this.resultsPage + step));
      this.#repaint();
      return true;
    }
    if (this.settingsOpen && this.settings?.pageKey) {
      const used = this.settings.pageKey(event);
      if (used) this.#repaint();
      return used;
    }
    if (!step) return false;
    const list = this.layout.mages;
    const fits = Math.max(1, Math.floor((list.bottom - list.top) / list.step)) - 1;
    this.magesPage = Math.max(0, this.magesPage + step * fits);
    this.#repaint();
    return true;
  }

  /** The view's rectangle in window coordinates, for the 3D canvas under it. */
  viewportClient() {
    return this.stage.toClient(this.layout.view);
  }

  dispose() {
    if (this.#disposed) return;
    this.#disposed = true;
    this.timer.cancel();
    for (const stop of this.stops.splice(0)) stop();
    this.#giveInputBack();
    if (this.settingsOpen) this.settings?.hide?.();
    this.panel?.dispose();
    this.stage.dispose();
    if (globalThis.cvClassicArena?.hud === this) globalThis.cvClassicArena = undefined;
  }

  // --- painting ---------------------------------------------------------------------------

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #render(ctx, stage) {
    const kit = this.kit;
    const now = this.clock.now();
    const layout = hudLayout(stage.layout.w, kit.viewport);
    this.layout = layout;
    this.#placeInput();
    const section = () => {
      if (stage.cacheOn) stage.recorder.section();
    };
    if (this.results) {
      drawResults(ctx, kit, stage, this.results, this.resultsPage, this.resultsAt);
      section();
      return;
    }
    this.#background(ctx, layout);
    ctx.clearRect(layout.view.x, layout.view.y, layout.view.w, layout.view.h);
    section();
    drawVials(ctx, kit, layout, this.vitalsNow, hudSettings.choice('vials') === 'oldschool');
    section();
    const character = this.facts.character();
    const shownCharacter = character && this.experience !== null ? { ...character, experience: this.experience } : character;
    drawPanel(ctx, kit, layout, shownCharacter, this.match, this.fun === null ? null : { label: 'Fun experience', total: this.fun, progress: '' });
    section();
    drawMages(ctx, kit, stage, layout, this.facts.mages(), this.facts.freeForAll(), this.magesPage, {
      settings: () => this.toggleSettings(),
      page: (first) => { this.magesPage = first; },
    });
    drawClock(ctx, kit, layout, this.facts.clock(), this.facts.ended());
    section();
    drawChat(ctx, kit, stage, layout, {
      rows: this.#chatRows(layout.chat.w), scroll: this.chatScroll, input: this.chatInput, filter: this.chatSettings.classic,
      cycle: () => this.cycleChatFilter(), focus: () => this.chatInput.focus(),
    });
    section();
    this.#tabs(ctx, stage, layout, now);
    section();
    const boxes = this.#overlays(ctx, stage, layout, now, section);
    section();
    if (this.boardShown) {
      this.boardFirst = drawScoreboard(ctx, kit, layout.view, this.facts.table(), { ...this.facts.scoreContext(), now: Date.now() }, this.boardScroll);
      if (this.boardScroll !== null) this.boardScroll = this.boardFirst;
    }
    if (this.settingsOpen) this.settings?.render(ctx, stage, layout.view);
    this.panel?.draw(ctx);
    this.#publishBoxes(layout, boxes);
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ReturnType<typeof hudLayout>} layout */
  #background(ctx, layout) {
    if (layout.dx === 0 && layout.dh === 0) {
      this.kit.draw(ctx, TEXTURES.play, 0, 0);
      return;
    }
    this.kit.drawCuts(ctx, TEXTURES.play, { sy: 0, sh: 334, w: layout.w, h: 334 + layout.dh, band: [200, 440], bandY: [290, 320] });
    this.kit.drawCuts(ctx, TEXTURES.play, { sy: 334, sh: 146, y: 334 + layout.dh, w: layout.w, h: 146 - layout.dh, band: [100, 380], bandY: [430, 460] });
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage @param {ReturnType<typeof hudLayout>} layout @param {number} now */
  #tabs(ctx, stage, layout, now) {
    drawTabs(ctx, this.kit, stage, layout, this.tab, (tab) => this.#selectTab(tab));
    if (this.tab === 'map') {
      this.mapArt = drawMap(ctx, this.kit, layout, this.map, this.facts.places());
    } else if (this.tab === 'ready') {
      drawReady(ctx, this.kit, stage, layout, {
        slots: this.slots, selected: this.selected, scroll: this.readyScroll, wild: this.wild, flash: this.wildFlash, now,
        keyOf: (slot) => this.facts.slotKey(slot), select: (slot) => this.actions.selectSlot(slot),
      });
    } else {
      drawSpells(ctx, this.kit, stage, layout, {
        lists: this.facts.spellLists(), open: this.openList, page: this.listPage, overview: this.overviewPage,
        readied: new Set(this.slots.filter((slot) => slot).map((slot) => /** @type {NonNullable<ReadySlot>} */ (slot).spellId)),
        belowReal: this.facts.belowRealLevel(),
        openList: (index) => { this.openList = index; this.listPage = 0; },
        turn: (page) => { this.listPage = page; },
        turnOverview: (page) => { this.overviewPage = page; },
        ready: (spellId) => {
          this.actions.readySpell(spellId, this.selected);
          this.#selectTab('ready');
        },
        loadouts: this.actions.openLoadouts ?? null,
      });
    }
  }

  /**
   * @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage @param {ReturnType<typeof hudLayout>} layout @param {number} now
   * @param {() => void} section
   */
  #overlays(ctx, stage, layout, now, section) {
    this.prints = this.prints.filter((print) => print.until > now);
    this.topPrints = this.topPrints.filter((print) => print.until > now);
    this.hitTexts.prune(now);
    const selectedSlot = this.slots[this.selected];
    const phase = this.facts.countdown?.() ?? null;
    const reduced = prefersReducedMotion();
    countdownFrame(phase, this.facts.serverNow?.() ?? Date.now(), reduced, this.countdown);
    const measure = (/** @type {string} */ text) => this.kit.measure(text, FONT.outline);
    const boxes = drawViewOverlays(ctx, this.kit, stage, layout.view, {
      now,
      flash: this.flashUntil > now,
      shrines: this.shrines,
      status: this.#statusLines(),
      effects: this.effects,
      effectIcon: (image) => this.#picture(image),
      deadPicture: this.deadPicture,
      countdown: this.countdown,
      feedLines: (top, obstacles) => this.feed.lines(layout.view, top, obstacles, measure, now),
      ghost: this.ghost,
      dead: this.dead,
      prints: this.prints.map((print) => print.text),
      spellName: selectedSlot?.name ?? '',
      topPrints: this.topPrints,
      tip: this.tip,
      crosshair: { ink: classicCrosshairInk(crosshairSetting.get(), this.team, this.ally), size: crosshairSetting.get().size },
      marker: this.marker,
      hitTexts: this.hitTexts.lines,
      hitTextAtCrosshair: hudSettings.choice('hud.hitTextPosition') === 'crosshair',
      hitTextScale: HIT_TEXT_SCALES[hudSettings.choice('hud.hitTextSize')] ?? 1,
      banner: this.banner,
      effectToast: (title) => this.toast(title),
      section,
    });
    // The countdown's numbers pop, and the feed fades: both move between the 250 ms checks.
    if ((MOVING_COUNTDOWN.has(this.countdown.kind) && !reduced) || this.feed.fading(now)) this.#repaint();
    return boxes;
  }

  /** The status lines in their order. @returns {StatusLine[]} */
  #statusLines() {
    const table = this.facts.table();
    return statusLines({
      given: this.facts.status(),
      match: table ? { table, context: { ...this.facts.scoreContext(), now: Date.now() } } : null,
      players: this.facts.mages().length,
      valhalla: Boolean(this.valhalla),
      pool: this.pool,
      wall: this.wall,
      invulnerable: this.invulnerableNow,
      orbs: this.orbs,
      effects: this.effects,
      castBlock: this.castBlockText,
    });
  }

  /** A game image by number: null until it is loaded (a repaint follows), or when there is none. @param {number} image */
  #picture(image) {
    if (this.#pictures.has(image)) return this.#pictures.get(image) ?? null;
    this.#pictures.set(image, null);
    const load = this.facts.picture;
    if (load) {
      load(image).then((picture) => {
        if (this.#disposed || !picture) return;
        this.#pictures.set(image, picture);
        this.#repaint();
      }, () => {});
    }
    return null;
  }

  /** The dead banner's picture: the art's, else the game's own banner image, else none. */
  #loadDeadPicture() {
    this.deadPictureFrom = 'none';
    artPicture(DEAD_ART).then(async (art) => {
      const retail = art ? null : await this.facts.picture?.(DEAD_IMAGE).catch(() => null);
      if (this.#disposed) return;
      this.deadPicture = art ?? retail ?? null;
      this.deadPictureFrom = art ? 'art' : retail ? 'retail' : 'none';
      this.#repaint();
    });
  }

  /** The wrapped chat rows, made again only when the lines or the width changed. @param {number} width */
  #chatRows(width) {
    const lines = this.chatModel.history.filter((entry) => !this.chatModel.muted.has(entry.cat));
    const times = this.chatSettings.classicTimes;
    const last = lines[lines.length - 1];
    const key = `${lines.length}|${last?.at}|${last?.text}|${this.chatSettings.classic}|${width}|${times}|${this.kit.style}`;
    if (this.#chat.key !== key) this.#chat = { key, rows: chatRows(this.kit, lines, this.chatSettings.classic, width, times) };
    return this.#chat.rows;
  }

  /**
   * The boxes of the feat prints, the tip, the arena feed, the crosshair and the countdown as
   * the canvas's data attributes, written only when they change.
   * @param {ReturnType<typeof hudLayout>} layout @param {import('./view-overlays.js').OverlayBoxes} boxes
   */
  #publishBoxes(layout, boxes) {
    const view = layout.view;
    const { dataset } = this.stage.canvas;
    const box = (/** @type {{ x: number, y: number, w: number, h: number } | null} */ rect) => (rect ? `${rect.x},${rect.y},${rect.w},${rect.h}` : '');
    const published = {
      crosshair: `${view.x + Math.floor(view.w / 2)},${view.y + Math.floor(view.h / 2)}`,
      featPrints: this.topPrints.length ? `${view.x},${view.y + 56},${view.w},${this.topPrints.length * 13}` : '',
      tip: box(boxes.tip),
      arenaFeed: box(boxes.feed),
      countdown: box(boxes.countdown),
    };
    for (const [key, value] of Object.entries(published)) if ((dataset[key] ?? '') !== value) dataset[key] = value;
  }

  // --- input ------------------------------------------------------------------------------

  /** @param {HudTab} tab */
  #selectTab(tab) {
    this.tab = tab;
    if (tab === 'spells') this.openList = -1;
    prefStore.set(TAB_KEY, tab);
    this.#repaint();
  }

  /** @param {number} dy @param {number} x @param {number} y */
  #wheel(dy, x, y) {
    const rows = Math.sign(dy);
    if (!rows) return;
    if (this.settingsOpen && this.settings) {
      this.settings.wheel?.(dy);
      this.#repaint();
      return;
    }
    const { chat, tabs, map } = this.layout;
    if (x >= chat.x && x < chat.x + chat.w && y >= chat.top && y < chat.bottom) {
      this.chatScroll = clampChatScroll(this.chatScroll - rows * CHAT_WHEEL_ROWS, this.#chat.rows.length, chatFits(this.layout));
    } else if (this.tab === 'ready' && x >= tabs.picture.x && y >= map.y) {
      this.readyScroll = Math.max(0, Math.min(this.slots.length - 1, this.readyScroll + rows));
    } else if (this.boardShown) {
      this.scrollBoard(rows);
    }
  }

  /**
   * While the results or the settings cover the screen, Escape leaves the results and the
   * paging keys turn their pages.
   * @param {KeyboardEvent} event
   */
  #key(event) {
    if (this.results && event.key === 'Escape') {
      event.preventDefault();
      this.showResults(null);
    } else if ((this.results || (this.settingsOpen && this.settings)) && this.pageKey(event)) {
      event.preventDefault();
    }
  }

  /**
   * While the panel is open its keys are its own: taken before the arena's, so they neither
   * move nor cast. A text field (the panel's name field, the chat) keeps its keys.
   * @param {KeyboardEvent} event
   */
  #panelKey(event) {
    if (!this.panel?.open || event.target instanceof HTMLInputElement || event.code === 'F1') return;
    if (!this.panel.key(event)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    this.#repaint();
  }

  /**
   * Presses go through to the page below unless a region of the HUD takes them (or the
   * results or the settings cover the screen); a dialog over the HUD keeps its own.
   * @param {PointerEvent} event
   */
  #capturePress(event) {
    if (event.button !== 0 || document.pointerLockElement || event.target instanceof HTMLInputElement) return;
    // A dialog over the HUD (the guide) keeps its presses.
    if (event.target instanceof Element && event.target.closest('[role="dialog"]')) return;
    const point = this.stage.toLocal(event.clientX, event.clientY);
    if (!point) return;
    const regions = this.stage.regions;
    let hit = null;
    for (let i = regions.length - 1; i >= 0 && !hit; i--) {
      const { rect } = regions[i];
      if (regions[i].onClick && point.x >= rect.x && point.x < rect.x + rect.w && point.y >= rect.y && point.y < rect.y + rect.h) hit = regions[i];
    }
    if (!hit && !this.results && !(this.settingsOpen && this.settings)) return;
    event.stopPropagation();
    event.preventDefault();
    this.stage.pointer = point;
    this.stage.held = true;
    hit?.onClick?.(point.x, point.y);
    this.#repaint();
  }

  #ownInput() {
    const input = document.createElement('input');
    input.type = 'text';
    input.maxLength = 200;
    input.setAttribute('aria-label', 'Chat');
    return input;
  }

  /** @param {HTMLInputElement} input */
  #takeInput(input) {
    input.className = 'classic-input classic-chat-input';
    input.removeAttribute('style');
    input.style.position = 'absolute';
    this.stage.layer.append(input);
    this.inputRepaint = () => this.#repaint();
    for (const type of ['input', 'focus', 'blur']) input.addEventListener(type, this.inputRepaint);
    this.#placeInput();
  }

  #placeInput() {
    const rect = this.layout.chatInput;
    const width = `${rect.w}px`;
    const { style } = this.chatInput;
    if (style.width === width && style.top === `${rect.y}px`) return;
    Object.assign(style, { left: `${rect.x}px`, top: `${rect.y}px`, width, height: `${rect.h}px` });
  }

  #giveInputBack() {
    const input = this.chatInput;
    for (const type of ['input', 'focus', 'blur']) input.removeEventListener(type, this.inputRepaint);
    if (!this.inputHome) {
      input.remove();
      return;
    }
    const { parent, next, className, style } = this.inputHome;
    input.className = className;
    if (style === null) input.removeAttribute('style');
    else input.setAttribute('style', style);
    if (parent) parent.insertBefore(input, next && next.parentNode === parent ? next : null);
    else input.remove();
  }

  // --- state ------------------------------------------------------------------------------

  /** @param {string} key @param {string} signature */
  #changed(key, signature) {
    if (this.#signatures.get(key) === signature) return false;
    this.#signatures.set(key, signature);
    this.#repaint();
    return true;
  }

  /** @param {string} text @param {number} ms */
  #print(text, ms) {
    this.prints.push({ text, until: this.clock.now() + ms });
    if (this.prints.length > PRINTS) this.prints.splice(0, this.prints.length - PRINTS);
    this.#repaint();
  }

  /**
   * Feat, quest and level prints: level and ascension lines lead the list.
   * @param {{ text: string, gold: boolean }[]} lines @param {number} ms @param {boolean} lead @param {number} stack
   */
  #topPrint(lines, ms, lead, stack) {
    const until = this.clock.now() + ms;
    const made = lines.map((line) => ({ ...line, until, lead }));
    const leading = this.topPrints.filter((print) => print.lead);
    let others = this.topPrints.filter((print) => !print.lead);
    if (lead) leading.push(...made);
    else {
      others.push(...made);
      if (others.length > stack) others = others.slice(others.length - stack);
    }
    this.topPrints = [...leading, ...others];
    this.#repaint();
  }

  #repaint() {
    if (!this.#disposed) this.stage.invalidate();
  }

  /** One timer: every 250 ms, a repaint when the last one is 200 ms old or more. */
  #schedule() {
    this.timer.start(CHECK_MS, () => {
      if (this.#disposed) return;
      if (performance.now() - this.stage.lastRepaint >= STALE_MS) this.stage.invalidate();
      this.#schedule();
    });
  }

  #diagnostics() {
    const hud = this;
    return Object.freeze({
      hud,
      prints: () => hud.prints.map((print) => print.text),
      topPrints: () => hud.topPrints.map((print) => print.text),
      chatRows: () => hud.#chat.rows.map((row) => row.text),
      pages: () => ({ results: hud.resultsPage, mages: hud.magesPage, board: hud.boardFirst, list: hud.listPage, overview: hud.overviewPage }),
      tip: () => hud.tip,
      poolLines: () => poolLines(hud.pool).map((line) => line.text),
      feedback: () => ({ flash: hud.flashUntil > hud.clock.now(), marker: hud.marker?.kind ?? null, banner: hud.banner?.text ?? null, hitTexts: hud.hitTexts.lines.length }),
      slots: () => hud.slots.map((slot) => slot?.name ?? null),
      roster: () => hud.facts.mages().map((mage) => mage.name),
      board: () => {
        const table = hud.facts.table();
        return table ? boardLines(table, { ...hud.facts.scoreContext(), now: Date.now() }).map((line) => line.cells?.join(' | ') ?? line.text ?? '') : [];
      },
      crosshair: () => ({ ally: hud.ally }),
      deadBanner: () => hud.dead,
      deadPicture: () => (hud.dead ? hud.deadPictureFrom : null),
      arenaFeed: () => hud.feed.texts(),
      countdown: () => ({ kind: hud.countdown.kind, line: hud.countdown.line1, big: hud.countdown.big }),
      view: () => ({ ...hud.layout.view }),
      wallRow: () => hud.wall?.label ?? '',
      map: () => hud.map?.kind ?? 'loading',
      mapArt: () => hud.mapArt,
      tab: () => hud.tab,
      status: () => hud.#statusLines().map((line) => line.text),
    });
  }
}
