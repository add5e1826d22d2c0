/**
 * The Classic play screen's layout in logical pixels, for a logical width and the view the
 * screen description gives: in Classic Wide everything right of the view moves right by the
 * extra width and the lower band moves down by the view's extra height.
 *
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 * @typedef {{ left: number, top: number, right: number, bottom: number } | null} Viewport
 */

export const WIDE_EXTRA_HEIGHT = 22;
const BASE_VIEW = { x: 110, y: 10, w: 420, h: 313 };
const LAYOUTS = 64;

/** @type {Map<string, ReturnType<typeof buildLayout>>} */
const cached = new Map();

/** @param {number} x @param {number} y @param {number} w @param {number} h @returns {Rect} */
const rect = (x, y, w, h) => ({ x, y, w, h });

/** @param {number} w @param {number} dh @param {Viewport} viewport */
function buildLayout(w, dh, viewport) {
  const dx = Math.max(0, w - 640);
  const base = viewport ? rect(viewport.left, viewport.top, viewport.right - viewport.left, viewport.bottom - viewport.top) : BASE_VIEW;
  return Object.freeze({
    w, dx, dh,
    view: rect(base.x, base.y, base.w + dx, base.h + dh),
    vials: { top: 181, height: 72, width: 16, x: { hp: 13, fat: 37, sp: 61, ley: 83 } },
    experience: { x: 56, rows: [280, 294, 308] },
    panel: { x: 54, name: 15, face: { x: 13, y: 35 }, level: 128, cls: 141, team: 154 },
    jewels: [[103, 2], [529 + dx, 2], [103, 324 + dh], [529 + dx, 324 + dh]],
    mages: { titleX: 580 + dx, titleY: 11, ownY: 28, top: 40, step: 12, bottom: 280, nameX: 542 + dx, right: 623 + dx, help: { x: 543 + dx, y: 297 } },
    clock: rect(542 + dx, 307 + dh, 92, 17),
    chat: { x: 12, top: 339 + dh, bottom: 458, step: 11, w: 390 + dx },
    chatInput: rect(12, 463, 400 + dx, 14),
    tabs: {
      picture: { x: 432 + dx, y: 334 + dh },
      map: rect(439 + dx, 334 + dh, 60, 22), spells: rect(499 + dx, 334 + dh, 58, 22), ready: rect(557 + dx, 334 + dh, 59, 22),
    },
    map: rect(448 + dx, 360 + dh, 174, 108 - dh),
    mapFrame: rect(446 + dx, 358 + dh, 178, 112 - dh),
    ready: { top: 360 + dh, step: 9, marker: 440 + dx, text: 452 + dx },
    lists: { top: 362 + dh, step: 10, marker: 440 + dx, name: 448 + dx, level: 560 + dx },
    spells: { title: { x: 440 + dx, y: 358 + dh }, top: 370 + dh, step: 9, marker: 440 + dx, text: 448 + dx },
  });
}

/**
 * The layout for a logical width (wide when above 640); cached, at most 64 kept.
 * @param {number} w @param {Viewport} [viewport]
 */
export function hudLayout(w, viewport = null) {
  const dh = w > 640 ? WIDE_EXTRA_HEIGHT : 0;
  const key = `${w}|${dh}|${viewport ? `${viewport.left},${viewport.top},${viewport.right},${viewport.bottom}` : ''}`;
  let layout = cached.get(key);
  if (!layout) {
    if (cached.size >= LAYOUTS) cached.clear();
    layout = buildLayout(w, dh, viewport);
    cached.set(key, layout);
  }
  return layout;
}
