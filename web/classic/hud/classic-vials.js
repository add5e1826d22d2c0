import { vialFill } from '../../hud/classic-vials-view.js';
import { greenHealth, magentaLey } from '../../hud/vial-colours.js';
import { LEY_MAX } from '../../hud/vitals-texts.js';
import { TEXTURES } from '../kit/classic-kit.js';

/**
 * The four vials left of the view: each bar picture's bottom part, as high as the value's
 * share of 72, drawn at the bottom of its vial.
 * @typedef {import('../../hud/vitals-texts.js').VitalsView} VitalsView
 */

/** The filled height of a vial: the value clamped into 0..maximum, 0 without a maximum. */
export const vialHeight = vialFill;

const BARS = /** @type {const} */ ([['hp', TEXTURES.hbar], ['fat', TEXTURES.fbar], ['sp', TEXTURES.pbar], ['ley', TEXTURES.lbar]]);

/**
 * @param {CanvasRenderingContext2D} ctx @param {import('../kit/classic-kit.js').ClassicKit} kit
 * @param {ReturnType<typeof import('./hud-layout.js').hudLayout>} layout @param {VitalsView | null} view @param {boolean} oldSchool
 */
export function drawVials(ctx, kit, layout, view, oldSchool) {
  if (!view) return;
  const values = { hp: [view.hp, view.maxHp], fat: [view.fatigue, view.maxFatigue], sp: [view.sp, view.maxSp], ley: [view.ley, LEY_MAX] };
  const { top, height, width, x } = layout.vials;
  for (const [id, path] of BARS) {
    const filled = vialHeight(values[id][0], values[id][1]);
    if (filled <= 0) continue;
    const bar = kit.loaded(path);
    if (!bar) continue;
    const sy = Math.max(0, bar.height - filled);
    const h = Math.min(filled, bar.height);
    const recolour = oldSchool && id === 'hp' ? greenHealth : oldSchool && id === 'ley' ? magentaLey : null;
    if (recolour) kit.blitRecoloured(ctx, path, 0, sy, Math.min(width, bar.width), h, x[id], top + height - h, recolour, `vial-${id}`);
    else kit.blit(ctx, path, 0, sy, Math.min(width, bar.width), h, x[id], top + height - h);
  }
}
