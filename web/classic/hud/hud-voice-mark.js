import { paintVoiceMark } from '../../community/voice/voice-marks.js';
import { MARK, hasMark, markQuiet, markTitle } from '../../community/voice/voice-rules.js';
import { stableCanvas } from '../kit/canvas-tools.js';

/**
 * The microphone after a name in the mages list, for a mage in one of the game's voice
 * channels: painted once per look into a small picture drawn like any other, so that the
 * partial repaint keeps working.
 */

const WIDTH = 7;
const HEIGHT = 9;
const GAP = 2;
// The picture holds this many device pixels per logical pixel, for the stage's larger scales.
const DENSITY = 4;
// The interface's word for a team in the mark's tooltip.
const TEAM_WORD = 'team';

/** @type {Map<number, HTMLCanvasElement>} */
const pictures = new Map();

/** @param {number} flags */
function picture(flags) {
  const look = (flags & MARK.team ? 1 : 0) | (markQuiet(flags) ? 2 : 0);
  let canvas = pictures.get(look);
  if (!canvas) {
    canvas = stableCanvas(WIDTH * DENSITY, HEIGHT * DENSITY);
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    context.scale(DENSITY, DENSITY);
    paintVoiceMark(context, flags, -GAP, HEIGHT, GAP + WIDTH);
    pictures.set(look, canvas);
  }
  return canvas;
}

/** The room a mark takes after a name. */
export const VOICE_MARK_ROOM = GAP + WIDTH;

/**
 * Draws the mark after a name ending at `x` on the text line `y`, with its tooltip region;
 * nothing when the flags put nobody in a channel.
 * @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage
 * @param {number | undefined} flags @param {string} name @param {number} x @param {number} y
 */
export function drawVoiceMark(ctx, stage, flags, name, x, y) {
  if (!hasMark(flags)) return;
  const bits = /** @type {number} */ (flags);
  const rect = { x: x + GAP, y, w: WIDTH, h: HEIGHT };
  ctx.drawImage(picture(bits), rect.x, rect.y, rect.w, rect.h);
  stage.region({ id: `voice-${name}`, rect, label: markTitle(bits, TEAM_WORD) });
}
