import {
  CarriedLight, Casting, FrameSampler, LeaveKey, crescendoStacks, lookLimit, SpellFx, SpellObjectSet, SpellWallSet, MoveSender, OwnMovement, TEAM_NAMES as WORLD_TEAMS, castBlock, entryLines, frameSeconds, makeArena, seededRandom, teamStart, useKeyAction,
} from '../arena/index.js';
import { crosshairAlly } from '../arena/feed-texts.js';
import { teamColourSettings } from '../classic/team-colours.js';
import { ChatBox, FeatToasts, HudLayer, MatchCountdown, MatchInfoSetting, QuestToasts, lightNotice, teamName } from '../hud/index.js';
import { bindings, keyName, mouseSettings, onBindingsChange, spellSwitches } from '../input/index.js';
import { readiedSlots, statsOf } from '../menus/rules/index.js';
import { moveLink } from '../session/index.js';
import { isControlsPanelOpen } from '../shell/controls-panel.js';
import { byId, makeElement } from '../shell/dom.js';
import { prefStore } from '../shell/pref-store.js';
import { fetchClientConfig, gpuOffer, remoteSmoothing } from '../shell/client-config.js';
import { onRendererSettingChange, setRendererSetting } from '../shell/renderer-setting.js';
import { ArenaBanners } from './arena-banners.js';
import { ArenaEvents } from './arena-events.js';
import { ArenaFeatures } from './arena-features.js';
import { ArenaInput } from './arena-input.js';
import { shownScoreboard } from './board-keys.js';
import { ModernFeed } from './modern-feed.js';
import { modernBetaLayout } from './modern-beta.js';
import { ArenaLines } from './arena-lines.js';
import { ArenaMenu } from './arena-menu.js';
import { OwnEffects, ownEffectKeys } from './own-effects.js';
import { arenaStatusFacts, modernStatusLines } from './arena-status.js';
import { ARENA_SONG, ArenaSounds } from './arena-sounds.js';
import { ArenaTips } from './arena-tips.js';
import { ArenaView } from './arena-view.js';
import { castRules, castState } from './cast-rules.js';
import { CharacterSheet } from './character-sheet.js';
import { countdownFontPack } from './countdown-font.js';
import { classicArena, mountClassicHud, toggleClassicSettings } from './classic-hud-mount.js';
import { ChatLine } from './chat-line.js';
import { placeClock } from './clock-place.js';
import { setDiagnosticHandle } from './diagnostic-handle.js';
import { richFxArt } from './fx-art.js';
import { HudFeed } from './hud-feed.js';
import { giveHudIcons } from './effect-icons.js';
import { ResumeView } from './resume-view.js';
import { pageRichArt } from '../art/rich-art.js';
import { SceneBoards } from './scene-boards.js';
import { SiteSummary } from './site-summary.js';
import { SpellVisuals } from './spell-visuals.js';
import { SiteWatch } from './site-watch.js';
import { keyHelpText } from './key-help.js';
import { MatchPanels } from './match-panels.js';
import { movementFacts } from './movement-facts.js';
import { barSpells, wildLevelOf } from './wild-hand.js';
import { ArenaMood } from './arena-mood.js';
import { arenaMinimap } from './arena-minimap.js';
import { PlayerRoster } from './player-roster.js';
import { ResistBoards } from './resist-boards.js';
import { SessionRouting } from './session-routing.js';
import { watchMatchClock } from '../community/match-clock.js';
import { RENDERER_ACTION, hintHardwareAcceleration } from './hardware-hint.js';
import { FeatNews } from './feat-news.js';

/**
 * The screen that runs a match: built from what the arena entry hands over, it draws every
 * animation frame, moves the own body from the held keys, reports it, turns the session's
 * events into lines and notices and feeds the heads-up display, until `stop`.
 *
 * @typedef {object} ArenaScreenContext what the entry gives
 * @property {HTMLElement} root the screen's element, already in the page
 * @property {any} session the game client
 * @property {any} character
 * @property {number} slot
 * @property {any} listing the arena listing
 * @property {number} team
 * @property {{ arena: any, mechanics?: any }} arena the loaded files
 * @property {any} [spellBook]
 * @property {import('../art/rich-art.js').RichArt} [richArt] the richer art (the page's own unless given)
 * @property {any} [sounds] the sound table
 * @property {import('../audio/audio-engine.js').AudioEngine} [audio] the page's sound engine, when one is given
 * @property {any} [classicKit]
 * @property {{ x: number, y: number, z: number }} spawn
 * @property {number} [rotationId]
 * @property {() => void} [firstFrame]
 * @property {(message: string, after?: { wrapUp?: any }) => void} [leave]
 */

const EYE_STANDING = 54;
const EYE_CROUCHING = 28;
const FPS_EVERY_MS = 500;
const FREE_FOR_ALL_RULE = 32;
const SCALE_KEY = 'view.scale';
const HELP_KEY = 'hud.help';
const HELP_FADE_MS = 20000;
const LIGHT_EFFECT = 2;
const BARD = 6;
const PERSPECTIVE_KEY = 'view.perspective';
const CONFIG_EVERY_MS = 120000;
const RISE_AGAIN_MS = 500;
const STATUS_EVERY_MS = 250;

export class ArenaScreen {
  running = true;
  /** @type {number | null} */
  lastFrame = null;
  frames = 0;
  fps = 0;
  frameMs = 0;
  fpsAt = 0;
  fpsFrames = 0;
  firstDrawn = false;
  riseAskedAt = -Infinity;
  /** @type {number | null} */
  frameRequest = null;
  /** @type {(() => void)[]} */
  cleanups = [];
  /** @type {any} the aim target: a billboard under the crosshair */
  aimed = null;

  /** @param {ArenaScreenContext} context */
  constructor(context) {
    this.context = context;
    const { root, session, character, listing, team, arena: loaded, spawn } = context;
    this.root = root;
    this.session = session;
    this.character = character;
    this.record = loaded.arena;
    this.mechanics = loaded.mechanics ?? null;
    this.team = team;
    this.listing = listing;
    this.spellBook = context.spellBook ?? null;
    this.audio = context.audio ?? null;
    this.sounds = new ArenaSounds({ audio: this.audio, record: this.record, players: () => (session.players?.size ?? 0) + 1 });
    this.random = seededRandom((Date.now() ^ (session.arenaPlayerId << 16)) >>> 0);
    this.carried = new CarriedLight(Math.floor(this.random() * 0x100000000));
    this.startedAt = performance.now();

    // The own body, its reports and the spell bar.
    this.sender = new MoveSender(moveLink(session));
    const start = teamStart(this.record, WORLD_TEAMS[team] ?? 'noteam');
    this.world = makeArena({
      grid: this.record.grid, doors: this.record.doors ?? null, physics: session.rules?.physics ?? null,
      spellWalls: new SpellWallSet({ now: () => performance.now() }),
    });
    this.movement = new OwnMovement({
      arena: this.world,
      sender: this.sender,
      spawn,
      yaw: start?.yaw ?? 0,
      facts: () => this.movementFacts(),
      mechanics: this.mechanics,
      notice: (text) => this.lines.toast(text),
      stepSound: (texture) => this.sounds.step(texture),
      launches: { reported: (place) => this.ownEffects?.runes.reported(place) },
      spend: (kind) => this.ownEffects?.spent(kind),
    });
    this.spellKeys = (character?.spellKeys ?? []).map((/** @type {any} */ key) => (typeof key === 'number' ? key : key?.spell ?? 0));
    this.sampler = new FrameSampler(performance.now());

    this.richArt = context.richArt ?? pageRichArt();
    if (this.record.sprites) this.richArt.attach(this.record.sprites);
    this.spellArt = richFxArt(this.record.images, this.richArt, (caster) => this.skinOf(caster), {
      stacksOf: (caster) => crescendoStacks(session, caster), spells: this.spellBook,
    });
    this.fx = this.spellBook ? new SpellFx({
      arena: this.world,
      spells: this.spellBook,
      self: () => this.selfBody(),
      art: this.spellArt,
      sound: this.sounds.fx,
      seed: (session.arenaPlayerId * 7919) >>> 0,
    }) : null;
    this.objects = this.spellBook ? new SpellObjectSet({ arena: this.world, spells: this.spellBook }) : null;
    this.objects?.apply([...(session.spellObjects?.values() ?? [])], performance.now(), 0);
    this.ownEffects = this.spellBook ? new OwnEffects({
      spells: this.spellBook, session, movement: this.movement, keys: ownEffectKeys, write: (line) => this.lines.write(line),
    }) : null;
    this.ownEffects?.runes.note([...(session.spellObjects?.values() ?? [])]);
    this.casting = this.spellBook ? new Casting({
      spells: this.spellBook,
      arena: this.world,
      movement: this.movement,
      send: (name, fields) => session.conn.send({ type: name, ...fields }),
      facts: () => this.castFacts(),
      output: { ...this.outputParts(), rumble: () => {}, noCastSound: () => this.sounds.play('noCast') },
      fx: this.fx,
      objects: this.objects,
    }) : null;

    // The view and the renderers.
    const canvas = /** @type {HTMLCanvasElement} */ (byId('view') ?? document.body.appendChild(makeElement('canvas#view')));
    this.view = new ArenaView({
      record: this.record,
      session,
      line: (text, cls, category) => this.lines.line(text, cls, /** @type {any} */ (category ?? 'system')),
      scaleMode: () => prefStore.get(SCALE_KEY) ?? 'auto',
      place: () => this.classicHud?.viewportClient() ?? null,
      frameMs: () => this.frameMs,
      // After the entry lines of the screen being built.
      decided: (decision) => queueMicrotask(() => hintHardwareAcceleration(decision, { lines: this.lines, classic: classicArena() })),
    }, canvas);
    this.mood = new ArenaMood({ session, record: this.record, apply: (code) => this.view.setMood(code) });

    // The heads-up display, the chat box and the arena's lines.
    this.hud = new HudLayer((slot) => this.selectSlot(slot), () => false);
    giveHudIcons(this.hud, this.record, (spellId) => this.spellBook?.get?.(spellId));
    this.chatBox = new ChatBox({ cycleKey: keyName(bindings().chatTab?.[0] ?? 'Backquote'), character: character?.name ?? '' });
    /** @type {import('../classic/hud/index.js').ClassicArenaHud | null} the Classic display, in the Classic modes */
    this.classicHud = null;
    this.arenaFeed = new ModernFeed({ root, beta: () => modernBetaLayout(session), classic: () => Boolean(this.classicHud) });
    this.cleanups.push(() => this.arenaFeed.dispose());
    this.lines = new ArenaLines({
      add: (category, line, at) => {
        if (this.arenaFeed.offer(category, line)) this.chatBox.add(category, line, at);
        this.classicHud?.log(typeof line === 'string' ? line : line.textContent ?? '', '', category, at ?? Date.now());
      },
    }, this.hud);
    this.output = this.lines.output();
    this.feed = new HudFeed(this.hud, {
      session,
      spellBook: this.spellBook,
      slots: () => this.barSlots(),
      selected: () => this.input.selected,
      select: (index) => {
        this.input.selected = index;
      },
      lastCastAt: () => this.casting?.lastCastAt ?? -Infinity,
      target: () => this.aimTarget(),
      allyAimed: (target) => crosshairAlly({ teamMarks: teamColourSettings().teamMarks, freeForAll: this.freeForAll(), selfTeam: this.team }, target),
      inValhalla: () => Boolean(this.casting?.inValhalla()),
      companion: () => ({ byte: Number(this.character?.companion) || 0, classic: Boolean(this.classicHud) }),
      own: () => (this.character ? { class: this.character.class ?? 0, level: this.character.level ?? 1 } : null),
      castBlock: () => this.castBlockLine(),
      quickness: () => character?.quickness ?? 80,
      spellLevel: (spell) => this.listLevel(spell),
      siteMeter: () => this.sites.meter(),
      siteSummary: () => this.siteSummary?.view(session, this.team, session.now?.() ?? Date.now()) ?? [[], [], null],
      listedImage: (image) => Boolean(this.record.images?.byNumber?.(image)),
      crescendoUntil: () => this.features?.crescendoUntil ?? 0,
      ownEffects: (effects, now) => this.ownEffects?.rows(effects, now) ?? effects,
    });
    this.sites = new SiteWatch({
      record: this.record,
      world: this.world,
      session,
      body: () => this.eyedBody(),
      team: () => this.team,
      characterClass: () => character?.class ?? 0,
      write: (line) => this.lines.write(line),
    });
    this.chatLine = new ChatLine({
      send: (text) => this.sendChat(text),
      typingEnded: () => {},
    });
    this.info = makeElement('div.arena-info', { 'aria-live': 'off' });
    this.featToasts = new FeatToasts({ serverTiming: () => session.featTiming });
    this.questToasts = new QuestToasts();
    this.featNews = new FeatNews({
      classic: () => this.classicHud, cards: this.featToasts, questCards: this.questToasts, serverTiming: () => session.featTiming,
    });
    this.sheet = new CharacterSheet(this);
    this.menu = new ArenaMenu(this);
    this.chatBox.lineAction(RENDERER_ACTION, () => this.menu.showRendererRow());
    this.help = makeElement('div.key-help', this.helpText());
    root.classList.add('arena-screen');
    root.append(this.view.names, this.hud.root, this.info, this.chatBox.element, this.chatLine.element, this.menu.element, this.help,
      this.featToasts.element, this.questToasts.element);
    this.hud.sheet.append(this.sheet.element);
    if (classicArena()) {
      mountClassicHud(this, context.classicKit).then((hud) => {
        this.classicHud = hud;
        this.view.fit();
      }, (error) => this.lines.system(`The Classic display could not start: ${error?.message ?? error}`, 'warn'));
    }

    // Input and the session's events.
    this.matchInfo = new MatchInfoSetting(prefStore);
    this.input = new ArenaInput({
      view: canvas,
      root,
      frozen: () => this.frozen(),
      slots: () => this.barSlots(),
      facing: () => ({ yaw: this.movement.yaw, pitch: this.movement.pitch }),
      turnBy: (yaw) => {
        this.movement.yaw += yaw;
      },
      setPitch: (pitch) => {
        const limit = this.lookLimit();
        this.movement.pitch = Math.max(-limit, Math.min(limit, pitch));
      },
      lookLimit: () => this.lookLimit(),
      refreshHud: (force) => this.refreshHud(performance.now(), force),
      notice: (text) => this.lines.toast(text),
      act: (action) => this.act(action),
      openChat: () => this.chatLine.open(),
      cycleChat: (direction) => {
        this.chatBox.cycle(direction);
        return this.chatBox.tabNames().find((tab) => tab.id === this.chatBox.model.active)?.name ?? null;
      },
      chatTyping: () => this.chatLine.typing(),
      toggleOptions: () => {
        if (!toggleClassicSettings(this)) this.menu.toggleOptions();
      },
      toggleSheet: () => this.sheet.toggleSheet(),
      sheetShown: () => this.sheet.shown(),
      closePanels: () => {
        this.menu.closeGear();
        this.sheet.hide();
      },
      menuOpen: () => this.menuOpen(),
      toggleHelp: () => this.toggleHelp(),
      leaveKey: () => this.leaveKey(),
      cycleRoster: () => this.lines.toast(this.roster.cycle()),
      cycleMatchInfo: () => this.cycleMatchInfo(),
      togglePerspective: () => this.setPerspective(!this.view.cpu.perspective, true),
      unlockSounds: () => this.audio?.unlock(),
      scoreboard: () => shownScoreboard(this),
      muted: () => (this.audio ? Boolean(this.audio.settings.muted) : null),
    });
    this.resume = new ResumeView({
      input: this.input, root, view: canvas, menuOpen: () => this.menuOpen(), unlockSounds: () => this.audio?.unlock(),
    });
    root.append(this.resume.element);
    this.routing = new SessionRouting(session);
    this.events = new ArenaEvents(this);
    this.siteSummary = new SiteSummary(this.events.roster);
    root.append(makeElement('div.arena-sites', this.hud.sitesElement));
    this.scene = new SceneBoards({
      record: this.record,
      world: this.world,
      session,
      viewer: () => this.viewerFacts(),
      diedAt: (id) => this.events.deathTimes.get(id) ?? null,
      eye: () => this.movement.body,
      spellBook: this.spellBook,
      fx: () => this.fx?.billboards(this.frameTime) ?? null,
      objects: () => this.objects?.billboards(this.frameTime, Boolean(this.record.translucency)) ?? null,
      looks: this.richArt.looksCatalogue,
      lookArt: this.richArt.looks,
      classFx: (list, pool) => this.spellVisuals.billboards(list, pool, this.frameTime),
    });
    this.spellVisuals = new SpellVisuals({
      fx: this.fx, art: this.spellArt, objects: this.objects, session, sounds: this.sounds, self: () => this.movement.body,
      shown: (id) => this.scene.shown.get(id) ?? null, eye: (id) => this.placeOf(id),
      teamOf: (id) => (id === session.arenaPlayerId ? this.team : session.players?.get(id)?.team ?? 0), freeForAll: () => this.freeForAll(),
      selfFlies: () => this.movement.flyingNow, wallTextures: this.record.wallTextures,
    });
    this.routing.install(this.events.handlers());
    this.features = new ArenaFeatures(this);
    this.tips = new ArenaTips(this);
    this.panels = new MatchPanels(this);
    this.roster = new PlayerRoster(this);
    root.append(this.roster.element, this.panels.board, this.panels.results);
    this.minimap = arenaMinimap(this);
    this.banners = new ArenaBanners(this);
    this.resistBoards = new ResistBoards(this);
    this.countdown = classicArena() ? null : new MatchCountdown(session, this.sounds, { fontPack: countdownFontPack });
    this.cleanups.push(onRendererSettingChange(() => this.view.applyRenderer(true)));
    this.cleanups.push(onBindingsChange(() => {
      this.help.textContent = this.helpText();
    }));
    for (const [kind, listener] of /** @type {[string, (value: any) => void][]} */ ([
      ['FeatEarned', (feat) => {
        this.featNews.feat(feat);
        this.sounds.feat('feat', feat?.flags);
      }],
      ['QuestDone', (done) => {
        this.featNews.done(done);
        this.sounds.feat('quest');
      }],
    ])) {
      const remove = session.listen?.(kind, listener);
      if (remove) this.cleanups.push(remove);
    }
    const characterChanges = session.onCharacterUpdate?.((/** @type {any} */ update) => this.characterUpdated(update));
    if (characterChanges) this.cleanups.push(characterChanges);
    // After a drop the session resumes the player where he stands.
    const resumePlace = () => this.movement.resumePlace();
    session.resumePlace = resumePlace;
    this.cleanups.push(() => {
      if (session.resumePlace === resumePlace) session.resumePlace = null;
    });
    this.cleanups.push(watchMatchClock(session, listing.id, root, undefined, placeClock));
    this.fitNow = () => this.view.fit();
    window.addEventListener('resize', this.fitNow);
    this.cleanups.push(() => window.removeEventListener('resize', this.fitNow));

    // The renderer, the client configuration, the entry lines, the first frame.
    this.setPerspective(prefStore.get(PERSPECTIVE_KEY) !== '0', false);
    this.view.applyRenderer(false);
    this.hdArt();
    this.takeClientConfig(true);
    const configTimer = setInterval(() => this.takeClientConfig(false), CONFIG_EVERY_MS);
    this.cleanups.push(() => clearInterval(configTimer));
    const hidden = () => this.sampler.visibilityChanged();
    document.addEventListener('visibilitychange', hidden);
    this.cleanups.push(() => document.removeEventListener('visibilitychange', hidden));
    this.cleanups.push(this.sounds.arena(this.mechanics));
    for (const line of session.takeEarlyChat?.() ?? []) this.events.chat(line);
    this.entryLines();
    this.fadeHelp();
    document.body.classList.add('playing');
    this.view.fit();
    this.refreshHud(performance.now(), true);
    this.frameRequest = requestAnimationFrame(this.tick);
    setDiagnosticHandle(this);
  }

  /** The facts the movement update reads each frame. */
  movementFacts() {
    return movementFacts(this.session, this.character, this.spellBook, this.frozen());
  }

  /** The match is frozen at its start. */
  /** The options menu, the character sheet or the controls panel is open. */
  menuOpen() {
    return this.menu.isOpen() || this.sheet.shown() || isControlsPanelOpen();
  }

  frozen() {
    return this.session.match?.frozen === true;
  }

  lookLimit() {
    return lookLimit(this.session.rules?.lookPitchDeg, mouseSettings().steepLook);
  }

  /** The usable slots' spell ids (0 for an empty one). */
  usableSlots() {
    const count = readiedSlots(statsOf(this.character ?? {}), this.session.statRules ?? null, this.character?.class ?? 0);
    return Array.from({ length: count }, (_, i) => this.spellKeys[i] ?? 0);
  }

  /** The spell bar's spell ids: the Wild Hotbar's hand while one is dealt, else the usable slots'. */
  barSlots() {
    return barSpells(this.session, this.usableSlots());
  }

  /** The own character changed on the server: its spell keys are taken again. @param {any} update */
  characterUpdated(update) {
    if (!update || update.slot !== this.context.slot || !update.character) return;
    Object.assign(this.character, update.character);
    this.spellKeys = (update.character.spellKeys ?? []).map((/** @type {any} */ key) => (typeof key === 'number' ? key : key?.spell ?? 0));
    if (this.sheet.shown()) this.sheet.renderSheet();
    this.refreshHud(performance.now(), true);
  }

  /** @param {number} slot */
  selectSlot(slot) {
    if (slot < 0 || slot >= this.barSlots().length) return;
    this.input.selected = slot;
    this.refreshHud(performance.now(), true);
  }

  freeForAll() {
    return ((this.session.rules?.ruleBits ?? 0) & FREE_FOR_ALL_RULE) !== 0 || (this.listing?.rules & FREE_FOR_ALL_RULE) !== 0;
  }

  /** The nearest player under the crosshair, as the renderer that drew found it. */
  aimTarget() {
    const id = this.aimed?.id;
    if (!id) return null;
    const player = this.session.players?.get(id);
    if (!player) return null;
    return { id, dead: Boolean(player.dead), team: player.team, name: player.name, class: player.class, level: player.level };
  }

  /**
   * Fetches the client configuration: the smoothing of other players follows it, and the
   * first answer takes the renderer decision again.
   * @param {boolean} decide
   */
  takeClientConfig(decide) {
    fetchClientConfig().then(() => {
      if (!this.running) return;
      const smoothing = remoteSmoothing();
      this.session.mirror?.motion?.configure?.(smoothing.enabled, smoothing.minDelayMs, smoothing.maxDelayMs);
      if (decide) this.view.applyRenderer(false);
    });
  }

  /**
   * The look projection of the CPU renderer, stored; announced with its notice.
   * @param {boolean} on the retail projection (else the horizon shift)
   * @param {boolean} announce
   */
  setPerspective(on, announce) {
    this.view.cpu.perspective = on;
    prefStore.set(PERSPECTIVE_KEY, on ? '1' : '0');
    if (!announce) return;
    const look = on ? 'retail projection' : 'horizon shift';
    this.lines.toast(this.view.gpuDrew ? `GPU renderer: always a true perspective (the CPU renderer's look: ${look})` : `Look up/down: ${look} (V)`);
  }

  /** The list level at which the character's lists grant a spell, which its cost goes by. @param {any} spell */
  listLevel(spell) {
    return this.character && this.spellBook?.spellLevel ? this.spellBook.spellLevel(spell, this.character) : 1;
  }

  /** The next match information mode with its notice; the Classic interface has none. */
  cycleMatchInfo() {
    if (!classicArena()) this.lines.toast(this.matchInfo.cycle());
  }

  /** Why the readied spell cannot be cast now, or nothing. */
  castBlockLine() {
    const vitals = this.session.vitals;
    const spell = this.spellBook?.get?.(this.barSlots()[this.input.selected] ?? 0);
    const left = spell ? this.feed.delay() - (performance.now() - (this.casting?.lastCastAt ?? -Infinity)) : 0;
    const casting = this.casting;
    const facts = this.castFacts();
    const fatigue = spell && casting ? casting.costs(spell, facts).fatigue : 0;
    const movement = this.movement;
    const block = castBlock({
      dead: Boolean(vitals?.dead),
      flying: this.movement.flyingNow,
      forward: this.movement.gait.forward,
      physics: this.session.rules?.physics ?? null,
      ownSpeed: this.movement.ownSpeed,
      autoRun: this.input.autoRun,
      crouching: this.movement.crouching,
      blockingPool: Boolean(casting?.inBlockingPool(facts)),
      site: casting?.siteRefusal(facts) ?? 0,
      tooTired: Boolean(vitals) && facts.fatigue < fatigue,
      cooldownLeftMs: left,
      spellName: spell?.name ?? '',
      god: Boolean(vitals?.god),
      castWarnings: prefStore.get('hud.castWarnings') !== '0',
      gliding: movement.flyingNow && !vitals?.dead && movement.lastNow < movement.glideUntil && this.input.held('forward'),
    });
    return block;
  }

  /** @param {number} now @param {boolean} [force] */
  refreshHud(now, force = false) {
    this.feed.refresh(now, force);
    this.menu.keepClear(now);
    this.tips?.tick(now);
  }

  /** The arena's output, written when the lines exist. */
  outputParts() {
    return {
      toast: (/** @type {string} */ text, /** @type {string} */ kind) => this.output.toast(text, kind),
      chatLine: (/** @type {string} */ text, /** @type {string} */ cls, /** @type {string} */ category) => this.output.chatLine(text, cls, category),
      songNote: (/** @type {string} */ text) => this.output.songNote(text),
      tip: (/** @type {string} */ name) => this.tips?.trigger(name),
    };
  }

  /** What a cast attempt reads of the session and the screen. */
  castFacts() {
    const session = this.session;
    const vitals = session.vitals;
    const progress = session.progress;
    const level = progress?.level ?? this.character?.level ?? 1;
    return {
      now: performance.now(),
      readied: this.spellBook?.get?.(this.barSlots()[this.input.selected] ?? 0) ?? null,
      selfId: session.arenaPlayerId,
      team: this.team,
      characterClass: this.character?.class ?? 0,
      level,
      dead: Boolean(vitals?.dead),
      god: Boolean(vitals?.god),
      frozen: this.frozen(),
      spellPoints: vitals?.mana ?? 0,
      fatigue: vitals?.fatigue ?? 0,
      maxSpellPoints: vitals?.maxMana ?? 0,
      maxFatigue: vitals?.maxFatigue ?? 0,
      castDelayMs: session.castDelayMs ?? 500,
      statRules: session.statRules ?? null,
      quickness: this.character?.quickness ?? 80,
      spellLevel: (/** @type {any} */ spell) => this.listLevel(spell),
      wildLevel: wildLevelOf(session, this.input.selected),
      ...castRules(session),
      ...castState(session, session.now?.() ?? Date.now()),
      stopSongKey: bindings().stopSong?.[0] ? keyName(bindings().stopSong[0]) : null,
      rules: session.rules ?? {},
      siteRules: session.biasPace ?? undefined,
      pools: new Map((session.pools ?? []).map((/** @type {any} */ pool) => [pool.id, pool])),
      settings: { castWarnings: prefStore.get('hud.castWarnings') !== '0', autoRun: this.input.autoRun, autocast: spellSwitches().autocast },
      bodies: this.scene.bodies(this.movement.body, this.movement.crouching),
      view: this.view.aim,
      pointerLocked: this.input.locked(),
      held: this.input.held('cast'),
      chatOpen: this.chatLine.typing(),
      menuOpen: this.menuOpen(),
    };
  }

  /** @param {string} action the bound action pressed */
  act(action) {
    if (action === 'use') this.use(performance.now());
    else if (action === 'bias') this.sites.bias((message) => this.session.conn.send(message));
    else if (action === 'cast') this.casting?.cast();
    else if (action === 'stopSong') this.features.stopSong();
    else if (action === 'minimap') this.minimap.key(false);
  }

  /** The use key (see `useKeyAction`). @param {number} now */
  use(now) {
    const { body } = this.movement;
    const eye = body.z + (this.movement.crouching ? EYE_CROUCHING : EYE_STANDING);
    const action = useKeyAction({
      onLadder: body.ladder !== null, dead: Boolean(this.session.vitals?.dead), x: body.x, y: body.y, eyeZ: eye, mechanics: this.mechanics,
    });
    if (action.kind === 'ladder') this.movement.ladderUse = true;
    else if (action.kind === 'rise') {
      if (now - this.riseAskedAt < RISE_AGAIN_MS) return;
      this.riseAskedAt = now;
      this.lines.system('You attempt to resurrect...');
      this.session.conn.send({ type: 'tappedAtShrine' });
    } else if (action.kind === 'control') this.session.conn.send(action.message);
    else this.record.doors?.use?.(body.x, body.y, now);
  }

  /** @param {string} text */
  sendChat(text) {
    const line = text.trim();
    if (line === '') return;
    if (this.features.chat(line)) return;
    if (/^\/leave$/i.test(line)) {
      this.leave('');
      return;
    }
    const gpu = /^\/gpu(?:\s+(status|stats|on|off|auto))?$/i.exec(line);
    if (gpu && this.session.isAdmin) {
      const word = (gpu[1] ?? 'status').toLowerCase();
      if (word === 'status' || word === 'stats') this.lines.line(this.gpuStatus(), 'sys', 'system');
      else setRendererSetting(word === 'on' ? 'gpu' : word === 'off' ? 'cpu' : 'auto');
      return;
    }
    this.session.chat(line);
  }

  gpuStatus() {
    return this.view.gpuStatus({ fps: this.fps, frameMs: this.frameMs, offer: gpuOffer() });
  }

  /** The lines written when the match is entered. */
  entryLines() {
    const minimap = bindings().minimap?.[0];
    const lines = entryLines({
      title: String(this.listing?.name ?? this.listing?.title ?? `Arena ${this.listing?.id ?? ''}`),
      team: this.team,
      freeForAll: this.freeForAll(),
      minimapKey: minimap ? keyName(minimap) : '-',
      conquest: (this.listing?.mode ?? 0) === 0,
      touch: this.features.touch.visible,
    });
    for (const line of lines) this.lines.system(line);
  }

  helpText() {
    return keyHelpText(bindings(), { slots: this.usableSlots().length, bard: this.character?.class === BARD });
  }

  toggleHelp() {
    const hidden = !this.help.classList.contains('faded');
    this.help.classList.toggle('faded', hidden);
    prefStore.set(HELP_KEY, hidden ? '0' : '1');
  }

  fadeHelp() {
    const stored = prefStore.get(HELP_KEY);
    if (stored === '0') {
      this.help.classList.add('faded');
      return;
    }
    if (stored === null || stored === undefined) {
      const timer = setTimeout(() => this.help.classList.add('faded'), HELP_FADE_MS);
      this.cleanups.push(() => clearTimeout(timer));
    }
  }

  /** The leave key: at once, or on a second press within 3 s while a match runs. */
  leaveKey() {
    const { leave, notice } = this.leaveKeys.press(performance.now(), {
      confirm: prefStore.get('leaveConfirm') !== '0',
      matchRunning: this.session.matchResult === null && this.session.match?.state !== 1,
      key: keyName('KeyL'),
    });
    if (leave) this.leave('');
    else if (notice) this.lines.toast(notice);
  }

  leaveKeys = new LeaveKey();

  /** @param {number} t */
  loop(t) {
    this.frameRequest = null;
    if (!this.running) return;
    try {
      this.frame(t);
    } finally {
      if (this.running) this.frameRequest = requestAnimationFrame(this.tick);
    }
  }

  /**
   * One frame at the timestamp e (milliseconds).
   * @param {number} e
   */
  frame(e) {
    if (!this.running || !Number.isFinite(e)) return;
    const work = performance.now();
    const previous = this.lastFrame;
    const dt = previous === null ? 0 : frameSeconds(previous, e);
    if (previous === null || e > previous) this.lastFrame = e;
    if (previous !== null && e > previous) this.sampler.record(e - previous);
    this.reportFrames(e);
    this.input.poll(e);
    this.features.frame(dt);
    this.panels.frame(e);
    this.roster.frame(e);
    this.minimap.place(e);
    this.minimap.frame(e);
    this.banners.frame(e);
    this.resume.update();

    this.view.autoStep(dt * 1000, e);
    this.sender.flush(e);
    this.movement.update(dt, e, this.input.movementKeys(e));
    this.casting?.update();
    this.fx?.update(dt, e, this.scene.bodies(this.movement.body, this.movement.crouching));
    this.spellVisuals?.frame(e);
    if (this.objects) {
      this.objects.expire(e);
      this.view.spellWalls(this.spellVisuals.wallFaces(this.objects.faces(e), e));
    }
    this.record.doors?.update?.(e);
    this.carriedLight(e);
    this.record.lighting?.update?.(e, this.random);
    this.mood.frame(e);

    const body = this.movement.body;
    const camera = this.camera;
    camera.x = body.x;
    camera.y = body.y;
    camera.z = body.z + (this.movement.crouching ? EYE_CROUCHING : EYE_STANDING);
    camera.yaw = this.movement.yaw;
    camera.pitch = this.movement.pitch;
    this.sounds.frame(camera.x, camera.y, camera.yaw);
    this.frameTime = e;
    this.frameDt = dt;
    const drew = this.view.draw(camera, this.buildBoards, e);
    this.lastBillboards = this.scene.list;
    this.aimed = drew.hitscan?.(this.lastBillboards, camera) ?? null;

    this.frames += 1;
    this.fpsFrames += 1;
    if (e - this.fpsAt >= FPS_EVERY_MS) {
      this.fps = e > this.fpsAt && this.fpsAt > 0 ? (this.fpsFrames * 1000) / (e - this.fpsAt) : this.fps;
      this.fpsAt = e;
      this.fpsFrames = 0;
      this.info.textContent = this.hudText();
    }
    this.refreshHud(e);
    this.statusTick(e);
    this.frameMs = performance.now() - work;
    if (!this.firstDrawn) {
      this.firstDrawn = true;
      this.context.firstFrame?.();
    }
  }

  /** Sends the frame statistics when they are due. @param {number} now */
  reportFrames(now) {
    const stats = this.sampler.take(now);
    if (!stats) return;
    const scale = this.view.autoScale.scale;
    this.session.reportFrames?.({
      ...stats,
      renderer: this.view.gpuDrew ? 1 : 0,
      scale: Math.max(0, Math.min(255, Math.round(scale * 100))),
      width: this.view.buffer.width,
      height: this.view.buffer.height,
      cores: Math.min(255, navigator.hardwareConcurrency || 1),
      threads: this.view.parallel && !this.view.gpuDrew ? this.view.parallel.workers + 1 : 1,
      dpr: Math.round((globalThis.devicePixelRatio || 1) * 100),
    });
  }

  /**
   * Every 250 ms: the status lines, and the notices of the administrator's arena effects
   * (flight, paused spells and the arena's light) as they start and end.
   * @param {number} now
   */
  statusTick(now) {
    if (now - this.statusAt < STATUS_EVERY_MS && now >= this.statusAt) return;
    this.statusAt = now;
    this.showStatus();
    const fx = this.session.arenaFx;
    const clock = this.session.now?.() ?? Date.now();
    const flying = Boolean(fx && clock < fx.flyUntil);
    const paused = Boolean(fx && clock < fx.pauseUntil);
    const light = fx && fx.light && clock < fx.lightUntil ? { mood: fx.light, until: fx.lightUntil, halloweenEvent: Boolean(fx.lightEvent) } : null;
    const seen = this.fxSeen;
    if (seen) {
      if (flying !== seen.flying) this.lines.toast(flying ? 'Everyone can fly! Jump rises, Crouch sinks' : 'Flight is over', flying ? 'good' : 'warn');
      if (paused !== seen.paused) this.lines.toast(paused ? 'Spells are paused by an admin' : 'Spells may be cast again', paused ? 'warn' : 'good');
      const notice = lightNotice(seen.light, light);
      if (notice) this.lines.toast(notice.text, notice.kind);
    }
    this.fxSeen = { flying, paused, light };
  }

  /** The Modern display's status lines: the songs' and the arena's. */
  showStatus() {
    this.hud.statusLines(modernStatusLines(arenaStatusFacts(this), this.session.now?.() ?? Date.now()));
  }

  statusAt = -Infinity;
  /** @type {{ flying: boolean, paused: boolean, light: any } | null} */
  fxSeen = null;

  camera = { x: 0, y: 0, z: 0, yaw: 0, pitch: 0 };
  frameTime = 0;
  frameDt = 0;
  /** The billboards of this frame, built only for the renderer that draws. */
  buildBoards = () => this.scene.build(this.frameTime, this.session.now?.() ?? Date.now(), this.frameDt);
  /** @param {number} t */
  tick = (t) => this.loop(t);
  /** @type {any[]} */
  lastBillboards = [];

  /** The carried light of this frame: a Light effect, the torch, or none. @param {number} now */
  carriedLight(now) {
    const lighting = this.record.lighting;
    if (!lighting?.setCarried) return;
    const lit = (this.session.effects ?? []).some((/** @type {any} */ effect) => this.spellBook?.get?.(effect.spellId)?.effect === LIGHT_EFFECT);
    lighting.setCarried(this.carried.frame(now, lit, this.input.torch, this.movement.body, this.movement.yaw));
  }

  /**
   * Where a player stands now: the own body, or another player where it is shown.
   * @param {number} id
   * @returns {{ x: number, y: number, z: number } | null}
   */
  placeOf(id) {
    if (id === this.session.arenaPlayerId) return { x: this.movement.body.x, y: this.movement.body.y, z: this.movement.body.z };
    const shown = this.scene.shown.get(id);
    return shown ? { x: shown.x, y: shown.y, z: shown.z } : null;
  }

  /** The arena's HD packs, when that art is on, given to the renderers as they arrive. */
  hdArt() {
    const loading = new AbortController();
    this.cleanups.push(() => loading.abort());
    const { hd } = this.view;
    this.richArt.arenaArt(Number(this.listing?.grid) || 0, { arena: this.record, renderer: hd.renderer, workerPool: hd.workerPool }, loading.signal);
  }

  /** The skin a player's spells wear. @param {number} id */
  skinOf(id) {
    const me = this.session.arenaPlayerId;
    return this.richArt.playerSkin(id, me, (player) => (player === me ? this.session.mirror?.arenaSkin : this.session.players?.get(player)?.skin));
  }

  /** The own body as the spell effects see it, in a record the next call reuses. */
  selfBody() {
    const body = this.movement.body;
    const self = this.#self;
    self.id = this.session.arenaPlayerId;
    self.x = body.x;
    self.y = body.y;
    self.z = body.z;
    self.height = this.movement.crouching ? EYE_CROUCHING : EYE_STANDING;
    return self;
  }

  #self = { id: 0, x: 0, y: 0, z: 0, height: EYE_STANDING };

  /** The body with its eye height, in a record the next call reuses. */
  eyedBody() {
    const body = this.movement.body;
    const eyed = this.#eyed;
    eyed.x = body.x;
    eyed.y = body.y;
    eyed.z = body.z;
    eyed.eyeHeight = this.movement.crouching ? EYE_CROUCHING : EYE_STANDING;
    return eyed;
  }

  #eyed = { x: 0, y: 0, z: 0, eyeHeight: EYE_STANDING };

  /** The viewer as the billboards see it. */
  viewerFacts() {
    const facts = this.viewer;
    facts.characterClass = this.character?.class ?? 0;
    facts.team = this.team;
    facts.alive = !this.session.vitals?.dead;
    facts.freeForAll = this.freeForAll();
    return facts;
  }

  viewer = { characterClass: 0, team: 0, alive: true, freeForAll: false };

  /** The top information line. */
  hudText() {
    return `${String(this.listing?.name ?? '')}  ${teamName(this.team)}  #${this.session.arenaPlayerId}\n`
      + `x ${Math.round(this.movement.body.x)} y ${Math.round(this.movement.body.y)} z ${Math.round(this.movement.body.z)}  `
      + `cell ${Math.floor(this.movement.body.x / 64)},${Math.floor(this.movement.body.y / 64)}\n`
      + `${Math.round(this.fps)} fps  ${this.view.gpuDrew ? 'GPU ' : ''}${this.frameMs.toFixed(1)} ms  ${this.view.buffer.width}x${this.view.buffer.height} ${this.view.scaleText()}`
      + `${this.view.parallel ? `  ${this.view.parallel.workers} threads` : ''}${this.movement.corrections > 0 ? `  ${this.movement.corrections} corrections` : ''}`;
  }

  /** Whether a match is being played (the reconnection asks). */
  playing() {
    return this.running;
  }

  /** The connection dropped: the held keys let go until it is back. */
  suspend() {
    this.input.releaseAll();
    this.input.touchKeys.clear();
  }

  /** Ends the match and leaves with the message. @param {string} message */
  end(message) {
    this.leave(message);
  }

  /** Gives the screen up without leaving the arena (a rotation's next map). */
  handOff() {
    this.stop(true);
  }

  /** Leaves the arena: the session is told first, then the screen stops. @param {string} message */
  leave(message) {
    if (!this.running) return;
    this.events.leaving = true;
    try {
      this.session.leaveArena?.();
    } finally {
      this.stop(false, message);
    }
  }

  /**
   * Ends the frame loop, disposes of the renderers and every clean-up, and gives the session's
   * handlers back; unless handing over, the entry's leave callback runs.
   * @param {boolean} [handingOver]
   * @param {string} [message]
   */
  stop(handingOver = false, message = '') {
    if (!this.running) return;
    this.running = false;
    if (this.frameRequest !== null) cancelAnimationFrame(this.frameRequest);
    this.frameRequest = null;
    this.routing.restore();
    if (this.record.sprites) this.richArt.release(this.record.sprites);
    for (const cleanup of this.cleanups.splice(0)) {
      try {
        cleanup();
      } catch (error) {
        console.error('arena clean-up:', error);
      }
    }
    this.spellVisuals?.stop();
    this.sounds.stop();
    this.features.dispose();
    this.tips.dispose();
    this.panels.dispose();
    this.roster.dispose();
    this.minimap.dispose();
    this.banners.dispose();
    this.resistBoards.dispose();
    this.countdown?.dispose();
    this.input.dispose();
    this.view.dispose();
    this.menu.dispose();
    this.featToasts.dispose();
    this.questToasts.dispose();
    this.classicHud?.dispose();
    this.hud.dispose();
    this.chatBox.dispose();
    document.body.classList.remove('playing', 'ghost', 'classic-arena');
    setDiagnosticHandle(null);
    if (!handingOver) this.context.leave?.(message);
  }

  /** What the diagnostic handle shows. */
  state() {
    const body = this.movement.body;
    return {
      running: this.running,
      frames: this.frames,
      fps: this.fps,
      renderer: this.view.drewWith,
      gpuDrew: this.view.gpuDrew,
      decision: { ...this.view.renderDecision },
      buffer: { ...this.view.buffer },
      body: { x: body.x, y: body.y, z: body.z },
      yaw: this.movement.yaw,
      pitch: this.movement.pitch,
      keys: [...this.input.keys],
      selected: this.input.selected,
      locked: this.input.locked(),
      everLocked: this.input.everLocked,
      sent: this.sender.sent,
      corrections: this.movement.corrections,
      lines: [...this.lines.recent],
      billboards: this.scene.list.length,
      shown: [...this.scene.shown.values()].map(({ id, x, y }) => ({ id, x, y })),
      plates: [...this.scene.players.plates].map(([id, { plate }]) => ({ id, ...plate })),
      spellBoards: (this.fx?.billboardList ?? []).map((board) => board.kind),
      druid: {
        overlays: this.spellVisuals.druid.overlays.length, marks: this.spellVisuals.druid.marks.length,
        points: this.spellVisuals.druid.points.length, zones: this.spellVisuals.druid.zones.length,
      },
      spellWalls: this.view.cpu.spellWalls.length,
      spellWallArt: this.view.cpu.spellWalls.map((wall) => wall.frame?.name ?? null),
      info: this.info.textContent,
      sound: this.audio ? { running: this.audio.running(), song: this.audio.songPlaying, ambient: this.audio.ambientId() ?? null, ...this.audio.stats() } : null,
    };
  }
}
