import { TEXTURES } from '../kit/classic-kit.js';
import { ClassicSettingsPage } from '../settings/settings-page.js';

/**
 * The settings pages over the arena's 3D view, as the Classic HUD's settings overlay: the list
 * fills the view on the paper of the study's page, "Leave arena" stands in red at its top right, Escape closes it and the
 * pager's keys and the wheel turn its pages. The rows are read at every repaint, so a change
 * shows (and takes effect) at once.
 *
 * @typedef {import('../settings/settings-rows.js').SettingRow} SettingRow
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 */

export class HudSettingsOverlay {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit
   * @param {{ rows: () => SettingRow[], close: () => void, leave: () => void, links?: import('../settings/settings-page.js').PageLink[] }} parts
   */
  constructor(kit, { rows, close, leave, links = [] }) {
    this.kit = kit;
    this.page = new ClassicSettingsPage(kit, {
      rows, close, links, panel: { x: 0, y: 0, w: 640, h: 480 }, actions: [{ label: 'Leave arena', run: leave }], background: false,
    });
    /** @type {import('../stage/classic-stage.js').ClassicStage | null} */
    this.stage = null;
    void kit.preload([TEXTURES.arrows, TEXTURES.blank]);
  }

  /**
   * @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage @param {Rect} view
   */
  render(ctx, stage, view) {
    if (this.stage !== stage || globalThis.cvClassicSettings !== this.page) {
      this.stage = stage;
      this.page.attach(stage);
    }
    const { panel } = this.page;
    if (panel.x !== view.x || panel.y !== view.y || panel.w !== view.w || panel.h !== view.h) this.page.panel = { ...view };
    this.kit.blit(ctx, TEXTURES.blank, 0, 0, view.w, view.h, view.x, view.y);
    this.page.render(ctx, stage);
  }

  /** @param {KeyboardEvent} event @returns {boolean} whether the key was the overlay's */
  pageKey(event) {
    if (event.key === 'Escape') {
      this.page.close();
      return true;
    }
    return this.page.pager.key(event);
  }

  /** @param {number} dy */
  wheel(dy) {
    this.page.onWheel(dy);
  }

  /** The overlay closed: the page global goes with it. */
  hide() {
    this.stage = null;
    this.page.dispose();
  }
}
