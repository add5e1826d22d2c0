import { drawOwnControl } from '../art/own-control-drawing.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { ClassicPaint } from './classic-paint.js';

/**
 * The credits on the blank picture, with their links and the way back to where they were
 * opened from.
 * @typedef {{ text: string, url?: string }} CreditLine
 */

/** @type {CreditLine[]} */
export const CREDIT_LINES = [
  { text: 'Corvantis' },
  { text: 'A remake of a 1996 arena of mages, kept alive by its players.' },
  { text: '' },
  { text: 'Game server, web client and desktop program: the Corvantis team.' },
  { text: 'Art, sound and music: the game files of your installation.' },
];

export class ClassicCreditsScreen {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit
   * @param {import('./classic-screens.js').ClassicScreens} screens
   * @param {'study' | 'tavern'} from
   */
  constructor(kit, screens, from) {
    this.kit = kit;
    this.screens = screens;
    this.from = from;
  }

  back() {
    if (this.from === 'tavern') this.screens.showTavern('');
    else this.screens.showStudy('');
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const paint = new ClassicPaint(this.kit, stage, ctx);
    this.kit.draw(ctx, TEXTURES.blank, 0, 0);
    const lines = [...CREDIT_LINES, { text: '' }, ...this.screens.host.creditLinks];
    lines.forEach((line, i) => {
      const y = 60 + i * 20;
      if (line.url) paint.link({ id: `credit-${i}`, text: line.text, x: 320, y, align: 'centre', onClick: () => this.screens.openLink(/** @type {string} */ (line.url)) });
      else paint.centred(line.text, i === 0 ? FONT.title : FONT.list, INK.normal, 320, y);
    });
    drawOwnControl(ctx, stage, this.kit, this.from === 'tavern' ? 'return-tavern' : 'return-study', { onClick: () => this.back() });
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    if (event.key === 'Escape' || event.key === 'Enter') {
      event.preventDefault();
      this.back();
    }
  }
}
