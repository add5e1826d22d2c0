import { crosshairInk } from '../../hud/crosshair-setting.js';
import { teamFill } from './hud-side.js';

/**
 * The Classic crosshair: a cross of one-pixel lines over a black outline, its arms 4 pixels
 * at size 1x, in the setting's colour; "Original" is white, and green over an ally.
 * @typedef {import('../../hud/crosshair-setting.js').CrosshairLook} CrosshairLook
 */

const ORIGINAL = '#f2f6fa';
const ALLY = '#3caa50';

/** @param {CrosshairLook} look @param {number} team the player's team @param {boolean} ally an ally is aimed at */
export function classicCrosshairInk(look, team, ally) {
  if (ally) return ALLY;
  return crosshairInk(look, teamFill(team)) || ORIGINAL;
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {number} cx @param {number} cy
 * @param {string} ink @param {number} size the setting's factor
 */
export function drawClassicCrosshair(ctx, cx, cy, ink, size) {
  const arm = Math.max(2, Math.round(4 * size));
  ctx.fillStyle = ink === '#000000' ? '#ffffff' : '#000';
  ctx.fillRect(cx - arm - 1, cy - 1, arm * 2 + 3, 3);
  ctx.fillRect(cx - 1, cy - arm - 1, 3, arm * 2 + 3);
  ctx.fillStyle = ink;
  ctx.fillRect(cx - arm, cy, arm * 2 + 1, 1);
  ctx.fillRect(cx, cy - arm, 1, arm * 2 + 1);
}
