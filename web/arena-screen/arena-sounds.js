import { spellField } from '../arena/index.js';
import {
  ANNOUNCER_KEYS, BRIAR_DART_II, BRIAR_DART_II_RATE, DRUID_EFFECT_RANGE, announcerSoundId, druidSoundId, druidSoundVolume,
} from '../audio/index.js';

/**
 * The arena screen's sound: what the match plays through the page's one sound engine. Spells
 * (through the spell effects' `FxSound`), the session's sounds, doors and lifts, steps, hurt,
 * refusals, objectives, feats, death cries, the ambient slot and the listener that follows the
 * camera every frame. Other parts of the screen play through `play` by a sound's name or id.
 *
 * @typedef {import('../audio/audio-engine.js').AudioEngine} AudioEngine
 * @typedef {import('../arena/fx-outlets.js').SoundPlace} FxPlace
 * @typedef {{ x: number, y: number, range: number }} Place
 * @typedef {{ id: number, x: number, y: number, range: number }} AmbientSource
 */

/** The game's sounds the arena plays by name. */
export const ARENA_SOUNDS = Object.freeze({
  hurt: 3, levelUp: 8, bias: 9, noCast: 23, goblinPoof: 62, monsterRise: 68, shrine: 86, evilLaugh: 92, featChime: 1000,
});

/** The arena's song. */
export const ARENA_SONG = Object.freeze({ name: 'arena' });

const MECHANICS_RANGE = 640;
const PLACED_MECHANICS = new Set(['door', 'elevator']);
const DEATH_RANGE = 2048;
const NO_FEAT_SOUND = 1;

/** @param {string | number} sound */
const idOf = (sound) => (typeof sound === 'number' ? sound : ARENA_SOUNDS[/** @type {keyof typeof ARENA_SOUNDS} */ (sound)]);

/**
 * Every placed object whose definition has an ambient sound and a sound range above 0, at its place.
 * @param {{ grid?: { objects?: Array<{ type: number, x: number, y: number }> }, olist?: { byType: (type: number) => any } }} record
 * @returns {AmbientSource[]}
 */
export function ambientSources(record) {
  /** @type {AmbientSource[]} */
  const sources = [];
  for (const object of record.grid?.objects ?? []) {
    const def = record.olist?.byType(object.type);
    if (def && def.ambientSound > 0 && def.soundRange > 0) sources.push({ id: def.ambientSound, x: object.x, y: object.y, range: def.soundRange });
  }
  return sources;
}

export class ArenaSounds {
  /**
   * @param {{ audio: AudioEngine | null, record: any, players?: () => number,
   *   deathSound?: (playerId: number) => number | undefined }} parts
   *   `deathSound`: the death cry of a player's model, when its art gives one
   */
  constructor({ audio, record, players = () => 1, deathSound = () => undefined }) {
    this.audio = audio;
    this.record = record;
    this.players = players;
    this.deathSound = deathSound;
    this.ambient = ambientSources(record);
    this.stopped = false;
    /** The spell effects' sound outlet. @type {import('../arena/fx-outlets.js').FxSound} */
    this.fx = { play: (sound, place) => this.#fxPlay(sound, place) };
    this.#fxPlace = { x: 0, y: 0, range: 0 };
  }

  /** @type {Place} */
  #fxPlace;

  /**
   * Plays a sound by its name or id, at a place (heard by distance and panned) or as the
   * player's own.
   * @param {string | number} sound @param {Place | null} [place] @param {number} [volume]
   */
  play(sound, place = null, volume = 1) {
    const id = idOf(sound);
    if (this.stopped || !this.audio || id === undefined) return;
    this.audio.play(id, place ?? undefined, volume);
  }

  /** Plays the first of two sounds that loads (an event's line with its fall-back). @param {number} id @param {number} [fallback] */
  playOr(id, fallback) {
    if (this.stopped || !this.audio) return;
    if (fallback === undefined) this.audio.play(id);
    else this.audio.playOr(id, fallback);
  }

  /** @param {number} sound @param {FxPlace} [place] */
  #fxPlay(sound, place) {
    if (this.stopped || !this.audio) return;
    const placed = place && Number.isFinite(place.x) && Number.isFinite(place.y) && (place.range ?? 0) > 0;
    let at;
    if (placed) {
      at = this.#fxPlace;
      at.x = /** @type {number} */ (place.x);
      at.y = /** @type {number} */ (place.y);
      at.range = /** @type {number} */ (place.range);
    }
    const druid = place?.druid ? druidSoundId(place.druid) : undefined;
    if (druid !== undefined) {
      if (at) at.range = DRUID_EFFECT_RANGE;
      const rate = place?.spellId === BRIAR_DART_II ? BRIAR_DART_II_RATE : 1;
      this.audio.playOr(druid, sound > 0 ? sound : undefined, (place?.gain ?? 1) * druidSoundVolume(druid), at, rate);
      return;
    }
    const cut = place?.cutAfter ? { s: place.cutAfter, fadeS: place.fade ?? 0 } : undefined;
    this.audio.play(sound, at, place?.gain ?? 1, undefined, place?.rate ?? 1, cut);
  }

  /**
   * One of the Druid's own sounds, with the ordinary one as its fall-back; at a place it is
   * heard over the druid effects' range, without one it is the player's own.
   * @param {string} key @param {{ x: number, y: number } | null} at @param {number} [fallback]
   */
  druid(key, at, fallback) {
    const id = druidSoundId(key);
    if (this.stopped || !this.audio || id === undefined) return;
    this.audio.playOr(id, fallback, druidSoundVolume(id), at ? { x: at.x, y: at.y, range: DRUID_EFFECT_RANGE } : undefined);
  }

  /**
   * A Druid loop at a place that the caller moves (the same record, changed in place) and stops.
   * @param {string} key @param {Place} place @param {number} [rate]
   * @returns {{ move: (place: Place) => void, stop: () => void } | null}
   */
  druidLoop(key, place, rate = 1) {
    const id = druidSoundId(key);
    if (this.stopped || !this.audio || id === undefined) return null;
    return this.audio.loopAt(id, place, druidSoundVolume(id), undefined, rate);
  }

  /**
   * A sound the server plays at a place with its range; without a range it is the player's own.
   * @param {{ sound?: number, range?: number, x?: number, y?: number } | null | undefined} event
   */
  server(event) {
    const sound = Number(event?.sound);
    if (!Number.isInteger(sound) || sound < 0) return;
    const range = Number(event?.range);
    const placed = range > 0 && Number.isFinite(event?.x) && Number.isFinite(event?.y);
    this.play(sound, placed ? { x: /** @type {number} */ (event?.x), y: /** @type {number} */ (event?.y), range } : null);
  }

  /** A dispell's effect sound at its place, heard as far as the largest of the spell's sound ranges. @param {any} spell @param {number} x @param {number} y */
  dispell(spell, x, y) {
    const sound = spellField(spell, 'effect_sound');
    const range = Math.max(spellField(spell, 'effect_sound_range'), spellField(spell, 'range'));
    if (sound > 0 && Number.isFinite(x) && Number.isFinite(y)) this.play(sound, range > 0 ? { x, y, range } : null);
  }

  /**
   * A sound of the arena's mechanics: doors and lifts at their place, others as the player's own.
   * @param {number} sound @param {number | null} x @param {number | null} y @param {string} type
   */
  mechanics(sound, x, y, type) {
    const placed = PLACED_MECHANICS.has(type) && Number.isFinite(x) && Number.isFinite(y);
    this.play(sound, placed ? { x: /** @type {number} */ (x), y: /** @type {number} */ (y), range: MECHANICS_RANGE } : null);
  }

  /** The step sound of the floor texture the body stepped onto. @param {number} texture */
  step(texture) {
    const sound = this.record.misc?.texture?.(texture)?.stepSound ?? 0;
    if (sound > 0) this.play(sound);
  }

  /** The feat chime or, for "level", the level-up sound; a feat with flag 1 plays nothing. @param {string} kind @param {number} [flags] */
  feat(kind, flags = 0) {
    if (this.stopped || !this.audio || (kind === 'feat' && (flags & NO_FEAT_SOUND) !== 0)) return;
    this.audio.playFeat(kind);
  }

  /** The sounds an objective's change brings. @param {readonly string[]} sounds */
  objective(sounds) {
    for (const sound of sounds) if (sound === 'bias' || sound === 'shrine') this.play(sound);
  }

  /**
   * A death cry: the player's own as his own sound, another's at its place.
   * @param {number} victim @param {number} killer @param {number} self @param {{ x: number, y: number } | null} at
   * @param {{ x: number, y: number }} me
   */
  death(victim, killer, self, at, me) {
    const sound = this.deathSound(victim);
    if (this.stopped || !this.audio || sound === undefined || sound <= 0) return;
    const mine = victim === self;
    if (!mine && !at) return;
    const death = mine ? { mine: true } : { byMe: killer === self, dx: at.x - me.x, dy: at.y - me.y };
    this.audio.playDeath(sound, death, mine ? undefined : { x: at.x, y: at.y, range: DEATH_RANGE }, this.players());
  }

  /**
   * Entering: the mechanics' doors and lifts sound through here, the arena's song starts and
   * the announcer's lines are decoded ahead when it speaks. Gives the undoing.
   * @param {{ onSound: ((sound: number, x: number | null, y: number | null, type: string) => void) | null } | null} mechanics
   */
  arena(mechanics) {
    if (mechanics) mechanics.onSound = (sound, x, y, type) => this.mechanics(sound, x, y, type);
    this.music(ARENA_SONG);
    if (this.audio?.settings.announcer) this.audio.preload(ANNOUNCER_KEYS.map((key) => /** @type {number} */ (announcerSoundId(key))));
    return () => {
      if (mechanics) mechanics.onSound = null;
    };
  }

  /** Each frame: the listener follows the camera, and the ambient slot takes the loudest source near it. @param {number} x @param {number} y @param {number} yaw */
  frame(x, y, yaw) {
    const audio = this.audio;
    if (this.stopped || !audio) return;
    audio.setListener(x, y, yaw);
    if (this.ambient.length > 0) audio.ambient(this.ambient);
  }

  /** The arena's song, or the menus' after it. @param {import('../audio/audio-engine.js').Song | null} song */
  music(song) {
    this.audio?.music(song);
  }

  /** Leaving: the ambient slot falls silent and nothing plays any more. */
  stop() {
    if (this.stopped) return;
    this.stopped = true;
    this.audio?.stopAmbient();
  }
}
