import { makeElement } from '../shell/dom.js';
import { OneTimer } from './one-timer.js';
import { costText, slotGlyph, slotTitle } from './spell-slot-texts.js';

/**
 * The spell bar: one slot per spell with its key, name and cost, the selected slot's cooldown
 * sweep, a click to pick a slot, and the slot menu on a right click or a held touch.
 * @typedef {import('./spell-slot-texts.js').SpellSlot} SpellSlot
 * @typedef {CanvasImageSource & { width: number, height: number }} IconImage
 * @typedef {object} SpellBarHooks
 * @property {(slot: number) => void} onSlot
 * @property {(slot: number) => boolean} onSlotMenu true when it opened a menu
 * @property {(slot: number) => string} slotKey the name of the first key bound to the slot
 * @property {(spellId: number) => IconImage | null | undefined} iconOf the game's own icon of a spell
 */

const LONG_PRESS_MS = 500;
const SWEEP_SLACK_MS = 40;
const ICON_PX = 32;

export class SpellBarView {
  /** @type {HTMLElement[]} */
  slots = [];
  #selected = -1;
  /** @type {HTMLElement | null} */
  #cool = null;
  /** @type {Animation | null} */
  #sweep = null;
  #sweepEnd = 0;
  #sweepLength = 0;
  #swallowClick = -1;
  rebuilds = 0;

  /**
   * @param {import('./page-clock.js').HudClock} clock
   * @param {SpellBarHooks} hooks
   */
  constructor(clock, hooks) {
    this.clock = clock;
    this.hooks = hooks;
    this.element = makeElement('div.spellbar');
    this.press = new OneTimer(clock);
    this.element.addEventListener('click', (event) => this.#click(event));
    this.element.addEventListener('contextmenu', (event) => this.#contextMenu(event));
    this.element.addEventListener('pointerdown', (event) => this.#pointerDown(/** @type {PointerEvent} */ (event)));
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) this.element.addEventListener(type, () => this.press.cancel());
  }

  /**
   * Builds the slots again.
   * @param {readonly (SpellSlot | null | undefined)[]} slots
   * @param {number} selected
   * @param {boolean} icons the new Modern layout's icons
   */
  rebuild(slots, selected, icons) {
    this.rebuilds += 1;
    this.#stopSweep();
    this.element.style.setProperty('--slots', String(Math.max(1, slots.length)));
    this.slots = slots.map((slot, index) => {
      const classes = ['sb'];
      if (index === selected) classes.push('selected');
      if (slot && !slot.usable) classes.push('unusable');
      classes.push(slot ? `k-${slot.kind}` : 'empty');
      const element = makeElement('div', { class: classes.join(' '), title: slotTitle(slot), 'data-slot': String(index) },
        makeElement('span.key', this.hooks.slotKey(index)),
        makeElement('span.nm', slot?.name ?? ''),
        makeElement('span.cost', slot ? costText(slot.sp) : ''),
        icons && slot ? this.#icon(slot) : null);
      return element;
    });
    this.element.replaceChildren(...this.slots);
    this.#selected = selected >= 0 && selected < slots.length ? selected : -1;
  }

  /**
   * The cooldown sweep over the selected slot.
   * @param {number} left fraction of the cooldown left, 0 to 1
   * @param {number} length the cooldown's length in milliseconds
   */
  cooldown(left, length) {
    const slot = this.slots[this.#selected];
    if (!slot || !(left > 0)) {
      this.#stopSweep();
      return;
    }
    const now = this.clock.now();
    const ms = left * length;
    const end = now + ms;
    const running = this.#cool !== null && this.#cool.parentElement === slot;
    if (running && length === this.#sweepLength && Math.abs(end - this.#sweepEnd) <= SWEEP_SLACK_MS) return;
    this.#stopSweep();
    const cool = makeElement('div.cool');
    slot.appendChild(cool);
    this.#cool = cool;
    this.#sweepEnd = end;
    this.#sweepLength = length;
    if (typeof cool.animate === 'function') {
      this.#sweep = cool.animate([{ transform: `scaleX(${left})` }, { transform: 'scaleX(0)' }], { duration: ms, easing: 'linear', fill: 'forwards' });
      // Cancelling a sweep rejects its finished promise; nothing waits on it.
      this.#sweep.finished?.catch(() => {});
    } else {
      cool.style.transform = `scaleX(${left})`;
    }
  }

  dispose() {
    this.press.cancel();
    this.#stopSweep();
  }

  #stopSweep() {
    this.#sweep?.cancel();
    this.#sweep = null;
    this.#cool?.remove();
    this.#cool = null;
  }

  /** @param {SpellSlot} slot */
  #icon(slot) {
    const image = this.hooks.iconOf(slot.spellId);
    if (!image) return makeElement('span.ic', { 'aria-hidden': 'true' }, slotGlyph(slot.kind));
    const canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas.ic', { width: ICON_PX, height: ICON_PX, 'aria-hidden': 'true' }));
    canvas.getContext('2d')?.drawImage(image, 0, 0, ICON_PX, ICON_PX);
    return canvas;
  }

  /** @param {Event} event */
  #slotOf(event) {
    const target = /** @type {Element | null} */ (event.target);
    const slot = target?.closest?.('.sb');
    if (!slot || !this.element.contains(slot)) return -1;
    return Number(slot.getAttribute('data-slot'));
  }

  /** @param {MouseEvent} event */
  #click(event) {
    const index = this.#slotOf(event);
    if (index < 0) return;
    if (this.#swallowClick === index) {
      this.#swallowClick = -1;
      event.preventDefault();
      return;
    }
    this.#swallowClick = -1;
    this.hooks.onSlot(index);
  }

  /** @param {MouseEvent} event */
  #contextMenu(event) {
    const index = this.#slotOf(event);
    if (index >= 0 && this.hooks.onSlotMenu(index)) event.preventDefault();
  }

  /** @param {PointerEvent} event */
  #pointerDown(event) {
    if (event.pointerType !== 'touch' && event.pointerType !== 'pen') return;
    const index = this.#slotOf(event);
    if (index < 0) return;
    this.#swallowClick = -1;
    this.press.start(LONG_PRESS_MS, () => {
      if (this.hooks.onSlotMenu(index)) this.#swallowClick = index;
    });
  }
}
