// A page for DOM tests: a happy-dom window whose document, storage and classes stand in for
// the browser's globals. Call before importing the page's modules.
import { Window } from 'happy-dom';

const GLOBALS = [
  'window', 'document', 'location', 'history', 'navigator', 'localStorage', 'matchMedia', 'Image',
  'Node', 'Element', 'HTMLElement', 'HTMLInputElement', 'Event', 'KeyboardEvent', 'MouseEvent',
  'DOMException', 'innerWidth', 'innerHeight', 'getComputedStyle',
];

/** @param {{ url?: string, body?: string }} [options] */
export function installPage({ url = 'http://127.0.0.1:8080/', body = '<main id="app"></main>' } = {}) {
  const window = new Window({ url, width: 1280, height: 800 });
  for (const name of GLOBALS) {
    Object.defineProperty(globalThis, name, { value: window[name], configurable: true, writable: true });
  }
  globalThis.addEventListener = window.addEventListener.bind(window);
  globalThis.removeEventListener = window.removeEventListener.bind(window);
  globalThis.dispatchEvent = window.dispatchEvent.bind(window);
  window.document.body.innerHTML = body;
  return window;
}

/** Lets pending promise callbacks and zero timers run. */
export function settle() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
