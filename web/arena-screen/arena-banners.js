import { expEventNotice, rotationNotice } from '../arena/index.js';
import { EventAnnouncer, arenaEventsState } from '../catalogue/index.js';
import { privateWarning } from '../community/rules/index.js';
import { EventBanners, adminBanner, hudSettings, modeName, orbBanner, secondsLeft, shrineBanner } from '../hud/index.js';
import { runningExpEvents } from '../menus/rules/index.js';
import { makeElement } from '../shell/dom.js';
import { eventNews } from './event-news.js';

/**
 * The match's event banners over the arena: a shrine falling or restored from nothing, an orb
 * captured, an administrator's announcement, a finale coming or starting, a private match's
 * warning, a change of the arena's experience event, a rotation's next round (with its chat
 * line); beside them the arena events' notices and sounds. They listen to the session's
 * combat, chat, arena and private-match events beside the screen's own handling of them; the
 * arena events and experience events are looked at again every 250 ms. In the
 * Classic interface the Classic display's toasts take their place; on a phone's screen they
 * are shown as notices.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 * @typedef {import('../hud/event-banner-texts.js').EventBanner} EventBanner
 */

const EVENTS_EVERY_MS = 250;
const ROTATION_COOL_DOWN = 1;
const ADMIN_LINE = /^\[Admin\]\s*(.*)$/s;
const ADMIN_NAMED_LINE = /^\[Admin,\s*([^\]]*)\]\s*(.*)$/s;

/** A touch screen below 900 by 600: a phone's. */
function phoneScreen() {
  return globalThis.matchMedia?.('(pointer: coarse)').matches === true && (window.innerWidth < 900 || window.innerHeight < 600);
}

/**
 * The administrator's banner of a chat line, or none: only the server's own lines that begin
 * "[Admin]" (or "[Admin, <name>]").
 * @param {any} line a session chat line
 * @returns {EventBanner | null}
 */
export function adminLineBanner(line) {
  if (!line || typeof line !== 'object' || line.from !== 0) return null;
  const text = String(line.text ?? '').trim();
  const plain = ADMIN_LINE.exec(text);
  if (plain) return plain[1] ? adminBanner(plain[1]) : null;
  const named = ADMIN_NAMED_LINE.exec(text);
  if (!named || !named[2]) return null;
  return adminBanner(named[1] ? `${named[1]}: ${named[2]}` : named[2]);
}

export class ArenaBanners {
  eventsAt = -Infinity;
  /** @type {string | null} the arena's experience event as last seen; none before the first look */
  expShown = null;
  rotationPhase = -1;

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    this.announcer = new EventAnnouncer();
    this.box = makeElement('div.event-banners', { 'aria-live': 'polite' });
    this.banners = new EventBanners(this.box);
    this.banners.sink = (banner) => {
      if (screen.classicHud) return true;
      if (!phoneScreen()) return false;
      screen.lines.toast(banner.text, banner.mine ? 'warn' : '');
      return true;
    };
    screen.root.append(this.box);
    const { session } = screen;
    this.unlisten = [
      session.listen?.('combat', (/** @type {any} */ event) => this.combat(event)),
      session.listen?.('chat', (/** @type {any} */ line) => this.show(adminLineBanner(line))),
      session.listen?.('arenaEvents', () => this.arenaEvents()),
      session.listen?.('Private', (/** @type {any} */ state) => this.privateMatch(state)),
      session.listen?.('ExpEvent', () => this.experienceEvent()),
      session.listen?.('Rotation', (/** @type {Map<number, any> | undefined} */ rotations) => this.rotation(rotations)),
    ];
    this.experienceEvent();
  }

  /** @param {number} now the frame's time */
  frame(now) {
    if (now - this.eventsAt < EVENTS_EVERY_MS && now >= this.eventsAt) return;
    this.eventsAt = now;
    this.arenaEvents();
    this.experienceEvent();
  }

  /**
   * A rotation entering its cool-down before the next round: "Next round: <mode> on <map>" (a
   * mode rotation) or "Next map: <map>", the team size, " in <s> s", as a banner (a toast
   * without banners), and its chat line.
   * @param {Map<number, any> | undefined} rotations
   */
  rotation(rotations) {
    const { listing, lines, session } = this.screen;
    const rotation = rotations?.get?.(listing?.id ?? 0);
    if (!rotation || !listing?.flags?.rotation) return;
    const entering = rotation.phase === ROTATION_COOL_DOWN && this.rotationPhase !== ROTATION_COOL_DOWN;
    this.rotationPhase = rotation.phase;
    if (!entering || !rotation.next) return;
    const { notice, line } = rotationNotice({
      name: rotation.name || null,
      mode: listing.flags?.modeRotation ? modeName(rotation.nextMode) : null,
      map: String(rotation.next),
      teamSize: rotation.nextTeamSize > 0 ? String(rotation.nextTeamSize) : null,
      seconds: secondsLeft(Number(rotation.remaining) || 0, Number(rotation.at) || 0, session.now?.() ?? Date.now()),
    });
    this.tell(notice, 'good');
    lines.line(line, 'good', 'objectives');
  }

  /** A banner of the arena's own news, or a toast where banners are off or the Classic display runs. @param {string} text @param {string} kind */
  tell(text, kind) {
    if (this.screen.classicHud || !hudSettings.on('hud.banners')) this.screen.lines.toast(text, kind);
    else this.show({ text, team: 0, mine: false });
  }

  /** A change of the arena's experience event: "<event> experience here!" or its end, as a banner (a toast without banners). */
  experienceEvent() {
    const { session, listing } = this.screen;
    const arenaId = listing?.id ?? 0;
    let best = null;
    for (const event of runningExpEvents(session.expEvent, Date.now())) {
      if ((event.arenaId === 0 || event.arenaId === arenaId) && (!best || event.factor > best.factor)) best = event;
    }
    const key = best ? `${best.factor}|${best.label}` : '';
    const first = this.expShown === null;
    if (key === this.expShown) return;
    this.expShown = key;
    if (first) return;
    this.tell(expEventNotice(best ? best.label || `${Math.round(best.factor * 100) / 100}×` : null), best ? 'good' : '');
  }

  /** The arena events' notices, sounds and finale banners, as their state changed. */
  arenaEvents() {
    const { session, lines, sounds, classicHud } = this.screen;
    const announced = this.announcer.refresh(arenaEventsState(session.arenaEvents), session.now?.() ?? Date.now(), {
      marks: session.eventMarks ?? [], me: session.arenaPlayerId,
    });
    if (announced.length === 0) return;
    const news = eventNews(announced, { classic: Boolean(classicHud), banners: hudSettings.on('hud.banners') });
    for (const banner of news.banners) this.show(banner);
    for (const toast of news.toasts) lines.toast(toast.text, toast.kind);
    for (const sound of news.sounds) sounds.playOr(sound.id, sound.fallback);
  }

  /** A pushed warning about the private or player-made match shown. @param {any} state */
  privateMatch(state) {
    const note = privateWarning(state, this.screen.listing?.id ?? 0);
    if (note) this.tell(note, 'warn');
  }

  /** A shrine's or orb's change. @param {any} event */
  combat(event) {
    if (!event || typeof event !== 'object') return;
    const { screen } = this;
    if (event.type === 'shrine') {
      this.show(shrineBanner({ team: Number(event.team) || 0, amount: Number(event.amount) || 0, bias: Number(event.bias) || 0 }, screen.team));
    } else if (event.type === 'orb') {
      const capturer = screen.events.roster.who(Number(event.playerId))?.team ?? 0;
      this.show(orbBanner({ event: Number(event.event) || 0, team: Number(event.team) || 0 }, capturer, screen.team));
    }
  }

  /** @param {EventBanner | null} banner */
  show(banner) {
    if (banner) this.banners.show(banner, Date.now());
  }

  dispose() {
    for (const remove of this.unlisten) remove?.();
    this.banners.dispose();
    this.box.remove();
  }
}
