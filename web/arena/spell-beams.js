import { directionVector } from './facing.js';
import { boltFlight } from './spell-flight.js';
import { HOMING_STEP_S, homingTurn, leadPoint } from './spell-homing.js';
import { MOST_DISTANCE, clamp, directionOf, spellDistance, spellField } from './spell-numbers.js';

/**
 * A bolt's beam: a path from the caster's eye that sinks to the spell's height over its
 * length (or the recorded path of a homing bolt), with segments placed as the front reaches
 * them. The server's stop sets where it ends.
 *
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {{ at: number, number: number, bornAt: number, diesAt: number, alive: boolean }} Segment
 * @typedef {{ x: number, y: number, z: number, s: number }} PathPoint
 */

/** A beam keeps at most this many segments. */
export const MOST_SEGMENTS = 48;
/** A beam goes at the latest this long after its birth. */
export const BEAM_LIFE_MS = 10000;

export class Beam {
  /**
   * @param {{ key: string, spell: Spell, caster: number, from: { x: number, y: number, z: number }, direction: number,
   *   pitch: number, speed: number, length: number, bornAt: number, eyeHeight: number, predicted?: boolean }} start
   */
  constructor({ key, spell, caster, from, direction, pitch, speed, length, bornAt, eyeHeight, predicted = false }) {
    this.key = key;
    this.spell = spell;
    this.caster = caster;
    this.from = { x: from.x, y: from.y, z: from.z };
    this.speed = clamp(speed, 1, 65535);
    this.length = clamp(Number.isFinite(length) ? length : 0, 0, MOST_DISTANCE);
    this.bornAt = bornAt;
    this.predicted = predicted;
    this.drop = spellField(spell, 'elevation') - eyeHeight;
    this.spacing = Math.max(4, spellField(spell, 'object_spacing') || 16, this.length / MOST_SEGMENTS);
    this.nextAt = spellDistance(spell, 'cast_distance') + this.spacing;
    this.lifeMs = Math.max(150, spellField(spell, 'duration_timer') || 300);
    /** @type {number | null} where the server stopped it */
    this.end = null;
    this.onBody = false;
    /** @type {Segment[]} */
    this.segments = [];
    this.placed = 0;
    this.landed = false;
    /** @type {PathPoint[] | null} */
    this.path = null;
    this.aim(direction, pitch);
  }

  /** Points the beam along a direction and pitch. @param {number} direction @param {number} pitch */
  aim(direction, pitch) {
    const u = directionVector(direction, pitch);
    this.ux = u.x;
    this.uy = u.y;
    this.uz = u.z;
    this.facing = directionOf(u.x, u.y);
  }

  /** How far the front has come. @param {number} now */
  front(now) {
    return (this.speed * Math.max(0, now - this.bornAt)) / 1000;
  }

  /** Where the beam ends now: the server's stop, else its full length. */
  reach() {
    return this.end ?? this.length;
  }

  /**
   * The point at a distance along the beam, in `out`.
   * @param {number} distance @param {{ x: number, y: number, z: number }} out
   */
  pointAt(distance, out) {
    const sink = this.length > 0 ? (this.drop * Math.min(distance, this.length)) / this.length : 0;
    const path = this.path;
    if (path && path.length > 1) {
      let i = 1;
      while (i < path.length - 1 && path[i].s < distance) i++;
      const a = path[i - 1];
      const b = path[i];
      const t = b.s > a.s ? clamp((distance - a.s) / (b.s - a.s), 0, 1) : 0;
      out.x = a.x + (b.x - a.x) * t;
      out.y = a.y + (b.y - a.y) * t;
      out.z = a.z + (b.z - a.z) * t + sink;
      return out;
    }
    out.x = this.from.x + this.ux * distance;
    out.y = this.from.y + this.uy * distance;
    out.z = this.from.z + this.uz * distance + sink;
    return out;
  }

  /**
   * The server's stop: the distance along the beam nearest the stop point becomes its end,
   * segments beyond it go.
   * @param {{ x: number, y: number, z: number }} point @param {boolean} onBody
   */
  stopAt(point, onBody) {
    let best = 0;
    const path = this.path;
    if (path && path.length > 1) {
      let nearest = Infinity;
      for (let i = 1; i < path.length; i++) {
        const a = path[i - 1];
        const b = path[i];
        const dx = b.x - a.x;
        const dy = b.y - a.y;
        const dz = b.z - a.z;
        const lengthSquared = dx * dx + dy * dy + dz * dz;
        const t = lengthSquared > 0 ? clamp(((point.x - a.x) * dx + (point.y - a.y) * dy + (point.z - a.z) * dz) / lengthSquared, 0, 1) : 0;
        const gap = Math.hypot(a.x + dx * t - point.x, a.y + dy * t - point.y, a.z + dz * t - point.z);
        if (gap < nearest) {
          nearest = gap;
          best = a.s + (b.s - a.s) * t;
        }
      }
    } else {
      best = (point.x - this.from.x) * this.ux + (point.y - this.from.y) * this.uy + (point.z - this.from.z) * this.uz;
    }
    this.end = clamp(Number.isFinite(best) ? best : 0, 0, Math.max(this.length, 0));
    this.onBody = onBody;
    this.segments = this.segments.filter((segment) => segment.at <= /** @type {number} */ (this.end));
  }

  /**
   * Records the path of a homing bolt: steps of 0.033 s that turn towards the target's
   * predicted place, until the length is covered or the beam's 10-second life is over.
   * @param {import('./arena-world.js').Arena} arena
   * @param {() => (import('./spell-homing.js').MovingBody | null)} target
   * @param {{ coneDeg: number, turnDegS: number }} homing
   */
  home(arena, target, homing) {
    const flight = boltFlight(this.spell, {
      from: this.from, direction: this.facing, pitch: (Math.asin(clamp(this.uz, -1, 1)) * 180) / Math.PI, speed: this.speed,
    });
    /** @type {PathPoint[]} */
    const path = [{ x: flight.x, y: flight.y, z: flight.z, s: 0 }];
    let s = 0;
    for (let t = 0; s < this.length && t < BEAM_LIFE_MS / 1000; t += HOMING_STEP_S) {
      const body = target();
      if (body) homingTurn(arena, flight, leadPoint(body, flight, this.speed), HOMING_STEP_S, homing);
      flight.x += flight.vx * HOMING_STEP_S;
      flight.y += flight.vy * HOMING_STEP_S;
      flight.z += flight.vz * HOMING_STEP_S;
      s += this.speed * HOMING_STEP_S;
      path.push({ x: flight.x, y: flight.y, z: flight.z, s });
    }
    this.path = path;
  }
}
