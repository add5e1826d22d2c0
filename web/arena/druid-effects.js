import { ArtBoards, NO_MASK } from './art-boards.js';
import { dropEnded, pushCapped } from './effect-lists.js';

/**
 * The Druid's effect art in the arena: overlays on bodies, decals on the floor and standing
 * sprites for its impacts, targeted spells, effects, signs and storms, added to the frame's
 * billboards. Only pictures: art that is not loaded is asked for once and nothing is drawn in
 * its place, so the ordinary spell visuals remain; an impact's burst is replaced only by art
 * that is ready. Every list is bounded, so the work per frame is.
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {import('./bard-effects.js').BardArt} DruidArt readiness, loads, frame counts and frame times of the art
 * @typedef {{ x: number, y: number, z: number }} Place
 * @typedef {{ id: number, x: number, y: number, z: number, dead: boolean }} Body
 * @typedef {{ id: number, spellId: number, x: number, y: number, z: number }} Sign
 * @typedef {object} DruidWorld what the controller reads of the arena each frame
 * @property {(id: number) => Place | null} placeOf a body's place as drawn
 * @property {() => Iterable<Body>} bodies the drawn bodies
 * @property {(a: number, b: number) => boolean} allies whether two players are on one side
 * @property {() => number} self the player's own id
 * @property {() => Iterable<Sign>} signs the runes standing in the arena
 * @property {() => Iterable<Sign & { x1: number, y1: number, x2: number, y2: number }>} walls the spell walls standing, by their
 *   middle and ends
 * @property {(body: number) => void} [briarTouched] told when a body pushes through a Briar Wall
 * @typedef {{ x: number, y: number, z: number }} Travel the direction a travelling piece of art moves in
 * @typedef {{ key: string, part: string, body: number, birth: number, until: number, loop: boolean, tag: string,
 *   small: boolean, travel: Travel | null }} Overlay
 * @typedef {{ key: string, part: string, x: number, y: number, z: number, size: number, birth: number, until: number, loop: boolean,
 *   alpha: number }} Mark
 * @typedef {{ key: string, part: string, x: number, y: number, z: number, height: number, birth: number, until: number, loop: boolean,
 *   travel: Travel | null }} Point
 * @typedef {{ kind: string, caster: number, x: number, y: number, z: number, radius: number, birth: number, until: number,
 *   floor: string, rain: string, touched: Map<number, number> }} Zone
 */

const LOOP = 'flight';
const ONCE = 'impact';
const SPARKS = 'sparks';
const LOOP_MS = 100;
const ONCE_MS = 70;
const ONCE_TAIL_MS = 50;
const OVERLAY_HEIGHT = 80;
const SMALL = 0.6;
const FOOT = 248 / 256;
const OVERLAY_BIAS = 4;
const GLOW = 31;
const FAINT = 0.6;
const MOST_OVERLAYS = 128;
const MOST_MARKS = 64;
const MOST_POINTS = 96;
const MOST_ZONES = 16;
const MOST_REMEMBERED = 256;
const WORLD = 0;
const BURNING = 13;
const ZONE_MS = 1500;
const ZONE_REACH = 8;
const TALL = 128;
const SPEED_REACH = 192;
const SINK_KEEP_MS = 650;
const DRAIN_EVERY_MS = 1000;
const HEX_QUIET_MS = 600;
const HEDGE_EVERY_MS = 900;
const BRIAR_EVERY_MS = 1000;
const STAG_REACH = 256;
const STAG_KEEP_MS = 600;

/** Storms by the spell of their cast, with the spells that keep them alive. */
const STORMS = new Map([
  [432, { kind: 'quagmire', radius: 160, relays: [432, 433], art: ['dr-quagmire-mud', 'dr-quagmire-sink'] }],
  [437, { kind: 'spores', radius: 144, relays: [437, 438], art: ['dr-spore-cloud', 'dr-spore-drain'] }],
  [455, { kind: 'briarstorm', radius: 192, relays: [455, 456], art: ['dr-briarstorm-ring', 'dr-briarstorm-rain'] }],
  [415, { kind: 'thornstorm', radius: 128, relays: [415, 416], art: ['dr-thornstorm-ring', 'dr-thornstorm-rain'] }],
  [472, { kind: 'thornstorm', radius: 128, relays: [472, 473], art: ['dr-thornstorm-ring', 'dr-thornstorm-rain'] }],
]);
const RELAYS = new Map([...STORMS.values()].flatMap((storm) => storm.relays.map((relay) => [relay, storm.kind])));
/** The five rain sprites of a Thornstorm, as fractions of its radius, each 170 ms later in its loop. */
const THORN_RAIN = [[0, 0], [0.55, 0.2], [-0.5, 0.35], [0.15, -0.6], [-0.35, -0.45]];
const RAIN_LAG_MS = 170;

/** Floor marks of impacts: spell → key, size, drop below the point, whether they replace the burst. */
const IMPACT_MARKS = new Map([
  [401, { key: 'dr-snare-area', size: 192, drop: 0, replaces: false }],
  [420, { key: 'dr-entangle-area', size: 384, drop: 0, replaces: false }],
  [430, { key: 'dr-guardian-slam', size: 256, drop: 8, replaces: true }],
  [463, { key: 'dr-colossus-slam', size: 320, drop: 8, replaces: true }],
  [449, { key: 'dr-upheaval', size: 384, drop: 0, replaces: false }],
  [458, { key: 'dr-worldroot', size: 576, drop: 0, replaces: false }],
]);
const VINES = 409;
const ENTANGLE = 420;
const LASH = 443;

/** Roots of targeted spells: key, time, and the cast flash first. */
const ROOTS = new Map([
  [401, { key: 'dr-snare-root', ms: 1500 }], [402, { key: 'dr-snare-root', ms: 1500 }],
  [420, { key: 'dr-entangle-root', ms: 2000 }], [421, { key: 'dr-entangle-root', ms: 2000 }],
  [458, { key: 'dr-worldroot-root', ms: 2500 }], [459, { key: 'dr-worldroot-root', ms: 2500 }],
  [439, { key: 'dr-bind-root', ms: 3000, cast: 'dr-bind-cast' }],
]);
/** Other targeted spells: a cast flash, then an overlay for a time (tagged). */
const TARGETED = new Map([
  [407, { cast: 'dr-bark-cast', key: 'dr-bark-overlay', ms: 12000, tag: '' }],
  [468, { cast: 'dr-thorn-cast', key: 'dr-thorn-overlay', ms: 12000, tag: 'thorns' }],
  [424, { cast: '', key: 'dr-swarm-cloud', ms: 5000, tag: '' }],
  [446, { cast: 'dr-hex-cast', key: 'dr-hex-mark', ms: 8000, tag: '' }],
]);
const HEX = 446;
const HEX_STING = 448;
const REGROWTH_PULSE = 418;
const REGROWTH = 417;
/** The summons' flashes at the caster, by the effect's spell. */
const SUMMONS = new Map([
  [406, 'dr-summon-wolf'], [414, 'dr-summon-guardian'], [434, 'dr-summon-bear'], [445, 'dr-summon-pack'], [452, 'dr-summon-stag'],
  [462, 'dr-summon-colossus'],
]);
const SUMMON_HEIGHT = 128;
const STAG = 'stag';
const COLOSSUS = 'colossus';
/** The forms that act around their player while they last. */
const FORMS = new Map([[452, { kind: STAG, ms: 20000 }], [462, { kind: COLOSSUS, ms: 25000 }]]);
const COLOSSUS_AURA = 384;
/** The rings of the Druid's signs: key, size, drawn at 0.6 opacity. */
const RINGS = new Map([
  [405, { key: 'dr-grove-ring', size: 256, reach: 128 }],
  [426, { key: 'dr-overgrowth', size: 512, reach: 256 }],
  [442, { key: 'dr-sacred-ring', size: 384, reach: 192 + 16 }],
]);
const OVERGROWTH = 426;
const SACRED_GROVE = 442;
const LIVING_WALL = 412;
const LIVING_WALL_REACH = 96 + 16;
const BRIAR_WALL = 404;
const RAMPART = 444;
/** The druid walls' own art, by their spell. */
const WALL_ART = new Map([[BRIAR_WALL, 'dr-wall-briar'], [LIVING_WALL, 'dr-wall-hedge'], [RAMPART, 'dr-wall-rampart']]);

/** The flat direction from one place towards another, or none when they stand together. @param {Place} from @param {Place} to */
function towards(from, to) {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const length = Math.hypot(dx, dy);
  return length > 0 ? { x: dx / length, y: dy / length, z: 0 } : null;
}

/** @param {unknown} value */
const finite = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** The point of a wall's middle line nearest to a place, in one record every call reuses. */
const nearest = { x: 0, y: 0, z: 0 };

/** @param {Place} p @param {{ x1: number, y1: number, x2: number, y2: number }} w */
function nearestOnWall(p, w) {
  const dx = w.x2 - w.x1;
  const dy = w.y2 - w.y1;
  const length2 = dx * dx + dy * dy;
  const t = length2 > 0 ? Math.max(0, Math.min(1, ((p.x - w.x1) * dx + (p.y - w.y1) * dy) / length2)) : 0;
  nearest.x = w.x1 + dx * t;
  nearest.y = w.y1 + dy * t;
  return nearest;
}

/** The distance from a point to a wall's middle line, in x and y. @param {Place} p @param {{ x1: number, y1: number, x2: number, y2: number }} w */
function wallGap(p, w) {
  const at = nearestOnWall(p, w);
  return Math.hypot(p.x - at.x, p.y - at.y);
}

/** The flat direction away from a wall at a point; across the wall on its middle line. @param {Place} p @param {{ x1: number, y1: number, x2: number, y2: number }} w */
function awayFrom(p, w) {
  const away = towards(nearestOnWall(p, w), p);
  const length = Math.hypot(w.x2 - w.x1, w.y2 - w.y1);
  if (away || !(length > 0)) return away;
  return { x: -(w.y2 - w.y1) / length, y: (w.x2 - w.x1) / length, z: 0 };
}

export class DruidEffects {
  /** @type {Overlay[]} */
  overlays = [];
  /** @type {Mark[]} */
  marks = [];
  /** @type {Point[]} */
  points = [];
  /** @type {Zone[]} */
  zones = [];
  /** @type {Map<number, number>} the last hex per body */
  hexes = new Map();
  /** @type {Map<number, number>} the last regrowth per living wall */
  regrown = new Map();
  /** @type {Map<number, number>} the last briar touch per body */
  briarTouches = new Map();
  /** @type {Map<number, { kind: string, birth: number, until: number }>} the stags and colossi by player */
  forms = new Map();
  /** @type {Map<number, { at: Place, shownFrom: number }>} the Overgrowths standing, for their start and end */
  #overgrowths = new Map();
  /** @type {Set<number>} the ramparts whose rise was shown */
  #risen = new Set();
  /** @type {{ key: string, part: string }[]} the skin records of the wall faces, by their place in the list */
  #wallSkins = [];

  /**
   * @param {DruidArt} art @param {DruidWorld} world
   * @param {import('./art-boards.js').FloorMasks | null} [masks] the floor masks its decals lie on
   */
  constructor(art, world, masks = null) {
    this.art = art;
    this.world = world;
    this.boards = new ArtBoards(art, masks);
  }

  /** @param {string} key @param {string} part */
  drawable(key, part) {
    return this.boards.drawable(key, part);
  }

  /** The life of one-shot art. @param {string} key @param {string} part */
  #onceMs(key, part) {
    return Math.max(1, this.art.frames(key, part)) * ONCE_MS + ONCE_TAIL_MS;
  }

  /**
   * An overlay on a body, never on the player himself; nothing while its art is not ready.
   * @param {string} key @param {number} body @param {number} now @param {number} ms 0 for one-shot art
   * @param {{ tag?: string, small?: boolean, travel?: Travel | null }} [how]
   */
  #overlay(key, body, now, ms, { tag = '', small = false, travel = null } = {}) {
    const part = ms > 0 ? LOOP : ONCE;
    if (body === this.world.self() || body <= 0 || !this.drawable(key, part)) return false;
    pushCapped(this.overlays, { key, part, body, birth: now, until: now + (ms > 0 ? ms : this.#onceMs(key, part)), loop: ms > 0, tag, small, travel }, MOST_OVERLAYS);
    return true;
  }

  /**
   * @param {string} key @param {Place} at @param {number} size @param {number} now @param {number} ms 0 for one-shot art
   * @param {number} [alpha] @param {string} [part]
   */
  #mark(key, at, size, now, ms, alpha = 1, part = ms > 0 ? LOOP : ONCE) {
    if (!this.drawable(key, part)) return false;
    pushCapped(this.marks, { key, part, x: at.x, y: at.y, z: at.z, size, birth: now, until: now + (ms > 0 ? ms : this.#onceMs(key, part)), loop: ms > 0, alpha }, MOST_MARKS);
    return true;
  }

  /** @param {string} key @param {Place} at @param {number} height @param {number} now @param {Travel | null} [travel] */
  #point(key, at, height, now, travel = null) {
    if (!this.drawable(key, ONCE)) return false;
    pushCapped(this.points, { key, part: ONCE, x: at.x, y: at.y, z: at.z, height, birth: now, until: now + this.#onceMs(key, ONCE), loop: false, travel }, MOST_POINTS);
    return true;
  }

  /** Ends a body's overlays of a key or tag. @param {number} body @param {(overlay: Overlay) => boolean} which */
  #end(body, which) {
    let kept = 0;
    let ended = false;
    for (const overlay of this.overlays) {
      if (overlay.body === body && which(overlay)) ended = true;
      else this.overlays[kept++] = overlay;
    }
    this.overlays.length = kept;
    return ended;
  }

  /**
   * A combat impact.
   * @param {{ casterId: number, spellId: number, x: number, y: number, z: number, targetId: number }} event
   * @param {number} now
   * @returns {boolean} whether its art replaces the ordinary burst
   */
  impact(event, now) {
    const spell = finite(event.spellId);
    const caster = finite(event.casterId);
    const target = finite(event.targetId);
    const at = { x: finite(event.x), y: finite(event.y), z: finite(event.z) };
    if (spell === BURNING && caster === WORLD && target > 0) {
      this.#end(target, (overlay) => overlay.tag === 'thorns');
      if (!this.drawable('dr-vines-break', ONCE)) return false;
      this.#end(target, (overlay) => overlay.key === 'dr-vines-overlay');
      return this.#overlay('dr-vines-break', target, now, 0);
    }
    const relayed = RELAYS.get(spell);
    if (relayed) {
      for (const zone of this.zones) {
        if (zone.kind !== relayed || zone.caster !== caster || now >= zone.until) continue;
        if (Math.hypot(at.x - zone.x, at.y - zone.y) > zone.radius + ZONE_REACH) continue;
        zone.until = now + ZONE_MS;
        return true;
      }
    }
    if (spell === VINES && target > 0) this.#overlay('dr-vines-overlay', target, now, 4000);
    if (spell === LASH && target > 0) {
      const from = this.world.placeOf(caster);
      const to = this.world.placeOf(target);
      this.#overlay('dr-lash-yank', target, now, 0, { travel: from && to ? towards(from, to) : null });
    }
    const mark = IMPACT_MARKS.get(spell);
    let replaced = false;
    if (mark) {
      const laid = this.#mark(mark.key, { x: at.x, y: at.y, z: at.z - mark.drop }, mark.size, now, 0);
      replaced = laid && mark.replaces;
    }
    if (spell === ENTANGLE) {
      for (const body of this.world.bodies()) {
        if (body.dead || !this.world.allies(body.id, caster)) continue;
        if (Math.hypot(body.x - at.x, body.y - at.y) <= SPEED_REACH && Math.abs(body.z - at.z) <= TALL) this.#overlay('dr-entangle-speed', body.id, now, 2000);
      }
    }
    const storm = STORMS.get(spell);
    if (storm && this.zones.length < MOST_ZONES && storm.art.every((key) => this.drawable(key, LOOP))) {
      const [floor, rain] = storm.art;
      this.zones.push({ kind: storm.kind, caster, x: at.x, y: at.y, z: at.z, radius: storm.radius, birth: now, until: now + ZONE_MS, floor, rain, touched: new Map() });
    }
    return replaced;
  }

  /**
   * A targeted cast that landed (not resisted).
   * @param {{ id: number, spellId: number, targetId: number, resisted?: boolean }} event @param {number} now
   */
  targeted(event, now) {
    if (event.resisted) return;
    const spell = finite(event.spellId);
    const target = finite(event.targetId);
    const root = ROOTS.get(spell);
    if (root) {
      if (root.cast) this.#overlay(root.cast, target, now, 0);
      this.#overlay(root.key, target, now, root.ms, { tag: 'root' });
      return;
    }
    const other = TARGETED.get(spell);
    if (other) {
      if (other.cast) this.#overlay(other.cast, target, now, 0);
      this.#overlay(other.key, target, now, other.ms, { tag: other.tag });
      if (spell === HEX) this.#remember(this.hexes, target, now);
      return;
    }
    if (spell === HEX_STING) {
      if (now - (this.hexes.get(target) ?? -Infinity) >= HEX_QUIET_MS) this.#overlay('dr-hex-sting', target, now, 0);
      return;
    }
    if (spell === REGROWTH_PULSE) this.mend(target, now);
  }

  /** @param {Map<number, number>} times @param {number} key @param {number} now */
  #remember(times, key, now) {
    times.delete(key);
    times.set(key, now);
    if (times.size > MOST_REMEMBERED) times.delete(/** @type {number} */ (times.keys().next().value));
  }

  /** Mending a body: the motes of the grove it stands in, else its roots end. @param {number} body @param {number} now */
  mend(body, now) {
    const at = this.world.placeOf(body);
    if (!at) return;
    let grove = null;
    for (const sign of this.world.signs()) {
      const ring = RINGS.get(sign.spellId);
      if (!ring || Math.hypot(at.x - sign.x, at.y - sign.y) > ring.reach || Math.abs(at.z - sign.z) > TALL) continue;
      if (sign.spellId === SACRED_GROVE || !grove) grove = sign.spellId;
    }
    if (grove === SACRED_GROVE) {
      this.#overlay('dr-sacred-motes', body, now, 1700, { small: true });
      if (this.#end(body, (overlay) => overlay.tag === 'root')) this.#overlay('dr-sacred-cleanse', body, now, 0);
      return;
    }
    for (const wall of this.world.walls()) {
      if (wall.spellId !== LIVING_WALL || wallGap(at, wall) > LIVING_WALL_REACH) continue;
      if (now - (this.regrown.get(wall.id) ?? -Infinity) >= HEDGE_EVERY_MS) {
        this.#remember(this.regrown, wall.id, now);
        this.#point('dr-hedge-regrow', { x: (wall.x1 + wall.x2) / 2, y: (wall.y1 + wall.y2) / 2, z: wall.z }, OVERLAY_HEIGHT, now);
      }
      this.#overlay('dr-grove-motes', body, now, 2200, { small: true });
      return;
    }
    if (grove !== null) {
      this.#overlay('dr-grove-motes', body, now, grove === OVERGROWTH ? 1200 : 1450, { small: true });
      return;
    }
    this.#end(body, (overlay) => overlay.tag === 'root');
    this.#overlay('dr-regrowth-overlay', body, now, 1150);
  }

  /**
   * An effect cast on a player: the summons' flashes, Regrowth's pulse.
   * @param {{ id: number, spellId: number }} event @param {number} now
   * @returns {boolean} whether its art took the effect over
   */
  effect(event, now) {
    const spell = finite(event.spellId);
    const at = this.world.placeOf(finite(event.id));
    if (!at) return false;
    const summon = SUMMONS.get(spell);
    const form = FORMS.get(spell);
    if (form && (this.forms.has(finite(event.id)) || this.forms.size < MOST_REMEMBERED)) this.forms.set(finite(event.id), { kind: form.kind, birth: now, until: now + form.ms });
    if (summon) return this.#point(summon, at, SUMMON_HEIGHT, now);
    if (spell === REGROWTH) return this.#mark('dr-regrowth-pulse', at, 384, now, 0, FAINT);
    return false;
  }

  /** A player left: what stood on him goes. @param {number} id */
  forget(id) {
    this.#end(id, () => true);
    this.hexes.delete(id);
    this.briarTouches.delete(id);
    this.forms.delete(id);
  }

  /**
   * One frame: the storms touch the bodies inside them, briar walls scratch who touches them,
   * and what ended goes.
   * @param {number} now
   */
  update(now) {
    let kept = 0;
    for (const zone of this.zones) if (now < zone.until) this.zones[kept++] = zone;
    this.zones.length = kept;
    for (const zone of this.zones) {
      if (zone.kind !== 'quagmire' && zone.kind !== 'spores') continue;
      for (const body of this.world.bodies()) {
        if (body.dead || this.world.allies(body.id, zone.caster)) continue;
        if (Math.hypot(body.x - zone.x, body.y - zone.y) > zone.radius || Math.abs(body.z - zone.z) > TALL) continue;
        if (zone.kind === 'quagmire') this.#sink(body.id, now);
        else if (now - (zone.touched.get(body.id) ?? -Infinity) >= DRAIN_EVERY_MS) {
          zone.touched.set(body.id, now);
          this.#overlay('dr-spore-drain', body.id, now, 0);
        }
      }
    }
    this.#starts(now);
    this.#briars(now);
    this.#forms(now);
    dropEnded(this.overlays, now);
    dropEnded(this.marks, now);
    dropEnded(this.points, now);
  }

  /** @param {number} body @param {number} now */
  #sink(body, now) {
    for (const overlay of this.overlays) {
      if (overlay.body === body && overlay.key === 'dr-quagmire-sink') {
        overlay.until = now + SINK_KEEP_MS;
        return;
      }
    }
    this.#overlay('dr-quagmire-sink', body, now, SINK_KEEP_MS);
  }

  /** @param {number} now */
  #briars(now) {
    for (const wall of this.world.walls()) {
      if (wall.spellId !== BRIAR_WALL) continue;
      for (const body of this.world.bodies()) {
        if (body.dead || wallGap(body, wall) > 24 || body.z < wall.z - 32 || body.z > wall.z + 96) continue;
        if (now - (this.briarTouches.get(body.id) ?? -Infinity) < BRIAR_EVERY_MS) continue;
        this.#remember(this.briarTouches, body.id, now);
        this.world.briarTouched?.(body.id);
        this.#point('dr-briar-touch', body, OVERLAY_HEIGHT, now, awayFrom(body, wall));
      }
    }
  }

  /** The stag's speed on the living teammates near a stag; forms that ended go. @param {number} now */
  #forms(now) {
    for (const [id, form] of this.forms) {
      if (now >= form.until) {
        this.forms.delete(id);
        continue;
      }
      if (form.kind !== STAG) continue;
      const stag = this.world.placeOf(id);
      if (!stag) continue;
      for (const body of this.world.bodies()) {
        if (body.dead || body.id === id || !this.world.allies(body.id, id)) continue;
        if (Math.hypot(body.x - stag.x, body.y - stag.y) > STAG_REACH) continue;
        if (!this.#extend(body.id, 'dr-stag-speed', now + STAG_KEEP_MS)) this.#overlay('dr-stag-speed', body.id, now, STAG_KEEP_MS);
      }
    }
  }

  /** @param {number} body @param {string} key @param {number} until */
  #extend(body, key, until) {
    for (const overlay of this.overlays) {
      if (overlay.body !== body || overlay.key !== key) continue;
      overlay.until = Math.max(overlay.until, until);
      return true;
    }
    return false;
  }

  /**
   * The druid walls' faces dressed in their own looping art while it is ready (it is asked
   * for once otherwise); every other face keeps its own art. Changes the faces in place.
   * @template {{ spellId: number, bornAt: number, skin: { key: string, part: string } | null, step: number }} Face
   * @param {Face[]} faces @param {number} now
   * @returns {Face[]}
   */
  wallArt(faces, now) {
    for (let i = 0; i < faces.length; i++) {
      const face = faces[i];
      const key = WALL_ART.get(face.spellId);
      if (!key || !this.drawable(key, LOOP)) {
        face.skin = null;
        continue;
      }
      const skin = this.#wallSkins[i] ?? (this.#wallSkins[i] = { key: '', part: LOOP });
      skin.key = key;
      face.skin = skin;
      face.step = Math.floor(Math.max(0, now - face.bornAt) / LOOP_MS);
    }
    return faces;
  }

  /**
   * Adds this frame's druid art to `out`.
   * @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {number} now
   */
  billboards(out, pool, now) {
    this.boards.reset(now);
    for (const overlay of this.overlays) {
      if (now >= overlay.until) continue;
      const at = this.world.placeOf(overlay.body);
      if (!at) continue;
      const height = overlay.small ? OVERLAY_HEIGHT * SMALL : OVERLAY_HEIGHT;
      const board = this.#sprite(out, pool, overlay.key, overlay.part, at.x, at.y, at.z - height * (1 - FOOT), height, this.#frame(overlay, now));
      board.depthBias = OVERLAY_BIAS;
      board.travel = overlay.travel;
    }
    for (const point of this.points) {
      if (now >= point.until) continue;
      this.#sprite(out, pool, point.key, point.part, point.x, point.y, point.z, point.height, this.#frame(point, now)).travel = point.travel;
    }
    for (const mark of this.marks) {
      if (now < mark.until) this.boards.decal(out, pool, mark.key, mark.part, mark, mark.size, this.#frame(mark, now), mark.alpha);
    }
    this.#signs(out, pool, now);
    for (const zone of this.zones) this.#zone(out, pool, zone, now);
    for (const [id, form] of this.forms) {
      const at = form.kind === COLOSSUS && now < form.until ? this.world.placeOf(id) : null;
      if (at && this.drawable('dr-colossus-aura', LOOP)) this.boards.decal(out, pool, 'dr-colossus-aura', LOOP, at, COLOSSUS_AURA, this.#loop('dr-colossus-aura', now - form.birth), FAINT, NO_MASK);
    }
  }

  /** The rings of the Druid's signs; an Overgrowth's loop after its start. @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {number} now */
  #signs(out, pool, now) {
    for (const sign of this.world.signs()) {
      const ring = RINGS.get(sign.spellId);
      if (!ring || now < (this.#overgrowths.get(sign.id)?.shownFrom ?? -Infinity) || !this.drawable(ring.key, LOOP)) continue;
      this.boards.decal(out, pool, ring.key, LOOP, sign, ring.size, Math.floor(now / LOOP_MS) % Math.max(1, this.art.frames(ring.key, LOOP)), FAINT);
    }
  }

  /** An Overgrowth starts with its "impact" part and ends with its "sparks"; a rampart shows its rise. @param {number} now */
  #starts(now) {
    const standing = this.#standing;
    standing.clear();
    for (const sign of this.world.signs()) {
      if (sign.spellId !== OVERGROWTH) continue;
      standing.add(sign.id);
      if (this.#overgrowths.has(sign.id) || this.#overgrowths.size >= MOST_REMEMBERED) continue;
      const started = this.#mark('dr-overgrowth', sign, 512, now, 0, FAINT);
      this.#overgrowths.set(sign.id, { at: { x: sign.x, y: sign.y, z: sign.z }, shownFrom: started ? now + this.#onceMs('dr-overgrowth', ONCE) : now });
    }
    for (const [id, overgrowth] of this.#overgrowths) {
      if (standing.has(id)) continue;
      this.#overgrowths.delete(id);
      this.#mark('dr-overgrowth', overgrowth.at, 512, now, 0, FAINT, SPARKS);
    }
    for (const wall of this.world.walls()) {
      if (wall.spellId !== RAMPART || this.#risen.has(wall.id)) continue;
      if (this.#risen.size >= MOST_REMEMBERED) this.#risen.delete(/** @type {number} */ (this.#risen.values().next().value));
      this.#risen.add(wall.id);
      this.#point('dr-rampart-rise', wall, OVERLAY_HEIGHT, now);
    }
  }

  /** @type {Set<number>} */
  #standing = new Set();

  /** @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {Zone} zone @param {number} now */
  #zone(out, pool, zone, now) {
    const { floor, rain } = zone;
    const age = now - zone.birth;
    if (zone.kind === 'spores') {
      this.#sprite(out, pool, floor, LOOP, zone.x, zone.y, zone.z, zone.radius * 2, this.#loop(floor, age));
      return;
    }
    this.boards.decal(out, pool, floor, LOOP, zone, zone.radius * 2, this.#loop(floor, age), 1);
    if (zone.kind === 'briarstorm') this.#sprite(out, pool, rain, LOOP, zone.x, zone.y, zone.z, OVERLAY_HEIGHT * 2, this.#loop(rain, age));
    if (zone.kind !== 'thornstorm') return;
    for (let i = 0; i < THORN_RAIN.length; i++) {
      const [dx, dy] = THORN_RAIN[i];
      this.#sprite(out, pool, rain, LOOP, zone.x + dx * zone.radius, zone.y + dy * zone.radius, zone.z, OVERLAY_HEIGHT, this.#loop(rain, age - i * RAIN_LAG_MS));
    }
  }

  /**
   * A frame of the Druid's art standing on its own, glowing fully.
   * @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {string} key @param {string} part
   * @param {number} x @param {number} y @param {number} z @param {number} height @param {number} frame
   */
  #sprite(out, pool, key, part, x, y, z, height, frame) {
    const board = this.boards.sprite(out, pool, key, part, x, y, z, height, frame);
    board.glow = GLOW;
    return board;
  }

  /** A looping piece's frame at an age. @param {string} key @param {number} age */
  #loop(key, age) {
    return Math.floor(Math.max(0, age) / LOOP_MS) % Math.max(1, this.art.frames(key, LOOP));
  }

  /** @param {{ part: string, birth: number, loop: boolean, key: string }} piece @param {number} now */
  #frame(piece, now) {
    const frameMs = piece.part === LOOP ? LOOP_MS : ONCE_MS;
    const frames = Math.max(1, this.art.frames(piece.key, piece.part));
    const step = Math.floor(Math.max(0, now - piece.birth) / frameMs);
    return piece.loop ? step % frames : Math.min(frames - 1, step);
  }
}
