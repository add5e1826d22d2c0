/**
 * How a list of n rows from a top y fits above the bottom of the picture: the row step
 * (shrunk towards 8 when the list does not fit), how many rows show, and the first row shown,
 * moved so that the selected row is among them.
 */

const BOTTOM = 478;
const SMALLEST_STEP = 8;

/**
 * @param {number} n the rows
 * @param {number} top the first row's y
 * @param {number} step the wanted step
 * @param {number} selected the selected row, or -1 for none
 * @param {number} [first] the first row shown before
 * @returns {{ step: number, visible: number, first: number }}
 */
export function classicListPaging(n, top, step, selected, first = 0) {
  const rows = Math.max(0, Math.floor(n));
  const room = BOTTOM - top;
  const fitted = rows > 0 ? Math.floor(room / rows) : step;
  const used = Math.max(Math.min(SMALLEST_STEP, step), Math.min(step, fitted));
  const visible = Math.max(1, Math.min(rows, Math.floor(room / used)));
  let shown = Math.max(0, Math.min(Math.floor(first) || 0, rows - visible));
  if (selected >= 0 && selected < rows) {
    if (selected < shown) shown = selected;
    else if (selected >= shown + visible) shown = selected - visible + 1;
  }
  return { step: used, visible, first: Math.max(0, shown) };
}
