import { appendChildren, clearChildren, makeElement } from '../shell/dom.js';
import { HitTextFeed, hitTextOpacity, hitTextParts } from './hit-text-feed.js';
import { FrameTimer } from './frame-timer.js';

/**
 * The hit lines under the crosshair. While lines remain it redraws on every animation frame:
 * fading them, keeping the feed's order and dropping lines that left it. While the setting is
 * on, the page body carries "hit-text-on" and the size class "ht-<size>".
 * @typedef {import('./hit-feedback.js').HitTextLine} HitTextLine
 */

const SIZES = ['ht-small', 'ht-medium', 'ht-large'];

export class HitTextView {
  /** @type {Map<HitTextLine, HTMLElement>} */
  #elements = new Map();
  /** @type {Set<HitTextLine>} */
  #dirty = new Set();

  /**
   * @param {import('./page-clock.js').HudClock} clock
   * @param {import('./hud-settings.js').HudSettings} settings
   */
  constructor(clock, settings) {
    this.clock = clock;
    this.settings = settings;
    this.feed = new HitTextFeed();
    this.element = makeElement('div.hit-text', { 'aria-hidden': 'true' });
    this.timer = new FrameTimer(clock, () => this.#draw(this.clock.now()));
    this.unsubscribe = settings.subscribe((key) => {
      if (key === 'hud.hitText' || key === 'hud.hitTextSize') this.#bodyClasses();
    });
    this.#bodyClasses();
  }

  /**
   * @param {HitTextLine} line
   * @param {number} now
   */
  push(line, now) {
    this.#dirty.add(this.feed.push(line, now));
    this.#draw(now);
  }

  clear() {
    this.feed.clear();
    this.#draw(this.clock.now());
  }

  dispose() {
    this.timer.cancel();
    this.unsubscribe();
    document.body.classList.remove('hit-text-on', ...SIZES);
  }

  #bodyClasses() {
    const { classList } = document.body;
    const on = this.settings.on('hud.hitText');
    classList.toggle('hit-text-on', on);
    const size = `ht-${this.settings.choice('hud.hitTextSize')}`;
    for (const name of SIZES) classList.toggle(name, on && name === size);
  }

  /** @param {number} now */
  #draw(now) {
    this.feed.prune(now);
    const { lines } = this.feed;
    for (const [line, element] of this.#elements) {
      if (!lines.includes(line)) {
        element.remove();
        this.#elements.delete(line);
        this.#dirty.delete(line);
      }
    }
    for (let i = 0; i < lines.length; i++) {
      const line = lines[i];
      let element = this.#elements.get(line);
      if (!element) {
        element = makeElement('div');
        this.#elements.set(line, element);
        this.#dirty.add(line);
      }
      if (this.#dirty.has(line)) {
        this.#fill(element, line);
        this.#dirty.delete(line);
      }
      if (this.element.children[i] !== element) this.element.insertBefore(element, this.element.children[i] ?? null);
      const opacity = String(hitTextOpacity(line, now));
      if (element.style.opacity !== opacity) element.style.opacity = opacity;
    }
    if (lines.length > 0) this.timer.request();
    else this.timer.cancel();
  }

  /**
   * @param {HTMLElement} element
   * @param {HitTextLine} line
   */
  #fill(element, line) {
    const { before, name, after } = hitTextParts(line);
    element.className = `ht-line ht-${line.kind}`;
    const nameClass = `span.ht-name.t${line.team}${line.ffa ? '.tffa' : ''}`;
    appendChildren(clearChildren(element), before, makeElement(nameClass, name), after);
  }
}
