export { CELL, FIELDS, NO_CEILING } from './grid-constants.js';
export { GridMap, emptyCell, roofTex, upperCeil, upperCeilTex } from './grid-map.js';
export { RELIEF, reliefAt, reliefMax } from './relief-patterns.js';
export { ObjectsDat, LOADABLE_SLOTS, isLoadableDef } from './objects-dat.js';
export { MiscDat, ThinWall, MiscTexture, ReliefTile, Slope } from './misc-dat.js';
export { readWorld, TEAM_NAMES } from './world-dat.js';
export { readArenas, parseArenas } from './arenas-dat.js';
export { DoorSet, DOOR_MOVE_MS, DOOR_STAYS_OPEN_MS, DOOR_REACH, BODY_RADIUS } from './door-set.js';
export { ArenaLighting } from './arena-lighting.js';
export { LightFlicker } from './light-flicker.js';
export { builtInKernels, kernelSample, KERNEL_SIZE } from './light-kernels.js';
export { MOOD_NORMAL, MOOD_NIGHT, MOOD_HALLOWEEN, MOOD_TUNING, SPOT_KINDS, encodeMood, decodeMood } from './mood-code.js';
export { MOVE, NORMAL_PHYSICS } from './movement-constants.js';
export { wireDirection, directionVector } from './facing.js';
export {
  statBonus, movementModifiers, ownSpeed, runningTest, glideSpeed, mostUnitsPerSecond, physicsOf,
} from './movement-modifiers.js';
export { makeArena } from './arena-world.js';
export { floorAndCeilingAt, floorAt, waterSlowness, roomToStand } from './floor-query.js';
export { steppingWalk } from './stepping-walk.js';
export { walkerStep, PLAIN_MODIFIERS } from './walker-step.js';
export { ladderGrab, ladderStep } from './ladders.js';
export { parseTriggerDat, readInt, triggerSectionName, MOST_TRIGGERS } from './trigger-dat.js';
export { ArenaMechanics } from './arena-mechanics.js';
export { quantiseReport } from './quantise-report.js';
export { MoveSender, SEND_SPACING_MS, MOST_BUFFERED } from './move-sender.js';
export { FrameSampler } from './frame-sampler.js';
export { OwnMovement, LADDER_NOTICE } from './own-movement.js';
