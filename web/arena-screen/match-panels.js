import { AnnouncerPriority, MATCH_END_DELAY_S, matchEndKey } from '../audio/index.js';
import { renderResults, renderScoreboard } from '../hud/index.js';
import { makeElement } from '../shell/dom.js';
import { scoreContext } from './classic-hud-mount.js';

/**
 * The match's panels over the arena: the scoreboard while its key is held, and the results
 * when the match ends. The Classic display shows its own.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 */

const BOARD_EVERY_MS = 250;

export class MatchPanels {
  boardShown = false;
  boardAt = -Infinity;
  /** @type {{ dispose: () => void } | null} */
  shownResults = null;
  /** @type {Set<string>} what holds the scoreboard open besides its key (the touch controls' TAB) */
  holders = new Set();

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    this.board = makeElement('div.arena-scoreboard', { hidden: true });
    this.results = makeElement('div.arena-results', { role: 'dialog', 'aria-label': 'Match results', hidden: true });
    const ended = screen.session.listen?.('matchEnd', (/** @type {any} */ result) => this.showResults(result));
    this.stopListening = ended ?? (() => {});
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
    this.shownResults?.dispose();
    const close = () => {
      this.shownResults?.dispose();
      this.shownResults = null;
      this.results.hidden = true;
    };
    this.shownResults = renderResults(this.results, result, scoreContext(this.screen), {
      share: () => {},
      yourStay: () => {},
      tavern: () => this.screen.end(''),
      stay: close,
    }, null, null, null);
    this.results.hidden = false;
  }

  dispose() {
    this.stopListening();
    this.shownResults?.dispose();
    this.shownResults = null;
  }
}
