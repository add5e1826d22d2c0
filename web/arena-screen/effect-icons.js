import { effectPicture } from '../arena/index.js';
import { gameImageFrames } from '../classic/game-image-frames.js';
import { gameFiles } from '../gamefiles/index.js';

/**
 * The icons the Modern display draws for effects and spells: pictures of the game's image
 * list by number, and a spell's own icon (its picture). A picture is asked for once and given
 * once it is there; `arrived` is told when one comes in, so the display draws it. One that
 * cannot be read yet is asked for again the next time.
 *
 * @typedef {CanvasImageSource & { width: number, height: number }} IconImage
 * @typedef {object} EffectIconFacts
 * @property {(image: number) => Promise<IconImage | null | undefined>} picture the image list's picture by number
 * @property {(spellId: number) => number | undefined} pictureOf the image of a spell
 * @property {() => void} arrived a picture came in
 */

/**
 * The picture of an entry of the game's image list by number, from the game's files.
 * @param {{ images?: { byNumber?: (image: number) => { name: string } | undefined } | null }} record the arena's game record
 * @param {number} image
 */
export async function gamePicture(record, image) {
  const def = record.images?.byNumber?.(image);
  return def ? (await gameImageFrames(gameFiles).frame(def.name)) ?? null : null;
}

/** @param {IconImage | null | 'asked' | undefined} held @returns {held is IconImage} */
const isPicture = (held) => typeof held === 'object' && held !== null;

export class EffectIcons {
  /** @type {Map<number, IconImage | null | 'asked'>} */
  #pictures = new Map();

  /** @param {EffectIconFacts} facts */
  constructor(facts) {
    this.facts = facts;
  }

  /** The picture of an image; its first frame stands for every step. @param {number} image */
  frame(image) {
    const held = this.#pictures.get(image);
    if (held === undefined) this.#ask(image);
    return held === 'asked' ? null : held ?? null;
  }

  /** A spell's own icon. @param {number} spellId */
  own(spellId) {
    const image = this.facts.pictureOf(spellId);
    return image === undefined ? null : this.frame(image);
  }

  /** How many of these spells' icons are there (changes as they arrive). @param {readonly number[]} spellIds */
  ready(spellIds) {
    let count = 0;
    for (const id of spellIds) {
      const image = id > 0 ? this.facts.pictureOf(id) : undefined;
      if (image !== undefined && isPicture(this.#pictures.get(image))) count++;
    }
    return count;
  }

  /** @param {number} image */
  #ask(image) {
    this.#pictures.set(image, 'asked');
    this.facts.picture(image).then((picture) => {
      if (picture === undefined) this.#pictures.delete(image);
      else this.#pictures.set(image, picture);
      if (picture) this.facts.arrived();
    }, () => this.#pictures.set(image, null));
  }
}

/**
 * Gives the Modern display its icons: the image list's pictures and the spells' own icons.
 * @param {import('../hud/index.js').HudLayer} hud
 * @param {Parameters<typeof gamePicture>[0]} record
 * @param {(spellId: number) => { rec?: Record<string, unknown> } | undefined} spell the spell file's spell
 */
export function giveHudIcons(hud, record, spell) {
  const listed = (/** @type {number} */ image) => Boolean(record.images?.byNumber?.(image));
  const icons = new EffectIcons({
    picture: (image) => gamePicture(record, image),
    pictureOf: (spellId) => effectPicture(spell(spellId)?.rec, listed),
    arrived: () => hud.redrawEffects(),
  });
  hud.icons = icons;
  hud.ownIcon = (spellId) => icons.own(spellId);
  hud.slotIconsReady = (spellIds) => icons.ready(spellIds);
}
