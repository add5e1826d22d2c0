// What the arena says about its events at each refresh of the match status: warnings and
// starts as they change phase, the finale's call, the ends, and meteors falling on the player.
import { announcerSoundId } from '../audio/remake-sounds.js';
import { WARNING_PHASE, themedEvent, themedFinale } from './arena-events.js';

/**
 * @typedef {import('./arena-events.js').ArenaEventsState} ArenaEventsState
 * @typedef {{ kind: 'notice', text: string, tone: 'warning' | 'good' }
 *   | { kind: 'sound', id: number, fallback?: number }
 *   | { kind: 'finale', text: string, notice: string }} Announcement
 *   `sound`: a sound id of the game's table, with the one to play when it does not load
 *   `finale`: the call ("FINALE: … is coming!") and the warning or start text a notice may show
 * @typedef {{ targetId: number, endsAt: number }} EventMark
 */

const SHOWN_AFTER_END_MS = 1000;
const MOST_TOLD = 50;
/** Marks come again with every change of the list, their times read anew: this close is the same mark. */
const SAME_MARK_MS = 250;
const MONSTER_RISE = 68;
const EVIL_LAUGH = 92;
const SANTA_LINE = /** @type {number} */ (announcerSoundId('santa-ho'));

export const METEOR_ON_YOU = 'A meteor is falling on you - MOVE!';

export class EventAnnouncer {
  constructor() {
    /** @type {Map<string, { phase: number, finale?: string, theme?: string }>} */
    this.shown = new Map();
    /** @type {{ id: string, phase: number, theme?: string } | undefined} */
    this.finaleShown = undefined;
    /** @type {Set<number>} the times of the event marks already told */
    this.told = new Set();
  }

  /**
   * @param {ArenaEventsState} state
   * @param {number} now
   * @param {{ marks?: EventMark[], me?: number }} [extra]
   * @returns {Announcement[]}
   */
  refresh(state, now, { marks = [], me } = {}) {
    /** @type {Announcement[]} */
    const out = [];
    /** @type {Map<string, { phase: number, finale?: string, theme?: string }>} */
    const current = new Map();
    for (const event of state.events) {
      if (event.until < now - SHOWN_AFTER_END_MS) continue;
      const seen = current.get(event.id);
      if (seen && state.finale) seen.phase = Math.max(seen.phase, event.phase);
      else if (!seen) current.set(event.id, { phase: event.phase, finale: state.finale, theme: state.theme });
    }
    // A finale runs while one of its events does.
    const finale = current.size > 0 ? state.finale : undefined;
    for (const [id, entry] of current) {
      if (this.shown.get(id)?.phase === entry.phase) continue;
      if (finale) continue;
      const row = themedEvent(id, state.theme);
      if (!row) continue;
      out.push({ kind: 'notice', text: entry.phase === WARNING_PHASE ? row.warning : row.start, tone: row.dangerous ? 'warning' : 'good' });
      if (id === 'chaos-goblin') out.push(state.theme === 'frostfall' ? { kind: 'sound', id: SANTA_LINE, fallback: EVIL_LAUGH } : { kind: 'sound', id: EVIL_LAUGH });
      if (id === 'monsters') out.push({ kind: 'sound', id: MONSTER_RISE });
    }
    if (finale) {
      const phase = Math.max(0, ...[...current.values()].map((entry) => entry.phase));
      const row = themedFinale(finale, state.theme);
      if (row && phase > 0 && (this.finaleShown?.id !== finale || this.finaleShown.phase !== phase)) {
        const warning = phase === WARNING_PHASE;
        out.push({ kind: 'finale', text: warning ? `FINALE: ${row.name} is coming!` : `FINALE: ${row.name}!`, notice: warning ? row.warning : row.start });
        this.finaleShown = { id: finale, phase, theme: state.theme };
      }
    }
    for (const [id, was] of this.shown) {
      if (current.has(id) || was.finale) continue;
      const row = themedEvent(id, was.theme);
      if (row) out.push({ kind: 'notice', text: row.end, tone: 'warning' });
    }
    if (this.finaleShown && !finale) {
      const row = themedFinale(this.finaleShown.id, this.finaleShown.theme);
      if (row) out.push({ kind: 'notice', text: row.end, tone: 'good' });
      this.finaleShown = undefined;
    }
    this.shown = current;
    if (me !== undefined) {
      for (const mark of marks) {
        if (mark.targetId !== me || mark.endsAt <= now || this.#toldAbout(mark.endsAt)) continue;
        if (this.told.size > MOST_TOLD) this.told.clear();
        this.told.add(mark.endsAt);
        out.push({ kind: 'notice', text: METEOR_ON_YOU, tone: 'warning' });
      }
    }
    return out;
  }

  /** @param {number} time */
  #toldAbout(time) {
    for (const told of this.told) if (Math.abs(told - time) < SAME_MARK_MS) return true;
    return false;
  }
}

