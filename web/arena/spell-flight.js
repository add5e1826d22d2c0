import { directionVector } from './facing.js';
import { emptyCell } from './grid-map.js';
import { CELL } from './grid-constants.js';
import {
  DEFAULT_LIFE_MS, MISSILE_SPEED_FACTOR, MOST_DISTANCE, MOST_SPEED, boltSpeed, clamp, flightLife, launchSpeed, missileCount,
  spellDistance, spellField, spellReach,
} from './spell-numbers.js';
import { SegmentSpan, boxEntry } from './segment-span.js';
import { pointClass, thinCrossing } from './spell-sight.js';

/**
 * The flight of a spell's missiles: how a cast's missiles are launched, checked between the
 * caster's hands and their spawn point, and stepped in parts of at most 2 units against the
 * bodies, the grid, doors and thin walls and the spell walls until they stop.
 *
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {{ group: number, index: number, spellId: number, owner: number, team: number, x: number, y: number, z: number,
 *   vx: number, vy: number, vz: number, gravity: boolean, maxStep: number, rh: number, rv: number, ageMs: number,
 *   lifeMs: number, travelled: number, ethereal: boolean, ox: number, oy: number, oz: number, done: boolean }} Flight
 * @typedef {'player' | 'outside' | 'wall' | 'floor' | 'ceiling' | 'thin' | 'spellWall' | 'expired'} StopKind
 * @typedef {{ x: number, y: number, z: number, kind: StopKind, target?: number, wall?: number }} Stop
 * @typedef {{ id: number, x: number, y: number, z: number, half: number, height: number, dead?: boolean }} TargetBody
 * @typedef {{ group?: number, owner?: number, team?: number, x: number, y: number, z: number, eye: number,
 *   direction: number, pitch: number }} Launch
 */

const PART = 2;
const GRAVITY_PER_S2 = 256;
const BOLT_HALF = 2;
const found = emptyCell();
const span = new SegmentSpan();
/** @type {TargetBody[]} */
const near = [];

/** @param {number} value */
const finite = (value) => (Number.isFinite(value) ? value : 0);

const offset = { along: 0, side: 0, up: 0 };

/**
 * Where missile i of n stands against the spawn point, by the spell's `side_by_side` and
 * spacing c: along the aim, sideways and up, in a record the next call reuses.
 * @param {number} layout @param {number} i @param {number} n @param {number} c
 */
export function missileOffset(layout, i, n, c) {
  offset.along = 0;
  offset.side = 0;
  offset.up = 0;
  if (layout === 1) offset.side = i === 0 ? -c / 2 : i === 1 ? c / 2 : 0;
  else if (layout === 4) {
    if (i < 2) {
      offset.side = i === 0 ? -c / 2 : c / 2;
      offset.up = -c;
    }
  } else if (layout === 2) offset.up = (i - (n - 1) / 2) * c;
  else offset.along = (n - 1 - i) * c;
  return offset;
}

/**
 * The flights of one cast of a projectile spell (at most 256).
 * @param {Spell} spell
 * @param {Launch} launch
 * @returns {Flight[]}
 */
export function launchFlights(spell, { group = 0, owner = 0, team = 0, x, y, z, eye, direction, pitch }) {
  const f = directionVector(finite(direction), finite(pitch));
  const flat = Math.hypot(f.x, f.y) || 1;
  const a = f.x / flat;
  const o = f.y / flat;
  const sideX = o;
  const sideY = -a;
  const n = missileCount(spell);
  const c = clamp(spellField(spell, 'projectile_spacing'), -MOST_DISTANCE, MOST_DISTANCE);
  const reach = spellDistance(spell, 'cast_distance');
  const ox = finite(x);
  const oy = finite(y);
  const oz = finite(z) + finite(eye);
  const sx0 = ox + f.x * reach;
  const sy0 = oy + f.y * reach;
  const sz0 = oz + f.z * reach;
  const u = launchSpeed(spell) * MISSILE_SPEED_FACTOR;
  const layout = spellField(spell, 'side_by_side');
  const rh = Math.max(2, Math.min(spellField(spell, 'width'), 1024)) / 2;
  const rv = Math.max(2, Math.min(spellField(spell, 'tall'), 1024)) / 2;
  /** @type {Flight[]} */
  const flights = [];
  for (let i = 0; i < n; i++) {
    const { along, side, up } = missileOffset(layout, i, n, c);
    flights.push({
      group: group & 0xffff, index: i, spellId: spell.id, owner, team,
      x: sx0 + f.x * along + sideX * side, y: sy0 + f.y * along + sideY * side, z: sz0 + f.z * along + up,
      vx: f.x * u, vy: f.y * u, vz: f.z * u,
      gravity: spellField(spell, 'gravity') !== 0,
      maxStep: clamp(spellField(spell, 'max_step'), 0, 1024),
      rh, rv, ageMs: 0, lifeMs: flightLife(spell), travelled: 0, ethereal: Boolean(spell.ethereal),
      ox, oy, oz, done: false,
    });
  }
  return flights;
}

/**
 * Scales a flight's velocity to a speed (the server's), keeping its direction.
 * @param {Flight} flight @param {number} speed the spell's speed as the server gives it
 */
export function rescaleFlight(flight, speed) {
  const wanted = clamp(finite(speed), 1, MOST_SPEED) * MISSILE_SPEED_FACTOR;
  const now = Math.hypot(flight.vx, flight.vy, flight.vz);
  if (now <= 0) return;
  flight.vx *= wanted / now;
  flight.vy *= wanted / now;
  flight.vz *= wanted / now;
}

/** Whether a point lies in a body's box widened by (rh, rv). */
function insideBox(body, x, y, z, rh, rv) {
  return Math.abs(x - body.x) <= body.half + rh && Math.abs(y - body.y) <= body.half + rh && z >= body.z - rv && z <= body.z + body.height + rv;
}

/**
 * A missile that would already have burst between the caster's eye and its spawn point stops
 * there: one straight step from the eye to the spawn point against the bodies its box does not
 * already touch at the eye.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Flight} flight
 * @param {TargetBody[]} targets
 * @param {boolean} thinDoorsSolid
 * @returns {Stop | null}
 */
export function checkFromOrigin(arena, flight, targets, thinDoorsSolid) {
  if (flight.done) return null;
  const dx = flight.x - flight.ox;
  const dy = flight.y - flight.oy;
  const dz = flight.z - flight.oz;
  if (dx === 0 && dy === 0 && dz === 0) return null;
  const probe = {
    ...flight, x: flight.ox, y: flight.oy, z: flight.oz, vx: dx, vy: dy, vz: dz, gravity: false, ageMs: 0, lifeMs: 0, travelled: 0, done: false,
  };
  const free = targets.filter((body) => !insideBox(body, flight.ox, flight.oy, flight.oz, flight.rh, flight.rv));
  const stop = stepFlight(arena, probe, 1, free, thinDoorsSolid);
  if (!stop) return null;
  flight.x = stop.x;
  flight.y = stop.y;
  flight.z = stop.z;
  flight.done = true;
  return stop;
}

/**
 * One step of a flight by dt seconds; the flight advances, and a stop (when it stopped) is
 * answered with its place and kind.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Flight} flight
 * @param {number} dt seconds
 * @param {TargetBody[]} targets
 * @param {boolean} thinDoorsSolid
 * @returns {Stop | null}
 */
export function stepFlight(arena, flight, dt, targets, thinDoorsSolid) {
  if (flight.done) return null;
  const seconds = Math.max(0, finite(dt));
  flight.ageMs += seconds * 1000;
  const life = flight.lifeMs > 0 ? flight.lifeMs : DEFAULT_LIFE_MS;
  if (flight.gravity) flight.vz -= GRAVITY_PER_S2 * arena.physics.projectileGravity * seconds;
  flight.vx = clamp(finite(flight.vx), -MOST_SPEED * 2, MOST_SPEED * 2);
  flight.vy = clamp(finite(flight.vy), -MOST_SPEED * 2, MOST_SPEED * 2);
  flight.vz = clamp(finite(flight.vz), -MOST_SPEED * 2, MOST_SPEED * 2);
  const mx = flight.vx * seconds;
  const my = flight.vy * seconds;
  let mz = flight.vz * seconds;
  const length = Math.hypot(mx, my, mz);
  const k = Math.max(1, Math.ceil(length / PART));
  const { rh, rv } = flight;
  let bodies = targets;
  if (targets.length > 2) {
    near.length = 0;
    const widen = rh + 1;
    const x0 = Math.min(flight.x, flight.x + mx) - widen;
    const x1 = Math.max(flight.x, flight.x + mx) + widen;
    const y0 = Math.min(flight.y, flight.y + my) - widen;
    const y1 = Math.max(flight.y, flight.y + my) + widen;
    const z0 = Math.min(flight.z, flight.z + mz) - rv - 1;
    const z1 = Math.max(flight.z, flight.z + mz) + rv + 1;
    for (const body of targets) {
      if (body.x + body.half < x0 || body.x - body.half > x1 || body.y + body.half < y0 || body.y - body.half > y1) continue;
      if (body.z + body.height < z0 || body.z > z1) continue;
      near.push(body);
    }
    bodies = near;
  }
  const walls = arena.spellWalls;
  for (let part = 0; part < k; part++) {
    const px = mx / k;
    const py = my / k;
    const pz = mz / k;
    const sx = flight.x;
    const sy = flight.y;
    const sz = flight.z;
    let ex = sx + px;
    let ey = sy + py;
    let ez = sz + pz;
    let best = -1;
    /** @type {TargetBody | null} */
    let hit = null;
    for (let i = 0; i < bodies.length; i++) {
      const body = bodies[i];
      const t = boxEntry(span, body, sx, sy, sz, px, py, pz, rh, rv, rv);
      if (t < 0 || (hit && t >= best)) continue;
      const hz = sz + pz * t;
      if (!flight.ethereal && thinCrossing(arena, sx + px * t, sy + py * t, hz, body.x, body.y, hz, thinDoorsSolid) >= 0) continue;
      best = t;
      hit = body;
    }
    if (hit) return stopAt(flight, sx + px * best, sy + py * best, sz + pz * best, 'player', hit.id);
    if (flight.ethereal) {
      if (!arena.grid.inside(Math.floor(ex / CELL), Math.floor(ey / CELL))) return stopAt(flight, sx, sy, sz, 'outside');
    } else {
      if (flight.gravity) {
        const surface = arena.grid.surfaceAtHeight(ex, ey, ez - rv, 0, found);
        const floor = surface.floorH;
        const bottom = ez - rv;
        if (bottom - floor <= 1 && floor - bottom <= flight.maxStep + rv && floor < surface.ceilH) {
          ez = floor + 1 + rv;
          if (flight.maxStep === 0) return stopAt(flight, ex, ey, ez, 'floor');
          if (flight.vz < 0) {
            flight.vz = 0;
            mz = 0;
          }
        }
      }
      const kind = pointClass(arena, ex, ey, ez);
      if (kind) return stopAt(flight, sx, sy, sz, kind);
      if (thinCrossing(arena, sx, sy, sz, ex, ey, ez, thinDoorsSolid) >= 0) return stopAt(flight, sx, sy, sz, 'thin');
      if (walls && typeof walls.segment === 'function') {
        const entered = walls.segment(sx, sy, sz, ex, ey, ez);
        if (entered) return stopAt(flight, sx + (ex - sx) * entered.share, sy + (ey - sy) * entered.share, sz + (ez - sz) * entered.share, 'spellWall', undefined, entered.id);
      }
    }
    flight.travelled += Math.hypot(ex - sx, ey - sy, ez - sz);
    flight.x = ex;
    flight.y = ey;
    flight.z = ez;
  }
  if (flight.ageMs >= life) return stopAt(flight, flight.x, flight.y, flight.z, 'expired');
  return null;
}

/** @returns {Stop} */
function stopAt(flight, x, y, z, kind, target, wall) {
  flight.x = x;
  flight.y = y;
  flight.z = z;
  flight.done = true;
  /** @type {Stop} */
  const stop = { x, y, z, kind };
  if (target !== undefined) stop.target = target;
  if (wall !== undefined) stop.wall = wall;
  return stop;
}

/**
 * A bolt flies as a missile with a box of 2, no gravity, for `range` at its speed.
 * @param {Spell} spell
 * @param {{ group?: number, owner?: number, team?: number, from: { x: number, y: number, z: number }, direction: number,
 *   pitch: number, speed?: number }} cast
 * @returns {Flight}
 */
export function boltFlight(spell, { group = 0, owner = 0, team = 0, from, direction, pitch, speed = 0 }) {
  const u = boltSpeed(spell, finite(speed));
  const f = directionVector(finite(direction), finite(pitch));
  const range = spellReach(spell);
  return {
    group: group & 0xffff, index: 0, spellId: spell.id, owner, team,
    x: finite(from.x), y: finite(from.y), z: finite(from.z), vx: f.x * u, vy: f.y * u, vz: f.z * u,
    gravity: false, maxStep: 0, rh: BOLT_HALF, rv: BOLT_HALF, ageMs: 0,
    lifeMs: Math.max(1, (range / u) * 1000), travelled: 0, ethereal: Boolean(spell.ethereal),
    ox: finite(from.x), oy: finite(from.y), oz: finite(from.z), done: false,
  };
}

/**
 * The first stop of a straight ray from the eye over the range (the far end, "expired", when
 * nothing stops it) and its distance.
 * @param {import('./arena-world.js').Arena} arena
 * @param {{ x: number, y: number, z: number }} from
 * @param {number} direction @param {number} pitch degrees
 * @param {number} range
 * @param {TargetBody[]} targets
 * @param {{ rh?: number, rv?: number, thinDoorsSolid?: boolean, ethereal?: boolean }} [box]
 * @returns {Stop & { distance: number }}
 */
export function boltRay(arena, from, direction, pitch, range, targets, { rh = BOLT_HALF, rv = rh, thinDoorsSolid = true, ethereal = false } = {}) {
  const reach = clamp(finite(range), 0, MOST_DISTANCE);
  const f = directionVector(finite(direction), finite(pitch));
  const x = finite(from.x);
  const y = finite(from.y);
  const z = finite(from.z);
  /** @type {Flight} */
  const ray = {
    group: 0, index: 0, spellId: 0, owner: 0, team: 0, x, y, z, vx: f.x * reach, vy: f.y * reach, vz: f.z * reach,
    gravity: false, maxStep: 0, rh, rv, ageMs: 0, lifeMs: 1000, travelled: 0, ethereal, ox: x, oy: y, oz: z, done: false,
  };
  const stop = stepFlight(arena, ray, 1, targets, thinDoorsSolid) ?? { x: ray.x, y: ray.y, z: ray.z, kind: 'expired' };
  return { ...stop, distance: Math.min(reach, Math.hypot(stop.x - x, stop.y - y, stop.z - z)) };
}

