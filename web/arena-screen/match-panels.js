import { AnnouncerPriority, MATCH_END_DELAY_S, matchEndKey } from '../audio/index.js';
import { levelGapNotice, renderResults, renderScoreboard } from '../hud/index.js';
import { makeElement } from '../shell/dom.js';
import { scoreContext } from './classic-hud-mount.js';
import { shareParts, toggleShareMenu } from './results-share.js';
import { openStay, staySummary } from './stay-summary.js';

/**
 * The match's panels over the arena: the scoreboard while its key is held, and the results
 * when the match ends. The Classic display shows its own.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 */

const BOARD_EVERY_MS = 250;
const ENDED = 1;

export class MatchPanels {
  boardShown = false;
  boardAt = -Infinity;
  /** @type {{ dispose: () => void } | null} */
  shownResults = null;
  /** @type {Set<string>} what holds the scoreboard open besides its key (the touch controls' TAB) */
  holders = new Set();
  /** @type {any} the result on show */
  result = null;

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    this.enteredAt = screen.session.now?.() ?? Date.now();
    this.board = makeElement('div.arena-scoreboard', { hidden: true });
    this.results = makeElement('div.arena-results', { role: 'dialog', 'aria-label': 'Match results', hidden: true });
    const ended = screen.session.listen?.('matchEnd', (/** @type {any} */ result) => this.showResults(result));
    const removals = [
      ended,
      screen.session.listen?.('match', (/** @type {any} */ match) => this.tableChanged(match)),
      screen.session.listen?.('combat', (/** @type {any} */ event) => this.experience(event)),
    ];
    for (const kind of ['wrapup', 'personalBest', 'funResults']) removals.push(screen.session.listen?.(kind, () => this.resultsChanged()));
    this.stopListening = () => {
      for (const remove of removals) remove?.();
    };
  }

  /** The scoreboard follows its key, redrawn a few times a second while held. @param {number} now */
  frame(now) {
    const held = !this.screen.classicHud && (this.screen.input.held('scoreboard') || this.holders.size > 0);
    if (!held) {
      if (this.boardShown) {
        this.boardShown = false;
        this.board.hidden = true;
      }
      return;
    }
    if (this.boardShown && now - this.boardAt < BOARD_EVERY_MS && now >= this.boardAt) return;
    this.boardShown = true;
    this.boardAt = now;
    renderScoreboard(this.board, this.screen.session.match ?? null, scoreContext(this.screen));
    this.board.hidden = false;
  }

  /** Holds the scoreboard open for a source, or lets it go. @param {string} source @param {boolean} on */
  hold(source, on) {
    if (on) this.holders.add(source);
    else this.holders.delete(source);
  }

  /** Scrolls a shown scoreboard. @param {number} pixels */
  scroll(pixels) {
    if (this.boardShown) this.board.scrollTop += pixels;
  }

  /** @param {any} result */
  showResults(result) {
    if (!result?.table) return;
    const line = matchEndKey(result.winner, this.screen.freeForAll());
    if (line) this.screen.audio?.playAnnouncer(line, MATCH_END_DELAY_S, AnnouncerPriority.match);
    if (this.screen.classicHud) return;
    this.#render(result);
  }

  /** A new summary of the stay, personal bests or fun experience: the results on show take it. */
  resultsChanged() {
    if (this.result && !this.results.hidden && !this.screen.classicHud) this.#render(this.result);
  }

  /** Experience cut by the level gap: a quiet toast, at most once a minute. @param {any} event */
  experience(event) {
    if (event?.type !== 'exp' || !(Number(event.gapPct) > 0)) return;
    const touch = globalThis.matchMedia?.('(pointer: coarse)').matches === true;
    const text = levelGapNotice(Number(event.gapPct), Math.trunc(Number(event.amount) || 0), Date.now(), touch, this.gapNotices);
    if (text) this.screen.lines.toast(text, 'quiet');
  }

  gapNotices = { lastAt: -Infinity };

  /** A table of a match that has not ended closes the results. @param {any} match */
  tableChanged(match) {
    if (match && match.state !== ENDED && this.result) this.#close();
  }

  /** The stay so far, when the player stayed for several matches. */
  stay() {
    const { session, listing } = this.screen;
    return staySummary(session.stayWrapup, listing?.id ?? 0, this.enteredAt);
  }

  /** The personal bests of this match, when there are some. @param {any} result */
  bests(result) {
    const best = this.screen.session.personalBest;
    const mine = best && best.match === result.match && best.arenaId === (this.screen.listing?.id ?? 0) && Array.isArray(best.bests);
    return mine && best.bests.length > 0 ? best.bests : null;
  }

  /** The fun experience of this match, in the Arch Magus Arena. @param {any} result */
  fun(result) {
    const fun = this.screen.session.funResults;
    return fun && fun.match === result.match && fun.arenaId === (this.screen.listing?.id ?? 0) && Array.isArray(fun.rows) ? fun : null;
  }

  /** @param {any} result */
  #render(result) {
    this.shownResults?.dispose();
    this.result = result;
    const stay = this.stay();
    const { screen } = this;
    this.shownResults = renderResults(this.results, result, scoreContext(screen), {
      share: () => {
        const button = /** @type {HTMLElement | null} */ (this.results.querySelector('button.res-share'));
        toggleShareMenu(button?.parentElement ?? this.results, shareParts(screen), Number(result.match) || 0, button);
      },
      yourStay: () => openStay(stay),
      tavern: () => screen.end(''),
      stay: () => this.#close(),
    }, stay, this.bests(result), this.fun(result));
    this.results.hidden = false;
  }

  #close() {
    this.shownResults?.dispose();
    this.shownResults = null;
    this.result = null;
    this.results.hidden = true;
  }

  dispose() {
    this.stopListening();
    this.shownResults?.dispose();
    this.shownResults = null;
  }
}
