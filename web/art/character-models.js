// The game's eight character models and the image of each of their actions.

/** @typedef {'walk' | 'crouch' | 'float' | 'death'} Action */

/** @type {readonly Action[]} the order of a pack's actions */
export const ACTIONS = Object.freeze(['walk', 'crouch', 'float', 'death']);

/** Per model its image numbers by action. */
export const CHARACTER_MODELS = Object.freeze([
  [10, 39, 21, 87], [4, 40, 36, 91], [46, 51, 47, 89], [52, 54, 53, 88],
  [60, 62, 61, 90], [113, 115, 6, 114], [212, 213, 214, 215], [216, 217, 218, 219],
].map(([walk, crouch, death, float]) => Object.freeze({ walk, crouch, float, death })));

/** The model and action that own an image number, if any. @param {number} image */
export function modelOfImage(image) {
  for (let model = 0; model < CHARACTER_MODELS.length; model++) {
    const action = ACTIONS.find((name) => CHARACTER_MODELS[model][name] === image);
    if (action) return { model, action };
  }
  return undefined;
}

/**
 * The slot of an action for an angle and step, as both pack forms choose it: the frame
 * number, with bit 15 set when mirrored.
 * @param {{ views: number, steps: number, slots: ArrayLike<number> }} action
 * @param {number} angle 4096 a turn
 * @param {number} step
 * @param {boolean} dying
 */
export function actionSlot(action, angle, step, dying) {
  const view = action.views === 1 ? 0 : (((Math.floor((angle + 256) / 512) % 8) + 8) % 8);
  const whole = Number.isFinite(step) ? Math.floor(step) : 0;
  const position = dying ? Math.min(action.steps - 1, Math.max(0, whole)) : ((whole % action.steps) + action.steps) % action.steps;
  return action.slots[view * action.steps + position];
}

/**
 * The transparent-end rules of a death action: the last slot's frame is empty, and once the
 * slots reach it they stay on it.
 * @param {ArrayLike<number>} slots
 * @param {(frame: number) => boolean} isEmpty
 * @returns {string | undefined} the broken rule
 */
export function transparentEndFault(slots, isEmpty) {
  const last = slots[slots.length - 1] & 0x7fff;
  if (!isEmpty(last)) return 'death: the last frame is not transparent';
  let reached = false;
  for (let i = 0; i < slots.length; i++) {
    const frame = slots[i] & 0x7fff;
    if (frame === last) reached = true;
    else if (reached) return 'death: a body after the transparent end';
  }
  return undefined;
}
