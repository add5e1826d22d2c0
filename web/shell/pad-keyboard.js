import { makeElement } from './dom.js';

/**
 * The on-screen keyboard of controller mode, for one text field: the d-pad or left stick
 * walks its keys, A types the marked key into the field, B closes it. The field keeps the
 * focus (the keys are only marked), so a field that closes when it loses the focus stays
 * open; "Enter" gives the field an Enter key press, as a keyboard would.
 */

const ROWS = Object.freeze(['1234567890', 'qwertyuiop', 'asdfghjkl-', 'zxcvbnm,.?']);
const SPECIAL = Object.freeze(['Shift', 'Space', 'Delete', 'Enter', 'Done']);
const SPECIAL_LABELS = Object.freeze({ Shift: '⇧', Space: 'Space', Delete: '⌫', Enter: 'Enter', Done: 'Done' });
const MARKED = 'pad-key-at';

/** Whether a control takes typed text. @param {Element | null} element */
export function takesText(element) {
  if (!element) return false;
  if (element.tagName === 'TEXTAREA') return true;
  if (element.tagName !== 'INPUT') return false;
  return ['text', 'search', 'password', 'email', 'url', 'tel', ''].includes(/** @type {HTMLInputElement} */ (element).type);
}

export class PadKeyboard {
  row = 1;
  column = 0;
  shift = false;

  /**
   * @param {HTMLInputElement | HTMLTextAreaElement} field
   * @param {() => void} closed
   */
  constructor(field, closed) {
    this.field = field;
    this.closed = closed;
    /** @type {{ key: string, button: HTMLElement }[][]} */
    this.keys = [...ROWS.map((row) => [...row]), SPECIAL].map((row) => row.map((key) => ({
      key,
      button: makeElement('button.pad-key', { type: 'button', tabindex: '-1', 'data-key': key, onclick: () => this.type(key) }, SPECIAL_LABELS[key] ?? key),
    })));
    this.element = makeElement('div.pad-keyboard', { role: 'dialog', 'aria-label': 'On-screen keyboard' },
      ...this.keys.map((row) => makeElement('div.pad-key-row', ...row.map(({ button }) => button))));
    this.element.addEventListener('mousedown', (event) => event.preventDefault());
    document.body.append(this.element);
    this.#mark();
  }

  /** The key that A would type now. */
  marked() {
    return this.keys[this.row][this.column].key;
  }

  /** @param {number} columns @param {number} rows */
  move(columns, rows) {
    this.keys[this.row][this.column].button.classList.remove(MARKED);
    this.row = (this.row + rows + this.keys.length) % this.keys.length;
    const length = this.keys[this.row].length;
    this.column = rows !== 0 ? Math.min(this.column, length - 1) : (this.column + columns + length) % length;
    this.#mark();
  }

  press() {
    this.type(this.marked());
  }

  /** @param {string} key */
  type(key) {
    const { field } = this;
    if (key === 'Done') {
      this.close();
      return;
    }
    if (key === 'Shift') {
      this.shift = !this.shift;
      for (const row of this.keys) {
        for (const { key: each, button } of row) if (each.length === 1) button.textContent = this.shift ? each.toUpperCase() : each;
      }
      return;
    }
    if (key === 'Enter') {
      const enter = { key: 'Enter', code: 'Enter', bubbles: true, cancelable: true };
      this.close();
      field.dispatchEvent(new KeyboardEvent('keydown', enter));
      field.dispatchEvent(new KeyboardEvent('keyup', enter));
      return;
    }
    const value = field.value;
    const start = field.selectionStart ?? value.length;
    const end = field.selectionEnd ?? value.length;
    if (key === 'Delete') {
      const from = start === end ? Math.max(0, start - 1) : start;
      this.#write(value.slice(0, from) + value.slice(end), from);
      return;
    }
    const text = key === 'Space' ? ' ' : this.shift ? key.toUpperCase() : key;
    const limit = field.maxLength >= 0 ? field.maxLength : Infinity;
    if (value.length - (end - start) + text.length > limit) return;
    this.#write(value.slice(0, start) + text + value.slice(end), start + text.length);
  }

  close() {
    if (!this.element.isConnected) return;
    this.element.remove();
    this.closed();
  }

  /** @param {string} value @param {number} caret */
  #write(value, caret) {
    const { field } = this;
    field.value = value;
    field.setSelectionRange?.(caret, caret);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  }

  #mark() {
    const { button } = this.keys[this.row][this.column];
    button.classList.add(MARKED);
    button.scrollIntoView?.({ block: 'nearest' });
  }
}
