import { prefStore } from '../shell/pref-store.js';

/**
 * The scoreboard's keys while it shows: the arrows, Page Up / Down, Home and End scroll it
 * (the Modern board by pixels, the Classic one by rows), and in the new Modern layout Left and
 * Right switch its summary and detailed columns.
 *
 * @typedef {object} BoardTarget the scoreboard on show
 * @property {boolean} classic the Classic display's board (scrolled by rows)
 * @property {boolean} beta the new Modern layout's board
 * @property {number} height the Modern board's height in pixels
 * @property {(amount: number) => void} scroll pixels, or rows for the Classic board
 */

const MODERN = Object.freeze({ line: 40, end: 100000 });
const CLASSIC = Object.freeze({ line: 1, page: 10, end: 1000 });
const LEAST_PAGE_PX = 120;
const PAGE_MARGIN_PX = 60;
const DETAIL_KEY = 'sb.detail';

/**
 * How far a key scrolls the board: pixels for the Modern board, rows for the Classic one;
 * null for a key that does not scroll it.
 * @param {string} code @param {{ classic: boolean, height: number }} board
 */
export function boardScroll(code, { classic, height }) {
  const line = classic ? CLASSIC.line : MODERN.line;
  const page = classic ? CLASSIC.page : Math.max(LEAST_PAGE_PX, height - PAGE_MARGIN_PX);
  const end = classic ? CLASSIC.end : MODERN.end;
  switch (code) {
    case 'ArrowDown': return line;
    case 'ArrowUp': return -line;
    case 'PageDown': return page;
    case 'PageUp': return -page;
    case 'End': return end;
    case 'Home': return -end;
    default: return null;
  }
}

/**
 * A key for the scoreboard on show: true when the board took it.
 * @param {KeyboardEvent} event @param {BoardTarget | null} board
 */
export function boardKey(event, board) {
  if (!board) return false;
  if (event.code === 'ArrowLeft' || event.code === 'ArrowRight') {
    if (!board.beta || board.classic) return false;
    if (!event.repeat) prefStore.set(DETAIL_KEY, prefStore.get(DETAIL_KEY) === '1' ? '0' : '1');
    return true;
  }
  const amount = boardScroll(event.code, board);
  if (amount === null) return false;
  board.scroll(amount);
  return true;
}

/**
 * The arena screen's scoreboard while it shows, or null.
 * @param {{ classicHud?: any, panels?: { boardShown: boolean, board: HTMLElement, scroll: (pixels: number) => void } }} screen
 * @returns {BoardTarget | null}
 */
export function shownScoreboard(screen) {
  const classic = screen.classicHud;
  if (classic) return classic.boardShown ? { classic: true, beta: false, height: 0, scroll: (rows) => classic.scrollBoard(rows) } : null;
  const panels = screen.panels;
  if (!panels?.boardShown) return null;
  return { classic: false, beta: panels.board.classList.contains('sb-beta'), height: panels.board.clientHeight, scroll: (pixels) => panels.scroll(pixels) };
}
