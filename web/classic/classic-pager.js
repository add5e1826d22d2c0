import { foldClassicText } from './fold-classic-text.js';

/**
 * The pages of one long list on a Classic screen: splitting, turning by keys, wheel and
 * links, and the bar or compact line that shows where the list stands.
 *
 * @typedef {{ size?: number, section?: unknown }} PagedRow
 */

const WHEEL_STEP = 100;
const ARROWS = 'Textures/Arrwbtns.pcx';
const TITLE_FONT = 6;
const SMALL_FONT = 3;
const INK = { normal: 0, red: 1, grey: 4 };

/** @param {number} n */
function perPage(n) {
  return Math.max(1, Math.floor(Number(n) || 1));
}

/** @param {PagedRow} row */
function rowSize(row) {
  return Math.max(1, Math.floor(Number(row?.size) || 1));
}

/**
 * @template T
 * @param {T[]} rows
 * @param {number} n
 * @param {boolean} bySection
 * @returns {T[][]}
 */
function pack(rows, n, bySection) {
  /** @type {T[][]} */
  const pages = [];
  let page = [];
  let used = 0;
  for (let i = 0; i < rows.length; i++) {
    const row = rows[i];
    const size = rowSize(/** @type {PagedRow} */ (row));
    if (bySection && page.length > 0 && (i === 0 || /** @type {PagedRow} */ (rows[i - 1]).section !== /** @type {PagedRow} */ (row).section)) {
      let whole = 0;
      for (let j = i; j < rows.length && /** @type {PagedRow} */ (rows[j]).section === /** @type {PagedRow} */ (row).section; j++) whole += rowSize(/** @type {PagedRow} */ (rows[j]));
      if (used + whole > n && whole <= n) {
        pages.push(page);
        page = [];
        used = 0;
      }
    }
    if (page.length > 0 && used + size > n) {
      pages.push(page);
      page = [];
      used = 0;
    }
    page.push(row);
    used += size;
  }
  if (page.length > 0) pages.push(page);
  return pages;
}

export class ClassicPager {
  /** @param {{ wrap?: boolean }} [options] */
  constructor({ wrap = false } = {}) {
    /** @readonly */
    this.wrap = wrap;
    this.page = 0;
    this.pages = 1;
    this.wheelAcc = 0;
  }

  /**
   * @template T
   * @param {T[][]} pages
   * @returns {T[]}
   */
  showPages(pages) {
    this.pages = Math.max(1, pages.length);
    this.page = Math.min(Math.max(0, this.page), this.pages - 1);
    return pages[this.page] ?? [];
  }

  /**
   * @template T
   * @param {T[]} items
   * @param {number} n
   */
  list(items, n) {
    const size = perPage(n);
    /** @type {T[][]} */
    const pages = [];
    for (let at = 0; at < items.length; at += size) pages.push(items.slice(at, at + size));
    return this.showPages(pages);
  }

  /**
   * Rows of several lines, packed greedily; with sections, a section that would not fit on
   * the current page starts the next one when that costs no more than `extraPages` pages.
   * @template {PagedRow} T
   * @param {T[]} rows
   * @param {number} n
   * @param {number} [extraPages]
   */
  show(rows, n, extraPages = 0) {
    const size = perPage(n);
    const plain = pack(rows, size, false);
    if (rows.some((row) => row?.section !== undefined)) {
      const sectioned = pack(rows, size, true);
      if (sectioned.length <= plain.length + extraPages) return this.showPages(sectioned);
    }
    return this.showPages(plain);
  }

  isFirst() {
    return this.page === 0;
  }

  isLast() {
    return this.page >= this.pages - 1;
  }

  canNext() {
    return !this.isLast() || (this.wrap && this.pages >= 2);
  }

  canPrev() {
    return !this.isFirst() || (this.wrap && this.pages >= 2);
  }

  next() {
    if (!this.canNext()) return false;
    this.page = this.isLast() ? 0 : this.page + 1;
    return true;
  }

  prev() {
    if (!this.canPrev()) return false;
    this.page = this.isFirst() ? this.pages - 1 : this.page - 1;
    return true;
  }

  reset() {
    this.page = 0;
    this.wheelAcc = 0;
  }

  /** @param {{ key: string }} event */
  key(event) {
    if (event.key === 'PageDown') this.next();
    else if (event.key === 'PageUp') this.prev();
    else return false;
    return true;
  }

  /** @param {number} delta */
  wheel(delta) {
    if (this.pages < 2) return false;
    this.wheelAcc += Number(delta) || 0;
    if (this.wheelAcc >= WHEEL_STEP) {
      this.next();
      this.wheelAcc = 0;
    } else if (this.wheelAcc <= -WHEEL_STEP) {
      this.prev();
      this.wheelAcc = 0;
    }
    return true;
  }

  /**
   * The bar: the label centred on x, "Prev page" and "Next page" with their arrow buttons
   * 24 pixels to either side. Nothing with fewer than two pages.
   * @param {CanvasRenderingContext2D} ctx
   * @param {import('./stage/classic-stage.js').ClassicStage} stage
   * @param {import('./kit/classic-kit.js').ClassicKit} kit
   * @param {{ x: number, y: number, font?: number, label?: string, id?: string }} where
   */
  drawBar(ctx, stage, kit, { x, y, font = TITLE_FONT, label, id = 'pager' }) {
    if (this.pages < 2) return;
    const text = foldClassicText(label ?? `Page ${this.page + 1} of ${this.pages}`);
    kit.textCentred(ctx, text, font, INK.normal, x, y);
    const half = Math.floor(kit.measure(text, font) / 2);
    const prevText = 'Prev page';
    const prevW = kit.measure(prevText, font);
    const prevRight = x - half - 24;
    this.#link(ctx, stage, kit, { text: prevText, font, y, id: `${id}:prev`, textX: prevRight - prevW, arrowX: prevRight - prevW - 22, row: 1, can: this.canPrev(), turn: () => this.prev() });
    const nextLeft = x + half + 24;
    const nextW = kit.measure('Next page', font);
    this.#link(ctx, stage, kit, { text: 'Next page', font, y, id: `${id}:next`, textX: nextLeft, arrowX: nextLeft + nextW + 2, row: 0, can: this.canNext(), turn: () => this.next() });
  }

  /**
   * @param {CanvasRenderingContext2D} ctx
   * @param {import('./stage/classic-stage.js').ClassicStage} stage
   * @param {import('./kit/classic-kit.js').ClassicKit} kit
   * @param {{ text: string, font: number, y: number, id: string, textX: number, arrowX: number,
   *   row: number, can: boolean, turn: () => boolean }} link
   */
  #link(ctx, stage, kit, { text, font, y, id, textX, arrowX, row, can, turn }) {
    const left = Math.min(textX, arrowX);
    const right = Math.max(textX + kit.measure(text, font), arrowX + 20);
    const box = { x: left, y: y - 3, w: right - left, h: 20 };
    const hot = can && stage.over(box);
    ctx.save();
    ctx.beginPath();
    ctx.arc(arrowX + 10, y - 3 + 10, 10, 0, Math.PI * 2);
    ctx.clip();
    kit.cell(ctx, ARROWS, hot ? 0 : 1, row, 20, 20, arrowX, y - 3);
    ctx.restore();
    kit.text(ctx, text, font, !can ? INK.grey : hot ? INK.red : INK.normal, textX, y);
    if (can) stage.region({ id, rect: box, onClick: () => { if (turn()) stage.invalidate(); } });
  }

  /**
   * The compact line "*PgDn More 1/3*" for short lists in the small font.
   * @param {CanvasRenderingContext2D} ctx
   * @param {import('./stage/classic-stage.js').ClassicStage} stage
   * @param {import('./kit/classic-kit.js').ClassicKit} kit
   * @param {{ x: number, y: number, align?: 'left' | 'right', pgDn?: boolean, font?: number, id?: string }} where
   */
  drawCompact(ctx, stage, kit, { x, y, align = 'left', pgDn = false, font = SMALL_FONT, id = 'pager:more' }) {
    if (this.pages < 2) return;
    const text = `*${pgDn ? 'PgDn ' : ''}${this.isLast() ? 'Top' : 'More'} ${this.page + 1}/${this.pages}*`;
    const w = kit.measure(text, font);
    const left = align === 'right' ? x - w : x;
    const box = { x: left, y, w, h: kit.lineHeight(font) };
    const hot = stage.over(box);
    kit.text(ctx, text, font, hot ? INK.red : INK.grey, left, y);
    stage.region({
      id,
      rect: box,
      label: this.isLast() ? 'Back to the first page' : 'The next page',
      onClick: () => {
        if (this.isLast()) this.page = 0;
        else this.next();
        stage.invalidate();
      },
    });
  }
}
