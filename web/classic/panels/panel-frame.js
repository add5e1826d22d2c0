import { TEXTURES } from '../kit/classic-kit.js';
import { centreOffset } from '../stage/classic-layout.js';

/**
 * What the full-screen Classic panels share: the background stretched across a wide stage,
 * a region over everything so that nothing under the panel reacts, and the 640 by 480 content
 * centred on the stage.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 */

export const TEAM_INKS = Object.freeze([4, 1, 2, 3]);

/**
 * @param {CanvasRenderingContext2D} ctx
 * @param {ClassicStage} stage
 * @param {ClassicKit} kit
 * @param {string} modalId
 * @param {() => void} content
 */
export function paintPanel(ctx, stage, kit, modalId, content) {
  const w = stage.layout.w;
  stage.region({ id: modalId, rect: { x: 0, y: 0, w: Math.max(640, w), h: 480 }, onClick: () => {} });
  if (w > 640) kit.drawCuts(ctx, TEXTURES.blank, { w, band: [300, 340] });
  else kit.draw(ctx, TEXTURES.blank, 0, 0);
  stage.centred(ctx, centreOffset(w), content);
}

/** Keys on the number pad count as their main keys. @param {KeyboardEvent} event */
export const keyOf = (event) => (event.code === 'NumpadEnter' ? 'Enter' : event.key);
