import { makeElement } from './dom.js';

const DEFAULT_MS = 2600;

/** @type {{ element: HTMLElement, timer: ReturnType<typeof setTimeout> } | null} */
let showing = null;

/**
 * A short status line over the page; a new one replaces the one showing.
 * @param {string} text
 * @param {number} [durationMs]
 */
export function showNotice(text, durationMs = DEFAULT_MS) {
  if (showing) {
    clearTimeout(showing.timer);
    showing.element.remove();
  }
  const element = makeElement('div.ui-mode-notice', { role: 'status' }, text);
  if (durationMs !== DEFAULT_MS) element.style.setProperty('animation-duration', `${durationMs}ms`);
  document.body.appendChild(element);
  const current = {
    element,
    timer: setTimeout(() => {
      element.remove();
      if (showing === current) showing = null;
    }, durationMs),
  };
  showing = current;
  return element;
}
