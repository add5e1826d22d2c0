import { padActionButtons, padActionLabel, padButtonName } from './pad-actions.js';
import { bindPadButton, unbindPadButton } from './pad-binding-edits.js';
import { MAX_PAD_BUTTONS } from './read-pad.js';
import { buttonCounts } from './pad-input.js';

/**
 * Binding one box of the Controls panel: waits for the first controller button that goes down,
 * or for Escape (cancel) or Backspace / Delete (clear), for at most 8 seconds.
 * @typedef {import('./pad-actions.js').PadBindings} PadBindings
 * @typedef {{ message: string, done: boolean, bindings: Record<string, number[]> | null }} CaptureStep
 */

const WAIT_MS = 8000;

export class PadCapture {
  /**
   * @param {string} action
   * @param {number} position 0 or 1
   * @param {number} now milliseconds
   */
  constructor(action, position, now) {
    this.action = action;
    this.position = position;
    this.deadline = now + WAIT_MS;
    this.label = `"${padActionLabel(action)}"`;
    this.message = `Press a gamepad button for ${this.label} - Escape cancels, Backspace clears.`;
  }

  /**
   * @param {string} code the key's code
   * @param {PadBindings} bindings
   * @returns {CaptureStep | null} null for other keys
   */
  key(code, bindings) {
    if (code === 'Escape') return { message: 'Cancelled.', done: true, bindings: null };
    if (code !== 'Backspace' && code !== 'Delete') return null;
    const result = unbindPadButton(bindings, this.action, this.position);
    if (!result.ok) return { message: result.reason, done: true, bindings: null };
    return { message: `${this.label} button ${this.position + 1} cleared.`, done: true, bindings: result.bindings };
  }

  /**
   * @param {import('./read-pad.js').PadState | null} state
   * @param {import('./read-pad.js').PadState | null} previous
   * @param {number} now milliseconds
   * @param {PadBindings} bindings
   * @param {import('./pad-actions.js').PadKind} kind
   * @param {number} triggerZone
   * @returns {CaptureStep | null} null while waiting
   */
  frame(state, previous, now, bindings, kind, triggerZone) {
    if (now > this.deadline) return { message: 'No button pressed - cancelled.', done: true, bindings: null };
    const count = Math.min(state?.buttons?.length ?? 0, MAX_PAD_BUTTONS);
    for (let button = 0; button < count; button += 1) {
      if (!buttonCounts(state, button, triggerZone) || buttonCounts(previous, button, triggerZone)) continue;
      const result = bindPadButton(bindings, this.action, this.position, button, kind);
      if (!result.ok) return { message: result.reason, done: true, bindings: null };
      const name = padButtonName(button, kind);
      const lost = result.takenFrom === null ? '' : ` - it was on "${padActionLabel(result.takenFrom)}", which lost it`;
      return { message: `${name} now does ${this.label}${lost}.`, done: true, bindings: result.bindings };
    }
    return null;
  }
}

export const PAD_RESET_QUESTION = 'Put every gamepad button back to the defaults?';
export const PAD_RESET_DONE = 'Gamepad buttons reset to the defaults.';

/** @param {boolean} inverted */
export const padInvertNotice = (inverted) => (inverted ? 'Gamepad look inverted: push up to look down.' : 'Gamepad look: push up to look up.');

/**
 * The Controls panel's line about the controller's layout.
 * @param {import('./read-pad.js').PadReading} reading
 */
export function padLayoutLine(reading) {
  const { layout } = reading;
  const start = reading.mapping === 'standard' ? 'Standard layout' : 'Non-standard layout (the browser does not know this pad)';
  const flipped = [layout.flipX ? 'x' : '', layout.flipY ? 'y' : ''].filter(Boolean).join(' and ');
  const reversed = flipped ? `, ${flipped} reversed` : '';
  const sources = { standard: 'standard', calibrated: 'calibrated', known: `known pad: ${layout.why}`, guessed: `found: ${layout.why}`, default: `default: ${layout.why}` };
  return `${start} · ${reading.axisCount} axes · right stick on axes ${layout.x} and ${layout.y}${reversed} (${sources[layout.source]})`;
}

/**
 * The chat line when a controller connects during a match.
 * @param {string} id
 * @param {PadBindings} bindings
 * @param {import('./pad-actions.js').PadKind} kind
 */
export function padConnectedLine(id, bindings, kind) {
  const name = id.split('(')[0].trim();
  const casts = padActionButtons(bindings, 'cast', kind);
  const cast = casts === '-' ? 'no button casts (Controls)' : `${casts} casts`;
  return `Gamepad connected${name ? ` (${name})` : ''}: left stick moves, right stick looks, ${cast}. Controls in the Config menu.`;
}
