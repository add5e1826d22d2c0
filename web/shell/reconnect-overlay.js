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
   * @param {{ clock: import('../protocol/clock.js').Clock, backToSignIn: () => void }} options
   */
  constructor({ clock, backToSignIn }) {
    this.clock = clock;
    this.backToSignIn = backToSignIn;
    /** @type {HTMLElement | null} */
    this.element = null;
    /** @type {unknown} */
    this.refresh = null;
  }

  /** @param {import('./reconnect-machine.js').MachineView} view */
  show(view) {
    document.exitPointerLock?.();
    if (!this.element) {
      this.element = makeElement('div.reconnect-overlay', { role: 'alertdialog', 'aria-live': 'assertive', 'aria-modal': 'true' });
    }
    if (!this.element.isConnected) document.body.appendChild(this.element);
    this.stopRefresh();
    this.draw(view);
    if (view.state === 'waiting') this.refresh = this.clock.setInterval(() => this.drawDetail(view), REFRESH_MS);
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
  }

  /** @param {import('./reconnect-machine.js').MachineView} view */
  drawDetail(view) {
    const detail = this.element?.querySelector('.reconnect-detail');
    if (detail) detail.textContent = overlayTexts(view, this.clock.now()).detail;
  }

  hide() {
    this.stopRefresh();
    this.element?.remove();
  }

  stopRefresh() {
    if (this.refresh === null) return;
    this.clock.clearInterval(this.refresh);
    this.refresh = null;
  }
}
