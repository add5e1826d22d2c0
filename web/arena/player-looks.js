import { CHARACTER_MODELS } from '../art/character-models.js';

/**
 * How another player stands in this frame: its pose and animation step, the image of its
 * model for that pose, its height and glow, and whether it still walks after its reports
 * stopped.
 *
 * @typedef {'walk' | 'crouch' | 'float' | 'dying'} Pose
 * @typedef {object} PoseFacts
 * @property {boolean} dead
 * @property {number | null} diedAt when its death was told (page milliseconds), none when not known
 * @property {number} status the move status bits: 2 glowing, 4 airborne, 16 crouching, 32 flying
 * @property {boolean} [floatingMonster]
 * @typedef {{ pose: Pose, dying: boolean, ghost: boolean, crouching: boolean, flying: boolean, airborne: boolean }} PlayerPose
 */

export const DYING_MS = 1600;
export const DEATH_STEP_MS = 130;
export const WALK_STEP_MS = 110;
const LEAST_WALK_MS = 450;
const MOST_WALK_MS = 2000;
const MOST_GAP_MS = 2000;
const STANDING = 64;
const CROUCHING = 32;
const GLOWING = 2;
const AIRBORNE = 4;
const CROUCHED = 16;
const FLYING = 32;
// The default model of classes 0 to 3 by its walk image: 10, 52, 60 and 46.
const CLASS_MODELS = Object.freeze([0, 3, 4, 2]);
const POSE_ACTIONS = Object.freeze({ walk: 'walk', crouch: 'crouch', float: 'float', dying: 'death' });

/** @param {unknown} value */
const whole = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/**
 * @param {PoseFacts} player
 * @param {number} now
 * @param {PlayerPose} [out]
 * @returns {PlayerPose}
 */
export function playerPose(player, now, out = { pose: 'walk', dying: false, ghost: false, crouching: false, flying: false, airborne: false }) {
  const status = whole(player.status);
  const dead = Boolean(player.dead);
  const diedAt = player.diedAt;
  const dying = dead && typeof diedAt === 'number' && now - diedAt < DYING_MS;
  const crouching = !dead && (status & CROUCHED) !== 0;
  const flying = (status & FLYING) !== 0 || (Boolean(player.floatingMonster) && !dead);
  const airborne = (status & AIRBORNE) !== 0;
  /** @type {Pose} */
  let pose = 'walk';
  if (dead) pose = dying ? 'dying' : 'float';
  else if (flying || airborne) pose = 'float';
  else if (crouching) pose = 'crouch';
  out.pose = pose;
  out.dying = dying;
  out.ghost = dead && !dying;
  out.crouching = crouching;
  out.flying = flying;
  out.airborne = airborne;
  return out;
}

/**
 * The animation step: the death images every 130 ms while dying, the walk every 110 ms.
 * @param {PlayerPose} pose @param {boolean} walking @param {number | null} diedAt @param {number} now
 */
export function playerStep(pose, walking, diedAt, now) {
  if (pose.dying) return Math.max(0, Math.floor((now - whole(diedAt)) / DEATH_STEP_MS));
  return walking ? Math.floor(now / WALK_STEP_MS) : 0;
}

/**
 * The image number of a pose: the player's model's, else its class's default model's.
 * @param {number | null | undefined} model @param {number} characterClass @param {Pose} pose
 */
export function poseImage(model, characterClass, pose) {
  const own = typeof model === 'number' ? CHARACTER_MODELS[model] : undefined;
  const chosen = own ?? CHARACTER_MODELS[CLASS_MODELS[characterClass] ?? CLASS_MODELS[0]];
  return chosen[POSE_ACTIONS[pose]];
}

/** Drawn height: 0 while dying, else 64 (32 crouching) × the art's scale. @param {PlayerPose} pose @param {number} [scale] */
export function poseHeight(pose, scale = 1) {
  if (pose.dying) return 0;
  return (pose.crouching ? CROUCHING : STANDING) * (scale > 0 && Number.isFinite(scale) ? scale : 1);
}

/**
 * The glow: 31 for the living bounty target, a pulse for a living glowing player, else 0.
 * @param {{ dead: boolean, status: number, bounty?: boolean }} player @param {number} now
 */
export function playerGlow(player, now) {
  if (player.dead) return 0;
  if (player.bounty) return 31;
  return whole(player.status) & GLOWING ? Math.round(11 + 5 * Math.sin(now / 80)) : 0;
}

/** How far a living floating monster hovers. @param {number} now */
export const floatLift = (now) => 10 + 4 * Math.sin(now / 420);

/**
 * When each remote player last reported a move and the gap between its last two reports,
 * so that its walk stops soon after its reports do.
 */
export class RemoteWalk {
  constructor() {
    /** @type {Map<number, { at: number, gap: number }>} */
    this.players = new Map();
  }

  /** A movement report of a player arrived. @param {number} id @param {number} now */
  note(id, now) {
    const entry = this.players.get(id);
    if (!entry) {
      this.players.set(id, { at: now, gap: 0 });
      return;
    }
    entry.gap = Math.max(0, Math.min(MOST_GAP_MS, now - entry.at));
    entry.at = now;
  }

  /**
   * Walking: its last report's speed is above 0 and less than min(2000, max(450, 2 × gap)) ms passed since.
   * @param {number} id @param {number} speed @param {number} now
   */
  walking(id, speed, now) {
    const entry = this.players.get(id);
    if (!entry || !(speed > 0)) return false;
    return now - entry.at < Math.min(MOST_WALK_MS, Math.max(LEAST_WALK_MS, 2 * entry.gap));
  }

  /** @param {number} id */
  forget(id) {
    this.players.delete(id);
  }
}

/** The art scale of each druid form. */
export const FORM_SCALES = Object.freeze({ wolf: 1.3, guardian: 1.6, bear: 1.25, stag: 1.2, colossus: 2.2 });
const SPIRIT_FORMS = new Set(['wolf', 'bear', 'stag']);
const NO_TINT = Object.freeze({ tint: null, dither: false });
const GOBLIN_TINT = Object.freeze({ tint: 'goblin', dither: false });
const SPIRIT_TINT = Object.freeze({ tint: 'spirit-wolf', dither: true });
const SPIRIT_GHOST_TINT = Object.freeze({ tint: 'spirit-wolf', dither: false });
const ANCIENT_TINT = Object.freeze({ tint: 'ancient-guardian', dither: false });

/**
 * The tint that stands in for art not loaded yet: the event goblin's, a monster's kind
 * (dithered when see-through and not a ghost), a druid form's.
 * @param {{ artLoaded: boolean, ghost: boolean, goblin?: boolean, monsterKind?: string | null, seeThrough?: boolean,
 *   form?: string | null }} facts
 * @returns {{ tint: string | null, dither: boolean }}
 */
export function standInTint({ artLoaded, ghost, goblin = false, monsterKind = null, seeThrough = false, form = null }) {
  if (artLoaded) return NO_TINT;
  if (goblin) return GOBLIN_TINT;
  if (monsterKind) return { tint: monsterKind, dither: seeThrough && !ghost };
  if (form && SPIRIT_FORMS.has(form)) return ghost ? SPIRIT_GHOST_TINT : SPIRIT_TINT;
  if (form === 'guardian' || form === 'colossus') return ANCIENT_TINT;
  return NO_TINT;
}
