import { resumePromptLines, showResumePrompt } from '../input/index.js';
import { makeElement } from '../shell/dom.js';

/**
 * The prompt over the view that asks to click back in after pointer lock was lost. It is
 * shown or removed every frame, and its lines are rebuilt only when they change.
 *
 * @typedef {object} ResumeParts
 * @property {import('./arena-input.js').ArenaInput} input
 * @property {HTMLElement} root
 * @property {HTMLCanvasElement} view
 * @property {() => boolean} menuOpen
 * @property {() => void} unlockSounds
 */

/** @param {Element | null} element */
function typingIn(element) {
  return Boolean(element && element.matches?.('input, textarea, select, [contenteditable=""], [contenteditable="true"]'));
}

export class ResumeView {
  #lines = '';

  /** @param {ResumeParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.element = makeElement('button.resume-prompt', { type: 'button', hidden: true });
    this.element.addEventListener('mousedown', (event) => {
      event.preventDefault();
      event.stopPropagation();
      this.resume();
    });
    this.element.addEventListener('click', (event) => event.stopPropagation());
  }

  resume() {
    const { input } = this.parts;
    this.parts.unlockSounds();
    if (input.fullscreenLost && document.fullscreenEnabled) {
      input.fullscreenLost = false;
      document.documentElement.requestFullscreen?.().catch(() => {});
    }
    input.requestLock();
  }

  /** This frame's look. */
  update() {
    const { input, view } = this.parts;
    const centre = document.elementFromPoint?.(innerWidth / 2, innerHeight / 2) ?? null;
    const uncovered = !this.parts.menuOpen() && (centre === null || centre === view || centre === this.parts.root
      || this.element.contains(centre) || centre.closest?.('.hud-layer') !== null);
    const shown = showResumePrompt({
      inArena: !input.adminOpen,
      locked: input.locked(),
      everLocked: input.everLocked,
      touch: false,
      typing: typingIn(document.activeElement),
      uncovered,
    });
    this.element.hidden = !shown;
    if (!shown) return;
    const lines = resumePromptLines({ escLocked: false, failed: input.resumeFailed, fullscreenLost: input.fullscreenLost && document.fullscreenEnabled });
    const text = lines.join('\n');
    if (text === this.#lines) return;
    this.#lines = text;
    this.element.replaceChildren(...lines.map((line, i) => makeElement(i === 0 ? 'span.resume-main' : 'span.resume-sub', line)));
  }
}
