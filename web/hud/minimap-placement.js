/**
 * Where the minimap goes: the bottom right corner, moved up above the panels it would cover,
 * smaller when it must; or, in the new Modern layout, the top left.
 *
 * @typedef {{ left: number, top: number, right: number, bottom: number }} Box
 * @typedef {{ left: number, top: number, width: number, height: number, scale: number }} Placed
 * @typedef {{ r: number, b: number, t: number }} Insets
 * @typedef {object} PlacementInput
 * @property {number} viewWidth
 * @property {number} viewHeight
 * @property {number} width the full size's width (base × size factor × HUD scale)
 * @property {number} height
 * @property {readonly Box[]} panels visible panels to keep clear of
 * @property {Box | null} roster the player list, when shown
 * @property {Insets} insets
 * @typedef {Placed & { shrunk: boolean, rosterMaxHeight: number | null }} Placement
 */

export const BASE_WIDTH = 180;
export const BASE_HEIGHT = 120;
const EDGE = 12;
const GAP = 8;
const STEP = 0.05;
const ROSTER_KEEPS = 140;

/** @param {Box} a @param {Box} b @param {number} gap */
const overlaps = (a, b, gap) => a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;

/** @param {Placed} placed @returns {Box} */
const boxOf = (placed) => ({ left: placed.left, top: placed.top, right: placed.left + placed.width, bottom: placed.top + placed.height });

/**
 * The scales tried: from the first down to the smallest, in steps of 0.05.
 * @param {number} first
 * @param {number} smallest
 */
function scales(first, smallest) {
  const list = [];
  for (let step = 0; ; step++) {
    const scale = Math.round((first - step * STEP) * 1000) / 1000;
    if (scale < smallest - 1e-9) break;
    list.push(scale);
  }
  return list;
}

/**
 * The first scale that fits in the corner, moving up past each panel it would cover.
 * @param {PlacementInput} input
 * @param {readonly Box[]} panels
 * @param {readonly number[]} tried
 * @returns {Placed | null}
 */
function fit(input, panels, tried) {
  const { viewWidth, viewHeight, insets } = input;
  for (const scale of tried) {
    const width = input.width * scale;
    const height = input.height * scale;
    const left = viewWidth - EDGE - insets.r - width;
    if (left < EDGE) continue;
    let top = viewHeight - EDGE - insets.b - height;
    for (;;) {
      if (top < EDGE + insets.t) break;
      const box = { left, top, right: left + width, bottom: top + height };
      const hit = panels.find((panel) => overlaps(box, panel, GAP));
      if (!hit) return { left, top, width, height, scale };
      top = hit.top - GAP - height;
    }
  }
  return null;
}

/**
 * With the player list in the way, try it as an obstacle first; else take the place that
 * ignores it when that place is as wide and beside the list, or when the list keeps 140 px
 * above the minimap (cut to that height).
 * @param {PlacementInput} input
 * @param {readonly number[]} tried
 * @returns {{ placed: Placed, rosterMaxHeight: number | null } | null}
 */
function fitAroundRoster(input, tried) {
  const { roster } = input;
  const withRoster = fit(input, roster ? [...input.panels, roster] : input.panels, tried);
  if (!roster || (withRoster && withRoster.scale === tried[0])) return withRoster && { placed: withRoster, rosterMaxHeight: null };
  const without = fit(input, input.panels, tried);
  if (!without) return withRoster && { placed: withRoster, rosterMaxHeight: null };
  const box = boxOf(without);
  const besideRoster = box.right <= roster.left || box.left >= roster.right;
  if (without.width >= (withRoster?.width ?? 0) && besideRoster) return { placed: without, rosterMaxHeight: null };
  const above = box.top - GAP - roster.top;
  if (roster.top < box.top && above >= ROSTER_KEEPS) return { placed: without, rosterMaxHeight: above };
  return withRoster && { placed: withRoster, rosterMaxHeight: null };
}

/**
 * The corner placement of a size; Extra large is placed against Large.
 * @param {PlacementInput} input
 * @param {{ extraLarge?: { width: number, height: number } }} [sizes] with Extra large, the input is the Large size
 * @returns {Placement | null}
 */
export function placeMinimap(input, sizes = {}) {
  const smallest = (0.6 * BASE_WIDTH) / input.width;
  const large = fitAroundRoster(input, scales(1, smallest));
  const { extraLarge } = sizes;
  if (!extraLarge) return large && { ...large.placed, shrunk: false, rosterMaxHeight: large.rosterMaxHeight };
  const xlInput = { ...input, ...extraLarge };
  const largeBottom = large ? large.placed.top + large.placed.height : -Infinity;
  const least = large ? large.placed.width / extraLarge.width : (0.6 * BASE_WIDTH) / extraLarge.width;
  for (const scale of scales(1, least)) {
    const placed = fitAroundRoster(xlInput, [scale]);
    if (placed && placed.placed.top + placed.placed.height >= largeBottom - 0.5) {
      return { ...placed.placed, shrunk: scale < 1, rosterMaxHeight: placed.rosterMaxHeight };
    }
  }
  return large && { ...large.placed, shrunk: true, rosterMaxHeight: large.rosterMaxHeight };
}

/**
 * The new Modern layout's place at the top left: at most 42 % of the window's height and 30 %
 * of its width.
 * @param {{ viewWidth: number, viewHeight: number, width: number, height: number }} input
 * @returns {Placement}
 */
export function placeMinimapTopLeft({ viewWidth, viewHeight, width, height }) {
  const scale = Math.min(1, (0.42 * viewHeight) / height, (0.3 * viewWidth) / width);
  return { left: EDGE, top: EDGE, width: width * scale, height: height * scale, scale, shrunk: scale < 1, rosterMaxHeight: null };
}
