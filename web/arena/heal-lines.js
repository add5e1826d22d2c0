import { plainName, playerRef } from './line-words.js';

/**
 * The healing lines of the combat log (the player healed, was healed, raised, was raised)
 * and the heal note beside the crosshair, with a heal miss told at most once per 3 s and its
 * note at most once per second.
 *
 * @typedef {import('./line-words.js').Roster} Roster
 * @typedef {import('./line-words.js').Line} Line
 * @typedef {{ kind: number, otherId: number, amount: number, flags: number, exp?: number }} HealLog
 * @typedef {{ text: string, cls: string, ms: number }} HealNote
 */

const HEALED = 2;
const WAS_HEALED = 3;
const RAISED = 6;
const WAS_RAISED = 7;
const AREA = 1;
const FULL_HEALTH = 16;
const MISS = 32;
const MISS_LINE_MS = 3000;
const MISS_NOTE_MS = 1000;
const MISS_NOTE_SHOWN_MS = 1000;
const NOTE_SHOWN_MS = 1600;

export const HEAL_KINDS = Object.freeze(new Set([HEALED, WAS_HEALED, RAISED, WAS_RAISED]));

/** @param {unknown} value */
const count = (value) => (typeof value === 'number' && Number.isFinite(value) ? Math.max(0, Math.round(value)) : 0);

export class HealLines {
  constructor() {
    this.missLineAt = -Infinity;
    this.missNoteAt = -Infinity;
  }

  /**
   * @param {HealLog} log
   * @param {Roster} roster
   * @param {{ now: number, missNotes?: boolean, hitTextShowedHeal?: boolean }} facts
   * @returns {{ line: Line | null, note: HealNote | null }}
   */
  take(log, roster, { now, missNotes = false, hitTextShowedHeal = false }) {
    const self = roster.selfId;
    const flags = count(log.flags);
    const n = count(log.amount);
    const expGained = count(log.exp);
    const blast = flags & AREA ? ' (blast)' : '';
    const exp = expGained > 0 ? ` (+${expGained} exp)` : '';
    const other = log.otherId;
    const line = (parts, cls, category) => ({ parts, cls, category });
    const healing = (parts, cls = 'hit') => line(parts, cls, 'healing');
    const healer = log.kind === HEALED || (log.kind === WAS_HEALED && other === self);

    if (healer && flags & MISS) {
      const written = now - this.missLineAt >= MISS_LINE_MS;
      if (written) this.missLineAt = now;
      let note = null;
      if (missNotes && now - this.missNoteAt >= MISS_NOTE_MS) {
        this.missNoteAt = now;
        note = { text: 'Missed', cls: 'full miss', ms: MISS_NOTE_SHOWN_MS };
      }
      return { line: written ? healing(['Your heal missed - nobody under your crosshair.'], 'warn') : null, note };
    }

    /** @type {Line | null} */
    let written = null;
    if (healer) {
      if (flags & FULL_HEALTH) {
        written = healing(other === self ? ['You are already at full health.'] : [playerRef(roster, other, true), ' is already at full health.']);
      } else if (other === self) {
        written = healing([`You heal yourself for ${n}${blast}.`]);
      } else {
        written = healing(['You heal ', playerRef(roster, other, false), ` for ${n}${exp}${blast}.`]);
      }
    } else if (log.kind === WAS_HEALED) {
      written = other === 0 ? line([`You are healed for ${n}.`], 'exp', 'combat')
        : line([playerRef(roster, other, true), ` heals you for ${n}${blast}.`], 'exp', 'combat');
    } else if (log.kind === RAISED) {
      written = healing(['You raised ', playerRef(roster, other, false), `${exp}.`]);
    } else if (log.kind === WAS_RAISED) {
      written = line(['You are raised by ', playerRef(roster, other, false), '.'], 'exp', 'combat');
    } else {
      return { line: null, note: null };
    }

    let note = null;
    if (healer && !hitTextShowedHeal && other !== self && other !== 0 && !(flags & AREA)) {
      const name = plainName(roster, other);
      note = flags & FULL_HEALTH
        ? { text: `${name}: full health`, cls: 'full', ms: NOTE_SHOWN_MS }
        : { text: `Healed ${name} +${n}`, cls: '', ms: NOTE_SHOWN_MS };
    }
    return { line: written, note };
  }
}
