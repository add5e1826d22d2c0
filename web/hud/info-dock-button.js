import { makeElement } from '../shell/dom.js';

/**
 * The button that docks the info box at the top left as a tab at the left edge, or shows it
 * again. The page body carries "info-docked" while it is docked.
 */

const SETTING = 'hud.infoDock';

export class InfoDockButton {
  /** @param {import('./hud-settings.js').HudSettings} settings */
  constructor(settings) {
    this.settings = settings;
    this.element = makeElement('button.hud-dock', { type: 'button' });
    const keep = (/** @type {Event} */ event) => event.stopPropagation();
    this.element.addEventListener('pointerdown', keep);
    this.element.addEventListener('mousedown', keep);
    this.element.addEventListener('click', (event) => {
      event.stopPropagation();
      settings.set(SETTING, this.docked ? '0' : '1');
    });
    this.unsubscribe = settings.subscribe((key) => {
      if (key === SETTING) this.#show();
    });
    this.#show();
  }

  get docked() {
    return this.settings.choice(SETTING) === '1';
  }

  dispose() {
    this.unsubscribe();
    document.body.classList.remove('info-docked');
  }

  #show() {
    const { docked } = this;
    this.element.textContent = docked ? '>' : '<';
    this.element.setAttribute('aria-label', docked ? 'Show the info box (arena, position, time left, frame rate)' : 'Dock the info box to the left edge');
    this.element.setAttribute('aria-expanded', docked ? 'false' : 'true');
    document.body.classList.toggle('info-docked', docked);
  }
}
