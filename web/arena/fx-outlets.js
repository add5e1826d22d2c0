/**
 * What the spell effects need of the art and the sound engine, as two small interfaces. Both
 * default to "no art, no sound": bursts still live their frame time and nothing that needs
 * art is drawn.
 *
 * @typedef {object} FxArt
 * @property {(caster: number, spellId: number) => string | null} skin the skin a caster's flights of a spell wear
 * @property {(key: string, part: string) => boolean} ready whether a piece of art can be drawn
 * @property {(key: string, part?: string) => void} request starts loading a piece of art
 * @property {(image: number) => ({ width: number, height: number } | null)} imageSize an image's size in world units
 * @property {(image: number, dying: boolean) => number} frameCount the frames of an image's death or flight sequence (0: unknown)
 * @property {(spellId: number, field: string) => boolean} hasRole whether the spell-effect art draws that image field of the spell
 * @typedef {{ x?: number, y?: number, range?: number, rate?: number, gain?: number, cutAfter?: number, fade?: number,
 *   druid?: string, spellId?: number }} SoundPlace
 *   without x and y the sound is the player's own; `cutAfter` and `fade` in seconds; `druid`: the
 *   Druid's own sound (its key) that plays in place of the sound, which is then its fall-back (0: none)
 * @typedef {object} FxSound
 * @property {(sound: number, place?: SoundPlace) => void} play
 */

/** @type {FxArt} */
export const NO_ART = Object.freeze({
  skin: () => null,
  ready: () => false,
  request() {},
  imageSize: () => null,
  frameCount: () => 0,
  hasRole: () => false,
});

/** @type {FxSound} */
export const NO_SOUND = Object.freeze({ play() {} });
