import { makeElement } from '../shell/dom.js';
import { pageStorage } from '../shell/page-storage.js';
import { days, intro } from './change-log-data.js';
import { isNewDay } from './log-dates.js';
import { logDate, logItem, newTabLink } from './log-view.js';
import { overlaySlot } from './overlay.js';
import { createSeenMarker } from './seen-marker.js';

/**
 * The what's-new viewer over the page, the buttons that open it and the marks that show a day
 * the player has not seen yet.
 */

const marker = createSeenMarker(pageStorage, days);

/** Whether the log has a day newer than the one seen when the viewer was last opened. */
export const hasUnseen = () => marker.hasUnseen();

/**
 * @param {() => void} listener called when the seen state may have changed
 * @returns {() => void} unsubscribes
 */
export const onSeenChange = (listener) => marker.onSeenChange(listener);

/** The Classic screens' link, in their "new" colour while something is unseen. */
export const whatsNewLinkText = () => (hasUnseen() ? "What's new (new)" : "What's new");

const viewer = overlaySlot();

/**
 * @param {import('./change-log.js').LogDay} day
 * @param {boolean} latest
 * @param {string} seen
 */
function daySection(day, latest, seen) {
  return makeElement(latest ? 'section.wn-day.latest' : 'section.wn-day',
    makeElement('h3',
      logDate(day.date),
      latest && makeElement('span.wn-tag', 'Latest'),
      isNewDay(day.date, seen) && makeElement('span.wn-tag.wn-new', 'New')),
    makeElement('ul', ...day.items.map(logItem)));
}

/**
 * Opens the viewer unless it is open; opening marks the newest day seen.
 * @param {{ classic?: boolean, onClose?: () => void }} [options]
 */
export function openWhatsNew({ classic = false, onClose } = {}) {
  if (viewer.isOpen()) return;
  const seen = marker.stored();
  const closeButton = makeElement('button.wn-close', { type: 'button' }, 'Close');
  const pagePath = `${globalThis.location?.host ?? ''}/whats-new`;
  const panel = makeElement(classic ? 'div.panel.whats-new.classic' : 'div.panel.whats-new',
    { role: 'dialog', 'aria-modal': 'true', 'aria-label': "What's new" },
    makeElement('div.wn-head', makeElement('h2', "What's new"), closeButton),
    makeElement('p.small.muted.wn-intro', intro),
    ...days.map((day, index) => daySection(day, index === 0, seen)),
    makeElement('p.small.muted.wn-also', 'Also at ', newTabLink('/whats-new', pagePath), '.'));
  viewer.show({ panel, closeButton, classic, onClose });
  marker.markSeen();
}

/**
 * "What's new" with a dot while something is unseen. At a change of the seen state, a button
 * that is no longer on the page drops its subscription.
 * @param {string} [kind] the element, link-styled button by default
 * @param {{ classic?: boolean }} [options]
 */
export function whatsNewButton(kind = 'button.link', { classic = false } = {}) {
  const dot = makeElement('span.wn-dot', { role: 'img', 'aria-label': 'new' });
  const button = makeElement(kind, {
    type: kind.startsWith('button') ? 'button' : undefined,
    title: "What's new: the latest changes",
    onclick: (event) => {
      event.stopPropagation();
      openWhatsNew({ classic });
    },
  }, "What's new", dot);
  const refresh = () => {
    dot.hidden = !hasUnseen();
  };
  refresh();
  const unsubscribe = onSeenChange(() => {
    if (button.isConnected) refresh();
    else unsubscribe();
  });
  return button;
}
