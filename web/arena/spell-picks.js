import { directionVector } from './facing.js';
import { SegmentSpan, boxEntry } from './segment-span.js';
import { directionOf, pitchOf } from './spell-numbers.js';
import { lineOfSight, thinCrossing } from './spell-sight.js';

/**
 * Picking a body along the aim before a cast is sent: the body the aim line enters, the best
 * one inside a cone, the one nearest the crosshair on screen (aim assist) and the one whose
 * box is nearest the aim (healing aim). Every pick needs the body in sight.
 *
 * @typedef {import('./spell-flight.js').TargetBody} TargetBody
 * @typedef {{ x: number, y: number, z: number }} Point
 * @typedef {{ id: number, distance: number, direction: number, pitchDeg: number }} Pick
 * @typedef {object} Aim
 * @property {Point} from the eye point
 * @property {number} direction 12-bit
 * @property {number} pitch degrees
 * @property {TargetBody[]} bodies the candidates
 * @property {boolean} [thinDoorsSolid]
 * @property {import('./spell-sight.js').WallMode} [mode] which spell walls block the sight
 */

const DEGREES = 180 / Math.PI;
const OUTSIDE_VIEW = 1000000;
const BOX_SAMPLES = 7;
const span = new SegmentSpan();

/** @param {TargetBody} body */
function middleOf(body) {
  return { x: body.x, y: body.y, z: body.z + body.height / 2 };
}

/**
 * The way from the eye to a body's middle: its offset, length and how far along the aim it
 * lies, in a record the next call reuses.
 */
const way = { middle: { x: 0, y: 0, z: 0 }, dx: 0, dy: 0, dz: 0, distance: 0, along: 0 };
function wayTo(body, from, aim) {
  way.middle = middleOf(body);
  way.dx = way.middle.x - from.x;
  way.dy = way.middle.y - from.y;
  way.dz = way.middle.z - from.z;
  way.distance = Math.hypot(way.dx, way.dy, way.dz);
  way.along = aim.x * way.dx + aim.y * way.dy + aim.z * way.dz;
  return way;
}

/** @param {Point} from @param {Point} to @param {number} distance @returns {Pick} */
function pickTowards(id, from, to, distance) {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const dz = to.z - from.z;
  return { id, distance, direction: directionOf(dx, dy), pitchDeg: pitchOf(dx, dy, dz) };
}

/** The angle in degrees between a unit vector and the direction to a point. */
function angleTo(aim, from, to) {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const dz = to.z - from.z;
  const length = Math.hypot(dx, dy, dz);
  if (length === 0) return 0;
  const cos = (aim.x * dx + aim.y * dy + aim.z * dz) / length;
  return Math.acos(Math.max(-1, Math.min(1, cos))) * DEGREES;
}

/**
 * The nearest body whose box (widened) the aim ray enters within the length, in sight up to
 * 1 unit short of the hit and not behind a thin door.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Aim & { length: number, widen?: number }} aim
 * @returns {Pick | null}
 */
export function linePick(arena, { from, direction, pitch, bodies, length, widen = 0, thinDoorsSolid = true, mode = 'solid' }) {
  const a = directionVector(direction, pitch);
  const dx = a.x * length;
  const dy = a.y * length;
  const dz = a.z * length;
  let best = Infinity;
  /** @type {TargetBody | null} */
  let nearest = null;
  for (const body of bodies) {
    const t = boxEntry(span, body, from.x, from.y, from.z, dx, dy, dz, widen, widen, widen);
    if (t >= 0 && t < best) {
      best = t;
      nearest = body;
    }
  }
  if (!nearest) return null;
  const distance = best * length;
  const hit = { x: from.x + dx * best, y: from.y + dy * best, z: from.z + dz * best };
  const short = Math.max(0, distance - 1);
  const before = { x: from.x + a.x * short, y: from.y + a.y * short, z: from.z + a.z * short };
  if (!lineOfSight(arena, from, before, thinDoorsSolid, mode)) return null;
  if (thinCrossing(arena, hit.x, hit.y, hit.z, nearest.x, nearest.y, hit.z, thinDoorsSolid) >= 0) return null;
  return pickTowards(nearest.id, from, middleOf(nearest), distance);
}

/**
 * The body between 1 and the range away whose middle lies nearest the aim inside the cone
 * (ties keep the first listed), in sight.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Aim & { range: number, coneDeg?: number }} aim
 * @returns {Pick | null}
 */
export function conePick(arena, { from, direction, pitch, bodies, range, coneDeg = 10, thinDoorsSolid = true, mode = 'solid' }) {
  const a = directionVector(direction, pitch);
  const least = Math.cos(coneDeg / DEGREES);
  let bestCos = -Infinity;
  /** @type {Pick | null} */
  let best = null;
  for (const body of bodies) {
    const { middle, distance, along } = wayTo(body, from, a);
    if (distance < 1 || distance > range) continue;
    const cos = along / distance;
    if (cos < least || cos <= bestCos) continue;
    if (!lineOfSight(arena, from, middle, thinDoorsSolid, mode)) continue;
    bestCos = cos;
    best = pickTowards(body.id, from, middle, distance);
  }
  return best;
}

/**
 * Aim assist: of the bodies in front and in range, the one whose box on screen lies nearest
 * the crosshair (ties to the nearer), in sight. `project` is the renderer's projection of a
 * point to view angles in degrees from the aim; without it the flat geometry gives them.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Aim & { range: number, halfWidthDeg: number, halfHeightDeg: number,
 *   project?: ((point: Point) => ({ h: number, v: number } | null)) | null }} aim
 * @returns {Pick | null}
 */
export function screenPick(arena, { from, direction, pitch, bodies, range, halfWidthDeg, halfHeightDeg, project = null, thinDoorsSolid = true, mode = 'solid' }) {
  const a = directionVector(direction, pitch);
  const flatAim = Math.atan2(a.y, a.x);
  let bestOffset = Infinity;
  let bestDistance = Infinity;
  /** @type {Pick | null} */
  let best = null;
  for (const body of bodies) {
    const { middle, distance, along } = wayTo(body, from, a);
    if (along <= 1 || distance > range) continue;
    const extent = screenExtent(body, from, flatAim, pitch, project);
    if (!extent || extent.left > halfWidthDeg || extent.right < -halfWidthDeg) continue;
    const horizontal = extent.left <= 0 && extent.right >= 0 ? 0 : Math.min(Math.abs(extent.left), Math.abs(extent.right));
    let vertical = extent.bottom <= 0 && extent.top >= 0 ? 0 : Math.min(Math.abs(extent.bottom), Math.abs(extent.top));
    if (extent.bottom > halfHeightDeg || extent.top < -halfHeightDeg) vertical = OUTSIDE_VIEW;
    const offset = Math.max(horizontal, vertical);
    if (offset > bestOffset || (offset === bestOffset && distance >= bestDistance)) continue;
    if (!lineOfSight(arena, from, middle, thinDoorsSolid, mode)) continue;
    bestOffset = offset;
    bestDistance = distance;
    best = pickTowards(body.id, from, middle, distance);
  }
  return best;
}

/** A body's box in view angles: left, right, bottom and top in degrees from the aim. */
function screenExtent(body, from, flatAim, pitch, project) {
  const dx = body.x - from.x;
  const dy = body.y - from.y;
  const flat = Math.hypot(dx, dy);
  if (project) {
    const sideX = flat > 0 ? -dy / flat : 0;
    const sideY = flat > 0 ? dx / flat : 0;
    let left = Infinity;
    let right = -Infinity;
    let bottom = Infinity;
    let top = -Infinity;
    for (const side of [-1, 1]) {
      for (const z of [body.z, body.z + body.height]) {
        const seen = project({ x: body.x + sideX * body.half * side, y: body.y + sideY * body.half * side, z });
        if (!seen) return null;
        left = Math.min(left, seen.h);
        right = Math.max(right, seen.h);
        bottom = Math.min(bottom, seen.v);
        top = Math.max(top, seen.v);
      }
    }
    return { left, right, bottom, top };
  }
  let centre = (Math.atan2(dy, dx) - flatAim) * DEGREES;
  centre = ((((centre + 180) % 360) + 360) % 360) - 180;
  const spread = Math.atan2(body.half, Math.max(flat, 0.001)) * DEGREES;
  const bottom = Math.atan2(body.z - from.z, Math.max(flat, 0.001)) * DEGREES - pitch;
  const top = Math.atan2(body.z + body.height - from.z, Math.max(flat, 0.001)) * DEGREES - pitch;
  return { left: -centre - spread, right: -centre + spread, bottom, top };
}

/**
 * Healing aim: the body whose box (7 × 7 × 7 sample points, 0 when the aim enters it) or, with
 * `toMiddle`, whose middle lies at the smallest angle from the aim within the cone and the
 * range (ties to the nearer), in sight of its middle or of 4 below its top.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Aim & { range: number, coneDeg: number, toMiddle?: boolean }} aim
 * @returns {Pick | null}
 */
export function boxPick(arena, { from, direction, pitch, bodies, range, coneDeg, toMiddle = false, thinDoorsSolid = true, mode = 'solid' }) {
  const a = directionVector(direction, pitch);
  let bestAngle = Infinity;
  let bestDistance = Infinity;
  /** @type {Pick | null} */
  let best = null;
  for (const body of bodies) {
    const middle = middleOf(body);
    const distance = Math.hypot(middle.x - from.x, middle.y - from.y, middle.z - from.z);
    if (distance > range) continue;
    const angle = toMiddle ? angleTo(a, from, middle) : boxAngle(body, a, from, range);
    if (angle > coneDeg || angle > bestAngle || (angle === bestAngle && distance >= bestDistance)) continue;
    const nearTop = { x: body.x, y: body.y, z: body.z + body.height - 4 };
    if (!lineOfSight(arena, from, middle, thinDoorsSolid, mode) && !lineOfSight(arena, from, nearTop, thinDoorsSolid, mode)) continue;
    bestAngle = angle;
    bestDistance = distance;
    best = pickTowards(body.id, from, middle, distance);
  }
  return best;
}

/** The smallest angle from the aim to a body's box: 0 when the aim ray enters it. */
function boxAngle(body, aim, from, range) {
  if (boxEntry(span, body, from.x, from.y, from.z, aim.x * range, aim.y * range, aim.z * range, 0, 0, 0) >= 0) return 0;
  let least = Infinity;
  const point = { x: 0, y: 0, z: 0 };
  for (let i = 0; i < BOX_SAMPLES; i++) {
    point.x = body.x - body.half + (2 * body.half * i) / (BOX_SAMPLES - 1);
    for (let j = 0; j < BOX_SAMPLES; j++) {
      point.y = body.y - body.half + (2 * body.half * j) / (BOX_SAMPLES - 1);
      for (let k = 0; k < BOX_SAMPLES; k++) {
        point.z = body.z + (body.height * k) / (BOX_SAMPLES - 1);
        least = Math.min(least, angleTo(aim, from, point));
      }
    }
  }
  return least;
}
