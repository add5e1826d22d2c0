import { bindings, onBindingsChange } from '../input/settings.js';
import { clearChildren, makeElement } from '../shell/dom.js';
import { artPicture } from './art-pictures.js';
import { ClassicVialsView } from './classic-vials-view.js';
import { DamageVignetteView } from './damage-vignette-view.js';
import { DeadBannerView } from './dead-banner-view.js';
import { setClass, setClassName, setHidden, setText, setTitle } from './dom-writes.js';
import { EffectsPanelView } from './effects-panel-view.js';
import { FunExpLine } from './fun-exp-line.js';
import { HitMarkerView } from './hit-marker-view.js';
import { HitTextView } from './hit-text-view.js';
import { hudSettings } from './hud-settings.js';
import { InfoDockButton } from './info-dock-button.js';
import { KillBannerView } from './kill-banner-view.js';
import { OneTimer } from './one-timer.js';
import { hudClock } from './page-clock.js';
import { PoolMeterPanel, SitesSummary } from './sites-view.js';
import { SlotKeys } from './slot-keys.js';
import { SpellBarView } from './spell-bar-view.js';
import { teamName } from './teams.js';
import { TimedListView } from './timed-list-view.js';
import { VitalsBarsView } from './vitals-view.js';
import { WallCounter } from './wall-counter.js';

/**
 * The Modern and Hybrid arena's heads-up display: one layer over the arena that the arena
 * screen feeds every frame. Each method builds a text signature of what it was given and
 * touches the page only when that differs from the one it last applied. While the Classic
 * display runs, every call is passed on to it as `mirror`.
 *
 * @typedef {import('./vitals-texts.js').VitalsView} VitalsView
 * @typedef {import('./spell-slot-texts.js').SpellSlot} SpellSlot
 * @typedef {import('./effects-panel-view.js').EffectRow} EffectRow
 * @typedef {import('./pool-meter-texts.js').PoolMeterView} PoolMeterView
 * @typedef {import('./hit-feedback.js').HitTextLine} HitTextLine
 * @typedef {import('./hit-feedback.js').KillBanner} KillBanner
 * @typedef {import('./classic-vials-view.js').VialKit} VialKit
 * @typedef {CanvasImageSource & { width: number, height: number }} IconImage
 * @typedef {{ frame: (image: number, step: number) => IconImage | null | undefined }} ArtFrames
 * @typedef {object} HudLayerOptions
 * @property {import('./page-clock.js').HudClock} [clock]
 * @property {import('./hud-settings.js').HudSettings} [settings]
 * @property {(slot: number) => string} [slotKey] the name of the first key bound to a slot; the key settings' by default
 * @property {() => boolean} [modernBeta] the new Modern layout is on
 * @property {import('./art-pictures.js').PictureLoader} [loadPicture]
 * @property {() => boolean} [reducedMotion]
 */

const HEAL_NOTE_MS = 1600;
const TOAST_MS = 3500;

/** @param {number | undefined | null} value */
const n = (value) => (value === undefined || value === null ? '' : String(value));

export class HudLayer {
  /** @type {ArtFrames | null} the art frame source */
  icons = null;
  /** @type {((spellId: number) => IconImage | null | undefined) | null} */
  ownIcon = null;
  /** @type {((spellId: number) => IconImage | null | undefined) | null} */
  slotIconOf = null;
  /** @type {((spellIds: readonly number[]) => number) | null} */
  slotIconsReady = null;
  /** @type {((text: string, className: string) => boolean) | null} */
  toastSink = null;
  /** @type {Record<string, (...args: any[]) => unknown> | null} the Classic arena display */
  mirror = null;

  /** @type {Map<string, string>} */
  #applied = new Map();
  #dead = false;
  /** @type {readonly EffectRow[]} */
  #effectRows = [];

  /**
   * @param {(slot: number) => void} onSlot the player picked a slot
   * @param {(slot: number) => boolean} onSlotMenu asks for the slot's menu; true when one opened
   * @param {HudLayerOptions} [options]
   */
  constructor(onSlot, onSlotMenu, options = {}) {
    const clock = (this.clock = options.clock ?? hudClock);
    const settings = (this.settings = options.settings ?? hudSettings);
    this.slotKeys = options.slotKey ? null : new SlotKeys(bindings, onBindingsChange);
    this.slotKey = options.slotKey ?? ((/** @type {number} */ slot) => /** @type {SlotKeys} */ (this.slotKeys).label(slot));
    this.modernBeta = options.modernBeta ?? (() => false);

    this.vignette = new DamageVignetteView(clock, settings, options.reducedMotion);
    this.deadBanner = new DeadBannerView(clock, options.loadPicture ?? artPicture, () => (this.icons ? (image, step) => this.icons?.frame(image, step) : null));
    this.ghostText = makeElement('div.ghost-text');
    this.ghost = makeElement('div.ghost-view', { hidden: true }, this.deadBanner.element, this.ghostText);
    this.valhalla = makeElement('div.valhalla-view', { hidden: true });
    this.invuln = makeElement('div.invuln-badge', { hidden: true });
    this.crosshair = makeElement('div.crosshair', { 'aria-hidden': 'true' });
    this.marker = new HitMarkerView(clock);
    this.hitLines = new HitTextView(clock, settings);
    this.castLine = makeElement('div.cast-block', { hidden: true });
    this.heal = makeElement('div.heal-note', { 'aria-live': 'polite' });
    this.healTimer = new OneTimer(clock);
    this.healOff = () => {
      this.heal.classList.remove('show');
      this.#applied.delete('healNote');
    };
    this.target = makeElement('div.target-name', { hidden: true });
    this.status = makeElement('div.status-lines', { hidden: true });
    this.effects = new EffectsPanelView(() => this.#rebuildEffects());
    this.toastBox = makeElement('div.toasts', { 'aria-live': 'polite' });
    this.toasts = new TimedListView(clock, this.toastBox, () => this.#applied.delete('toast'));
    this.pool = new PoolMeterPanel();
    this.sitesSummary = new SitesSummary();
    this.sheet = makeElement('div.sheet.panel', { hidden: true });
    this.spells = new SpellBarView(clock, {
      onSlot,
      onSlotMenu,
      slotKey: (slot) => this.slotKey(slot),
      iconOf: (spellId) => this.slotIconOf?.(spellId) ?? this.ownIcon?.(spellId) ?? null,
    });
    this.bars = new VitalsBarsView();
    this.funExpLine = new FunExpLine(clock, settings);
    this.vials = new ClassicVialsView(settings);
    this.walls = new WallCounter();
    this.bottom = makeElement('div.bottom-hud', this.spells.element, this.bars.element, this.funExpLine.element, this.vials.canvas, this.walls.element);
    this.kill = new KillBannerView(clock);
    this.dock = new InfoDockButton(settings);

    this.root = makeElement('div.hud-layer',
      this.vignette.element, this.ghost, this.valhalla, this.invuln, this.crosshair, this.marker.element,
      this.hitLines.element, this.castLine, this.heal, this.target, this.status, this.effects.element, this.toastBox,
      this.pool.element, this.sitesSummary.carry, this.sheet, this.bottom, this.kill.element, this.dock.element);
    /** The shrine and orb summary; the arena screen places it. */
    this.sitesElement = this.sitesSummary.element;
  }

  /**
   * True, and kept, when the text differs from the one last applied under the key.
   * @param {string} key
   * @param {string} text
   */
  changed(key, text) {
    if (this.#applied.get(key) === text) return false;
    this.#applied.set(key, text);
    return true;
  }

  /** @param {VitalsView} view */
  vitals(view) {
    this.mirror?.vitals?.(view);
    const sig = `${view.hp}|${view.maxHp}|${view.sp}|${view.maxSp}|${view.fatigue}|${view.maxFatigue}|${view.running}|${view.inPool}|${view.ley}|${view.songManaPct}|${view.songFatiguePct}`;
    if (!this.changed('vitals', sig)) return;
    this.bars.vitals(view);
    this.vials.draw(view);
  }

  /**
   * @param {number} level
   * @param {number} exp
   * @param {number} start experience at the start of the level
   * @param {number} next experience of the next level
   * @param {boolean} max at the level cap
   * @param {number | null} [realLevel] when a level sync lowered the level
   * @param {import('./vitals-texts.js').Ascension | null} [ascension]
   */
  progress(level, exp, start, next, max, realLevel = null, ascension = null) {
    this.mirror?.progress?.(level, exp, start, next, max, realLevel, ascension);
    const asc = ascension ? `${ascension.fraction}|${ascension.into}|${ascension.span}|${ascension.ascension}|${ascension.max}` : '';
    if (!this.changed('progress', `${level}|${exp}|${start}|${next}|${max}|${n(realLevel)}|${asc}`)) return;
    this.bars.progress({ level, exp, start, next, max, realLevel, ascension });
  }

  /** @param {import('./vitals-texts.js').MatchExp | null} match */
  matchExp(match) {
    this.mirror?.matchExp?.(match);
    if (!this.changed('matchExp', match ? `${match.combat}|${match.objective}|${match.bonus}` : '')) return;
    this.bars.matchExp(match);
  }

  /**
   * @param {readonly (SpellSlot | null | undefined)[]} slots
   * @param {number} selected
   * @param {number} left fraction of the cooldown left
   * @param {number} length the cooldown in milliseconds
   */
  spellBar(slots, selected, left, length) {
    this.mirror?.spellBar?.(slots, selected, left, length);
    const beta = this.modernBeta();
    let sig = beta ? `b${this.slotIconsReady?.(slots.map((slot) => slot?.spellId ?? 0)) ?? 0}` : '';
    sig += `|${selected}`;
    for (let i = 0; i < slots.length; i++) {
      const slot = slots[i];
      sig += `|${this.slotKey(i)}:${slot ? `${slot.spellId},${slot.name},${slot.sp},${slot.fatigue},${slot.usable},${slot.kind},${n(slot.scope)},${n(slot.tip)}` : '-'}`;
    }
    if (this.changed('spellBar', sig)) this.spells.rebuild(slots, selected, beta);
    this.spells.cooldown(left, length);
  }

  /**
   * @param {boolean} wild
   * @param {boolean} flash
   */
  spellBarWild(wild, flash) {
    this.mirror?.spellBarWild?.(wild, flash);
    if (!this.changed('spellBarWild', `${wild}|${flash}`)) return;
    setClass(this.spells.element, 'wild', wild);
    setClass(this.spells.element, 'wild-flash', flash);
  }

  /** @param {readonly EffectRow[]} rows */
  effectList(rows) {
    this.mirror?.effectList?.(rows);
    const now = this.clock.now();
    let sig = `${this.effects.xpOpen}`;
    for (const row of rows) sig += `|${row.name},${n(row.image)},${n(row.own)},${n(row.hp)},${row.xp ? 'x' : ''}${row.xp ? boostKey(row.remainingMs) : secondsKey(row.remainingMs)}`;
    if (!this.changed('effectList', sig)) {
      this.effects.keepClear(now, false);
      return;
    }
    const wasHidden = this.effects.element.hidden;
    this.#effectRows = rows;
    this.#rebuildEffects();
    this.effects.keepClear(now, wasHidden !== this.effects.element.hidden);
  }

  /**
   * @param {string | null} text
   * @param {string} teamClass
   */
  targetName(text, teamClass) {
    this.mirror?.targetName?.(text, teamClass);
    if (!this.changed('targetName', `${n(text)}|${teamClass}`)) return;
    setText(this.target, text ?? '');
    setClassName(this.target, `target-name${teamClass ? ` ${teamClass}` : ''}`);
    setHidden(this.target, !text);
  }

  /** @param {boolean} ally */
  crosshairAlly(ally) {
    this.mirror?.crosshairAlly?.(ally);
    if (!this.changed('crosshairAlly', `${ally}`)) return;
    setClass(this.crosshair, 'ally', ally);
  }

  /** The player's team, whose colour the crosshair takes when the setting asks for it. @param {number} team */
  crosshairTeam(team) {
    this.mirror?.crosshairTeam?.(team);
    if (!this.changed('crosshairTeam', `${team}`)) return;
    this.crosshair.style.setProperty('--cv-crosshair-team', `var(--cv-team-${teamName(team).toLowerCase()})`);
  }

  /**
   * @param {string | null} text why casting is refused now
   * @param {boolean} soft a hint rather than a refusal
   */
  castBlock(text, soft) {
    this.mirror?.castBlock?.(text, soft);
    if (!this.changed('castBlock', `${n(text)}|${soft}`)) return;
    setText(this.castLine, text ?? '');
    setHidden(this.castLine, !text);
    setClass(this.castLine, 'soft', Boolean(text) && soft);
    setClass(this.crosshair, 'blocked', Boolean(text) && !soft);
  }

  /**
   * @param {boolean} dead
   * @param {string} text
   */
  ghostView(dead, text) {
    this.mirror?.ghostView?.(dead, text);
    if (!this.changed('ghostView', `${dead}|${text}`)) return;
    setHidden(this.ghost, !dead);
    setText(this.ghostText, dead ? text : '');
    setClass(document.body, 'ghost', dead);
    if (dead && !this.#dead) this.deadBanner.show();
    else if (!dead && this.#dead) this.deadBanner.hide();
    this.#dead = dead;
  }

  /**
   * The status lines at the top left (the songs' lines among them), one row each.
   * @param {readonly string[]} lines
   */
  statusLines(lines) {
    this.mirror?.statusLines?.(lines);
    if (!this.changed('statusLines', lines.join('\n'))) return;
    setHidden(this.status, lines.length === 0);
    clearChildren(this.status).append(...lines.map((line) => makeElement('div.status-line', line)));
  }

  /** @param {string | null} text */
  valhallaView(text) {
    this.mirror?.valhallaView?.(text);
    if (!this.changed('valhallaView', n(text))) return;
    setText(this.valhalla, text ?? '');
    setHidden(this.valhalla, !text);
  }

  /**
   * @param {boolean} on
   * @param {boolean} god
   */
  invulnerable(on, god) {
    this.mirror?.invulnerable?.(on, god);
    if (!this.changed('invulnerable', `${on}|${god}`)) return;
    setHidden(this.invuln, !on && !god);
    setText(this.invuln, god ? 'GOD' : on ? 'INVULNERABLE' : '');
    setTitle(this.invuln, god ? '/god: you take no harm; spells cost nothing and have no cast delay; no experience' : on ? '/invuln: hits show the damage they would do; you take none' : '');
  }

  /** @param {PoolMeterView | null} view */
  poolMeter(view) {
    this.mirror?.poolMeter?.(view);
    const sig = view ? `${view.kind}|${view.id}|${view.team}|${view.myTeam}|${view.bias}|${view.inside}|${view.biasing}|${view.inert}|${n(view.cannot)}|${view.power}|${n(view.pace)}|${n(view.paceTitle)}` : '';
    if (!this.changed('poolMeter', sig)) return;
    this.pool.update(view);
  }

  /**
   * @param {readonly import('./sites-texts.js').ShrineSite[]} shrines
   * @param {readonly import('./sites-texts.js').PoolSite[]} pools
   * @param {import('./sites-texts.js').OrbSummary | null} orbs
   */
  sites(shrines, pools, orbs) {
    this.mirror?.sites?.(shrines, pools, orbs);
    let sig = '';
    for (const shrine of shrines) sig += `s${shrine.team},${shrine.bias},${n(shrine.kind)},${shrine.mine ? 1 : 0};`;
    for (const pool of pools) sig += `p${pool.team},${pool.bias};`;
    for (const orb of orbs?.list ?? []) sig += `o${orb.team},${orb.words},${orb.captures};`;
    const rebuild = this.changed('sites', sig);
    if (!this.changed('orbCarry', `${orbs?.carrying ?? 0}`) && !rebuild) return;
    this.sitesSummary.update([shrines, pools, orbs], rebuild);
  }

  /**
   * @param {string} text
   * @param {string} className
   * @param {number} [ms]
   */
  healNote(text, className, ms = HEAL_NOTE_MS) {
    this.mirror?.healNote?.(text, className, ms);
    if (!this.changed('healNote', `${text}|${className}|${ms}`)) return;
    setText(this.heal, text);
    setClassName(this.heal, `heal-note show${className ? ` ${className}` : ''}`);
    this.healTimer.start(ms, this.healOff);
  }

  /**
   * A short toast; the same one is not added again while it shows.
   * @param {string} text
   * @param {string} className
   */
  toast(text, className) {
    if (this.toastSink?.(text, className)) return;
    this.mirror?.toast?.(text, className);
    if (!this.changed('toast', `${text}|${className}`)) return;
    this.toasts.add(makeElement(`div.cv-toast${className ? `.${className.split(/\s+/).filter(Boolean).join('.')}` : ''}`, text), TOAST_MS);
  }

  /**
   * @param {import('./wall-counter-view.js').WallCounterView | null} view
   * @param {number} replacedAt
   */
  wallCount(view, replacedAt) {
    this.mirror?.wallCount?.(view, replacedAt);
    const sig = view ? `${view.label}|${view.full}|${view.flash}|${view.title}|${replacedAt}` : '';
    if (!this.changed('wallCount', sig)) return;
    this.walls.update(view, replacedAt);
  }

  /**
   * @param {number} damage
   * @param {number} maxHp
   * @param {number} attacker
   * @param {number} me
   */
  hurt(damage, maxHp, attacker, me) {
    this.mirror?.hurt?.(damage, maxHp, attacker, me);
    if (!this.changed('hurt', `${damage}|${maxHp}|${attacker}|${this.clock.now()}`)) return;
    this.vignette.hurt(damage, maxHp, attacker, me);
  }

  /** @param {'hit' | 'kill' | 'heal'} kind */
  hitMarker(kind) {
    this.mirror?.hitMarker?.(kind);
    if (!this.settings.on('hud.hitMarker')) return;
    if (!this.changed('hitMarker', `${kind}|${this.clock.now()}`)) return;
    this.marker.show(kind);
  }

  /** @param {HitTextLine} line */
  hitText(line) {
    this.mirror?.hitText?.(line);
    if (!this.settings.on('hud.hitText')) return;
    if (!this.changed('hitText', `${line.kind}|${line.id}|${line.amount}|${line.at}`)) return;
    this.hitLines.push(line, this.clock.now());
  }

  clearHitText() {
    this.mirror?.clearHitText?.();
    this.#applied.delete('hitText');
    this.hitLines.clear();
  }

  /** @param {KillBanner} banner */
  killBanner(banner) {
    this.mirror?.killBanner?.(banner);
    if (!this.settings.on('hud.killBanners')) return;
    if (!this.changed('killBanner', `${banner.kind}|${banner.text}|${n(banner.sub)}|${this.clock.now()}`)) return;
    this.kill.show(banner);
  }

  /** @param {VialKit | null} kit the Classic kit, or none to show the Modern bars */
  classicVialsShown(kit) {
    this.mirror?.classicVialsShown?.(kit);
    if (this.vials.kit === kit && this.#applied.has('classicVials')) return;
    this.#applied.set('classicVials', '');
    setClass(this.root, 'cv-on', Boolean(kit));
    this.vials.show(kit);
    this.#applied.delete('vitals');
  }

  /** @param {boolean} always */
  expNumbers(always) {
    this.mirror?.expNumbers?.(always);
    if (!this.changed('expNumbers', `${always}`)) return;
    this.bars.expNumbers(always);
  }

  /** @param {number | null} total the fun experience of the Arch Magus Arena, none elsewhere */
  funExp(total) {
    this.mirror?.funExp?.(total);
    if (!this.changed('funExp', n(total))) return;
    this.funExpLine.update(total);
  }

  dispose() {
    this.healTimer.cancel();
    this.toasts.clear();
    this.deadBanner.dispose();
    this.marker.dispose();
    this.hitLines.dispose();
    this.vignette.dispose();
    this.spells.dispose();
    this.funExpLine.dispose();
    this.vials.dispose();
    this.kill.dispose();
    this.dock.dispose();
    this.slotKeys?.dispose();
    document.body.classList.remove('ghost');
    this.root.remove();
    this.sitesElement.remove();
  }

  /** Draws the effects panel again (its icons came in). */
  redrawEffects() {
    this.#rebuildEffects();
  }

  #rebuildEffects() {
    this.effects.rebuild(this.#effectRows, {
      ownIcon: (spellId) => this.ownIcon?.(spellId),
      frame: (image, step) => this.icons?.frame(image, step),
    });
  }
}

/** @param {number | undefined} ms */
const secondsKey = (ms) => (ms !== undefined && ms > 0 ? Math.ceil(ms / 1000) : '');
/** @param {number | undefined} ms a boost shows whole minutes from a minute on */
const boostKey = (ms) => {
  const seconds = ms !== undefined && ms > 0 ? Math.ceil(ms / 1000) : 0;
  return seconds < 60 ? seconds : `${Math.floor(seconds / 60)}m`;
};
