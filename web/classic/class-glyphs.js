/**
 * The vector glyphs of the classes the 1996 game did not have, in a 90 by 90 box: the god
 * class's crown, the Druid's leaf and the Bard's lyre. Each is a list of paths to stroke and
 * fill, and extra strokes drawn over them.
 *
 * @typedef {{ paths: Path2D[], strokes: { path: Path2D, width: number }[] }} ClassGlyph
 */

export const GOD_CLASS = 4;
export const DRUID = 5;
export const BARD = 6;

function crown() {
  const points = new Path2D();
  points.moveTo(20, 60);
  points.lineTo(18, 30);
  points.lineTo(31, 44);
  points.lineTo(38, 24);
  points.lineTo(45, 40);
  points.lineTo(52, 24);
  points.lineTo(59, 44);
  points.lineTo(72, 30);
  points.lineTo(70, 60);
  points.closePath();
  const band = new Path2D();
  band.rect(19, 60, 52, 9);
  const jewels = new Path2D();
  for (const x of [30, 45, 60]) {
    jewels.moveTo(x + 3, 64.5);
    jewels.arc(x, 64.5, 3, 0, Math.PI * 2);
  }
  return { paths: [points, band, jewels], strokes: [] };
}

function leaf() {
  const body = new Path2D();
  body.moveTo(45, 16);
  body.bezierCurveTo(70, 30, 70, 58, 45, 70);
  body.bezierCurveTo(20, 58, 20, 30, 45, 16);
  body.closePath();
  const stem = new Path2D();
  stem.rect(43, 68, 4, 12);
  const small = new Path2D();
  small.moveTo(47, 74);
  small.bezierCurveTo(58, 70, 66, 74, 68, 80);
  small.bezierCurveTo(60, 82, 52, 80, 47, 74);
  small.closePath();
  const vein = new Path2D();
  vein.moveTo(45, 66);
  vein.quadraticCurveTo(40, 44, 46, 22);
  return { paths: [body, stem, small], strokes: [{ path: vein, width: 2 }] };
}

/** One arm of the lyre, on the left (side -1) or the right (side 1) of x 45. @param {number} side */
function lyreArm(side) {
  const x = (dx) => 45 + side * dx;
  const arm = new Path2D();
  arm.moveTo(x(11), 64);
  arm.bezierCurveTo(x(25), 52, x(23), 28, x(15), 18);
  arm.lineTo(x(9), 20);
  arm.bezierCurveTo(x(15), 32, x(15), 50, x(5), 62);
  arm.closePath();
  return arm;
}

function lyre() {
  const left = lyreArm(-1);
  const right = lyreArm(1);
  const bar = new Path2D();
  bar.rect(30, 26, 30, 5);
  const base = new Path2D();
  base.rect(32, 60, 26, 8);
  const strings = new Path2D();
  for (const x of [38, 45, 52]) {
    strings.moveTo(x, 30);
    strings.lineTo(x, 60);
  }
  return { paths: [left, right, bar, base], strokes: [{ path: strings, width: 2 }] };
}

/** @param {number} classId @returns {ClassGlyph} */
export function classGlyph(classId) {
  if (classId === GOD_CLASS) return crown();
  if (classId === BARD) return lyre();
  return leaf();
}
