import { OneTimer, pageClock } from '../hud/one-timer.js';
import { TipScheduler, pageTipAccount, tipCard, tipCardMs, tipOf, tipText, tipsRow } from '../hud/index.js';
import { bindings, keyName } from '../input/index.js';
import { openGuide } from '../pages/index.js';
import { classicArena } from './classic-hud-mount.js';
import { OUTPUT_TIPS, fillTipArenaState, tipArenaState, tipContext } from './tip-facts.js';

/**
 * The arena's tips for one visit: the scheduler watches the match at the HUD's tick, and the
 * tip it picks shows as a card in the Modern display or as the Classic display's tip print.
 * The Tips row of the settings panel switches them off and starts them over.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 * @typedef {import('../hud/tip-catalogue.js').TipId} TipId
 */

const TICK_MS = 250;

export class ArenaTips {
  /** @type {ReturnType<typeof tipCard> | null} */
  card = null;
  /** @type {TipId | null} the tip the Classic display prints */
  printed = null;
  foughtAt = -Infinity;
  tickedAt = -Infinity;
  state = tipArenaState();

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    const { session, character } = screen;
    this.account = pageTipAccount(session);
    this.scheduler = new TipScheduler(this.account, performance.now(), this.level());
    this.statPointsOnEntry = Number(character?.statPoints) || 0;
    this.printTimer = new OneTimer(pageClock);
    this.row = tipsRow(this.account);
    screen.menu.panel.append(this.row.element);
  }

  level() {
    return Number(this.screen.session.progress?.level ?? this.screen.character?.level) || 1;
  }

  /** A tip the arena's output names ("outOfPower", "levelUp"). @param {string} name */
  trigger(name) {
    const id = OUTPUT_TIPS[name];
    if (id) this.scheduler.trigger(id, performance.now());
  }

  /** The player hurt someone or was hurt: no tip for a while. */
  fought() {
    this.foughtAt = performance.now();
  }

  /** The HUD's tick: the conditions are watched, and a tip shows when one is due. @param {number} now */
  tick(now) {
    if (now - this.tickedAt < TICK_MS && now >= this.tickedAt) return;
    this.tickedAt = now;
    const { screen } = this;
    const { session } = screen;
    this.scheduler.observe(fillTipArenaState(this.state, {
      session, level: this.level(), statPointsOnEntry: this.statPointsOnEntry, window: { width: innerWidth, height: innerHeight },
    }), now);
    if (session.vitals?.inCombat) this.foughtAt = now;
    if (this.card || this.printed || !this.displayReady()) return;
    const id = this.scheduler.next(now, {
      menu: this.menuOpen(),
      windUp: screen.input.held('cast'),
      lastFightAt: Math.max(this.foughtAt, screen.casting?.lastCastAt ?? -Infinity),
    });
    if (id) this.show(id);
  }

  /** The Classic display draws its tip once it is mounted; the Modern one at once. */
  displayReady() {
    return !classicArena() || this.screen.classicHud !== null;
  }

  menuOpen() {
    const { screen } = this;
    return screen.menu.isOpen() || screen.sheet.shown() || screen.chatLine.typing() || !screen.panels.results.hidden
      || Boolean(screen.classicHud?.settingsOpen);
  }

  /** @param {TipId} id */
  show(id) {
    const { screen } = this;
    const text = tipText(id, tipContext({
      session: screen.session,
      character: screen.character,
      bindings: bindings(),
      keyName,
      touch: screen.features.touch.visible,
      freeForAll: screen.freeForAll(),
      mode: Number(screen.listing?.mode) || 0,
      arenaTitle: String(screen.listing?.name ?? screen.listing?.title ?? ''),
    }));
    const classic = screen.classicHud;
    if (classic) {
      this.printed = id;
      classic.tipPrint({ title: tipOf(id)?.title ?? '', text });
      this.printTimer.start(tipCardMs(text), () => this.unprint());
      return;
    }
    this.card = tipCard(id, text, () => {
      this.card = null;
    }, { account: this.account, openGuide: (section) => this.guide(section) });
    screen.root.append(this.card.element);
  }

  unprint() {
    this.printed = null;
    this.screen.classicHud?.tipPrint(null);
  }

  /** "How to play" at the tip's section, over the arena. @param {string} section */
  guide(section) {
    if (document.pointerLockElement) document.exitPointerLock?.();
    this.screen.input.releaseAll();
    openGuide({ classic: false, section });
  }

  dispose() {
    this.scheduler.dispose();
    this.card?.dispose();
    this.card = null;
    this.printTimer.cancel();
    this.row.dispose();
  }
}
