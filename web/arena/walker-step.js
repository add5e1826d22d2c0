import { emptyCell } from './grid-map.js';
import { bodyHeight, queryPlace, radiusOf, roomToStand, waterSlowness } from './floor-query.js';
import { LADDER_KIND, MOVE } from './movement-constants.js';
import { finiteOr, statBonus } from './movement-modifiers.js';
import { walkInto } from './stepping-walk.js';

/**
 * One frame of the own body's movement: intent to displacement, the horizontal move in
 * sub-steps with sliding, the vertical move, the push off ledges and crouching by itself.
 *
 * @typedef {{ x: number, y: number, z: number, vz: number, grounded: boolean, peak: number, air: boolean,
 *   ladder: number | null }} Body
 * @typedef {{ body: Body, gait: { forward: number }, crouching: boolean }} Walker
 * @typedef {{ forward?: boolean, back?: boolean, left?: boolean, right?: boolean, fast?: boolean, jump?: boolean,
 *   down?: boolean }} MoveInput
 * @typedef {{ agility?: number, mods?: import('./movement-modifiers.js').Modifiers, canRun?: boolean,
 *   opts?: import('./floor-query.js').StepOptions, launch?: number }} WalkerOptions
 */

/** A living player at strength 80 without effects. */
export const PLAIN_MODIFIERS = Object.freeze({ speed: 1, jump: 159, fly: 0, ghost: false, levitate: false, leap: 0, launch: 0, glide: 0 });
const DEFAULT_OPTS = Object.freeze({ radius: MOVE.radius, snapDown: true, autoCrouch: true });
const SAME = 0.000001;
const found = { floor: 0, ceil: 0 };
const scratchCell = emptyCell();

/**
 * @param {import('./arena-world.js').Arena} arena
 * @param {Walker} walker
 * @param {MoveInput} input
 * @param {number} yaw
 * @param {number} dt seconds
 * @param {WalkerOptions} [options]
 * @returns {{ walker: Walker, jumped: boolean, launched: boolean, fell: number, running: boolean }}
 */
export function walkerStep(arena, walker, input, yaw, dt, options = {}) {
  const mods = options.mods ?? PLAIN_MODIFIERS;
  const agility = finiteOr(options.agility, 80);
  const canRun = options.canRun ?? true;
  const opts = options.opts ? { ...DEFAULT_OPTS, ...options.opts } : DEFAULT_OPTS;
  const seconds = Math.max(0, finiteOr(dt, 0));
  const facing = finiteOr(yaw, 0);
  const body = { ...walker.body };
  const speed = Math.max(0, finiteOr(mods.speed, 1));
  const fly = Math.max(0, finiteOr(mods.fly, 0));
  const ghost = Boolean(mods.ghost);
  const flying = ghost || fly > 0;
  const water = waterSlowness(arena, body);
  let crouching = flying ? false : Boolean(walker.crouching);
  let u = finiteOr(walker.gait.forward, 0);

  // Intent: the cap and acceleration of the forward speed, then the displacement.
  const strafing = Boolean(input.left) !== Boolean(input.right);
  let cap;
  let acceleration;
  if (ghost) {
    cap = fly || MOVE.ghostSlowest;
    acceleration = ((MOVE.acceleration / 3) * cap) / MOVE.ghostSlowest;
  } else if (flying) {
    cap = fly;
    acceleration = 2 * fly;
  } else if (crouching) {
    cap = MOVE.crouchSpeed;
    acceleration = MOVE.crouchAcceleration;
  } else {
    const run = MOVE.runSpeed + statBonus(MOVE.runSpeed, agility, 10);
    cap = input.forward && input.fast && canRun && !strafing ? run : MOVE.walkSpeed;
    acceleration = MOVE.acceleration;
  }
  cap = finiteOr(cap * speed * water, MOVE.walkSpeed);
  if (flying) acceleration *= Math.max(0.01, speed);
  acceleration = finiteOr(acceleration * water, MOVE.acceleration);
  const glide = finiteOr(mods.glide, 0);
  const change = acceleration * seconds;
  const inAir = body.air && !flying;
  let strafe = 0;
  if (mods.levitate && !ghost) {
    u = towards(u, 0, MOVE.acceleration * Math.min(1, speed) * water * seconds);
    if (glide > 0) u = Math.min(u, glide);
  } else if (flying) {
    const wanted = input.forward ? cap : input.back ? -Math.min(cap, MOVE.walkSpeed * speed * water) : 0;
    u = towards(u, wanted, change);
    if (glide > 0) u = Math.min(u, glide);
    if (strafing) strafe = cap;
  } else if (inAir) {
    if (u > 0) u = Math.max(0, u - (acceleration / 16) * seconds);
    else if (u < 0) u = Math.min(0, u + (acceleration / 4) * seconds);
  } else {
    if (input.forward) u = u < cap ? Math.min(cap, u + change) : Math.max(cap, u - change);
    else if (u > 0) u = Math.max(0, u - change);
    if (input.back) u = u > -cap ? Math.max(-cap, u - change) : Math.min(-cap, u + change);
    else if (u < 0) u = Math.min(0, u + change);
    if (strafing) strafe = (2 / 3) * cap + statBonus((2 / 3) * cap, agility, 10);
  }
  const running = !(mods.levitate && !ghost) && u > MOVE.runningThreshold * Math.max(1, speed);
  const cos = Math.cos(facing);
  const sin = Math.sin(facing);
  const side = input.right ? 1 : -1;
  let dx = cos * u * seconds - sin * side * strafe * seconds;
  let dy = sin * u * seconds + cos * side * strafe * seconds;
  const length = Math.hypot(dx, dy);
  if (!Number.isFinite(length)) {
    dx = 0;
    dy = 0;
  } else if (length > MOVE.mostPerFrame) {
    dx *= MOVE.mostPerFrame / length;
    dy *= MOVE.mostPerFrame / length;
  }
  if (arena.spellWalls && (dx !== 0 || dy !== 0)) {
    const crossing = arena.spellWalls.crossCap(body.x, body.y, body.x + dx, body.y + dy, body.z);
    if (crossing >= 0 && crossing < Math.abs(u)) {
      const share = Math.abs(u) > 0 ? crossing / Math.abs(u) : 0;
      u *= share;
      dx *= share;
      dy *= share;
    }
  }

  const place = { x: body.x, y: body.y, z: body.z, crouching };
  const stepOpts = { ...opts, snapDown: Boolean(opts.snapDown) && body.grounded };
  moveHorizontal(arena, place, dx, dy, stepOpts, body.grounded);
  const moved = place.x !== body.x || place.y !== body.y;
  crouching = flying ? false : place.crouching;
  body.x = place.x;
  body.y = place.y;
  body.z = place.z;

  const vertical = flying
    ? flyVertical(arena, body, input, fly, ghost || Boolean(mods.levitate), seconds, opts)
    : fallVertical(arena, body, input, crouching, mods, finiteOr(options.launch, 0), seconds, opts);
  if (arena.spellWalls && body.z < place.z) leaveWallBelow(arena.spellWalls, body, place.z, crouching, opts);
  if (body.grounded && moved && !flying) pushOffLedges(arena, body, crouching, opts);
  if (!flying && opts.autoCrouch && !crouching && needsCrouch(arena, body, opts)) crouching = true;
  return { walker: { body, gait: { forward: u }, crouching }, jumped: vertical.jumped, launched: vertical.launched, fell: vertical.fell, running };
}

/** @param {number} value @param {number} target @param {number} by */
function towards(value, target, by) {
  return value < target ? Math.min(target, value + by) : Math.max(target, value - by);
}

/**
 * Moves a place by (dx, dy) in sub-steps of at most 8 units, each along the larger axis first
 * and then the other, sliding where that falls short.
 * @param {import('./arena-world.js').Arena} arena
 * @param {import('./stepping-walk.js').Place} place
 * @param {number} dx @param {number} dy
 * @param {import('./floor-query.js').StepOptions} opts
 * @param {boolean} grounded
 */
function moveHorizontal(arena, place, dx, dy, opts, grounded) {
  if (dx === 0 && dy === 0) {
    if (queryPlace(arena, place.x, place.y, place.z, place.crouching, opts, 0, 0, found)) {
      if (found.floor > place.z) place.z = found.floor;
      else if (!opts.retailSteps && grounded && place.z - found.floor <= MOVE.snapDown) place.z = found.floor;
    }
    return;
  }
  const walls = arena.spellWalls;
  if (walls) {
    const out = walls.outOf(place.x, place.y, place.z, radiusOf(opts), bodyHeight(place.crouching));
    if (out) {
      place.x += out.nx * (out.overlap + 16);
      place.y += out.ny * (out.overlap + 16);
    }
  }
  const steps = Math.max(1, Math.ceil(Math.hypot(dx, dy) / MOVE.subStep));
  const sx = dx / steps;
  const sy = dy / steps;
  const trial = { x: 0, y: 0, z: 0, crouching: false };
  for (let i = 0; i < steps; i++) {
    const x0 = place.x;
    const y0 = place.y;
    const tx = x0 + sx;
    const ty = y0 + sy;
    copy(trial, place);
    if (Math.abs(sx) >= Math.abs(sy)) {
      walkInto(arena, trial, tx, y0, opts);
      walkInto(arena, trial, trial.x, ty, opts);
    } else {
      walkInto(arena, trial, x0, ty, opts);
      walkInto(arena, trial, tx, trial.y, opts);
    }
    if (Math.abs(trial.x - tx) <= SAME && Math.abs(trial.y - ty) <= SAME) copy(place, trial);
    else slide(arena, place, sx, sy, trial, opts);
    if (place.x === x0 && place.y === y0) break;
  }
}

/** @param {import('./stepping-walk.js').Place} to @param {import('./stepping-walk.js').Place} from */
function copy(to, from) {
  to.x = from.x;
  to.y = from.y;
  to.z = from.z;
  to.crouching = from.crouching;
}

/**
 * A blocked sub-step: the full step, then the step less the component into each wall it
 * runs into; the first complete one wins, else the one that got furthest (the per-axis walk
 * included).
 * @param {import('./arena-world.js').Arena} arena
 * @param {import('./stepping-walk.js').Place} place
 * @param {number} sx @param {number} sy
 * @param {import('./stepping-walk.js').Place} axisWalk
 * @param {import('./floor-query.js').StepOptions} opts
 */
function slide(arena, place, sx, sy, axisWalk, opts) {
  const length = Math.hypot(sx, sy);
  const progress = (p) => ((p.x - place.x) * sx + (p.y - place.y) * sy) / length;
  const trial = { x: place.x, y: place.y, z: place.z, crouching: place.crouching };
  if (walkInto(arena, trial, place.x + sx, place.y + sy, opts)) {
    copy(place, trial);
    return;
  }
  let best = progress(axisWalk) > 0 ? { ...axisWalk } : null;
  let bestProgress = best ? progress(axisWalk) : 0;
  if (progress(trial) > bestProgress) {
    best = { ...trial };
    bestProgress = progress(trial);
  }
  for (const [nx, ny] of slideNormals(arena, place, 16 + length + 2, opts)) {
    const into = sx * nx + sy * ny;
    if (into >= 0) continue;
    const rx = sx - into * nx + SAME * nx;
    const ry = sy - into * ny + SAME * ny;
    if (Math.hypot(rx, ry) < 0.001) continue;
    copy(trial, place);
    if (walkInto(arena, trial, place.x + rx, place.y + ry, opts)) {
      copy(place, trial);
      return;
    }
    if (progress(trial) > bestProgress) {
      best = { ...trial };
      bestProgress = progress(trial);
    }
  }
  if (best) copy(place, best);
}

/**
 * The outward normals of the spell walls and diagonal thin walls near a body.
 * @param {import('./arena-world.js').Arena} arena
 * @param {import('./stepping-walk.js').Place} place
 * @param {number} reach
 * @param {import('./floor-query.js').StepOptions} opts
 * @returns {[number, number][]}
 */
function slideNormals(arena, place, reach, opts) {
  /** @type {[number, number][]} */
  const normals = [];
  const wall = arena.spellWalls?.slideNormal(place.x, place.y, place.z, reach);
  if (wall) normals.push([wall.nx, wall.ny]);
  const doors = arena.doors;
  if (!doors) return normals;
  const height = bodyHeight(place.crouching);
  const cx = Math.floor(place.x / 64);
  const cy = Math.floor(place.y / 64);
  const seen = new Set();
  for (let y = cy - 1; y <= cy + 1; y++) {
    for (let x = cx - 1; x <= cx + 1; x++) {
      for (const slot of doors.inCell(x, y)) {
        if (seen.has(slot)) continue;
        seen.add(slot);
        const thin = doors.thins.get(slot);
        if (!thin || thin.kind === LADDER_KIND) continue;
        const door = doors.doors.get(slot);
        if (door && !door.managed && door.openness >= 0.9) continue;
        if (opts.passOperable && doors.operable(slot)) continue;
        if (thin.z > place.z + height || thin.z + thin.height < place.z) continue;
        const wx = thin.x2 - thin.x1;
        const wy = thin.y2 - thin.y1;
        const wallLength = Math.hypot(wx, wy);
        if (wallLength === 0 || Math.abs(wx) / wallLength < 0.001 || Math.abs(wy) / wallLength < 0.001) continue;
        const t = Math.max(0, Math.min(1, ((place.x - thin.x1) * wx + (place.y - thin.y1) * wy) / (wallLength * wallLength)));
        const px = place.x - (thin.x1 + t * wx);
        const py = place.y - (thin.y1 + t * wy);
        if (Math.hypot(px, py) > reach) continue;
        let nx = -wy / wallLength;
        let ny = wx / wallLength;
        if (nx * px + ny * py < 0) {
          nx = -nx;
          ny = -ny;
        }
        normals.push([nx, ny]);
      }
    }
  }
  return normals;
}

/**
 * Flying: up and down change the vertical speed, else it decays; the body stays between the
 * floor and the ceiling less its clearance.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Body} body
 * @param {MoveInput} input
 * @param {number} fly @param {boolean} gentle a ghost or levitating: half the vertical acceleration
 * @param {number} dt
 * @param {import('./floor-query.js').StepOptions} opts
 */
function flyVertical(arena, body, input, fly, gentle, dt, opts) {
  const rate = gentle ? fly : 2 * fly;
  const upDown = (input.jump ? 1 : 0) - (input.down ? 1 : 0);
  let vz = finiteOr(body.vz, 0);
  if (upDown !== 0) vz = Math.max(-fly, Math.min(fly, vz + upDown * rate * dt));
  else vz = towards(vz, 0, fly * dt);
  let z = body.z + vz * dt;
  const hasPlace = queryPlace(arena, body.x, body.y, body.z, false, opts, 0, 0, found);
  if (hasPlace) {
    if (z <= found.floor) {
      z = found.floor;
      if (vz < 0) vz = 0;
    }
    if (z + MOVE.clearance > found.ceil && z > found.floor) {
      z = Math.max(found.floor, found.ceil - MOVE.clearance);
      if (vz > 0) vz = 0;
    }
  }
  body.z = z;
  body.vz = vz;
  body.grounded = hasPlace && z <= found.floor + 0.01;
  body.air = false;
  body.peak = body.grounded ? z : Math.max(finiteOr(body.peak, z), z);
  return { jumped: false, launched: false, fell: 0 };
}

/**
 * Standing, jumping, launching, falling and landing.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Body} body
 * @param {MoveInput} input
 * @param {boolean} crouching
 * @param {import('./movement-modifiers.js').Modifiers} mods
 * @param {number} launch
 * @param {number} dt
 * @param {import('./floor-query.js').StepOptions} opts
 */
function fallVertical(arena, body, input, crouching, mods, launch, dt, opts) {
  const physics = arena.physics;
  let floor = body.z;
  let ceil = Infinity;
  if (queryPlace(arena, body.x, body.y, body.z, crouching, opts, 0, 0, found)
    || queryPlace(arena, body.x, body.y, body.z, true, opts, 0, 0, found)) {
    floor = found.floor;
    ceil = found.ceil;
  }
  let vz = finiteOr(body.vz, 0);
  let jumped = false;
  let launched = false;
  let fell = 0;
  if (body.z - floor <= 0.01 && vz <= 0) {
    body.z = floor;
    vz = 0;
    const jump = finiteOr(mods.jump, 0);
    const launchSpeed = Math.max(finiteOr(mods.launch, 0), launch);
    if (input.jump && !crouching && jump > 0) {
      vz = jump * physics.jump;
      jumped = true;
    } else if (launchSpeed > 0) {
      vz = launchSpeed * physics.jump;
      launched = true;
    }
    if (!jumped && !launched) {
      body.vz = 0;
      body.grounded = true;
      body.air = false;
      body.peak = floor;
      return { jumped, launched, fell };
    }
    body.air = true;
    body.peak = floor;
  } else {
    vz = Math.max(-MOVE.fastestFall, vz - MOVE.gravity * physics.gravity * dt);
  }
  let z = body.z + vz * dt;
  const height = bodyHeight(crouching);
  if (z + height > ceil) {
    z = Math.max(floor, ceil - height);
    if (vz > 0) vz = 0;
  }
  if (z <= floor) {
    fell = Math.max(0, finiteOr(body.peak, floor) - floor);
    body.z = floor;
    body.vz = 0;
    body.grounded = true;
    body.air = false;
    body.peak = floor;
  } else {
    body.z = z;
    body.vz = vz;
    body.grounded = false;
    body.peak = Math.max(finiteOr(body.peak, z), z);
  }
  return { jumped, launched, fell };
}

/**
 * A body that went down into a spell wall it did not touch at its former height walks out of
 * it along the wall's normal.
 * @param {import('./arena-world.js').SpellWalls} walls
 * @param {Body} body
 * @param {number} before the height before the vertical move
 * @param {boolean} crouching
 * @param {import('./floor-query.js').StepOptions} opts
 */
function leaveWallBelow(walls, body, before, crouching, opts) {
  const radius = radiusOf(opts);
  const height = bodyHeight(crouching);
  if (walls.outOf(body.x, body.y, before, radius, height)) return;
  const out = walls.outOf(body.x, body.y, body.z, radius, height);
  if (!out) return;
  body.x += out.nx * (out.overlap + 16);
  body.y += out.ny * (out.overlap + 16);
}

/**
 * A grounded body that moved steps 8 units away from each side where a point 8 units off is
 * blocked, onto the higher floor of the place it is pushed to.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Body} body
 * @param {boolean} crouching
 * @param {import('./floor-query.js').StepOptions} opts
 */
function pushOffLedges(arena, body, crouching, opts) {
  const grid = arena.grid;
  const height = bodyHeight(crouching);
  const blocked = (x, y) => {
    const cx = Math.floor(x / 64);
    const cy = Math.floor(y / 64);
    if (!grid.inside(cx, cy) || grid.isVoid(cx, cy)) return true;
    const surface = grid.surfaceAtHeight(x, y, body.z, MOVE.stepUp, scratchCell);
    return surface.floorH > body.z + MOVE.stepUp || surface.ceilH - Math.max(body.z, surface.floorH) < height;
  };
  let px = 0;
  let py = 0;
  if (blocked(body.x + MOVE.ledgePush, body.y)) px -= MOVE.ledgePush;
  if (blocked(body.x - MOVE.ledgePush, body.y)) px += MOVE.ledgePush;
  if (blocked(body.x, body.y + MOVE.ledgePush)) py -= MOVE.ledgePush;
  if (blocked(body.x, body.y - MOVE.ledgePush)) py += MOVE.ledgePush;
  if (px === 0 && py === 0) return;
  const place = { x: body.x, y: body.y, z: body.z, crouching };
  if (!walkInto(arena, place, body.x + px, body.y + py, { ...opts, snapDown: false })) return;
  body.x = place.x;
  body.y = place.y;
  body.z = Math.max(body.z, place.z);
}

/**
 * Whether a walker must crouch: no headroom to stand, or only the crouching body fits.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Body} body
 * @param {import('./floor-query.js').StepOptions} opts
 */
function needsCrouch(arena, body, opts) {
  if (!roomToStand(arena, body, opts)) return true;
  return !queryPlace(arena, body.x, body.y, body.z, false, opts, 0, 0, found) && queryPlace(arena, body.x, body.y, body.z, true, opts, 0, 0, found);
}
