import { crosshairSetting } from '../../hud/crosshair-setting.js';
import { ClassicPager } from '../classic-pager.js';
import { classicCrosshairInk, drawClassicCrosshair } from '../hud/classic-crosshair.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { ClassicPaint } from '../screens/classic-paint.js';
import { settingsLayout, settingsLinkPlaces } from './settings-layout.js';

/**
 * The settings list drawn in a panel: full screen from the study, or over the arena's view.
 * The rows are asked for again at every repaint, so a change shows at once.
 *
 * @typedef {import('./settings-rows.js').SettingRow} SettingRow
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 * @typedef {{ label: string | (() => string), run: () => void, cornerWhenLow?: boolean }} PageLink
 *   `cornerWhenLow`: in a low panel the link stands at the top left instead of in the link line
 */

const ARROW = 20;
/** A change may take effect a moment later (full screen): the rows are read again after it. */
const READ_AGAIN_MS = 300;
const SAMPLE = { w: 26, h: 20 };

export class ClassicSettingsPage {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit
   * @param {{ rows: () => SettingRow[], panel: Rect, close: () => void, actions?: PageLink[], links?: PageLink[], background?: boolean }} parts
   */
  constructor(kit, { rows, panel, close, actions = [], links = [], background = true }) {
    this.kit = kit;
    this.rows = rows;
    this.panel = panel;
    this.close = close;
    this.actions = actions;
    this.links = links;
    this.background = background;
    this.pager = new ClassicPager();
    /** @type {{ label: string, value: string, page: number }[]} */
    this.shown = [];
    /** @type {Map<string, Rect>} */
    this.controls = new Map();
    /** @type {import('../stage/classic-stage.js').ClassicStage | null} */
    this.stage = null;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
  }

  /** @param {import('../stage/classic-stage.js').ClassicStage} stage */
  attach(stage) {
    this.stage = stage;
    globalThis.cvClassicSettings = this;
  }

  /** For automated checks: the page, the rows and where a control of a row stands in the window. */
  report() {
    return { page: this.pager.page, pages: this.pager.pages, rows: this.shown };
  }

  /** @param {string} label @param {'prev' | 'next' | 'action'} [part] */
  controlBox(label, part) {
    const rect = this.controls.get(part ? `${label}:${part}` : label);
    return rect && this.stage ? this.stage.toClient(rect) : null;
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const kit = this.kit;
    const paint = new ClassicPaint(kit, stage, ctx);
    const { panel } = this;
    if (this.background) kit.draw(ctx, TEXTURES.blank, 0, 0);
    paint.modal('settings-modal');
    paint.fill(panel, 'rgba(20,12,4,0.55)');
    paint.frame(panel, '#8a6a3a');
    paint.centred('Settings', FONT.title, INK.normal, panel.x + panel.w / 2, panel.y + 12);
    this.actions.forEach((action, i) => paint.link({ id: `settings-action-${i}`, text: action.label, x: panel.x + panel.w - 10, y: panel.y + 8 + i * 24, align: 'right', ink: INK.red, onClick: action.run }));
    const all = this.rows();
    const layout = settingsLayout(panel, all.length);
    const page = this.pager.list(all, layout.perPage);
    this.controls.clear();
    this.shown = all.map((row, i) => ({ label: row.label, value: row.value, page: Math.floor(i / layout.perPage) }));
    page.forEach((row, i) => this.#row(paint, stage, row, layout, layout.top + i * layout.step));
    this.pager.drawBar(ctx, stage, kit, { x: panel.x + panel.w / 2, y: layout.linksY - 20, id: 'settings-pages', font: FONT.list });
    this.#links(paint, layout);
    const back = paint.link({ id: 'settings-back', text: 'Back', x: panel.x + panel.w - 12, y: panel.y + panel.h - 16, align: 'right', onClick: () => this.close() });
    this.controls.set('Back', back);
  }

  /**
   * @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage @param {SettingRow} row
   * @param {import('./settings-layout.js').SettingsLayout} layout @param {number} y
   */
  #row(paint, stage, row, layout, y) {
    const { panel } = this;
    paint.text(row.label, FONT.title, INK.normal, layout.labelX, y);
    if (row.tip) stage.region({ id: `setting-tip:${row.label}`, rect: { x: layout.labelX, y, w: paint.measure(row.label, FONT.title), h: 14 }, label: row.tip });
    const leftX = layout.valueX;
    const valueW = paint.measure(row.value, FONT.list);
    const rightX = leftX + 26 + Math.max(60, valueW + 8);
    if (row.prev) {
      const rect = { x: leftX, y: y - 3, w: ARROW, h: ARROW };
      this.kit.cell(paint.ctx, TEXTURES.arrows, stage.over(rect) ? 1 : 0, 0, ARROW, ARROW, rect.x, rect.y);
      stage.region({ id: `setting:${row.label}:prev`, rect, focusable: true, onClick: () => this.#change(row.prev) });
      this.controls.set(`${row.label}:prev`, rect);
    }
    paint.text(row.value, FONT.list, INK.blue, leftX + 26, y);
    if (row.next) {
      const rect = { x: rightX, y: y - 3, w: ARROW, h: ARROW };
      this.kit.cell(paint.ctx, TEXTURES.arrows, stage.over(rect) ? 1 : 0, 1, ARROW, ARROW, rect.x, rect.y);
      stage.region({ id: `setting:${row.label}:next`, rect, focusable: true, onClick: () => this.#change(row.next) });
      this.controls.set(`${row.label}:next`, rect);
    }
    const after = rightX + ARROW + 28;
    if (row.action) {
      const action = row.action;
      this.controls.set(`${row.label}:action`, paint.link({ id: `setting:${row.label}:action`, text: action.label, x: after, y, onClick: () => this.#change(action.run) }));
    } else if (row.preview === 'crosshair') {
      paint.fill({ x: after, y: y - 3, w: SAMPLE.w, h: SAMPLE.h }, '#3a3026');
      paint.fill({ x: after, y: y - 3, w: SAMPLE.w / 2, h: SAMPLE.h }, '#1b2430');
      paint.fill({ x: after + SAMPLE.w / 2, y: y - 3, w: SAMPLE.w / 2, h: SAMPLE.h }, '#d9dccf');
      const look = crosshairSetting.get();
      drawClassicCrosshair(paint.ctx, after + SAMPLE.w / 2, y - 3 + SAMPLE.h / 2, classicCrosshairInk(look, 0, false), look.size);
    } else if (row.note) {
      paint.text(this.kit.fit(row.note, Math.max(0, panel.x + panel.w - after - 8), FONT.small), FONT.small, INK.grey, after, y + 2);
    }
  }

  /** The link line above the bottom, and in a low panel its corner link. @param {ClassicPaint} paint @param {import('./settings-layout.js').SettingsLayout} layout */
  #links(paint, layout) {
    const texts = this.links.map((link) => (typeof link.label === 'function' ? link.label() : link.label));
    const places = settingsLinkPlaces(this.links.map((link, i) => ({ width: paint.measure(texts[i], FONT.list), cornerWhenLow: link.cornerWhenLow })), this.panel, layout);
    this.links.forEach((link, i) => {
      this.controls.set(texts[i], paint.link({ id: `settings-link-${i}`, text: texts[i], x: places[i].x, y: places[i].y, onClick: link.run }));
    });
  }

  /** @param {(() => void) | undefined} step */
  #change(step) {
    step?.();
    this.stage?.invalidate();
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.stage?.invalidate();
    }, READ_AGAIN_MS);
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    if (event.key === 'Escape') {
      event.preventDefault();
      this.close();
    } else if (this.pager.key(event)) {
      event.preventDefault();
      this.stage?.invalidate();
    }
  }

  /** @param {number} dy */
  onWheel(dy) {
    this.pager.wheel(dy);
  }

  dispose() {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (globalThis.cvClassicSettings === this) globalThis.cvClassicSettings = undefined;
  }
}
