import { makeElement } from '../shell/dom.js';
import { OneTimer, pageClock } from './one-timer.js';
import { tipCardMs, tipOf } from './tip-catalogue.js';

/**
 * A tip's card: its text, "Got it", "No more tips" and "How to play"; it closes itself after
 * its time. The guide pages are opened through the opener the arena screen hands in.
 * @typedef {import('./one-timer.js').TimerClock} TimerClock
 * @typedef {(section: string) => void} GuideOpener opens "How to play" at a section
 *
 * @typedef {object} TipCardOptions
 * @property {{ setOff: (off: boolean) => void }} account
 * @property {GuideOpener} openGuide
 * @property {TimerClock} [clock]
 */

const NO_MORE_TITLE = 'No more tips on this account (Config menu: Tips turns them back on)';
const KEPT_EVENTS = ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu'];

/**
 * @param {string} id
 * @param {string} text
 * @param {() => void} onClose
 * @param {TipCardOptions} options
 * @returns {{ element: HTMLElement, close: () => void, dispose: () => void }}
 */
export function tipCard(id, text, onClose, { account, openGuide, clock = pageClock }) {
  const tip = tipOf(id);
  const timer = new OneTimer(clock);
  let open = true;
  const close = () => {
    if (!open) return;
    open = false;
    timer.cancel();
    element.remove();
    onClose();
  };
  const button = (/** @type {string} */ spec, /** @type {string} */ label, /** @type {() => void} */ run, title = '') =>
    makeElement(spec, { type: 'button', title: title || undefined, onclick: run }, label);
  const element = makeElement('div.panel.hint-card.tip-card', { role: 'status', 'aria-live': 'polite', 'data-tip': id },
    makeElement('div.tip-head', makeElement('span.tip-label', 'Tip'), makeElement('strong.tip-title', tip?.title ?? ''),
      makeElement('button.tip-close', { type: 'button', title: 'Close this tip', 'aria-label': 'Close this tip', onclick: close }, '×')),
    makeElement('p.tip-text', text),
    makeElement('div.tip-actions',
      button('button.primary.tip-ok', 'Got it', close),
      button('button.tip-off', 'No more tips', () => {
        account.setOff(true);
        close();
      }, NO_MORE_TITLE),
      button('button.tip-guide', 'How to play', () => openGuide(tip?.guide ?? ''))));
  for (const type of KEPT_EVENTS) element.addEventListener(type, (event) => event.stopPropagation());
  timer.start(tipCardMs(text), close);
  return {
    element,
    close,
    dispose: () => {
      open = false;
      timer.cancel();
      element.remove();
    },
  };
}
