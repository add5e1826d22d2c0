import { makeElement } from '../../shell/dom.js';
import { MARK, hasMark, markClasses, markQuiet, markTitle } from './voice-rules.js';

/**
 * The small microphone beside the names of players in one of the game's voice channels: as a
 * page element, and painted on a canvas.
 */

const SVG = 'http://www.w3.org/2000/svg';
const MIC = 'M7 1a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V4a3 3 0 0 0-3-3zM2 9h1.5a3.5 3.5 0 0 0 7 0H12a5 5 0 0 1-4.25 4.94V17H10v2H4v-2h2.25v-3.06A5 5 0 0 1 2 9z';
const CANVAS_HEIGHT = 9;
const CANVAS_WIDTH = 7;
const CANVAS_GAP = 2;
const TEAM_INK = '#1f6b45';
const OTHER_INK = '#3c48b4';
const QUIET_ALPHA = 0.62;

/**
 * A page mark, or null when the flags put nobody in a channel. In the tavern, `open` makes it a
 * button that opens the tavern's channel.
 * @param {number | undefined} flags
 * @param {string} team
 * @param {(() => void) | null} [open]
 */
export function voiceMark(flags, team, open = null) {
  if (!hasMark(flags)) return null;
  const bits = /** @type {number} */ (flags);
  const icon = document.createElementNS(SVG, 'svg');
  icon.setAttribute('viewBox', '0 0 14 19');
  icon.setAttribute('aria-hidden', 'true');
  const path = document.createElementNS(SVG, 'path');
  path.setAttribute('d', MIC);
  icon.append(path);
  const title = markTitle(bits, team);
  const classes = markClasses(bits).join('.');
  if (open && bits & MARK.tavern) {
    return makeElement(`button.${classes}`, { type: 'button', title: `${title} - press to open the tavern's voice channel`, 'aria-label': title, onclick: open }, icon);
  }
  return makeElement(`span.${classes}`, { title, role: 'img', 'aria-label': title }, icon);
}

/**
 * Paints the mark after a name on a canvas, when both fit in `room`; the width it took.
 * @param {CanvasRenderingContext2D} context
 * @param {number | undefined} flags
 * @param {number} x where the name ends
 * @param {number} baseline
 * @param {number} room pixels left after the name
 */
export function paintVoiceMark(context, flags, x, baseline, room) {
  if (!hasMark(flags) || room < CANVAS_GAP + CANVAS_WIDTH) return 0;
  const bits = /** @type {number} */ (flags);
  const left = x + CANVAS_GAP;
  const top = baseline - CANVAS_HEIGHT;
  context.save();
  context.fillStyle = bits & MARK.team ? TEAM_INK : OTHER_INK;
  context.strokeStyle = context.fillStyle;
  if (markQuiet(bits)) context.globalAlpha = QUIET_ALPHA;
  context.translate(left, top);
  context.scale(CANVAS_WIDTH / 14, CANVAS_HEIGHT / 19);
  context.fill(new Path2D(MIC));
  if (markQuiet(bits)) {
    context.lineWidth = 2;
    context.beginPath();
    context.moveTo(0, 19);
    context.lineTo(14, 0);
    context.stroke();
  }
  context.restore();
  return CANVAS_GAP + CANVAS_WIDTH;
}
