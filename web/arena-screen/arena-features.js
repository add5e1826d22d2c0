import { SongNotices } from '../arena/index.js';
import { arenaEventsState, themedEvent } from '../catalogue/index.js';
import { AdminPanel } from './admin-panel.js';
import { PadPolling } from './pad-polling.js';
import { SongBars } from './song-bars.js';

/**
 * The arena screen's optional pieces: the controller, the administrator panel and the Bard's
 * song bars. The screen calls them at a few places (each frame, a chat line typed, the stop-song
 * key, leaving); they take over the session's chat and song events beside the screen's own.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 */

const SYSTEM_PREFIX = '[System]';
const THEME_LINE = 'Monster theme now: ';
const THEME_HEARD_MS = 600000;
const SEASON_THEMES = Object.freeze({ halloween: 'halloween', 'harvest-moon': 'harvest', frostfall: 'frostfall' });
const OCTOBER = 9;

export class ArenaFeatures {
  /** @type {{ theme: string, at: number } | null} */
  heardTheme = null;

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    const { session, input } = screen;
    const release = () => {
      if (document.pointerLockElement) document.exitPointerLock?.();
      input.releaseAll();
      input.touchKeys.clear();
    };
    this.pad = new PadPolling({
      input,
      gated: () => this.admin.isOpen(),
      turnBy: (yaw) => {
        screen.movement.yaw += yaw;
      },
      act: (action) => screen.act(action),
      refreshHud: () => screen.refreshHud(performance.now(), true),
      selectSlot: (slot) => screen.selectSlot(slot),
      openMenu: () => screen.menu.toggleOptions(),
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
    this.songs = new SongBars({
      session,
      send: (message) => session.conn.send(message),
      nameOf: (id) => screen.spellBook?.get?.(id)?.name,
      forgetTap: () => {
        if (screen.casting) screen.casting.songTap = null;
      },
      note: (text) => screen.output.songNote(text),
      release,
    });
    screen.root.append(this.songs.element, this.admin.element);
    screen.routing.install({
      chat: (/** @type {any} */ line) => {
        screen.events.chat(line);
        this.chatSeen(line);
      },
      bardSong: (/** @type {any} */ event) => this.songs.songEvent(event),
    });
  }

  /** @param {number} seconds the frame's length */
  frame(seconds) {
    this.pad.frame(seconds);
    this.songs.refresh();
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
    this.admin.reply(text);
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

  dispose() {
    this.pad.dispose();
    this.admin.dispose();
    this.songs.dispose();
  }
}
