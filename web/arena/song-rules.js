import { CRESCENDO, SONGS, isDruidRoot, songBase, songOf } from '../spells/index.js';
import { rootResistedLine } from './notice-texts.js';

/**
 * The Bard's own songs on screen: the two song bars, the status lines, which song the stop
 * key silences, the song rotation's choices and the Echo status line.
 * @typedef {{ songId: number, stacks: number } | null | undefined} SongSlot
 * @typedef {{ songId: number, name: string, stacks: number, max: number, family: string }} SongBar
 */

export const CRESCENDO_MAX = 5;
const DIRGE_BASE = 570;
const QUEUE_LENGTH = 3;

/**
 * @param {SongSlot} slot
 * @param {(songId: number) => string | undefined} nameOf the spell's name
 * @returns {SongBar | null} null for an empty slot or a song this client does not know
 */
export function songBar(slot, nameOf) {
  const song = slot && Number.isInteger(slot.songId) && slot.songId !== 0 ? songOf(slot.songId) : undefined;
  if (!song || !slot) return null;
  const stacks = Number.isInteger(slot.stacks) ? Math.min(CRESCENDO_MAX, Math.max(0, slot.stacks)) : 0;
  return { songId: song.id, name: nameOf(song.id) || song.key, stacks, max: CRESCENDO_MAX, family: song.family };
}

/**
 * The Crescendo stacks a bard's songs hold now: the higher of the two slots.
 * @param {{ songs?: Map<number, SongSlot>, songs2?: Map<number, SongSlot> }} session @param {number} bardId
 */
export function crescendoStacks(session, bardId) {
  const stacks = (/** @type {SongSlot} */ slot) => (slot && Number.isInteger(slot.stacks) && slot.songId ? slot.stacks : 0);
  return Math.max(stacks(session.songs?.get(bardId)), stacks(session.songs2?.get(bardId)));
}

/**
 * The status text's song lines, followed by the song-end notice while it shows.
 * @param {readonly (SongBar | null)[]} bars
 * @param {string | null} notice
 */
export function songStatusLines(bars, notice) {
  const lines = bars.filter((bar) => bar !== null).map((bar) => `Song: ${bar.name}, Crescendo ${bar.stacks}/${CRESCENDO_MAX}`);
  if (notice) lines.push(notice);
  return lines;
}

/**
 * The song the stop key silences: the playing one of the readied spell's base, else the first.
 * @param {readonly number[]} playing the own songs playing
 * @param {number} readied the readied spell
 * @returns {number | null} null when no song plays
 */
export function songToStop(playing, readied) {
  const songs = playing.filter((id) => id !== 0);
  if (songs.length === 0) return null;
  const base = songBase(readied);
  return songs.find((id) => base !== 0 && songBase(id) === base) ?? songs[0];
}

/** The effect row of a Crescendo cashed in on the player, and how long it lasts unless told. */
export const CRESCENDO_DOUBLE = 'Crescendo ×2';
export const CRESCENDO_DOUBLE_MS = 4000;
const RESIST_KIND = 3;
const EFFECT_KIND = 2;

/**
 * What a song event tells the player himself: a resist mark of his own root on its first
 * target gives the warning, a Crescendo that takes him in gives how long it lasts.
 * @param {any} event {bardId, kind, songId, durationMs, targets}
 * @param {number} self the player's id
 * @param {(id: number) => string} nameOf a player's name
 * @returns {{ warning: string | null, crescendoMs: number }} 0 when no Crescendo takes him
 */
export function songEventNews(event, self, nameOf) {
  const targets = Array.isArray(event?.targets) ? event.targets : [];
  const ms = Number.isFinite(event?.durationMs) ? event.durationMs : 0;
  const first = targets[0]?.id;
  const resisted = event?.kind === RESIST_KIND && event.bardId === self && isDruidRoot(event.songId) && Number.isInteger(first);
  const doubled = event?.kind === EFFECT_KIND && event.songId === CRESCENDO && targets.some((target) => target?.id === self);
  return {
    warning: resisted ? rootResistedLine(nameOf(first), ms) : null,
    crescendoMs: doubled ? (ms > 0 ? ms : CRESCENDO_DOUBLE_MS) : 0,
  };
}

export const NO_SONG_NOTE = 'No song is playing';
export const ROTATION_CLOSED = 'Song rotation opens at level 15 in team matches.';
const FFA_RULE = 32;
const SOLO_RULE = 1024;

/**
 * @param {number} level
 * @param {boolean} teamArena
 * @param {number} rules the arena's rule bits
 */
export const songRotationOpens = (level, teamArena, rules) => level >= 15 && teamArena && (rules & (FFA_RULE | SOLO_RULE)) === 0;

/**
 * The songs a queue place offers: every song the character can cast but the dirge, only the
 * highest rank of each.
 * @param {Iterable<number>} castable spell ids
 * @returns {number[]}
 */
export function songQueueChoices(castable) {
  /** @type {Map<number, { id: number, rank: number }>} */
  const best = new Map();
  for (const id of castable) {
    const song = songOf(id);
    if (!song || song.base === DIRGE_BASE) continue;
    const held = best.get(song.base);
    if (!held || song.rank > held.rank) best.set(song.base, { id, rank: song.rank });
  }
  return SONGS.filter((song) => best.get(song.base)?.id === song.id).map((song) => song.id);
}

/**
 * @param {{ auto: boolean, pin: number, queue: readonly number[] }} cycle 0 for empty
 * @returns {boolean} whether "Apply" may be pressed
 */
export function songCycleApplies({ auto, pin, queue }) {
  const queued = queue.filter((id) => id !== 0);
  if (auto && pin === 0) return false;
  if (queued.length === 0) return false;
  if (pin !== 0 && queued.some((id) => songBase(id) === songBase(pin))) return false;
  return new Set(queued.map(songBase)).size === queued.length;
}

/**
 * The `songCycle` message of a rotation.
 * @param {{ auto: boolean, pin: number, queue: readonly number[] }} cycle
 */
export function songCycleMessage({ auto, pin, queue }) {
  const places = Array.from({ length: QUEUE_LENGTH }, (_, index) => queue[index] ?? 0);
  return { pin: auto ? pin : 0, first: places[0], second: places[1], third: places[2] };
}

const NOTE_MS = 1500;
const LOG_MS = 15000;

/** Song notes: the same text at most once per 1.5 s, its log form at most once per 15 s. */
export class SongNotes {
  /** @type {Map<string, number>} */
  #shown = new Map();
  /** @type {Map<string, number>} */
  #logged = new Map();

  /**
   * @param {string} text
   * @param {string | null} logText the longer form for the chat log, if any
   * @param {number} now milliseconds
   * @returns {{ toast: string | null, log: string | null }}
   */
  note(text, logText, now) {
    const toast = now - (this.#shown.get(text) ?? -Infinity) >= NOTE_MS ? text : null;
    if (toast) remember(this.#shown, text, now);
    const log = logText && now - (this.#logged.get(logText) ?? -Infinity) >= LOG_MS ? logText : null;
    if (log) remember(this.#logged, log, now);
    return { toast, log };
  }
}

/** @param {Map<string, number>} times @param {string} text @param {number} now */
function remember(times, text, now) {
  if (times.size >= 64) times.clear();
  times.set(text, now);
}

/** @param {number} count @param {string} word */
const counted = (count, word) => `${count} ${word}${count === 1 ? '' : 's'}`;
/** @param {number} value */
const points = (value) => String(Math.round(value * 100) / 100);

/**
 * The Echo's status line.
 * @param {{ on: boolean, charges: number, cap: number, nextInMs: number, cost: number }} echo
 *   nextInMs is 0 when no charge is due
 */
export function echoStatus({ on, charges, cap, nextInMs, cost }) {
  if (!on) {
    const kept = charges > 0 ? ` (${counted(charges, 'charge')} kept)` : '';
    return `Off${kept}: cast to turn it on. Each echo costs ${points(cost)} spell points.`;
  }
  const next = charges < cap && nextInMs > 0 ? `; the next in ${Math.ceil(nextInMs / 1000)} s` : '';
  return `On: ${charges} of ${counted(cap, 'charge')}${next}. Your next Resonant Bolt with a charge echoes (${points(cost)} spell points).`;
}

/** @param {unknown} value */
const count = (value) => (Number.isInteger(value) && /** @type {number} */ (value) > 0 ? /** @type {number} */ (value) : 0);

/**
 * The Echo's entry on the spell bar: its name with the charges (or "(off)") and its status line.
 * @param {string} name the spell's name
 * @param {{ on: boolean, charges: number, cap: number, next: number } | null | undefined} echo the session's
 * @param {number} now the session's clock, as `echo.next`
 * @param {number} cost the Echo's full cost in spell points
 */
export function echoSlot(name, echo, now, cost) {
  const on = Boolean(echo?.on);
  const charges = count(echo?.charges);
  const cap = count(echo?.cap);
  const next = typeof echo?.next === 'number' && Number.isFinite(echo.next) ? echo.next : 0;
  return {
    name: on ? `${name} ${charges}/${cap}` : `${name} (off)`,
    tip: echoStatus({ on, charges, cap, nextInMs: Math.max(0, next - now), cost }),
  };
}
