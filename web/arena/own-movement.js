import { wireDirection } from './facing.js';
import { queryPlace, roomToStand, waterSlowness } from './floor-query.js';
import { emptyCell } from './grid-map.js';
import { ladderGrab, ladderStep } from './ladders.js';
import { MOVE } from './movement-constants.js';
import { finiteOr, glideSpeed, movementModifiers, ownSpeed, physicsOf } from './movement-modifiers.js';
import { quantiseReport } from './quantise-report.js';
import { walkerStep } from './walker-step.js';

/**
 * The own player's movement between frames: turning, looking, crouching, ladders, the walker
 * step, lifts, and the reports of the body to the server through the move sender.
 *
 * @typedef {object} MovementFacts what the session knows this frame
 * @property {{ physics?: object | null, ghostSpeed?: number, lookPitchDeg?: number, retailSteps?: boolean,
 *   waterStepOut?: boolean, poolEdge?: number, solidThins?: boolean }} [rules]
 * @property {import('../spells/spell-file.js').SpellFile | null} [spells]
 * @property {number[]} [effects] active effect spell ids
 * @property {boolean} [dead]
 * @property {number} [strength]
 * @property {number} [agility]
 * @property {number | null} [fatigue] null for a character without fatigue
 * @property {boolean} [frozen] the match is frozen at its start
 * @property {boolean} [steepLook]
 * @property {boolean} [swarm] a swarm effect sways the view
 * @typedef {{ forward?: boolean, back?: boolean, left?: boolean, right?: boolean, turnLeft?: boolean, turnRight?: boolean,
 *   run?: boolean, jump?: boolean, crouch?: boolean, lookTurn?: number }} HeldKeys
 * @typedef {import('./move-sender.js').Move} Move
 * @typedef {Move & { at: number }} SentMove
 */

const MOST_DT = 0.1;
const REPORT_SPACING_MS = 66;
const LADDER_AGAIN_MS = 1000;
const LEVITATE_PUSH = 125;
const SWAY = (4 * Math.PI) / 180;
const STEEP_LOOK_DEG = 65;
const LOOK_DEG = 30;
/**
 * How far the view may look up or down, in radians: the arena's limit (30 degrees when not
 * set), never beyond 30 degrees, or 65 with steep look.
 * @param {number | null | undefined} lookPitchDeg @param {boolean} steepLook
 */
export function lookLimit(lookPitchDeg, steepLook) {
  return (Math.min(finiteOr(lookPitchDeg, LOOK_DEG) || LOOK_DEG, steepLook ? STEEP_LOOK_DEG : LOOK_DEG) * Math.PI) / 180;
}

export const LADDER_NOTICE = 'On Ladder: Space climbs, C climbs down, E (or Forward away from it) lets go';
const NO_KEYS = Object.freeze({});

/** @param {number} s seconds */
function sway(s) {
  return {
    yaw: SWAY * (0.65 * Math.sin(5.3 * s) + 0.35 * Math.sin(11.7 * s + 1.1)),
    pitch: SWAY * 0.5 * (0.6 * Math.sin(4.1 * s + 0.4) + 0.4 * Math.sin(9.2 * s + 2.3)),
  };
}

export class OwnMovement {
  /**
   * @param {{ arena: import('./arena-world.js').Arena, sender: import('./move-sender.js').MoveSender,
   *   spawn: { x: number, y: number, z: number }, yaw?: number, facts?: () => MovementFacts,
   *   mechanics?: import('./arena-mechanics.js').ArenaMechanics | null,
   *   launches?: { reported: (place: { x: number, y: number, z: number }) => void } | null,
   *   stepSound?: ((texture: number) => void) | null, spend?: ((effect: 'levitate' | 'expulse' | 'leaping') => void) | null,
   *   notice?: ((text: string) => void) | null }} parts
   *   `mechanics`, `launches`, `stepSound`, `spend` and `notice` may be absent
   */
  constructor({ arena, sender, spawn, yaw = 0, facts = () => ({}), mechanics = null, launches = null, stepSound = null, spend = null, notice = null }) {
    this.arena = arena;
    this.sender = sender;
    this.facts = facts;
    this.mechanics = mechanics;
    this.launches = launches;
    this.stepSound = stepSound;
    this.spend = spend;
    this.notice = notice;
    const z = finiteOr(spawn.z, 0);
    /** @type {import('./walker-step.js').Body} */
    this.body = { x: finiteOr(spawn.x, 0), y: finiteOr(spawn.y, 0), z, vz: 0, grounded: true, peak: z, air: false, ladder: null };
    this.gait = { forward: 0 };
    this.crouching = false;
    this.yaw = finiteOr(yaw, 0);
    this.pitch = 0;
    this.turnSpeed = 0;
    /** @type {SentMove | null} */
    this.lastSent = null;
    /** @type {{ x: number, y: number } | null} */
    this.sentBody = null;
    this.sentMoving = false;
    this.slow = true;
    this.ownSpeed = 1;
    this.flyingNow = false;
    /** a use press waiting for the ladder step */
    this.ladderUse = false;
    this.ladderLeftAt = -Infinity;
    this.glideUntil = -Infinity;
    /** @type {{ speed: number, until: number } | null} */
    this.pendingLaunch = null;
    this.corrections = 0;
    this.lastNow = 0;
    this.forwardWasHeld = false;
    this.swayed = { yaw: 0, pitch: 0 };
    this.floorTexture = -1;
  }

  /** The surface under the feet for the step sound, one record reused every frame. */
  #stepSurface = emptyCell();

  /** @param {MovementFacts} facts */
  #stepOpts(facts) {
    const rules = facts.rules ?? {};
    return {
      radius: MOVE.radius,
      autoCrouch: true,
      snapDown: true,
      retailSteps: Boolean(rules.retailSteps),
      waterStepOut: Boolean(rules.waterStepOut),
      poolEdgeSupport: finiteOr(rules.poolEdge, MOVE.poolEdgeReach),
      retailThins: !rules.solidThins,
      passOperable: false,
    };
  }

  /**
   * One frame of movement.
   * @param {number} dt seconds (at most 0.1 counts)
   * @param {number} now page milliseconds
   * @param {HeldKeys} held
   */
  update(dt, now, held) {
    const seconds = Math.max(0, Math.min(MOST_DT, finiteOr(dt, 0)));
    this.lastNow = finiteOr(now, this.lastNow);
    const facts = this.facts() ?? {};
    const keys = facts.frozen ? NO_KEYS : held ?? NO_KEYS;
    const rules = facts.rules ?? {};
    const physics = physicsOf(rules.physics);
    this.arena.physics = physics;
    const alive = !facts.dead;
    const mods = movementModifiers({ spells: facts.spells, effects: facts.effects, dead: facts.dead, strength: facts.strength, ghostSpeed: rules.ghostSpeed, physics });
    this.ownSpeed = ownSpeed(mods, physics);
    const water = waterSlowness(this.arena, this.body);
    const speed = finiteOr(mods.speed, 1);
    const opts = this.#stepOpts(facts);

    const turn = ((keys.turnRight ? 1 : 0) - (keys.turnLeft ? 1 : 0)) * MOVE.turnSpeed * speed * water;
    const wanted = finiteOr(turn, 0);
    const turnChange = MOVE.turnAcceleration * water * seconds;
    this.turnSpeed = this.turnSpeed < wanted ? Math.min(wanted, this.turnSpeed + turnChange) : Math.max(wanted, this.turnSpeed - turnChange);
    this.yaw += this.turnSpeed * seconds;
    const swayNow = facts.swarm ? sway(this.lastNow / 1000) : { yaw: 0, pitch: 0 };
    this.yaw += swayNow.yaw - this.swayed.yaw;
    this.pitch += swayNow.pitch - this.swayed.pitch;
    this.swayed = swayNow;
    const limit = lookLimit(rules.lookPitchDeg, Boolean(facts.steepLook));
    this.pitch = Math.max(-limit, Math.min(limit, this.pitch + finiteOr(keys.lookTurn, 0)));

    if (this.body.ladder !== null && alive) {
      const step = ladderStep(this.arena, this.body, seconds, { up: keys.jump, down: keys.crouch, forward: keys.forward, back: keys.back, use: this.ladderUse }, this.yaw);
      this.ladderUse = false;
      this.crouching = false;
      this.body = step.body;
      if (step.left) {
        this.gait = { forward: step.left.forward };
        this.ladderLeftAt = this.lastNow;
      }
      this.report(this.lastNow, false);
      return;
    }
    this.ladderUse = false;

    const flying = mods.fly > 0 || mods.ghost;
    this.flyingNow = flying;
    if (flying) this.crouching = false;
    else if (keys.crouch && this.body.grounded) this.crouching = true;
    else if (!keys.crouch && this.crouching && roomToStand(this.arena, this.body, opts)
      && queryPlace(this.arena, this.body.x, this.body.y, this.body.z, false, opts, 0, 0, { floor: 0, ceil: 0 })) this.crouching = false;

    if (mods.levitate && !mods.ghost && keys.forward && !this.forwardWasHeld) {
      const most = mods.fly * speed * water;
      this.gait = { forward: Math.min(Math.max(most, this.gait.forward), this.gait.forward + LEVITATE_PUSH * Math.min(1, speed) * water) };
      this.spend?.('levitate');
    }
    this.forwardWasHeld = Boolean(keys.forward);
    if (this.pendingLaunch && (!alive || this.lastNow > this.pendingLaunch.until)) this.pendingLaunch = null;

    const gliding = flying && alive && this.lastNow < this.glideUntil;
    const fatigue = facts.fatigue;
    const step = walkerStep(this.arena, { body: this.body, gait: this.gait, crouching: this.crouching }, {
      forward: keys.forward, back: keys.back, left: keys.left, right: keys.right, fast: keys.run,
      jump: keys.jump && !facts.frozen, down: keys.crouch && flying,
    }, this.yaw, seconds, {
      agility: facts.agility,
      mods: gliding ? { ...mods, glide: glideSpeed(physics, this.ownSpeed) } : mods,
      canRun: fatigue === null || fatigue === undefined || fatigue >= 100,
      opts,
      launch: Math.max(mods.launch, this.pendingLaunch?.speed ?? 0),
    });
    const before = this.body;
    this.body = step.walker.body;
    this.gait = step.walker.gait;
    this.crouching = step.walker.crouching;
    if (step.launched) {
      this.pendingLaunch = null;
      this.spend?.('expulse');
    }
    if (step.jumped && mods.leap > 0) this.spend?.('leaping');

    const moving = keys.forward || keys.back || keys.left || keys.right;
    if (!flying && alive && moving && this.lastNow - this.ladderLeftAt > LADDER_AGAIN_MS) {
      const slot = ladderGrab(this.arena, this.body, this.yaw);
      if (slot !== null) {
        this.body = { ...this.body, ladder: slot, vz: 0 };
        this.gait = { forward: 0 };
        this.crouching = false;
        this.notice?.(LADDER_NOTICE);
      }
    }

    if (this.stepSound && alive) {
      const surface = this.arena.grid.surfaceAtHeight(this.body.x, this.body.y, this.body.z, MOVE.stepUp, this.#stepSurface);
      if (Math.abs(this.body.z - surface.floorH) <= 1 && surface.floorTex !== this.floorTexture) {
        if (this.floorTexture !== -1) this.stepSound(surface.floorTex);
        this.floorTexture = surface.floorTex;
      }
    }

    if (this.mechanics) this.body = this.mechanics.carry(this.body, this.mechanics.update(seconds));
    const travelled = Math.hypot(this.body.x - before.x, this.body.y - before.y, this.body.z - before.z);
    this.slow = seconds > 0 ? travelled / seconds < MOVE.slowBody : this.slow;
    this.report(this.lastNow, step.fell > 0 && !flying);
  }

  /**
   * Reports the body when something changed (or when forced), at most every 66 ms.
   * @param {number} now
   * @param {boolean} [force]
   * @param {(move: Move) => void} [capture] takes the move instead of the sender
   * @returns {Move | null}
   */
  report(now, force = false, capture) {
    const direction = wireDirection(this.yaw);
    const forward = finiteOr(this.gait.forward, 0);
    const status = (this.crouching ? 16 : 0) | (forward < 0 ? 8 : 0) | (this.body.grounded ? 0 : 4);
    const speed = Math.min(255, Math.round(Math.max(0, forward) / 2));
    const moving = !this.slow;
    const last = this.lastSent;
    if (!force && last && this.sentBody) {
      const same = this.body.x === this.sentBody.x && this.body.y === this.sentBody.y && Math.round(this.body.z) === last.z
        && direction === last.direction && status === last.status && moving === this.sentMoving;
      if (same || now - last.at < REPORT_SPACING_MS) return null;
    }
    const facts = this.facts() ?? {};
    const opts = this.#stepOpts(facts);
    const point = quantiseReport(this.arena, { ...this.body, crouching: this.crouching }, last, { ...opts, crouching: this.crouching });
    if (!point) return null;
    if (!this.#staysPut(point, opts)) this.body = { ...this.body, x: point.x, y: point.y, z: point.z };
    this.sentBody = { x: this.body.x, y: this.body.y };
    const move = { x: point.x, y: point.y, z: point.z, direction, status, speed };
    if (capture) capture(move);
    else this.sender.offer(move, now, force);
    this.lastSent = { ...move, at: now };
    this.sentMoving = moving;
    if (!capture) this.launches?.reported(point);
    return move;
  }

  /** A slow body on its last reported point keeps its place within it. */
  #staysPut(point, opts) {
    const last = this.lastSent;
    const body = this.body;
    if (!this.slow || !last || point.x !== last.x || point.y !== last.y) return false;
    if (Math.abs(body.x - point.x) > 1 || Math.abs(body.y - point.y) > 1 || !body.grounded || body.z !== point.z) return false;
    const found = { floor: 0, ceil: 0 };
    return queryPlace(this.arena, point.x, point.y, point.z, this.crouching, opts, 0, 0, found) && found.floor === point.z;
  }

  /** The place to resume at after a reconnect: a forced report into a capture. @param {number} [now] */
  resumePlace(now = this.lastNow) {
    this.sender.clear();
    /** @type {Move | null} */
    let captured = null;
    this.report(now, true, (move) => {
      captured = move;
    });
    return captured;
  }

  /**
   * The server placed the own player; `expected` when it is where the client asked to hop.
   * @param {{ x: number, y: number, z: number, expected?: boolean, onTarget?: boolean }} place
   */
  yanked({ x, y, z, expected, onTarget }) {
    if (![x, y, z].every(Number.isFinite)) return;
    this.body = { x, y, z, vz: 0, grounded: true, peak: z, air: false, ladder: null };
    if (!(expected ?? onTarget)) {
      this.gait = { forward: 0 };
      this.corrections += 1;
    }
    const kept = this.lastSent ?? { direction: wireDirection(this.yaw), status: 0, speed: 0 };
    this.lastSent = { ...kept, x: Math.round(x), y: Math.round(y), z: Math.round(z), at: this.lastNow };
    this.sentBody = { x, y };
    this.sender.clear();
    this.pendingLaunch = null;
  }
}
