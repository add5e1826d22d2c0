/** Character names: a letter, then letters and digits with at most one underscore, 3 to 11 in all. */

export const NAME_RULE = '3-11 letters or digits, starting with a letter, with at most one underscore';
export const NAME_MAX = 11;

const SHAPE = /^[A-Za-z][A-Za-z0-9_]{2,10}$/;

/** @param {unknown} text */
export function validName(text) {
  return typeof text === 'string' && SHAPE.test(text) && text.split('_').length <= 2;
}

/** The creation form's refusal of a name. */
export const nameRefusal = () => `Names are ${NAME_RULE}.`;
