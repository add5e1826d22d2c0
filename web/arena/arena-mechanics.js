import { NO_CEILING } from './grid-constants.js';
import { parseTriggerDat } from './trigger-dat.js';

/**
 * The doors, lifts and switches of an arena's Trigger.dat: the state of every trigger a
 * thin wall can reach, the thin walls and grid cells posed from it, and the lifts carrying
 * bodies. The server runs the controls; this predicts the motion between its reports.
 *
 * @typedef {import('./misc-dat.js').ThinWall} ThinWall
 * @typedef {{ x1: number, y1: number, x2: number, y2: number, before: number, delta: number }} LiftChange
 * @typedef {{ x1: number, y1: number, x2: number, y2: number, z: number, texture: number }} Loaded
 * @typedef {object} TriggerState
 * @property {number} id
 * @property {string} type
 * @property {boolean} on
 * @property {boolean} enabled
 * @property {boolean} moving
 * @property {number} hold milliseconds spent on
 * @property {number} position door: 0 closed to 1 open
 * @property {number} height lift: current height
 * @property {number} off lift: `off_height`
 * @property {number} target lift: `on_height`
 * @property {{ x1: number, y1: number, x2: number, y2: number } | null} area lift cells
 * @property {number} reset `reset_timer`
 * @property {number} next
 * @property {number} activates
 * @property {boolean} delay
 * @property {number} rate
 * @property {number} span door: the travel that a position of 1 stands for
 * @property {number} swing door: swing angle in degrees (slide axis 0)
 * @property {import('./trigger-dat.js').TriggerDef} def
 */

const DOOR_LEAF = 1;
const SWITCH = 3;
const CONTROL_REACH = 96;
const CONTROL_HEIGHT = 48;
const CARRY_REACH = 2;
const LOWEST = -32768;
const HIGHEST = NO_CEILING - 1;

/** @param {number} value */
const clampHeight = (value) => Math.max(LOWEST, Math.min(HIGHEST, value));

/** @param {import('./trigger-dat.js').TriggerDef} def */
function swingAngle(def) {
  let angle = def.int('end_angle') - def.int('start_angle');
  const rate = def.int('max_angle_rate');
  if (rate < 0 && angle > 0) angle -= 360;
  else if (rate >= 0 && angle < 0) angle += 360;
  return angle;
}

/** @param {import('./trigger-dat.js').TriggerDef} def */
function rateOf(def) {
  const key = def.type === 'elevator' ? 'speed' : def.int('slide_axis') === 0 ? 'max_angle_rate' : 'max_rate';
  return def.keys.has(key) ? Math.max(1, Math.abs(def.int(key))) : 100;
}

export class ArenaMechanics {
  /** @param {{ onSound?: (sound: number, x: number | null, y: number | null, type: string) => void }} [options] */
  constructor({ onSound } = {}) {
    /** @type {Map<number, TriggerState>} */
    this.states = new Map();
    /** @type {number[]} trigger ids found in the file but missing their sections */
    this.missing = [];
    /** @type {ThinWall[]} */
    this.thins = [];
    /** @type {Map<number, Loaded>} thin slot → geometry as loaded */
    this.loaded = new Map();
    /** @type {import('./grid-map.js').GridMap | null} */
    this.grid = null;
    /** @type {import('./door-set.js').DoorSet | null} */
    this.doorSet = null;
    this.onSound = onSound ?? null;
  }

  /**
   * @param {string} text the Trigger.dat text ("" when the arena has none)
   * @param {import('./grid-map.js').GridMap} grid
   * @param {ThinWall[]} thinWalls the enabled thin walls of MISC.DAT
   * @param {import('./door-set.js').DoorSet | null} [doorSet]
   */
  load(text, grid, thinWalls, doorSet = null) {
    const file = parseTriggerDat(text);
    this.grid = grid;
    this.doorSet = doorSet;
    this.thins = thinWalls.filter((thin) => thin.enabled);
    this.missing = file.missing;
    this.states.clear();
    this.loaded.clear();
    for (const thin of this.thins) {
      this.loaded.set(thin.slot, { x1: thin.x1, y1: thin.y1, x2: thin.x2, y2: thin.y2, z: thin.z, texture: thin.texture });
    }
    const queue = this.thins.map((thin) => thin.effectiveTrigger()).filter((id) => file.triggers.has(id));
    const reached = new Set();
    while (queue.length > 0) {
      const id = /** @type {number} */ (queue.pop());
      if (reached.has(id)) continue;
      const def = file.triggers.get(id);
      if (!def) continue;
      reached.add(id);
      const links = [def.int('next_trigger'), def.int('activating_trigger')];
      if (def.type === 'enable') links.push(def.int('which'));
      for (const link of links) if (file.triggers.has(link) && !reached.has(link)) queue.push(link);
    }
    for (const id of [...reached].sort((a, b) => a - b)) {
      const state = this.#stateOf(/** @type {import('./trigger-dat.js').TriggerDef} */ (file.triggers.get(id)), grid);
      if (state) this.states.set(id, state);
    }
    if (doorSet) {
      for (const thin of this.thins) {
        const door = doorSet.doors.get(thin.slot);
        if (door && this.states.get(thin.effectiveTrigger())?.type === 'door') door.managed = true;
      }
    }
    for (const state of this.states.values()) if (state.area) this.#setLift(state, state.height);
    this.#pose();
  }

  /**
   * @param {import('./trigger-dat.js').TriggerDef} def
   * @param {import('./grid-map.js').GridMap} grid
   * @returns {TriggerState | null} null for a lift outside the grid
   */
  #stateOf(def, grid) {
    const on = def.int('initial_state') !== 0;
    let area = null;
    if (def.type === 'elevator') {
      area = { x1: def.int('x1'), y1: def.int('y1'), x2: def.int('x2'), y2: def.int('y2') };
      if (area.x1 < 0 || area.y1 < 0 || area.x2 < area.x1 || area.y2 < area.y1 || area.x2 >= grid.width || area.y2 >= grid.height) return null;
    }
    const off = clampHeight(def.int('off_height'));
    const target = clampHeight(def.int('on_height'));
    const sliding = def.int('slide_axis') !== 0;
    const swing = sliding ? 0 : swingAngle(def);
    const span = Math.abs(sliding ? def.int('slide_amount') : swing) || 1;
    return {
      id: def.id,
      type: def.type,
      on,
      enabled: def.int('enabled') !== 0,
      moving: false,
      hold: 0,
      position: on ? 1 : 0,
      height: on ? target : off,
      off,
      target,
      area,
      reset: def.int('reset_timer'),
      next: def.int('next_trigger'),
      activates: def.int('activating_trigger'),
      delay: def.int('next_trigger_timing') !== 0,
      rate: rateOf(def),
      span,
      swing,
      def,
    };
  }

  /**
   * The control nearest to a point within reach of the eye.
   * @param {number} x @param {number} y @param {number} eyeHeight
   * @param {(thin: ThinWall, trigger: number) => boolean} [accept]
   * @returns {{ thin: ThinWall, trigger: number } | null}
   */
  nearestControl(x, y, eyeHeight, accept) {
    /** @type {{ thin: ThinWall, trigger: number } | null} */
    let best = null;
    let bestDistance = CONTROL_REACH;
    for (const thin of this.thins) {
      const trigger = thin.effectiveTrigger();
      const loaded = this.loaded.get(thin.slot);
      if (!this.states.has(trigger) || !loaded) continue;
      const distance = Math.hypot((loaded.x1 + loaded.x2) / 2 - x, (loaded.y1 + loaded.y2) / 2 - y);
      if (distance >= bestDistance) continue;
      if (eyeHeight < loaded.z - CONTROL_HEIGHT || eyeHeight > loaded.z + thin.height + CONTROL_HEIGHT) continue;
      if (accept && !accept(thin, trigger)) continue;
      best = { thin, trigger };
      bestDistance = distance;
    }
    return best;
  }

  /**
   * Moves the moving doors and lifts by dt seconds; with timers, an on trigger with a reset
   * timer turns off after it.
   * @param {number} dt
   * @param {boolean} [timers]
   * @param {Set<number>} [changed] gets the triggers whose on, enabled or moving changed
   * @returns {LiftChange[]}
   */
  update(dt, timers = false, changed) {
    const seconds = Number.isFinite(dt) && dt > 0 ? dt : 0;
    /** @type {LiftChange[]} */
    const changes = [];
    for (const state of this.states.values()) {
      const was = [state.on, state.moving];
      if (timers && state.on && state.reset > 0) {
        state.hold += seconds * 1000;
        if (state.hold >= state.reset) {
          state.on = false;
          state.hold = 0;
          state.moving = state.type === 'door' || state.type === 'elevator';
          this.#sound(state, 'off_sound');
        }
      }
      if (state.moving && state.area) {
        const goal = state.on ? state.target : state.off;
        const height = towards(state.height, goal, state.rate * seconds);
        if (height === goal) state.moving = false;
        this.#moveLift(state, height, changes);
      } else if (state.moving && state.type === 'door') {
        const goal = state.on ? 1 : 0;
        state.position = towards(state.position, goal, (state.rate * seconds) / state.span);
        if (state.position === goal) state.moving = false;
      }
      if (changed && (was[0] !== state.on || was[1] !== state.moving)) changed.add(state.id);
    }
    this.#pose();
    return changes;
  }

  get anyMoving() {
    for (const state of this.states.values()) if (state.moving) return true;
    return false;
  }

  /**
   * Takes the server's trigger states; unknown ids are skipped.
   * @param {Iterable<{ id: number, on?: boolean, enabled?: boolean, moving?: boolean, height?: number, position?: number,
   *   hold?: number }> | Map<number, any>} states
   * @returns {LiftChange[]}
   */
  reconcileMechanics(states) {
    /** @type {LiftChange[]} */
    const changes = [];
    const list = states instanceof Map ? states.values() : states ?? [];
    for (const reported of list) {
      const state = this.states.get(reported?.id);
      if (!state) continue;
      const wasOn = state.on;
      if (typeof reported.on === 'boolean') state.on = reported.on;
      if (typeof reported.enabled === 'boolean') state.enabled = reported.enabled;
      if (typeof reported.moving === 'boolean') state.moving = reported.moving;
      if (Number.isFinite(reported.position)) state.position = Math.max(0, Math.min(1, /** @type {number} */ (reported.position)));
      if (Number.isFinite(reported.hold)) state.hold = Math.max(0, /** @type {number} */ (reported.hold));
      if (state.area && Number.isFinite(reported.height)) this.#moveLift(state, clampHeight(/** @type {number} */ (reported.height)), changes);
      if (state.on !== wasOn) this.#sound(state, state.on ? 'on_sound' : 'off_sound');
    }
    this.#pose();
    return changes;
  }

  get mechanicsSnapshot() {
    return [...this.states.values()].map(({ id, height, on, hold, enabled, moving, position }) => ({ id, height, on, hold, enabled, moving, position }));
  }

  /** @param {number} id */
  trigger(id) {
    return this.states.get(id);
  }

  /** @param {number} id the lift's area in world units and its heights */
  elevator(id) {
    const state = this.states.get(id);
    if (!state?.area) return undefined;
    const { x1, y1, x2, y2 } = state.area;
    return { x1: x1 * 64, y1: y1 * 64, x2: (x2 + 1) * 64, y2: (y2 + 1) * 64, off: state.off, on: state.target };
  }

  get elevatorIds() {
    return [...this.states.values()].filter((state) => state.area).map((state) => state.id);
  }

  get triggerIds() {
    return [...this.states.keys()].sort((a, b) => a - b);
  }

  /** @param {number} id */
  heightOf(id) {
    return this.states.get(id)?.height;
  }

  /** @param {number} id */
  typeOf(id) {
    return this.states.get(id)?.type;
  }

  /**
   * Runs `work` with a lift posed at another height, then puts it back.
   * @template T @param {number} id @param {number} height @param {() => T} work @returns {T}
   */
  withLiftAt(id, height, work) {
    const state = this.states.get(id);
    if (!state?.area || !Number.isFinite(height)) return work();
    const kept = state.height;
    this.#setLift(state, clampHeight(height));
    try {
      return work();
    } finally {
      this.#setLift(state, kept);
    }
  }

  /**
   * Runs `work` with every door posed at a position, then puts them back.
   * @template T @param {number} position @param {() => T} work @returns {T}
   */
  withDoorsAt(position, work) {
    const doors = [...this.states.values()].filter((state) => state.type === 'door');
    const kept = doors.map((state) => [state.position, state.moving]);
    const p = Number.isFinite(position) ? Math.max(0, Math.min(1, position)) : 0;
    for (const state of doors) state.position = p;
    this.#pose();
    try {
      return work();
    } finally {
      doors.forEach((state, i) => {
        state.position = /** @type {number} */ (kept[i][0]);
        state.moving = /** @type {boolean} */ (kept[i][1]);
      });
      this.#pose();
    }
  }

  /**
   * A body inside a change's area with its feet within 2 of the lift rides with it.
   * @template {{ x: number, y: number, z: number }} B
   * @param {B} body @param {LiftChange[]} changes @returns {B}
   */
  carry(body, changes) {
    let z = body.z;
    for (const change of changes) {
      if (body.x < change.x1 || body.x >= change.x2 || body.y < change.y1 || body.y >= change.y2) continue;
      if (Math.abs(z - change.before) <= CARRY_REACH) z += change.delta;
    }
    return z === body.z ? body : { ...body, z };
  }

  /** @param {TriggerState} state @param {number} height @param {LiftChange[]} changes */
  #moveLift(state, height, changes) {
    const before = Math.round(state.height);
    this.#setLift(state, height);
    const delta = Math.round(height) - before;
    if (delta === 0 || !state.area) return;
    const { x1, y1, x2, y2 } = state.area;
    changes.push({ x1: x1 * 64, y1: y1 * 64, x2: (x2 + 1) * 64, y2: (y2 + 1) * 64, before, delta });
  }

  /** Sets a lift's height and the floors, ceilings and roofs of its cells. @param {TriggerState} state @param {number} height */
  #setLift(state, height) {
    state.height = height;
    const grid = this.grid;
    if (!grid || !state.area) return;
    const level = Math.round(height);
    const floor = state.def.int('move_floor', 1) !== 0;
    const roof = state.def.int('move_rooftop') !== 0;
    const ceiling = state.def.int('move_ceiling') !== 0;
    for (let cy = state.area.y1; cy <= state.area.y2; cy++) {
      for (let cx = state.area.x1; cx <= state.area.x2; cx++) {
        const raw = grid.fields(cx, cy);
        let delta = 0;
        if (floor) {
          delta = level - raw[3];
          raw[3] = level;
          if (roof && raw[5] !== NO_CEILING) raw[5] = clampHeight(raw[5] + delta);
        } else if (roof) {
          delta = level - raw[5];
          raw[5] = level;
        }
        if (ceiling && raw[4] !== NO_CEILING) raw[4] = clampHeight(raw[4] + delta);
      }
    }
  }

  /** Switch textures, door leaves and the door set's doors from the states. */
  #pose() {
    /** @type {number[]} */
    const moved = [];
    for (const thin of this.thins) {
      const state = this.states.get(thin.effectiveTrigger());
      const loaded = this.loaded.get(thin.slot);
      if (!state || !loaded) continue;
      if (thin.kind === SWITCH) {
        const texture = state.def.int(state.on ? 'texture_on' : 'texture_off');
        thin.texture = texture || loaded.texture;
      } else if (thin.kind === DOOR_LEAF && state.type === 'door') {
        const before = [thin.x1, thin.y1, thin.x2, thin.y2, thin.z];
        this.#placeLeaf(thin, loaded, state);
        if (before[0] !== thin.x1 || before[1] !== thin.y1 || before[2] !== thin.x2 || before[3] !== thin.y2 || before[4] !== thin.z) moved.push(thin.slot);
        const door = this.doorSet?.doors.get(thin.slot);
        if (door) {
          door.openness = state.position;
          door.state = state.moving ? (state.on ? 'opening' : 'closing') : state.position >= 1 ? 'open' : state.position <= 0 ? 'closed' : state.on ? 'open' : 'closed';
        }
      }
    }
    if (moved.length > 0) this.doorSet?.reindex(moved);
  }

  /** @param {ThinWall} thin @param {Loaded} loaded @param {TriggerState} state */
  #placeLeaf(thin, loaded, state) {
    const p = state.position;
    const axis = state.def.int('slide_axis');
    const amount = state.def.int('slide_amount') * p;
    thin.x1 = loaded.x1;
    thin.y1 = loaded.y1;
    thin.x2 = loaded.x2;
    thin.y2 = loaded.y2;
    thin.z = loaded.z;
    if (axis === 1) {
      thin.x1 += amount;
      thin.x2 += amount;
    } else if (axis === 2) {
      thin.y1 += amount;
      thin.y2 += amount;
    } else if (axis === 3) {
      thin.z += amount;
    } else {
      const angle = (state.swing * p * Math.PI) / 180;
      const dx = loaded.x2 - loaded.x1;
      const dy = loaded.y2 - loaded.y1;
      thin.x2 = loaded.x1 + dx * Math.cos(angle) - dy * Math.sin(angle);
      thin.y2 = loaded.y1 + dx * Math.sin(angle) + dy * Math.cos(angle);
    }
  }

  /** @param {TriggerState} state @param {string} key */
  #sound(state, key) {
    const sound = state.def.int(key);
    if (!sound || !this.onSound) return;
    const thin = this.thins.find((wall) => wall.effectiveTrigger() === state.id);
    const loaded = thin ? this.loaded.get(thin.slot) : undefined;
    if (loaded) this.onSound(sound, (loaded.x1 + loaded.x2) / 2, (loaded.y1 + loaded.y2) / 2, state.type);
    else if (state.area) {
      const area = /** @type {NonNullable<ReturnType<ArenaMechanics['elevator']>>} */ (this.elevator(state.id));
      this.onSound(sound, (area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2, state.type);
    } else this.onSound(sound, null, null, state.type);
  }
}

/** @param {number} value @param {number} goal @param {number} by */
function towards(value, goal, by) {
  return value < goal ? Math.min(goal, value + by) : Math.max(goal, value - by);
}
