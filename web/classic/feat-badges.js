import { drawLaurel } from '../render/laurel-emblem.js';

/**
 * The vector badges of feat icons, drawn centred at (cx, cy) with size r in the tier colour;
 * holes are cut in the disc colour. Any other name draws a five-pointed star.
 */

/** @param {CanvasRenderingContext2D} ctx @param {number} cx @param {number} cy @param {number} r @param {number} inner */
function star(ctx, cx, cy, r, inner = 0.42) {
  ctx.beginPath();
  for (let i = 0; i < 10; i++) {
    const angle = -Math.PI / 2 + (i * Math.PI) / 5;
    const d = i % 2 === 0 ? r : r * inner;
    ctx.lineTo(cx + Math.cos(angle) * d, cy + Math.sin(angle) * d);
  }
  ctx.closePath();
  ctx.fill();
}

/** @type {Record<string, (ctx: CanvasRenderingContext2D, cx: number, cy: number, r: number, disc: string, colour: string) => void>} */
const BADGES = {
  crown(ctx, cx, cy, r) {
    ctx.beginPath();
    const points = [[-1, 0.6], [-1, -0.5], [-0.5, 0.05], [0, -0.75], [0.5, 0.05], [1, -0.5], [1, 0.6]];
    for (const [x, y] of points) ctx.lineTo(cx + x * r, cy + y * r);
    ctx.closePath();
    ctx.fill();
  },
  swords(ctx, cx, cy, r) {
    ctx.beginPath();
    ctx.moveTo(cx - r, cy - r);
    ctx.lineTo(cx + r, cy + r);
    ctx.moveTo(cx + r, cy - r);
    ctx.lineTo(cx - r, cy + r);
    ctx.moveTo(cx - r * 0.9, cy + r * 0.3);
    ctx.lineTo(cx - r * 0.3, cy + r * 0.9);
    ctx.moveTo(cx + r * 0.9, cy + r * 0.3);
    ctx.lineTo(cx + r * 0.3, cy + r * 0.9);
    ctx.stroke();
  },
  skull(ctx, cx, cy, r, disc) {
    ctx.beginPath();
    ctx.arc(cx, cy - r * 0.15, r * 0.75, 0, Math.PI * 2);
    ctx.fill();
    ctx.fillRect(cx - r * 0.4, cy + r * 0.4, r * 0.8, r * 0.5);
    ctx.fillStyle = disc;
    ctx.beginPath();
    ctx.arc(cx - r * 0.3, cy - r * 0.15, r * 0.17, 0, Math.PI * 2);
    ctx.arc(cx + r * 0.3, cy - r * 0.15, r * 0.17, 0, Math.PI * 2);
    ctx.fill();
  },
  shield(ctx, cx, cy, r) {
    ctx.beginPath();
    ctx.moveTo(cx - r * 0.8, cy - r * 0.8);
    ctx.lineTo(cx + r * 0.8, cy - r * 0.8);
    ctx.quadraticCurveTo(cx + r * 0.8, cy + r * 0.4, cx, cy + r);
    ctx.quadraticCurveTo(cx - r * 0.8, cy + r * 0.4, cx - r * 0.8, cy - r * 0.8);
    ctx.fill();
  },
  banner(ctx, cx, cy, r) {
    ctx.beginPath();
    ctx.moveTo(cx - r * 0.6, cy + r);
    ctx.lineTo(cx - r * 0.6, cy - r);
    ctx.stroke();
    ctx.beginPath();
    ctx.moveTo(cx - r * 0.6, cy - r);
    ctx.lineTo(cx + r, cy - r * 0.6);
    ctx.lineTo(cx - r * 0.6, cy - r * 0.1);
    ctx.closePath();
    ctx.fill();
  },
  laurel(ctx, cx, cy, r, disc, colour) {
    drawLaurel(ctx, cx - r, cy - r, 2 * r, colour);
    star(ctx, cx, cy, r * 0.3);
  },
  flame(ctx, cx, cy, r) {
    ctx.beginPath();
    ctx.moveTo(cx, cy - r);
    ctx.bezierCurveTo(cx + r, cy - r * 0.2, cx + r * 0.7, cy + r, cx, cy + r);
    ctx.bezierCurveTo(cx - r * 0.7, cy + r, cx - r, cy - r * 0.2, cx, cy - r);
    ctx.fill();
  },
  orb(ctx, cx, cy, r) {
    ctx.beginPath();
    ctx.arc(cx, cy, r * 0.85, 0, Math.PI * 2);
    ctx.fill();
    ctx.save();
    ctx.globalAlpha = 0.55;
    ctx.fillStyle = '#ffffff';
    ctx.beginPath();
    ctx.arc(cx - r * 0.3, cy - r * 0.3, r * 0.25, 0, Math.PI * 2);
    ctx.fill();
    ctx.restore();
  },
  eye(ctx, cx, cy, r, disc) {
    ctx.beginPath();
    ctx.moveTo(cx - r, cy);
    ctx.quadraticCurveTo(cx, cy - r * 0.9, cx + r, cy);
    ctx.quadraticCurveTo(cx, cy + r * 0.9, cx - r, cy);
    ctx.fill();
    ctx.fillStyle = disc;
    ctx.beginPath();
    ctx.arc(cx, cy, r * 0.28, 0, Math.PI * 2);
    ctx.fill();
  },
  book(ctx, cx, cy, r) {
    for (const side of [-1, 1]) {
      ctx.beginPath();
      ctx.moveTo(cx, cy - r * 0.6);
      ctx.lineTo(cx + side * r, cy - r * 0.8);
      ctx.lineTo(cx + side * r, cy + r * 0.7);
      ctx.lineTo(cx, cy + r * 0.9);
      ctx.closePath();
      ctx.fill();
    }
  },
  chalice(ctx, cx, cy, r) {
    ctx.beginPath();
    ctx.moveTo(cx - r * 0.8, cy - r * 0.8);
    ctx.lineTo(cx + r * 0.8, cy - r * 0.8);
    ctx.quadraticCurveTo(cx + r * 0.8, cy + r * 0.1, cx, cy + r * 0.2);
    ctx.quadraticCurveTo(cx - r * 0.8, cy + r * 0.1, cx - r * 0.8, cy - r * 0.8);
    ctx.fill();
    ctx.fillRect(cx - r * 0.1, cy + r * 0.2, r * 0.2, r * 0.55);
    ctx.fillRect(cx - r * 0.5, cy + r * 0.75, r, r * 0.2);
  },
};

/**
 * @param {CanvasRenderingContext2D} ctx @param {string} name @param {number} cx @param {number} cy
 * @param {number} r @param {string} colour @param {string} disc
 */
export function drawBadge(ctx, name, cx, cy, r, colour, disc) {
  ctx.save();
  ctx.fillStyle = colour;
  ctx.strokeStyle = colour;
  ctx.lineWidth = Math.max(1.5, r / 6);
  ctx.lineJoin = 'round';
  ctx.lineCap = 'round';
  const badge = BADGES[name];
  if (badge) badge(ctx, cx, cy, r, disc, colour);
  else star(ctx, cx, cy, r);
  ctx.restore();
}
