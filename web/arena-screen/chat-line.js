import { makeElement } from '../shell/dom.js';

/**
 * The arena's chat line: opened by the chat key, Enter sends what was typed and closes it,
 * Escape empties it and gives the focus back to the arena.
 */

const MOST_TEXT = 200;

export class ChatLine {
  /**
   * @param {{ send: (text: string) => void, typingEnded: () => void }} parts
   */
  constructor({ send, typingEnded }) {
    this.send = send;
    this.typingEnded = typingEnded;
    this.input = /** @type {HTMLInputElement} */ (makeElement('input.chat-input', {
      type: 'text', maxlength: MOST_TEXT, autocomplete: 'off', spellcheck: 'false', 'aria-label': 'Chat',
    }));
    this.element = makeElement('div.chat-line-box', { hidden: true }, this.input);
    this.input.addEventListener('keydown', (event) => this.#key(event));
    this.input.addEventListener('blur', () => this.close());
  }

  typing() {
    return !this.element.hidden && document.activeElement === this.input;
  }

  open() {
    this.element.hidden = false;
    this.input.focus();
  }

  close() {
    if (this.element.hidden) return;
    this.element.hidden = true;
    this.input.blur();
    this.typingEnded();
  }

  /** @param {KeyboardEvent} event */
  #key(event) {
    if (event.code === 'Enter' || event.code === 'NumpadEnter') {
      event.preventDefault();
      const text = this.input.value;
      this.input.value = '';
      this.close();
      this.send(text);
    } else if (event.code === 'Escape') {
      event.preventDefault();
      this.input.value = '';
      this.close();
    }
  }
}
