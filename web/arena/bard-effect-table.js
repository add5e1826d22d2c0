import { BARD_EFFECT_ART, BARD_TUNING, echoSource, songOf } from '../spells/index.js';

/**
 * What each Bard event shows, as data: the song event kinds and flags, the cast flash of each
 * song, and the spell events by spell (which piece of art goes on the bard, on the targets or on
 * the floor, and for how long).
 *
 * @typedef {object} SpellShow
 * @property {string} [onBard] one-shot art on the bard
 * @property {string} [burst] one-shot floor art at the bard (or, for a release, at the target)
 * @property {number} [burstSize] its size; 0 takes 2 × radius × `burstScale`
 * @property {number} [burstScale]
 * @property {string} [onTargets] art on every target
 * @property {number} [targetMs] how long it stays (looping) when the event gives no time; 0: one-shot
 * @property {boolean} [timed] the event's time decides how long the target art stays
 * @property {'ended' | 'release'} [ends] the flag that takes the targets' art away
 */

export const SongKind = Object.freeze({ song: 0, pulse: 1, effect: 2, mark: 3, pin: 4, echo: 5 });

/** Flags of a song event. */
export const SongFlag = Object.freeze({ flash: 1, stopped: 2, refrain: 4, freeForAll: 8, second: 16, release: 32 });

export const DEFAULT_SONG_RADIUS = 224;
/** Ring and pulse sizes against the radius: the art's circle fills that share of its frame. */
export const RING_SCALE = 531.332 / 224;
export const PULSE_SCALE = 503.849 / 224;
const CRESCENDO_SCALE = 448 / 224;
const PULSE_EXTRA_MS = 100;
const BALLAD_BASE = 537;

const art = (/** @type {string} */ key) => /** @type {string} */ (BARD_EFFECT_ART[key]);

/** The cast flash of a song, by its base song. */
const CAST_FLASH = Object.freeze({
  531: art('march-of-haste/cast'),
  532: art('hymn-of-mending/cast'),
  534: art('song-of-the-ley/cast'),
  537: art('ballad-of-courage/cast'),
  570: art('dirge-of-weariness/cast'),
});

/** @type {ReadonlyMap<number, Readonly<SpellShow>>} */
const SPELL_SHOWS = new Map(/** @type {[number[], SpellShow][]} */ ([
  [[533], { onTargets: art('discord/jarred'), timed: true }],
  [[536, 544], { onTargets: art('lullaby/mark'), targetMs: BARD_TUNING.lullabyMs, timed: true }],
  [[539], { onTargets: art('hush/mark'), targetMs: 1000, timed: true }],
  [[568, 569], { onTargets: art('lament/mark'), targetMs: BARD_TUNING.lamentMs, timed: true }],
  [[532, 567, 583], { onTargets: art('hymn-of-mending/heal') }],
  [[538], { onBard: art('echo/repeat') }],
  [[540], { burst: art('crescendo/burst'), burstSize: 0, burstScale: CRESCENDO_SCALE }],
  [[565, 566], { onTargets: art('resounding-chord/push') }],
  [[572], { onTargets: art('counterpoint/cleanse') }],
  [[580], { onBard: art('warding-hum/cast'), onTargets: art('warding-hum/shield'), targetMs: 5000, timed: true, ends: 'ended' }],
  [[582], { onTargets: art('discordant-wave/strip') }],
  [[596], { burst: art('brace/cast'), burstSize: 484, onTargets: art('brace/shell'), targetMs: 3000, timed: true }],
  [[584], { burst: art('rally/burst'), burstSize: 576, onTargets: art('rally/lift') }],
  [[587], { onTargets: art('requiem/mark'), targetMs: 8000, timed: true, ends: 'release' }],
]).flatMap(([ids, show]) => ids.map((id) => [id, Object.freeze(show)])));

/** @param {number} songId @returns {string | null} the cast flash of a song */
export function castFlashOf(songId) {
  const song = songOf(songId);
  return song ? /** @type {Record<number, string>} */ (CAST_FLASH)[song.base] ?? null : null;
}

/** @param {string} family */
export const songRingArt = (family) => BARD_EFFECT_ART[`song-ring/${family}`] ?? null;
/** @param {string} family */
export const refrainRingArt = (family) => BARD_EFFECT_ART[`refrain/ring/${family}`] ?? null;
/** @param {string} family */
export const songPulseArt = (family) => BARD_EFFECT_ART[`song-pulse/${family}`] ?? null;
/** @param {string} family */
export const songMoteArt = (family) => BARD_EFFECT_ART[`song-mote/${family}`] ?? null;
export const RESIST_GLINT = art('shared/resist-glint');
export const BALLAD_SHIELD = art('ballad-of-courage/shield');
export const ECHO_AFTERIMAGE = art('echo/afterimage');
export const ENCORE_FLASH = art('encore/flash');
export const REQUIEM_RELEASE = art('requiem/release');
export const REQUIEM_RELEASE_SIZE = 512;

/** @param {number} songId @returns {boolean} whether a pulse of the song also shields its targets */
export const pulseShields = (songId) => songOf(songId)?.base === BALLAD_BASE;

/** How long a pulse's motes stay. @param {number} durationMs */
export const moteMs = (durationMs) => durationMs + PULSE_EXTRA_MS;

/**
 * What a spell event of the Bard shows (an echo stands for its spell), or none.
 * @param {number} spellId
 * @returns {Readonly<SpellShow> | null}
 */
export function spellShowOf(spellId) {
  return SPELL_SHOWS.get(echoSource(spellId)) ?? null;
}

/** The Bard's impacts and effects on the player. */
export const BardImpact = Object.freeze({
  drumPlaced: 573,
  drumBeat: 574,
  drumBroken: 575,
  shatterpitch: 578,
  discordantWave: 582,
  echo: 538,
  encore: 581,
});
export const WALL_HIT = 7;
export const DRUM_REACH = 96;
export const DRUM_PULSE_SIZE = 256;
export const DRUM_KEEP_MS = BARD_TUNING.drumEveryMs + 300;
export const SHATTER_SIZE = 192;
export const WAVE_BURST_SIZE = 320;
export const DRUM_IDLE = art('war-drum/idle');
export const DRUM_PULSE = art('war-drum/pulse');
export const DRUM_DEATH = art('war-drum/death');
export const SHATTER_WALL = art('shatterpitch/wall-impact');
export const WAVE_BURST = art('discordant-wave/burst');
