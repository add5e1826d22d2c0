import { FONT, INK } from '../kit/classic-kit.js';

/**
 * One of the server's banners on a line: its texts, its links (opened only as web links) and
 * the control that closes it, cut to a width.
 *
 * @param {import('./classic-paint.js').ClassicPaint} paint
 * @param {import('./classic-screens.js').ClassicScreens} screens
 * @param {import('./server-links.js').ServerBanner} banner
 * @param {{ x: number, y: number, width: number, centred?: boolean, plate?: string }} where
 */
export function drawBannerLine(paint, screens, banner, { x, y, width, centred = false, plate }) {
  const font = FONT.small;
  const close = paint.measure('x', font) + CLOSE_GAP;
  const room = width - close;
  const widths = banner.runs.map((run) => paint.measure(run.text, font));
  const whole = Math.min(room, widths.reduce((sum, w) => sum + w, 0)) + close;
  let pen = centred ? x - Math.floor(whole / 2) : x;
  const end = pen + room;
  if (plate) paint.fill({ x: pen - 6, y: y - 2, w: whole + 12, h: paint.kit.lineHeight(font) + 4 }, plate);
  banner.runs.forEach((run, i) => {
    if (pen >= end) return;
    const text = paint.kit.fit(run.text, end - pen, font);
    const url = run.url;
    if (url) paint.link({ id: `banner-${banner.id}-${i}`, text, x: pen, y, font, label: url, onClick: () => screens.openLink(url) });
    else paint.text(text, font, INK.white, pen, y);
    pen += Math.min(widths[i], paint.measure(text, font));
  });
  paint.link({
    id: `banner-${banner.id}-close`, text: 'x', x: pen + CLOSE_GAP, y, font, ink: INK.grey,
    label: `Close the ${banner.name} banner`, onClick: () => screens.closeBanner(banner.id),
  });
}

const CLOSE_GAP = 8;
