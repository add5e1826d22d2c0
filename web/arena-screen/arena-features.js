import {
  BardEffects, MarkMasks, SongNotes, SongNotices, readTouchSetting, songEventNews, songStatusLines, touchWanted,
} from '../arena/index.js';
import { arenaEventsState, themedEvent } from '../catalogue/index.js';
import {
  Rumble, controllerMode, controllerModeOn, lowHealth, onControllerModeChange, padMenuChoice, vibrationSettings,
} from '../input/index.js';
import { bardSpell } from '../spells/index.js';
import { makeElement } from '../shell/dom.js';
import { padNavigation } from '../shell/controller-mode-watch.js';
import { prefStore } from '../shell/pref-store.js';
import { AdminPanel } from './admin-panel.js';
import { toggleClassicSettings } from './classic-hud-mount.js';
import { PadControlsPanel } from './pad-controls-panel.js';
import { PadPolling } from './pad-polling.js';
import { SongBars } from './song-bars.js';
import { TouchControls } from './touch-controls.js';
import { touchMenuEntries } from './touch-menu.js';

/**
 * The arena screen's optional pieces: the controller, the touch controls, the administrator
 * panel, the Bard's song bars, song status lines and effect art, and vibration. The screen
 * calls them at a few places (each frame, a chat line typed, the stop-song key, leaving); they
 * take over the session's chat, combat and song events beside the screen's own.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 */

const SYSTEM_PREFIX = '[System]';
/** The session writes each slash command it sends back as a line of its own. */
const OWN_COMMAND = '> ';
const THEME_LINE = 'Monster theme now: ';
const THEME_HEARD_MS = 600000;
const SEASON_THEMES = Object.freeze({ halloween: 'halloween', 'harvest-moon': 'harvest', frostfall: 'frostfall' });
const OCTOBER = 9;
const STANDARD = 'standard';
const BARD = 6;

/** The browser's controllers; none where it has no Gamepad interface. */
const gamepads = () => (typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : null);

export class ArenaFeatures {
  /** @type {{ theme: string, at: number } | null} */
  heardTheme = null;
  /** @type {number[] | null} the spell keys the quick buttons were labelled from */
  quickKeys = null;
  /** @type {string[]} the songs' status lines */
  songLines = [];
  /** @type {unknown[]} the two bars and the notice the lines were made from */
  statusFrom = [undefined, undefined, undefined];
  /** When a Crescendo cashed in on the player ends (page time). */
  crescendoUntil = 0;

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    const { session, input } = screen;
    const release = () => {
      if (document.pointerLockElement) document.exitPointerLock?.();
      input.releaseAll();
      this.touch.release();
      input.touchKeys.clear();
    };
    this.touch = new TouchControls({
      input,
      turnBy: (yaw) => {
        screen.movement.yaw += yaw;
      },
      act: (action) => screen.act(action),
      readySlot: (slot) => {
        if (!screen.usableSlots()[slot]) return false;
        screen.selectSlot(slot);
        return true;
      },
      slotName: (slot) => screen.spellBook?.get?.(screen.usableSlots()[slot] ?? 0)?.name ?? null,
      aim: () => {
        const target = screen.aimTarget();
        return { enemyUnder: Boolean(target && !target.dead && target.team !== screen.team), assist: Boolean(session.rules?.aimAssist) };
      },
      openChat: () => screen.chatLine.open(),
      showScoreboard: (on) => screen.panels.hold('touch', on),
      menuEntries: () => touchMenuEntries({
        toggleSheet: () => screen.sheet.toggle(),
        perspective: screen.view.cpu.perspective,
        togglePerspective: () => screen.setPerspective(!screen.view.cpu.perspective, true),
        matchInfo: screen.matchInfo.mode,
        cycleMatchInfo: () => screen.cycleMatchInfo(),
        toggleOptions: () => {
          if (!toggleClassicSettings(screen)) screen.menu.toggleOptions();
        },
        hideTouch: () => this.touch.setVisible(false),
        leave: () => screen.leave(''),
      }),
      now: () => performance.now(),
    });
    const touchScreen = Boolean(globalThis.matchMedia?.('(pointer: coarse)')?.matches) || (navigator.maxTouchPoints ?? 0) > 0;
    this.touch.setVisible(touchWanted(readTouchSetting(prefStore.get('touch')), {
      touchScreen, address: location.href, classic: Boolean(screen.context.classicKit),
    }));
    this.relayout = () => this.touch.relayout();
    window.addEventListener('resize', this.relayout);
    this.padRumble = new Rumble({
      now: () => performance.now(), getGamepads: gamepads, vibrate: undefined,
      settings: () => ({ on: true, strength: vibrationSettings().strength }),
    });
    this.deviceRumble = new Rumble({
      now: () => performance.now(), getGamepads: () => null,
      vibrate: typeof navigator.vibrate === 'function' ? (pattern) => navigator.vibrate(pattern) : undefined,
      settings: vibrationSettings,
    });
    screen.lines.extras.rumble = (kind) => this.rumble(kind);
    this.pad = new PadPolling({
      input,
      gated: (padMode) => this.admin.isOpen() || this.padPanel.isOpen() || (padMode && padNavigation.owns()),
      controllerMode: () => controllerModeOn(controllerMode()),
      resultsShown: () => !screen.classicHud && !screen.panels.results.hidden,
      scrollBoard: (pixels) => screen.panels.scroll(pixels),
      tipButton: () => screen.root.querySelector('.tip-card .tip-ok'),
      lowHealth: () => lowHealth(session.vitals),
      rumble: (kind) => this.rumble(kind),
      turnBy: (yaw) => {
        screen.movement.yaw += yaw;
      },
      act: (action) => screen.act(action),
      refreshHud: () => screen.refreshHud(performance.now(), true),
      selectSlot: (slot) => screen.selectSlot(slot),
      openMenu: (padMode) => this.padMenu(padMode),
      togglePerspective: () => screen.setPerspective(!screen.view.cpu.perspective, true),
      notice: (text) => screen.lines.toast(text),
      connected: (text) => screen.lines.line(text, 'good', 'system'),
    });
    this.admin = new AdminPanel({
      send: (text) => {
        if (typeof session.chat === 'function') session.chat(text);
        else screen.lines.line(`${screen.character?.name ?? ''}: ${text}`, 'chat', 'system');
      },
      release,
      opened: (open) => {
        input.adminOpen = open;
      },
      running: () => this.running(),
      theme: () => this.theme(),
      halloweenLights: () => this.halloweenLights(),
      topLevel: () => Number(session.statRules?.maxLevel) || 60,
      now: () => performance.now(),
    });
    this.notices = new SongNotices();
    this.notes = new SongNotes();
    const logNote = screen.output.songNote;
    screen.output.songNote = (/** @type {string} */ text) => {
      const { toast, log } = this.notes.note(text, text, performance.now());
      if (toast) screen.lines.toast(toast, 'quiet');
      if (log) logNote(log);
    };
    this.songs = new SongBars({
      session,
      send: (message) => session.conn.send(message),
      nameOf: (id) => screen.spellBook?.get?.(id)?.name ?? bardSpell(id)?.name,
      forgetTap: () => {
        if (screen.casting) screen.casting.songTap = null;
      },
      note: (text) => screen.output.songNote(text),
      release,
    });
    this.padPanel = new PadControlsPanel({ getGamepads: gamepads, now: () => performance.now() });
    screen.root.append(this.touch.element, this.songs.element, this.admin.element, this.padPanel.element);
    const gamepadEntry = makeElement('button.menu-gamepad', {
      type: 'button', role: 'menuitem', title: 'Gamepad buttons, look and calibration',
      onclick: () => {
        screen.menu.close();
        this.padPanel.open();
      },
    }, 'Gamepad');
    const extraEntries = [gamepadEntry];
    this.chatEntry = makeElement('button.menu-chat', {
      type: 'button', role: 'menuitem', title: 'Chat (Enter)',
      onclick: () => {
        screen.menu.close();
        screen.chatLine.open();
      },
    }, 'Chat');
    this.showChatEntry(controllerModeOn(controllerMode()));
    this.stopModeWatch = onControllerModeChange((mode) => this.showChatEntry(controllerModeOn(mode)));
    if (screen.character?.class === BARD) {
      extraEntries.push(makeElement('button.menu-song-cycle', {
        type: 'button', role: 'menuitem', title: 'Keep one song playing and let the other rotate',
        onclick: () => {
          screen.menu.close();
          this.openSongCycle();
        },
      }, 'Song rotation'));
    }
    const { menu } = screen;
    for (const entry of extraEntries) {
      menu.list.insertBefore(entry, menu.entries.at(-1) ?? null);
      menu.entries.splice(Math.max(0, menu.entries.length - 1), 0, entry);
    }
    this.giveBackPanels = padNavigation.arenaPanels(() => this.navPanel());
    this.bardEffects = new BardEffects(screen.spellArt, new MarkMasks({ arena: screen.world }));
    this.placeOf = (/** @type {number} */ id) => (id === session.arenaPlayerId ? screen.movement.body : screen.scene.shown.get(id) ?? null);
    const build = screen.buildBoards;
    screen.buildBoards = () => {
      const list = build();
      this.bardEffects.billboards(list, screen.scene.pool, screen.frameTime, this.placeOf, session.arenaPlayerId);
      return list;
    };
    screen.routing.install({
      combat: (/** @type {any} */ event) => {
        screen.events.combat(event);
        if (event?.type === 'impact') this.bardEffects.impact(event, screen.frameTime);
        else if (event?.type === 'effect') this.bardEffects.effect(event, screen.frameTime);
      },
      chat: (/** @type {any} */ line) => {
        screen.events.chat(line);
        this.chatSeen(line);
      },
      bardSong: (/** @type {any} */ event) => {
        this.songs.songEvent(event);
        this.bardEffects.bardSong(event, screen.frameTime, this.placeOf);
        this.songNews(event);
      },
      playerLeft: (/** @type {any} */ player) => {
        screen.events.left(player);
        if (player) this.bardEffects.forget(player.id);
      },
    });
  }

  /** A song event's warning of a resisted root and the Crescendo end. @param {any} event */
  songNews(event) {
    const { screen } = this;
    const nameOf = (/** @type {number} */ id) => screen.events.roster.who(id)?.name ?? screen.events.departedName(id) ?? `#${id}`;
    const { warning, crescendoMs } = songEventNews(event, screen.session.arenaPlayerId, nameOf);
    if (warning) screen.lines.toast(warning, 'warn');
    if (crescendoMs > 0) {
      this.crescendoUntil = performance.now() + crescendoMs;
      screen.refreshHud(performance.now(), true);
    }
  }

  /** @param {number} seconds the frame's length */
  frame(seconds) {
    if (this.touch.visible && this.quickKeys !== this.screen.spellKeys) {
      this.quickKeys = this.screen.spellKeys;
      this.touch.quick();
    }
    this.pad.frame(seconds);
    this.padPanel.frame();
    this.touch.frame(seconds);
    this.songs.refresh();
    this.songStatus(performance.now());
  }

  /**
   * The songs' status lines, followed by the last song-end notice for 10 s: made again only
   * when a bar or the notice changed.
   * @param {number} now
   */
  songStatus(now) {
    const notice = this.notices.notice(now);
    const first = this.songs.shown[0];
    const second = this.songs.shown[1];
    const seen = this.statusFrom;
    if (seen[0] === first && seen[1] === second && seen[2] === notice) return;
    seen[0] = first;
    seen[1] = second;
    seen[2] = notice;
    this.songLines = songStatusLines(this.songs.shown, notice);
    this.screen.showStatus();
  }

  /** The menu's "Chat" entry, second in the menu while controller mode is on. @param {boolean} on */
  showChatEntry(on) {
    const { menu } = this.screen;
    const at = menu.entries.indexOf(this.chatEntry);
    if (on && at < 0) {
      menu.list.insertBefore(this.chatEntry, menu.entries[1] ?? null);
      menu.entries.splice(1, 0, this.chatEntry);
    } else if (!on && at >= 0) {
      this.chatEntry.remove();
      menu.entries.splice(at, 1);
    }
  }

  /**
   * The controller's menu button: the Classic settings in a Classic arena, else the ⚙ menu, or
   * in controller mode the options when they can open.
   * @param {boolean} padMode
   */
  padMenu(padMode) {
    if (toggleClassicSettings(this.screen)) return;
    const { menu, classicHud } = this.screen;
    const choice = padMenuChoice({
      controllerMode: padMode, classic: Boolean(classicHud), optionsShown: !menu.settings.hidden && !menu.element.hidden, menuOpen: menu.isOpen(),
    });
    if (choice === 'options') menu.toggleOptions();
    else menu.gear.click();
  }

  /**
   * The arena's panel that the page's controller navigation moves in, or null while the
   * match has the controller.
   * @returns {import('../shell/pad-navigation.js').NavPanel | null}
   */
  navPanel() {
    const { screen } = this;
    if (this.padPanel.isOpen()) return { element: this.padPanel.element, back: () => this.padPanel.close() };
    if (this.admin.isOpen()) return { element: this.admin.element, back: () => this.admin.close() };
    if (this.touch.editor) return { element: this.touch.editor, back: () => this.touch.closeEditor(false) };
    const songCycle = /** @type {HTMLElement | null} */ (screen.root.querySelector('.song-cycle'));
    if (songCycle && !songCycle.hidden) return { element: songCycle, back: null };
    if (!screen.panels.results.hidden) return { element: screen.panels.results, back: null };
    if (screen.sheet.shown()) return { element: screen.sheet.element, back: () => screen.sheet.hide() };
    if (screen.menu.isOpen()) return { element: screen.menu.list, back: () => screen.menu.close() };
    if (screen.chatLine.typing()) return { element: screen.chatLine.element, back: null };
    return null;
  }

  /**
   * A line typed in the arena chat: "/admin" and "/mod" open the panel instead of going out.
   * @param {string} line
   * @returns {boolean} whether it was taken
   */
  chat(line) {
    const word = line.toLowerCase();
    const { session } = this.screen;
    if (word === '/admin' && session.isAdmin) this.admin.open('admin');
    else if (word === '/mod' && (session.isCm || session.isAdmin)) this.admin.open('mod');
    else return false;
    return true;
  }

  /** The song rotation dialog, with what the character can play. */
  openSongCycle() {
    const screen = this.screen;
    const { session } = screen;
    this.songs.openSongCycle({
      level: session.progress?.level ?? screen.character?.level ?? 1,
      teamArena: !screen.freeForAll(),
      rules: Number(session.rules?.ruleBits ?? screen.listing?.rules ?? 0),
      castable: screen.usableSlots(),
    }, screen.root);
  }

  /** The stop-song key. */
  stopSong() {
    const screen = this.screen;
    this.songs.stopKey(screen.usableSlots()[screen.input.selected] ?? 0);
  }

  /** A chat line of the session: the server's own lines feed the panel and the song notices. @param {any} line */
  chatSeen(line) {
    if (!line || typeof line !== 'object' || line.from !== 0) return;
    let text = String(line.text ?? '').trim();
    if (text.startsWith(SYSTEM_PREFIX)) text = text.slice(SYSTEM_PREFIX.length).trim();
    const now = performance.now();
    if (text.startsWith(THEME_LINE)) this.heardTheme = { theme: text.slice(THEME_LINE.length).replace(/\.$/, '').trim().toLowerCase(), at: now };
    if (!text.startsWith(OWN_COMMAND)) this.admin.reply(text);
    const toast = this.notices.line(text, now);
    if (toast) this.screen.lines.toast(toast, 'quiet');
  }

  /** The running events and arena effects, for the panel's "Now:" line. */
  running() {
    const { session } = this.screen;
    const state = arenaEventsState(session.arenaEvents);
    const names = state.events.map((event) => themedEvent(event.id, state.theme)?.name ?? event.id);
    const fx = session.arenaFx;
    const clock = session.now?.() ?? Date.now();
    if (fx && clock < fx.flyUntil) names.push('Everyone flies');
    if (fx && clock < fx.pauseUntil) names.push('Nobody can cast');
    if (fx && fx.light && clock < fx.lightUntil) names.push(fx.lightEvent ? 'Halloween blackout' : 'Night');
    return names;
  }

  /** The monster theme: the running event's, one heard lately, else the season's. */
  theme() {
    const running = arenaEventsState(this.screen.session.arenaEvents).theme;
    if (running) return running;
    if (this.heardTheme && performance.now() - this.heardTheme.at <= THEME_HEARD_MS) return this.heardTheme.theme;
    const season = this.screen.session.season?.id ?? this.screen.session.season;
    return typeof season === 'string' && Object.hasOwn(SEASON_THEMES, season) ? SEASON_THEMES[season] : null;
  }

  halloweenLights() {
    const theme = this.theme();
    return theme === 'halloween' || (theme === null && new Date().getMonth() === OCTOBER);
  }

  /**
   * Vibration for a game event: a standard controller in controller mode with its rumble on,
   * else the device while the touch controls are in the hand, else nothing.
   * @param {string} kind
   */
  rumble(kind) {
    const mode = controllerMode();
    const standardPad = [...(gamepads() ?? [])].some((pad) => pad?.connected !== false && pad?.mapping === STANDARD);
    if (controllerModeOn(mode) && padNavigation.running && standardPad && mode.rumble) this.padRumble.play(kind);
    else if (this.touch.inHand) this.deviceRumble.play(kind);
  }

  dispose() {
    this.giveBackPanels();
    this.stopModeWatch();
    window.removeEventListener('resize', this.relayout);
    this.touch.dispose();
    this.padPanel.dispose();
    this.pad.dispose();
    this.admin.dispose();
    this.songs.dispose();
  }
}
