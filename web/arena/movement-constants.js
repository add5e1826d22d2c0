/** Sizes, speeds and limits of a walking body, in world units and seconds. */
export const MOVE = Object.freeze({
  radius: 28,
  height: 54,
  crouchHeight: 28,
  clearance: 62,
  crouchClearance: 36,
  smallestGap: 38,
  roomToStand: 64,
  stepUp: 32,
  snapDown: 4,
  walkSpeed: 110,
  runSpeed: 165,
  crouchSpeed: 55,
  acceleration: 250,
  crouchAcceleration: 125,
  runningThreshold: 115.5,
  gravity: 300,
  fastestFall: 3000,
  jumpSpeed: 150,
  ghostSpeed: 72,
  ghostSlowest: 36,
  turnSpeed: (1750 / 4096) * 2 * Math.PI,
  turnAcceleration: (10000 / 4096) * 2 * Math.PI,
  walkIncrement: 6,
  subStep: 8,
  poolEdgeReach: 10,
  ledgePush: 8,
  headAboveWater: 16,
  waterStops: 60,
  slowBody: 16,
  /** A frame moves a body at most this far across (at most 1024 sub-steps). */
  mostPerFrame: 8192,
});

/** Thin-wall kind of a ladder. */
export const LADDER_KIND = 6;

/** Arena physics with every factor 1. */
export const NORMAL_PHYSICS = Object.freeze({ gravity: 1, jump: 1, projectileGravity: 1, speed: 1 });
