import { makeElement } from '../shell/dom.js';
import { setClass, setHidden, setText, setTitle } from './dom-writes.js';

/**
 * The wall counter under the spell bar: "Walls 2 / 3", marked when at the most and flashing
 * once for each replacement of the oldest wall.
 * @typedef {import('./wall-counter-view.js').WallCounterView} WallCounterView
 */

export class WallCounter {
  #flashedFor = NaN;

  constructor() {
    this.number = makeElement('span.wc-num');
    this.element = makeElement('div.wall-count', { role: 'status', 'aria-live': 'polite', hidden: true },
      makeElement('span.wc-icon', { 'aria-hidden': 'true' }), makeElement('span.wc-word', 'Walls'), this.number);
  }

  /**
   * @param {WallCounterView | null} view
   * @param {number} replacedAt the time of the last replacement
   */
  update(view, replacedAt) {
    const { element } = this;
    if (!view) {
      setHidden(element, true);
      return;
    }
    setText(this.number, view.text);
    setTitle(element, view.title);
    if (element.getAttribute('aria-label') !== view.title) element.setAttribute('aria-label', view.title);
    setClass(element, 'full', view.full);
    if (!view.flash) {
      setClass(element, 'flash', false);
    } else if (replacedAt !== this.#flashedFor) {
      this.#flashedFor = replacedAt;
      element.classList.remove('flash');
      void element.offsetWidth;
      element.classList.add('flash');
    }
    setHidden(element, false);
  }
}
