import { hitTextOpacity, hitTextParts } from '../../hud/hit-text-feed.js';
import { teamName } from '../../hud/teams.js';
import { foldClassicText } from '../fold-classic-text.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { drawClassicCrosshair } from './classic-crosshair.js';
import { teamFill } from './hud-side.js';
import { drawCountdown } from './view-countdown.js';

/**
 * What the Classic HUD draws inside the 3D view, in its order: the red flash, shrine bars,
 * status lines, effect icons and boxes, the dead banner, centre prints, the selected spell's
 * name, the countdown, feat and quest prints, the arena feed, the tip, then the crosshair with
 * its marker, hit texts and the kill banner.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 * @typedef {import('../../hud/hit-feedback.js').HitTextLine} HitTextLine
 * @typedef {import('../../hud/hit-feedback.js').KillBanner} KillBanner
 *
 * @typedef {object} ViewState
 * @property {number} now
 * @property {boolean} flash
 * @property {{ team: number, bias: number }[]} shrines
 * @property {import('./pool-lines.js').StatusLine[]} status
 * @property {{ name: string, remainingMs: number, image?: number, step?: number, xp?: { multiplier: number, title: string } }[]} effects
 * @property {(image: number, step: number) => Picture | null} effectIcon an effect's icon, none while it loads
 * @property {Picture | null} deadPicture the dead banner's picture
 * @property {import('../../hud/countdown-frame.js').CountdownFrame} countdown
 * @property {(top: number, obstacles: Box[]) => import('../../hud/arena-feed-place.js').ClassicLine[]} feedLines the arena feed's lines in view coordinates
 * @property {string} ghost
 * @property {boolean} dead
 * @property {string[]} prints centre prints, oldest first
 * @property {string} spellName
 * @property {{ text: string, gold: boolean }[]} topPrints feat, quest and level prints
 * @property {{ title: string, text: string } | null} tip
 * @property {{ ink: string, size: number }} crosshair the crosshair's colour and size
 * @property {{ kind: 'hit' | 'kill' | 'heal', until: number } | null} marker
 * @property {HitTextLine[]} hitTexts
 * @property {boolean} hitTextAtCrosshair
 * @property {number} hitTextScale
 * @property {(KillBanner & { until: number }) | null} banner
 * @property {(title: string) => void} effectToast
 * @property {() => void} section closes a recorder section: the countdown and the feed, which move on their own, are sections of their own
 *
 * @typedef {CanvasImageSource & { width: number, height: number }} Picture
 * @typedef {{ left: number, top: number, right: number, bottom: number }} Box
 * @typedef {{ countdown: Rect | null, feed: Rect | null, tip: Rect | null }} OverlayBoxes where the countdown, the feed and the tip stand
 */

export const DEFAULT_INK = '#f4e6b8';
const GOLD = '#ffd070';
const MARKERS = { kill: [4, 10, '#ff7a3c'], heal: [3, 6, '#7fdbff'], hit: [4, 8, '#f2f6fa'] };
const STATUS_LINES = 13;
const ICON = 32;
const DEAD_SIZE = 128;

/** @param {string} name @param {string} fallback */
function viewColour(name, fallback) {
  const value = getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  return value || fallback;
}

/** @param {ClassicKit} kit @param {string} text */
const outlinedWidth = (kit, text) => kit.measure(text, FONT.outline);

/**
 * The shrine column of a team: 31 rows from the sheet's band, filled from the bottom by the bias.
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {number} team @param {number} bias @param {number} x @param {number} y
 */
function drawShrineBar(ctx, kit, team, bias, x, y) {
  const clamped = Math.max(0, Math.min(100, bias));
  const filledColumn = clamped > 0 && clamped < 100 ? 36 : 0;
  const filled = Math.floor((clamped * 32) / 100);
  const band = (team - 1) * 32;
  for (let row = 0; row < 31; row++) {
    const n = 31 - row;
    kit.blit(ctx, TEXTURES.shrineBars, filled >= n ? filledColumn : filledColumn + 18, band + row, 18, 1, x, y + row);
  }
  ctx.fillStyle = '#000';
  ctx.fillRect(x, y + 31, 18, 4);
  ctx.fillStyle = teamFill(team);
  ctx.fillRect(x, y + 32, 18, 2);
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage @param {Rect} view @param {ViewState} state
 * @returns {OverlayBoxes}
 */
export function drawViewOverlays(ctx, kit, stage, view, state) {
  /** @type {Box[]} what the feed keeps clear of, in view coordinates */
  const obstacles = [];
  if (state.flash) {
    ctx.fillStyle = 'rgba(200,0,0,0.25)';
    ctx.fillRect(view.x, view.y, view.w, view.h);
  }
  let bars = 0;
  for (const shrine of state.shrines) {
    if (shrine.team < 1 || shrine.team > 3) continue;
    drawShrineBar(ctx, kit, shrine.team, shrine.bias, view.x + 4 + bars * 20, view.y + 4);
    bars += 1;
  }
  state.status.slice(0, STATUS_LINES).forEach((line, i) => {
    const y = view.y + 40 + i * 13;
    const text = foldClassicText(line.text);
    if (line.meter) drawMeter(ctx, kit, line.meter, view.x + 4, y + 3, state.now);
    else kit.outlined(ctx, text, view.x + 4, y, line.colour ?? DEFAULT_INK);
    const w = line.meter ? 96 : outlinedWidth(kit, text);
    if (w > 0) obstacles.push({ left: 4, top: 40 + i * 13, right: 4 + w, bottom: 40 + (i + 1) * 13 });
  });
  let right = view.x + view.w - 4;
  for (const effect of state.effects) {
    if (effect.xp || effect.image === undefined) continue;
    const icon = state.effectIcon(effect.image, effect.step ?? 0);
    if (!icon) continue;
    const box = { x: right - ICON, y: view.y + 4, w: ICON, h: ICON };
    ctx.drawImage(icon, box.x, box.y, ICON, ICON);
    const seconds = effect.remainingMs > 0 ? `${Math.ceil(effect.remainingMs / 1000)}` : '';
    if (seconds) kit.outlined(ctx, seconds, box.x + ICON - outlinedWidth(kit, seconds), box.y + ICON - 11, DEFAULT_INK);
    stage.region({ id: `effect-${effect.name}`, rect: box, label: foldClassicText(seconds ? `${effect.name} ${seconds}s` : effect.name) });
    right -= ICON + 2;
  }
  for (const effect of state.effects) {
    if (!effect.xp) continue;
    const multiplier = effect.xp.multiplier;
    const text = `XP ${Number.isInteger(multiplier) ? `x${multiplier}` : multiplier} ${Math.ceil(effect.remainingMs / 1000)}s`;
    const w = kit.measure(text, FONT.tiny) + 6;
    const box = { x: right - w, y: view.y + 4, w, h: 12 };
    ctx.fillStyle = 'rgba(24,64,8,0.8)';
    ctx.fillRect(box.x, box.y, box.w, box.h);
    ctx.strokeStyle = '#9be05a';
    ctx.lineWidth = 1;
    ctx.strokeRect(box.x + 0.5, box.y + 0.5, box.w - 1, box.h - 1);
    kit.text(ctx, text, FONT.tiny, '#9be05a', box.x + 3, box.y + 2);
    stage.region({ id: `xp-${effect.name}`, rect: box, label: foldClassicText(effect.xp.title), onClick: () => state.effectToast(effect.xp?.title ?? '') });
    right -= w + 2;
  }
  if (right < view.x + view.w - 4) obstacles.push({ left: right - view.x, top: 0, right: view.w, bottom: 4 + ICON + 4 });
  const cx = view.x + Math.floor(view.w / 2);
  const cy = view.y + Math.floor(view.h / 2);
  if (state.dead && state.deadPicture) {
    const picture = state.deadPicture;
    const fit = Math.min(1, DEAD_SIZE / Math.max(picture.width, picture.height));
    const w = Math.round(picture.width * fit);
    const h = Math.round(picture.height * fit);
    ctx.drawImage(picture, cx - Math.floor(w / 2), cy - Math.floor(h / 2), w, h);
  }
  const lines = [...(state.ghost ? state.ghost.split('\n') : []), ...state.prints].slice(-4);
  const bottom = view.y + view.h - 15;
  lines.forEach((text, i) => {
    const shown = foldClassicText(text);
    const y = bottom - (lines.length - 1 - i) * 13;
    kit.outlined(ctx, shown, view.x + Math.floor((view.w - outlinedWidth(kit, shown)) / 2), y, DEFAULT_INK);
  });
  if (state.spellName) {
    const name = kit.fit(foldClassicText(state.spellName), view.w - 8, FONT.outline);
    kit.outlined(ctx, name, view.x + Math.floor((view.w - outlinedWidth(kit, name)) / 2), bottom - lines.length * 13, kit.colours.spellName ?? '#ffd23c');
  }
  state.section();
  const countdown = drawCountdown(ctx, kit, view, state.countdown);
  state.section();
  const topFits = Math.max(0, Math.floor((cy - 12 - (view.y + 56)) / 13));
  state.topPrints.slice(0, topFits).forEach((print, i) => {
    const text = foldClassicText(print.text);
    kit.outlined(ctx, text, cx - Math.floor(outlinedWidth(kit, text) / 2), view.y + 56 + i * 13, print.gold ? GOLD : DEFAULT_INK);
  });
  state.section();
  const feed = drawFeed(ctx, kit, view, state.feedLines(state.shrines.length ? 39 : 0, obstacles));
  state.section();
  const tip = state.tip ? drawTip(ctx, kit, view, state.tip, cy) : null;
  drawClassicCrosshair(ctx, cx, cy, state.crosshair.ink, state.crosshair.size);
  if (state.marker && state.marker.until > state.now) {
    const [from, to, colour] = MARKERS[state.marker.kind] ?? MARKERS.hit;
    for (const stroke of [{ colour: '#000', width: 3 }, { colour, width: 1 }]) {
      ctx.strokeStyle = stroke.colour;
      ctx.lineWidth = stroke.width;
      ctx.beginPath();
      for (const [sx, sy] of [[-1, -1], [1, -1], [-1, 1], [1, 1]]) {
        ctx.moveTo(cx + sx * from + 0.5, cy + sy * from + 0.5);
        ctx.lineTo(cx + sx * to + 0.5, cy + sy * to + 0.5);
      }
      ctx.stroke();
    }
  }
  drawHitTexts(ctx, kit, view, state, cx, cy);
  if (state.banner && state.banner.until > state.now) {
    const text = foldClassicText(state.banner.text);
    kit.outlined(ctx, text, cx - Math.floor(outlinedWidth(kit, text) / 2), cy - 30, state.banner.kind === 'kill' ? GOLD : '#f0b8a8');
    if (state.banner.sub) {
      const sub = foldClassicText(state.banner.sub);
      kit.outlined(ctx, sub, cx - Math.floor(outlinedWidth(kit, sub) / 2), cy - 17, '#ffa860');
    }
  }
  return { countdown, feed, tip };
}

/**
 * The arena feed's lines: outlined runs, names in their team's colour, each in its row's fade.
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {Rect} view
 * @param {import('../../hud/arena-feed-place.js').ClassicLine[]} lines
 * @returns {Rect | null} the band the lines take
 */
function drawFeed(ctx, kit, view, lines) {
  if (lines.length === 0) return null;
  let top = Infinity;
  let bottom = 0;
  let right = 0;
  for (const line of lines) {
    let x = view.x + line.x;
    const y = view.y + line.y;
    ctx.save();
    ctx.globalAlpha = Math.max(0, line.opacity);
    for (const piece of line.pieces) {
      const text = foldClassicText(piece.text);
      kit.outlined(ctx, text, x, y, piece.team === undefined ? DEFAULT_INK : teamFill(piece.team));
      x += outlinedWidth(kit, text);
    }
    ctx.restore();
    top = Math.min(top, y);
    bottom = Math.max(bottom, y + 13);
    right = Math.max(right, x);
  }
  return { x: view.x + 4, y: top, w: right - view.x - 4, h: bottom - top };
}

/**
 * The pool meter: 96 by 5 on black, filled by the bias, a 3-pixel marker moving while biasing.
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {NonNullable<import('./pool-lines.js').StatusLine['meter']>} meter
 * @param {number} x @param {number} y @param {number} now
 */
function drawMeter(ctx, kit, meter, x, y, now) {
  ctx.fillStyle = '#000';
  ctx.fillRect(x, y, 96, 5);
  ctx.fillStyle = teamFill(meter.team);
  ctx.fillRect(x, y, Math.round((96 * meter.fill) / 100), 5);
  if (meter.biasing) {
    const phase = (now % 1400) / 1400;
    const at = Math.floor((meter.reverse ? 1 - phase : phase) * 93);
    ctx.fillStyle = '#fff';
    ctx.fillRect(x + at, y, 3, 5);
  }
  if (meter.state) kit.text(ctx, foldClassicText(meter.state), FONT.small, '#f4e6b8', x + 100, y - 2);
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {Rect} view @param {{ title: string, text: string }} tip @param {number} cy
 * @returns {Rect}
 */
function drawTip(ctx, kit, view, tip, cy) {
  const width = Math.min(300, view.w - 16);
  const rows = [`Tip: ${foldClassicText(tip.title)}`, ...kit.wrap(foldClassicText(tip.text), width, FONT.outline)];
  const space = view.y + view.h - 60 - (cy + 20);
  const top = cy + 20 + Math.max(0, Math.floor((space - rows.length * 13) / 2));
  const cx = view.x + Math.floor(view.w / 2);
  rows.forEach((row, i) => kit.outlined(ctx, row, cx - Math.floor(outlinedWidth(kit, row) / 2), top + i * 13, i === 0 ? GOLD : DEFAULT_INK));
  return { x: cx - Math.floor(width / 2), y: top, w: width, h: rows.length * 13 };
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {Rect} view @param {ViewState} state @param {number} cx @param {number} cy
 */
function drawHitTexts(ctx, kit, view, state, cx, cy) {
  if (state.hitTexts.length === 0) return;
  const colours = {
    hurt: viewColour('--cv-view-hurt-text', '#ffb3a7'), heal: viewColour('--cv-view-heal-text', '#7fdbff'), hit: viewColour('--cv-view-hit-text', '#f2f6fa'),
  };
  const base = state.hitTextAtCrosshair ? cy + 16 : view.y + view.h - 80;
  state.hitTexts.forEach((line, i) => {
    const parts = hitTextParts(line);
    const name = foldClassicText(parts.name);
    const before = foldClassicText(parts.before);
    const after = foldClassicText(parts.after);
    const nameColour = line.ffa ? viewColour('--cv-view-ffa-enemy', '#ffa94d') : viewColour(`--cv-view-team-${teamName(line.team).toLowerCase()}`, teamFill(line.team));
    const width = outlinedWidth(kit, before + name + after);
    const y = base + i * Math.round(13 * state.hitTextScale);
    ctx.save();
    ctx.globalAlpha = hitTextOpacity(line, state.now);
    let x = cx - Math.floor(width / 2);
    for (const [text, colour] of [[before, colours[line.kind]], [name, nameColour], [after, colours[line.kind]]]) {
      if (!text) continue;
      kit.outlined(ctx, text, x, y, colour);
      x += outlinedWidth(kit, text);
    }
    ctx.restore();
  });
}

