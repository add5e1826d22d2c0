import { clearChildren, makeElement } from './dom.js';

/**
 * The one thing the player sees of a reconnection: a full-page layer with what is happening,
 * "Reconnect", and after giving up "Back to sign-in".
 */

const REFRESH_MS = 500;

/**
 * @param {import('./reconnect-machine.js').MachineView} view
 * @param {number} now the clock's time
 */
export function overlayTexts(view, now) {
  if (view.state === 'gaveup') {
    return { title: 'Could not reconnect', detail: `${view.reason} Check your connection, then try again.` };
  }
  const title = 'Connection lost — reconnecting…';
  if (view.state === 'trying') return { title, detail: `Trying (attempt ${view.attempt})…` };
  const left = Math.max(0, Math.ceil(((view.nextAt ?? now) - now) / 1000));
  return { title, detail: `Next try in ${left} s (attempt ${view.attempt}).` };
}

export class ReconnectOverlay {
  /**
   * @param {{ clock: import('../session/clock.js').Clock, backToSignIn: () => void }} options
   */
  constructor({ clock, backToSignIn }) {
    this.clock = clock;
    this.backToSignIn = backToSignIn;
    /** @type {HTMLElement | null} */
    this.element = null;
    /** @type {unknown} */
    this.refresh = null;
    /** @type {Element[]} what the overlay made inert */
    this.shut = [];
  }

  /** @param {import('./reconnect-machine.js').MachineView} view */
  show(view) {
    document.exitPointerLock?.();
    if (!this.element) {
      this.element = makeElement('div.reconnect-overlay', {
        role: 'alertdialog', 'aria-live': 'assertive', 'aria-modal': 'true', tabindex: -1,
        onkeydown: (/** @type {KeyboardEvent} */ event) => this.keepTab(event),
      });
    }
    if (!this.element.isConnected) {
      document.body.appendChild(this.element);
      this.shutOut();
    }
    this.stopRefresh();
    this.draw(view);
    if (view.state === 'waiting') this.refresh = this.clock.setInterval(() => this.drawDetail(view), REFRESH_MS);
  }

  /** The page under the overlay takes no focus and no clicks while it shows. */
  shutOut() {
    const element = /** @type {HTMLElement} */ (this.element);
    this.shut = [...document.body.children].filter((child) => child !== element && !child.hasAttribute('inert'));
    for (const child of this.shut) child.setAttribute('inert', '');
  }

  /**
   * Tab and Shift+Tab go round the overlay's buttons.
   * @param {KeyboardEvent} event
   */
  keepTab(event) {
    if (event.key !== 'Tab') return;
    const element = /** @type {HTMLElement} */ (this.element);
    const buttons = /** @type {HTMLButtonElement[]} */ ([...element.querySelectorAll('button:not([disabled])')]);
    event.preventDefault();
    if (buttons.length === 0) {
      element.focus();
      return;
    }
    const at = buttons.indexOf(/** @type {HTMLButtonElement} */ (document.activeElement));
    const step = event.shiftKey ? -1 : 1;
    const next = at < 0 ? (event.shiftKey ? buttons.length - 1 : 0) : (at + step + buttons.length) % buttons.length;
    buttons[next].focus();
  }

  /** @param {import('./reconnect-machine.js').MachineView} view */
  draw(view) {
    const element = /** @type {HTMLElement} */ (this.element);
    const texts = overlayTexts(view, this.clock.now());
    const now = makeElement('button.reconnect-now', { type: 'button', disabled: view.state === 'trying', onclick: view.retry }, 'Reconnect');
    const back = view.state === 'gaveup'
      ? makeElement('button.reconnect-back', { type: 'button', onclick: () => this.backToSignIn() }, 'Back to sign-in')
      : null;
    clearChildren(element);
    element.appendChild(makeElement('div.reconnect-box',
      makeElement('div.reconnect-title', { id: 'reconnect-title' }, texts.title),
      makeElement('div.reconnect-detail', texts.detail),
      makeElement('div.reconnect-actions', now, back)));
    element.setAttribute('aria-labelledby', 'reconnect-title');
    if (view.state !== 'trying') now.focus();
    else element.focus();
  }

  /** @param {import('./reconnect-machine.js').MachineView} view */
  drawDetail(view) {
    const detail = this.element?.querySelector('.reconnect-detail');
    if (detail) detail.textContent = overlayTexts(view, this.clock.now()).detail;
  }

  hide() {
    this.stopRefresh();
    this.element?.remove();
    for (const child of this.shut.splice(0)) child.removeAttribute('inert');
  }

  stopRefresh() {
    if (this.refresh === null) return;
    this.clock.clearInterval(this.refresh);
    this.refresh = null;
  }
}
