import { WARNING_PHASE, themedFinale } from '../catalogue/index.js';

/**
 * What the arena tells of a finale: when one runs and its highest phase rises above 0 (or it
 * changes), the banner "FINALE: <name> is coming!" in the warning phase, else "FINALE: <name>!",
 * with the finale's warning or start text as a warning notice; when it no longer runs, its end
 * text as good news.
 *
 * @typedef {import('../catalogue/arena-events.js').ArenaEventsState} ArenaEventsState
 * @typedef {import('../hud/event-banner-texts.js').EventBanner} EventBanner
 * @typedef {{ banner: EventBanner | null, notice: { text: string, kind: 'warn' | 'good' } | null }} FinaleNewsItem
 */

const FINALE_LIFE_MS = 6000;
const ENDED_LATELY_MS = 1000;
const NOTHING = Object.freeze({ banner: null, notice: null });

export class FinaleNews {
  /** @type {{ id: string, phase: number, theme: string | undefined } | null} */
  shown = null;

  /**
   * @param {ArenaEventsState} state
   * @param {number} now the session's clock
   * @returns {FinaleNewsItem}
   */
  take(state, now) {
    let phase = -1;
    for (const event of state.events) if (event.until > now - ENDED_LATELY_MS) phase = Math.max(phase, event.phase);
    const finale = state.finale && phase >= 0 ? themedFinale(state.finale, state.theme) : undefined;
    if (finale) {
      if (phase <= 0 || (this.shown?.id === state.finale && this.shown.phase === phase)) return NOTHING;
      this.shown = { id: finale.id, phase, theme: state.theme };
      const warning = phase === WARNING_PHASE;
      return {
        banner: { text: warning ? `FINALE: ${finale.name} is coming!` : `FINALE: ${finale.name}!`, team: 0, mine: false, finale: true, lifeMs: FINALE_LIFE_MS },
        notice: { text: warning ? finale.warning : finale.start, kind: 'warn' },
      };
    }
    const ended = this.shown ? themedFinale(this.shown.id, this.shown.theme) : undefined;
    this.shown = null;
    return ended ? { banner: null, notice: { text: ended.end, kind: 'good' } } : NOTHING;
  }
}
