/**
 * The pages of the spells tab's overview. A character without game-master lists sees one
 * column of its lists. A god sees two groups, its class lists and the GM lists, each in two
 * columns above a line of links, a group that does not fit paged by "more >" and "top >".
 *
 * @typedef {{ gm?: boolean }} OverviewList
 * @typedef {{ label: string, page: number }} OverviewLink
 * @typedef {object} OverviewPage
 * @property {number[]} lists the indices of the lists shown, column by column
 * @property {1 | 2} columns
 * @property {number} rows the rows of a column
 * @property {number} step
 * @property {OverviewLink | null} more the next page of the group, or back to its first
 * @property {OverviewLink | null} group the other group's first page
 */

const MIN_STEP = 8;
const MAX_STEP = 10;
const SINGLE_ROWS = 10;

/**
 * @param {readonly OverviewList[]} lists
 * @param {number} height the box's height from the first row down
 * @returns {OverviewPage[]}
 */
export function overviewPages(lists, height) {
  const gm = lists.flatMap((list, i) => (list.gm ? [i] : []));
  if (gm.length === 0) {
    const step = Math.max(MIN_STEP, Math.min(MAX_STEP, Math.floor(height / SINGLE_ROWS)));
    return [{ lists: lists.map((_, i) => i), columns: 1, rows: lists.length, step, more: null, group: null }];
  }
  const classLists = lists.flatMap((list, i) => (list.gm ? [] : [i]));
  // One line of every page is kept for the links.
  const perColumn = Math.max(1, Math.floor(height / MIN_STEP) - 1);
  const chunk = (/** @type {number[]} */ indices) => {
    const chunks = [];
    for (let at = 0; at < indices.length; at += perColumn * 2) chunks.push(indices.slice(at, at + perColumn * 2));
    return chunks.length ? chunks : [[]];
  };
  const groups = [chunk(classLists), chunk(gm)];
  const firstOf = [0, groups[0].length];
  return groups.flatMap((chunks, g) => chunks.map((shown, c) => {
    const rows = Math.ceil(shown.length / 2);
    const step = Math.max(MIN_STEP, Math.min(MAX_STEP, Math.floor(height / (rows + 1))));
    const more = chunks.length < 2 ? null : c + 1 < chunks.length
      ? { label: 'more >', page: firstOf[g] + c + 1 }
      : { label: 'top >', page: firstOf[g] };
    const group = g === 0 ? { label: `GM lists (${gm.length}) >`, page: firstOf[1] } : { label: '< Class lists', page: 0 };
    return { lists: shown, columns: /** @type {const} */ (2), rows, step, more, group };
  }));
}
