/**
 * Where the private match's clock goes in the arena: 4 px below the lowest of the match panel
 * and the event banners whose top lies within 140 px of the window's top, else its own place.
 */

const PANELS = ['.match-hud', '.event-banners'];
const TOP_ZONE = 140;
const GAP = 4;

/**
 * @param {readonly { top: number, bottom: number, height: number }[]} rects the panels' boxes (empty ones are not shown)
 * @returns {number | null} the clock's top in pixels, or null for its own place
 */
export function clockTop(rects) {
  let lowest = null;
  for (const rect of rects) {
    if (rect.height > 0 && rect.top <= TOP_ZONE && (lowest === null || rect.bottom > lowest)) lowest = rect.bottom;
  }
  return lowest === null ? null : lowest + GAP;
}

/** Places the clock below the panels shown now. @param {HTMLElement} clock */
export function placeClock(clock) {
  const rects = [];
  for (const selector of PANELS) {
    for (const element of document.querySelectorAll(selector)) if (element.getClientRects().length > 0) rects.push(element.getBoundingClientRect());
  }
  const top = clockTop(rects);
  clock.style.top = top === null ? '' : `${Math.round(top)}px`;
}
