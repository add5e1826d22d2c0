/**
 * The tavern's Tab order: focusable regions by row (y / 24), then by x.
 * @template {{ rect: { x: number, y: number } }} R
 * @param {R[]} regions
 * @returns {R[]}
 */
export function tavernFocusOrder(regions) {
  return regions
    .map((region, index) => ({ region, index, row: Math.floor(region.rect.y / 24) }))
    .sort((a, b) => a.row - b.row || a.region.rect.x - b.region.rect.x || a.index - b.index)
    .map((entry) => entry.region);
}

/**
 * The next region's id from the focused one, forwards or backwards, wrapping; the first (or
 * last) when nothing is focused.
 * @param {{ id: string }[]} ordered @param {string | null} focused @param {boolean} backwards
 */
export function nextFocus(ordered, focused, backwards) {
  if (!ordered.length) return null;
  const at = ordered.findIndex((region) => region.id === focused);
  if (at < 0) return ordered[backwards ? ordered.length - 1 : 0].id;
  return ordered[(at + (backwards ? -1 : 1) + ordered.length) % ordered.length].id;
}
