const TURN = 4096;
const DIRECTIONS = 8;
const DIRECTION_STEPS = 4;
const BARD_ART = 'bard-';

/**
 * The step of a skin's part to show: a Bard skin drawn from 8 directions (a flight of 8 × 4
 * frames) picks its frame by the direction relative to the viewer, direction × 4 + step mod 4;
 * any other keeps its step.
 * @param {string} key @param {string} part @param {number} count the part's frames
 * @param {number} angle the facing relative to the viewer, 0 to 4095 @param {number} step
 */
export function directedSkinStep(key, part, count, angle, step) {
  if (part !== 'flight' || count !== DIRECTIONS * DIRECTION_STEPS || !key.startsWith(BARD_ART)) return step;
  const turned = ((Math.trunc(angle + TURN / (DIRECTIONS * 2)) % TURN) + TURN) % TURN;
  const direction = Math.floor(turned / (TURN / DIRECTIONS));
  const whole = Number.isFinite(step) ? Math.floor(step) : 0;
  return direction * DIRECTION_STEPS + (((whole % DIRECTION_STEPS) + DIRECTION_STEPS) % DIRECTION_STEPS);
}

/**
 * What a billboard shows, as both renderers choose it: nothing for a label alone; a spell
 * skin's frame when it names a skin and the bank has the skin's part (the skin alone when it
 * stands for no image); the spell-effect art's frame when it names a spell's image field and
 * the bank has a role for it; else the bank's look by image, facing relative to the viewer,
 * step and dying.
 * @param {import('../art/art-store.js').ArtStore | null} sprites
 * @param {import('./billboard.js').Billboard} b
 * @param {number} angle the facing relative to the viewer, 0 to 4095
 * @returns {import('../art/art-store.js').Look | undefined}
 */
export function billboardLook(sprites, b, angle) {
  if (b.labelOnly || !sprites || typeof b.imagenum !== 'number') return undefined;
  const skin = b.skin;
  if (skin && typeof skin.key === 'string' && typeof skin.part === 'string') {
    // Without an image the art stands on its own, at its own frame size.
    if (!(b.imagenum > 0)) return sprites.artLook(skin.key, skin.part, b.step ?? 0);
    const step = directedSkinStep(skin.key, skin.part, sprites.skins?.count(skin.key, skin.part) ?? 0, angle, b.step ?? 0);
    const look = sprites.skinLook(skin.key, skin.part, b.imagenum, step, skin.steps);
    if (look) return look;
  }
  const fx = b.fx;
  if (fx && typeof fx.spell === 'number' && typeof fx.field === 'string') {
    const look = sprites.fxLook?.(fx.spell, fx.field, b.imagenum, angle, b.step ?? 0, b.dying === true);
    if (look) return look;
  }
  return sprites.look(b.imagenum, angle, b.step ?? 0, b.dying === true, b.art ?? undefined);
}

/**
 * The colour table a billboard's look is drawn with: the billboard's own when it names one (a
 * shrine in its team's colours), else the look's.
 * @param {import('./billboard.js').Billboard} b
 * @param {import('../art/art-store.js').Look} look
 */
export function lookTable(b, look) {
  return typeof b.colorTable === 'number' ? b.colorTable : look.colorTable;
}
