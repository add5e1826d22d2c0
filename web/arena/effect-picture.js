import { field } from '../spells/index.js';

/**
 * The picture of a row of the effects list, by the spell the effect comes from: the image the
 * spell lays over its wearer while it lasts ("overlay_imagenum"), else the spell's own image
 * ("imagenum"); only an image the game's image list has. None for a spell with neither.
 */

const FIELDS = Object.freeze(['overlay_imagenum', 'imagenum']);

/**
 * @param {Record<string, unknown> | null | undefined} record the spell file's record
 * @param {(image: number) => boolean} listed whether the game's image list has the image
 * @returns {number | undefined} the image's number
 */
export function effectPicture(record, listed) {
  if (!record) return undefined;
  for (const name of FIELDS) {
    const image = field(record, name);
    if (Number.isInteger(image) && image > 0 && listed(image)) return image;
  }
  return undefined;
}
