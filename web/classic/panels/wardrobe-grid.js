import { wardrobeTag } from '../../menus/rules/index.js';

/**
 * The grids of the Classic looks and spell-skins panels: the rows shown (the skins start with
 * "None", the spells' own art), the short captions under the cells, the detail line, and how
 * the arrows and the wheel move the selection.
 *
 * @typedef {import('../../menus/rules/wardrobe.js').WardrobeRow} WardrobeRow
 * @typedef {import('../../menus/rules/wardrobe.js').WardrobeKind} WardrobeKind
 */

export const GRID = Object.freeze({
  look: Object.freeze({ columns: 4, rows: 4, cell: Object.freeze({ w: 96, h: 90 }) }),
  skin: Object.freeze({ columns: 3, rows: 4, cell: Object.freeze({ w: 130, h: 80 }) }),
});

/** @param {{ rows?: WardrobeRow[], current?: string } | null} answer @param {WardrobeKind} kind @returns {WardrobeRow[]} */
export function wardrobeRows(answer, kind) {
  const listed = answer?.rows ?? [];
  if (kind === 'look') return listed;
  return [{ id: 'none', name: 'None', flags: answer?.current ? 1 : 3, rank: 0 }, ...listed];
}

/** A tag as the small caption under a cell. @param {string} tag @param {WardrobeKind} kind */
export function gridCaption(tag, kind) {
  if (tag === (kind === 'look' ? 'Wearing' : 'Equipped')) return kind === 'look' ? 'wearing' : 'equipped';
  return tag.replace(/Season (\d+)/g, 'S$1').replace(' - retired', ' retired').replace('Unlocked at season rank', 'Season rank');
}

/** The line under the selected one's name. @param {WardrobeRow} row @param {WardrobeKind} kind */
export function detailLine(row, kind) {
  const tag = wardrobeTag(row, kind);
  if ((row.flags & 2) !== 0 && (row.flags & 32) !== 0) return `${tag} - ${row.season ? `Season ${row.season}` : 'Past season'} reward`;
  return tag;
}

/**
 * The selection after a key: Left and Right by one, Up and Down by a row; unknown keys give
 * null.
 * @param {number} index @param {string} key @param {number} columns @param {number} count
 */
export function movedSelection(index, key, columns, count) {
  const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -columns, ArrowDown: columns }[key];
  if (step === undefined) return null;
  return Math.max(0, Math.min(count - 1, index + step));
}

/** The first visible grid row that keeps the selected row in view. @param {number} top @param {number} selected @param {number} columns @param {number} rows */
export function gridTop(top, selected, columns, rows) {
  const row = Math.floor(Math.max(0, selected) / columns);
  if (row < top) return row;
  if (row >= top + rows) return row - rows + 1;
  return top;
}
