/**
 * The prompt that asks the player to click back into the view after pointer lock was lost.
 * @typedef {object} PromptFacts
 * @property {boolean} inArena the match screen runs and the administrator panel is closed
 * @property {boolean} locked the pointer is locked
 * @property {boolean} everLocked the pointer was locked at least once in this arena
 * @property {boolean} touch touch controls are shown
 * @property {boolean} typing a text field, text area, list or editable element has the focus
 * @property {boolean} uncovered nothing covers the view's centre and no menu is open
 */

/** @param {PromptFacts} facts */
export function showResumePrompt({ inArena, locked, everLocked, touch, typing, uncovered }) {
  return Boolean(inArena && !locked && everLocked && !touch && !typing && uncovered);
}

/**
 * The prompt's main line and, where there is one, its second line.
 * @param {{ escLocked: boolean, failed: boolean, fullscreenLost: boolean }} facts escLocked:
 *   in fullscreen with Esc held by the keyboard lock; failed: the last lock attempt failed
 * @returns {string[]}
 */
export function resumePromptLines({ escLocked, failed, fullscreenLost }) {
  if (fullscreenLost && !escLocked) {
    return [failed ? 'Click again to resume' : 'Click to resume in fullscreen', 'Or click the view to stay windowed'];
  }
  const main = failed ? 'Click again to resume' : 'Click to resume';
  return escLocked ? [main, 'Press and hold Esc to leave fullscreen'] : [main];
}
