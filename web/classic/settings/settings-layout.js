/**
 * Where the settings list goes in a panel: the label and value columns, the rows' step and
 * how many rows a page holds.
 *
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 * @typedef {{ labelX: number, valueX: number, top: number, step: number, perPage: number, pages: number, low: boolean,
 *   linksY: number }} SettingsLayout
 */

const LOW_PANEL = 340;
const SMALLEST_STEP = 17;
const LARGEST_STEP = 24;
const BOTTOM_ROOM = 44;
const PAGE_BAR = 18;

/** @param {Rect} panel @param {number} count the rows @returns {SettingsLayout} */
export function settingsLayout(panel, count) {
  const low = panel.h < LOW_PANEL;
  const top = panel.y + 12 + (low ? 20 : 26);
  const bottom = panel.y + panel.h - BOTTOM_ROOM;
  const fitAll = Math.floor((bottom - top) / SMALLEST_STEP) + 1;
  const paged = count > fitAll;
  const end = paged ? bottom - PAGE_BAR : bottom;
  const perPage = Math.max(1, paged ? Math.floor((end - top) / SMALLEST_STEP) + 1 : count);
  const onPage = Math.min(count, perPage);
  const step = onPage > 1 ? Math.max(SMALLEST_STEP, Math.min(LARGEST_STEP, Math.floor((end - top) / (onPage - 1)))) : LARGEST_STEP;
  return {
    labelX: panel.x + 16,
    valueX: panel.x + Math.min(210, Math.floor(panel.w * 0.55)),
    top,
    step,
    perPage,
    pages: Math.max(1, Math.ceil(count / perPage)),
    low,
    linksY: panel.y + panel.h - 30,
  };
}

const LINK_SPACING = 12;
const LINE_STEP = 14;

/**
 * Where the links of the link line stand: spaced evenly across the panel, on two lines when
 * the spacing would fall below 12; in a low panel a corner link stands at the top left.
 * @param {{ width: number, cornerWhenLow?: boolean }[]} links in order
 * @param {Rect} panel @param {SettingsLayout} layout
 * @returns {{ x: number, y: number }[]} one place per link
 */
export function settingsLinkPlaces(links, panel, layout) {
  /** @type {{ x: number, y: number }[]} */
  const places = new Array(links.length);
  const line = [];
  links.forEach((link, i) => {
    if (layout.low && link.cornerWhenLow) places[i] = { x: panel.x + 10, y: panel.y + 8 };
    else line.push(i);
  });
  const spacing = (/** @type {number[]} */ indices) => (panel.w - indices.reduce((sum, i) => sum + links[i].width, 0)) / (indices.length + 1);
  const half = Math.ceil(line.length / 2);
  const rows = line.length > 1 && spacing(line) < LINK_SPACING ? [line.slice(0, half), line.slice(half)] : [line];
  rows.forEach((indices, row) => {
    const gap = spacing(indices);
    const y = layout.linksY - (rows.length - 1 - row) * LINE_STEP;
    let x = panel.x + gap;
    for (const i of indices) {
      places[i] = { x: Math.round(x), y };
      x += links[i].width + gap;
    }
  });
  return places;
}
