import { ARCANIST, CLERIC, MAGICIAN, MENTALIST } from './classes.js';

/**
 * The eight looks (appearance models) with their four figure sprites.
 * @typedef {{ id: number, name: string, walk: number, crouch: number, death: number, float: number }} Look
 * @typedef {'walk' | 'crouch' | 'death' | 'float'} Pose
 */

/** @type {readonly Look[]} */
export const LOOKS = Object.freeze([
  [0, 'Mel', 10, 39, 21, 87],
  [1, 'Gran', 4, 40, 36, 91],
  [2, 'Just', 46, 51, 47, 89],
  [3, 'May', 52, 54, 53, 88],
  [4, 'Ming', 60, 62, 61, 90],
  [5, 'Frey', 113, 115, 6, 114],
  [6, 'Op', 212, 213, 214, 215],
  [7, 'Dian', 216, 217, 218, 219],
].map(([id, name, walk, crouch, death, float]) => Object.freeze({ id, name, walk, crouch, death, float })));

/** The look offered only to administrators. */
export const ADMIN_LOOK = 6;

const CLASS_WALK = new Map([[MAGICIAN, 10], [ARCANIST, 52], [MENTALIST, 60], [CLERIC, 46]]);

/** @param {boolean} isAdmin @returns {Look[]} */
export const looksFor = (isAdmin) => LOOKS.filter((look) => isAdmin || look.id !== ADMIN_LOOK);

/**
 * A character's look: its model, or the model whose walk sprite is its class's default.
 * @param {number | null | undefined} model
 * @param {number} characterClass
 */
export function lookOf(model, characterClass) {
  if (Number.isInteger(model) && LOOKS[/** @type {number} */ (model)]) return LOOKS[/** @type {number} */ (model)];
  const walk = CLASS_WALK.get(characterClass) ?? 10;
  return /** @type {Look} */ (LOOKS.find((look) => look.walk === walk));
}

/**
 * The sprite a figure is drawn with.
 * @param {Look} look
 * @param {{ dead?: boolean, dying?: boolean, flying?: boolean, airborne?: boolean, crouching?: boolean }} state
 */
export function figureSprite(look, state) {
  if ((state.dead && !state.dying) || state.flying || state.airborne) return look.float;
  if (state.dying) return look.death;
  if (state.crouching) return look.crouch;
  return look.walk;
}
