import { killSubLine, multiKillName, slainText, slewText, spreeName } from './kill-texts.js';

/**
 * Turns the session's combat events into the hit marker, hit-text lines, kill and death banners
 * and announcer cues. Times are the page clock's milliseconds, passed in.
 *
 * @typedef {object} HitEnvironment
 * @property {number} me the player's own id
 * @property {(spellId: number) => number | undefined} spellType 2 wall, 10 rune, ...
 * @property {(id: number) => boolean} known
 * @property {(a: number, b: number) => boolean} teamKill the two are on one team
 * @property {(id: number) => string | null | undefined} monsterArticle a creature's "a ..." name
 * @property {(id: number) => string} nameOf
 * @property {(id: number) => number} [teamOf] for the name's colour
 * @property {() => boolean} [ffa] a free-for-all match
 *
 * @typedef {{ kind: number, otherId?: number, spellId?: number, amount?: number, power?: number, flags?: number, spree?: number }} CombatEvent
 * @typedef {{ kind: 'hit' | 'hurt' | 'heal', id: number, amount: number, count: number, resisted: boolean, name: string, team: number, ffa: boolean, article: boolean, at: number }} HitTextLine
 * @typedef {{ kind: 'kill' | 'slain', text: string, ms: number, sub?: string, chain?: number }} KillBanner
 * @typedef {{ multiKill: number, spree: number }} AnnounceCues
 * @typedef {{ marker?: 'hit' | 'kill' | 'heal', text?: HitTextLine, banner?: KillBanner, announce?: AnnounceCues }} HitResult
 */

export const HIT_CONFIRM_MS = 400;
export const MARKER_TO_KILL_MS = 400;
export const KILL_CHAIN_MS = 2000;
export const KILL_BANNER_MS = 2000;
export const DEATH_BANNER_MS = 2200;

const WALL = 2;
const RUNE = 10;
const RESISTED = 2;
const HEAL_NOT_COUNTED = 16;

/** @type {HitResult} */
const NOTHING = Object.freeze({});

export class HitFeedback {
  /** @type {Map<number, { at: number, shows: boolean, amount: number, resisted: boolean }>} */
  #hits = new Map();
  /** @type {{ id: number, at: number } | null} */
  #marker = null;
  /** @type {{ at: number, names: string[] } | null} */
  #lastKill = null;

  /** @param {HitEnvironment} env */
  constructor(env) {
    this.env = env;
  }

  /**
   * @param {CombatEvent} event
   * @param {number} now
   * @returns {HitResult}
   */
  log(event, now) {
    const other = event.otherId ?? 0;
    const amount = event.amount ?? 0;
    const power = event.power ?? 0;
    const flags = event.flags ?? 0;
    switch (event.kind) {
      case 0:
        this.#hits.set(other, {
          at: now,
          shows: (amount > 0 || power > 0) && !this.#runeOrWall(event.spellId),
          amount: Math.max(0, Math.round(amount)),
          resisted: (flags & RESISTED) !== 0,
        });
        return NOTHING;
      case 1:
        if (!this.#someoneElse(other) || !(amount > 0 || power > 0) || this.#runeOrWall(event.spellId)) return NOTHING;
        return { text: this.#line('hurt', other, Math.max(0, Math.round(amount)), (flags & RESISTED) !== 0, now) };
      case 2:
        if (!this.#someoneElse(other) || !(amount > 0) || (flags & HEAL_NOT_COUNTED) !== 0 || this.#runeOrWall(event.spellId)) return NOTHING;
        return { marker: 'heal', text: this.#line('heal', other, Math.round(amount), false, now) };
      case 4:
        return this.#killed(other, amount, event.spree ?? 0, now);
      default:
        return NOTHING;
    }
  }

  /**
   * A hit the server confirmed.
   * @param {number} victim
   * @param {number} now
   * @returns {HitResult}
   */
  confirmHit(victim, now) {
    if (!this.#someoneElse(victim)) return NOTHING;
    const hit = this.#hits.get(victim);
    if (!hit || now - hit.at > HIT_CONFIRM_MS || !hit.shows) return NOTHING;
    this.#marker = { id: victim, at: now };
    return { marker: 'hit', text: this.#line('hit', victim, hit.amount, hit.resisted, now) };
  }

  /**
   * @param {number} victim
   * @param {number} killer 0 when nobody
   * @returns {KillBanner | null}
   */
  death(victim, killer) {
    const { env } = this;
    if (victim !== env.me) return null;
    this.#lastKill = null;
    if (!killer || killer === env.me) return null;
    return { kind: 'slain', text: slainText(this.killerOf(killer)), ms: DEATH_BANNER_MS };
  }

  /**
   * How the death texts name a killer.
   * @param {number} killer
   */
  killerOf(killer) {
    const { env } = this;
    return { article: env.monsterArticle(killer) || null, name: env.nameOf(killer), teammate: env.teamKill(env.me, killer) };
  }

  reset() {
    this.#hits.clear();
    this.#marker = null;
    this.#lastKill = null;
  }

  /**
   * @param {number} victim
   * @param {number} amount the multi-kill count
   * @param {number} spree
   * @param {number} now
   * @returns {HitResult}
   */
  #killed(victim, amount, spree, now) {
    const { env } = this;
    if (!victim || victim === env.me || env.teamKill(env.me, victim)) return NOTHING;
    /** @type {HitResult} */
    const result = {};
    if (this.#marker && this.#marker.id === victim && now - this.#marker.at <= MARKER_TO_KILL_MS) {
      result.marker = 'kill';
      this.#marker = null;
    }
    const article = env.monsterArticle(victim) || null;
    const label = article ?? env.nameOf(victim);
    if (this.#lastKill && now - this.#lastKill.at < KILL_CHAIN_MS) {
      this.#lastKill.names.push(label);
      this.#lastKill.at = now;
    } else {
      this.#lastKill = { at: now, names: [label] };
    }
    const count = article ? 0 : Math.max(0, Math.floor(amount));
    const streak = article ? 0 : spree;
    /** @type {KillBanner} */
    const banner = { kind: 'kill', text: slewText(this.#lastKill.names), ms: KILL_BANNER_MS, chain: count };
    const sub = killSubLine(count, streak);
    if (sub) banner.sub = sub;
    result.banner = banner;
    if (multiKillName(count) || spreeName(streak)) result.announce = { multiKill: count, spree: streak };
    return result;
  }

  /** @param {number} id */
  #someoneElse(id) {
    return Boolean(id) && id !== this.env.me && this.env.known(id);
  }

  /** @param {number | undefined} spellId */
  #runeOrWall(spellId) {
    const type = spellId === undefined ? undefined : this.env.spellType(spellId);
    return type === WALL || type === RUNE;
  }

  /**
   * @param {HitTextLine['kind']} kind
   * @param {number} id
   * @param {number} amount
   * @param {boolean} resisted
   * @param {number} now
   * @returns {HitTextLine}
   */
  #line(kind, id, amount, resisted, now) {
    const { env } = this;
    const article = env.monsterArticle(id) || null;
    return {
      kind,
      id,
      amount,
      count: 1,
      resisted,
      name: article ?? env.nameOf(id),
      team: env.teamOf?.(id) ?? 0,
      ffa: env.ffa?.() ?? false,
      article: article !== null,
      at: now,
    };
  }
}
