import { drawOwnControl } from '../art/own-control-drawing.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { ClassicPaint } from './classic-paint.js';

/**
 * The credits on the blank picture, with the server's links (opened outside the page) and the
 * way back to where they were opened from.
 * @typedef {{ text: string, url?: string }} CreditLine
 * @typedef {'study' | 'tavern' | 'login'} CreditsFrom
 */

/** @type {CreditLine[]} */
export const CREDIT_LINES = [
  { text: 'Corvantis' },
  { text: 'A remake of a 1996 arena of mages, kept alive by its players.' },
  { text: '' },
  { text: 'Game server, web client and desktop program: the Corvantis team.' },
  { text: 'Art, sound and music: the game files of your installation.' },
];
const TOP = 60;
const STEP = 20;
const MAX_LINKS = 12;

export class ClassicCreditsScreen {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit
   * @param {import('./classic-screens.js').ClassicScreens} screens
   * @param {CreditsFrom} from
   */
  constructor(kit, screens, from) {
    this.kit = kit;
    this.screens = screens;
    this.from = from;
  }

  back() {
    if (this.from === 'tavern') this.screens.showTavern('');
    else if (this.from === 'login') this.screens.showLogin('');
    else this.screens.showStudy('');
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const paint = new ClassicPaint(this.kit, stage, ctx);
    this.kit.draw(ctx, TEXTURES.blank, 0, 0);
    CREDIT_LINES.forEach((line, i) => paint.centred(line.text, i === 0 ? FONT.title : FONT.list, INK.normal, 320, TOP + i * STEP));
    const links = this.screens.creditLinks().slice(0, MAX_LINKS);
    links.forEach((link, i) => {
      const y = TOP + (CREDIT_LINES.length + 1 + i) * STEP;
      paint.link({ id: `credit-${i}`, text: link.text, x: 320, y, align: 'centre', label: link.url, onClick: () => this.screens.openLink(link.url) });
    });
    if (this.from === 'login') {
      paint.link({ id: 'return-login', text: 'Return to Sign In', x: 320, y: 442, align: 'centre', font: FONT.title, onClick: () => this.back() });
    } else {
      drawOwnControl(ctx, stage, this.kit, this.from === 'tavern' ? 'return-tavern' : 'return-study', { onClick: () => this.back() });
    }
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    if (event.key === 'Escape' || event.key === 'Enter') {
      event.preventDefault();
      this.back();
    }
  }
}
