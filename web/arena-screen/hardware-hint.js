import { HARDWARE_HINT, shouldHintHardwareAcceleration } from '../shell/renderer-choice.js';
import { makeElement } from '../shell/dom.js';

/**
 * The hint about missing hardware acceleration, once per browser profile: a toast and a line
 * of the arena's log. In the Modern arena the line ends with a button whose action
 * (`RENDERER_ACTION`, done by the chat box) opens the Config menu at the renderer row; the
 * Classic display says where that row is instead.
 *
 * @typedef {import('../shell/renderer-choice.js').Decision} Decision
 */

export const RENDERER_ACTION = 'renderer-setting';
export const CLASSIC_HINT_TAIL = " (Then the GPU renderer draws; Modern's Config menu has the Renderer setting.)";

/**
 * @param {Decision} decision
 * @param {object} parts
 * @param {{ toast(text: string): void, line(parts: any, cls?: string, category?: any): unknown }} parts.lines
 * @param {boolean} parts.classic the Classic display shows the log
 * @returns {boolean} whether the hint showed
 */
export function hintHardwareAcceleration(decision, { lines, classic }) {
  if (!shouldHintHardwareAcceleration(decision)) return false;
  lines.toast(HARDWARE_HINT);
  if (classic) {
    lines.line(`${HARDWARE_HINT}${CLASSIC_HINT_TAIL}`, 'warn', 'system');
    return true;
  }
  const button = makeElement('button.line-action', {
    type: 'button', title: 'Open the Config menu at the Renderer setting', 'data-line-action': RENDERER_ACTION,
  }, 'Renderer setting');
  lines.line([`${HARDWARE_HINT} `, button], 'warn', 'system');
  return true;
}
