import { ClassicPager } from '../classic-pager.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { centreOffset } from '../stage/classic-layout.js';

/**
 * A screen that shows what the Classic screens stand on: a widened background, the own
 * controls, every font in its inks, sheet cells, a pager and a tooltip. For tests only.
 */

const SAMPLES = [
  [FONT.title, 'Title: The Study of Corvantis'],
  [FONT.body, 'Body: Thunder Keep 20v20v20 (Conquest)'],
  [FONT.list, 'List: The quick brown fox jumps over the lazy dog.'],
  [FONT.small, 'Small: shrines 3, pools 2, orbs 1'],
  [FONT.tiny, 'Tiny: 0123456789 ms'],
  [FONT.chat, 'Chat: Ayla: good game, well played'],
];
const ENTRIES = Array.from({ length: 20 }, (_, i) => `Entry ${i + 1}: a line of the long list`);

export class DemoScreen {
  /** @param {import('../kit/classic-kit.js').ClassicKit} kit */
  constructor(kit) {
    this.kit = kit;
    this.pager = new ClassicPager();
    this.activeTab = 'tavern-quests';
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const kit = this.kit;
    const w = stage.layout.w;
    if (w > 640) kit.drawCuts(ctx, TEXTURES.blank, { w, band: [300, 340] });
    else kit.draw(ctx, TEXTURES.blank, 0, 0);
    stage.centred(ctx, centreOffset(w), () => this.#content(ctx, stage));
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #content(ctx, stage) {
    const kit = this.kit;
    for (const id of ['tavern-feedback', 'tavern-quests', 'tavern-feats', 'tavern-tourney']) {
      drawOwnControl(ctx, stage, kit, id, { y: 34, active: id === this.activeTab, onClick: () => { this.activeTab = id; } });
    }
    drawOwnControl(ctx, stage, kit, 'tavern-hall', { y: 70 });
    drawOwnControl(ctx, stage, kit, 'tavern-guild', { y: 70 });
    drawOwnControl(ctx, stage, kit, 'cm-loadouts', { x: 380, y: 70 });
    SAMPLES.forEach(([font, text], i) => kit.text(ctx, text, font, INK.normal, 40, 104 + i * 18));
    [INK.red, INK.blue, INK.green, INK.grey, INK.white, '#7a3cc8'].forEach((ink, i) => {
      kit.text(ctx, `ink ${i + 1}`, FONT.title, ink, 40 + i * 64, 216);
    });
    kit.outlined(ctx, 'Outlined text', 440, 216, '#ffd070');
    for (let row = 0; row < 4; row++) kit.cell(ctx, TEXTURES.classes, 0, row, 90, 90, 40 + row * 96, 240);
    kit.blit(ctx, TEXTURES.portraits, 0, 0, 90, 90, 440, 240);
    const rows = this.pager.list(ENTRIES, 9);
    rows.forEach((text, i) => {
      const box = { x: 40, y: 336 + i * 8, w: 300, h: 8 };
      if (i < 4) kit.text(ctx, text, FONT.tiny, stage.over(box) ? INK.red : INK.normal, 40, 336 + i * 9);
    });
    stage.region({ id: 'demo-tip', rect: { x: 440, y: 336, w: 160, h: 20 }, label: 'A tooltip in the title font' });
    kit.text(ctx, 'Hover here for a tooltip', FONT.list, INK.blue, 444, 340);
    this.pager.drawBar(ctx, stage, kit, { x: 320, y: 404, id: 'demo-pages' });
    this.pager.drawCompact(ctx, stage, kit, { x: 600, y: 420, align: 'right', pgDn: true });
    drawOwnControl(ctx, stage, kit, 'window-close', { onClick: () => {} });
  }

  /** @param {number} dy */
  onWheel(dy) {
    this.pager.wheel(dy);
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    if (this.pager.key(event)) event.preventDefault();
  }
}
