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
export { loadArena } from './load-arena.js';
export { teamStart } from './team-start.js';
export { arenaProps } from './arena-props.js';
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
export { useKeyAction } from './use-key.js';
export { quantiseReport } from './quantise-report.js';
export { MoveSender, SEND_SPACING_MS, MOST_BUFFERED } from './move-sender.js';
export { FrameSampler } from './frame-sampler.js';
export { OwnMovement, LADDER_NOTICE, lookLimit } from './own-movement.js';
export { seededRandom } from './seeded-random.js';
export {
  MOST_MISSILES, MOST_SPEED, MOST_DISTANCE, MISSILE_SPEED_FACTOR, DEFAULT_LIFE_MS, spellField, missileCount, launchSpeed, boltSpeed,
  directionOf, pitchOf,
} from './spell-numbers.js';
export { pointClass, thinCrossing, lineOfSight, sightStats, resetSightStats } from './spell-sight.js';
export { launchFlights, rescaleFlight, checkFromOrigin, stepFlight, boltFlight, boltRay } from './spell-flight.js';
export { linePick, conePick, screenPick, boxPick } from './spell-picks.js';
export { leadPoint, homingTurn, smoothGroundVelocity, GROUND_SPEED_CAP, HOMING_STEP_S } from './spell-homing.js';
export { SpellWallSet, wallHeight } from './spell-wall-set.js';
export { trimWall, sealWall, holdsCrouching, MOST_WALL_LENGTH } from './wall-shape.js';
export { wallPlacement, runePlacementCheck, runeShape } from './spell-placement.js';
export { SILENT_OUTPUT, arenaOutput } from './arena-output.js';
export { castCosts, castDelay, spellPointsAt, ECHO, GRAND_LIFEGIVING } from './cast-costs.js';
export { castRefusalText, REFUSAL_TEXTS, OUT_OF_RANGE } from './cast-refusals.js';
export { Casting } from './casting.js';
export { LaunchRunes, launchEffect, runeAffects } from './launch-runes.js';
export { SpellObjectSet, ObjectKind, ObjectState, teamTable } from './spell-object-set.js';
export { NO_ART, NO_SOUND } from './fx-outlets.js';
export { Beam, MOST_SEGMENTS, BEAM_LIFE_MS } from './spell-beams.js';
export { SpellFx, MOST_FLIGHTS, MOST_SECONDARIES, MOST_DEPTH } from './spell-fx.js';
export { stepSlot } from './slot-step.js';
export { teamNumber } from './team-number.js';
export { shrineBiasStep, poolBiasStep, amountKind, biasOf } from './bias-steps.js';
export { biasPace, paceHint } from './bias-pace.js';
export { shrineGap, shrineCells, nearestShrine, SHRINE_REACH } from './shrine-gap.js';
export { poolSites, poolIdAt, poolUnder, nearestPoolCell } from './pool-sites.js';
export { shrineMeter, poolMeter, siteMeter, METER_MARGIN } from './site-meters.js';
export { fieldOfView, crispCanvas } from './view-fit.js';
export { frameSeconds, MOST_FRAME_S } from './frame-step.js';
export { castBlock } from './cast-block.js';
export { KillMemory } from './kill-memory.js';
export { WORLD_ID, playerRef, plainName, spellWord } from './line-words.js';
export { killLine, deathNews, raiseNews, calledLine, joinedLine, leftLine } from './kill-lines.js';
export { HealLines, HEAL_KINDS } from './heal-lines.js';
export { hitLine, resistedLine, experienceLine } from './fight-lines.js';
export { SPIRIT_COMPANION, companionSlot } from './companion-slot.js';
export {
  playerPose, playerStep, poseImage, poseHeight, playerGlow, floatLift, standInTint, RemoteWalk, FORM_SCALES, DYING_MS, DEATH_STEP_MS,
  WALK_STEP_MS,
} from './player-looks.js';
export { VIEW_COLOUR_PROPERTIES, DEFAULT_VIEW_COLOURS, COLOUR_READ_MS, viewColours, teamColour } from './view-colours.js';
export { nameplateOf, guildPlate, markOf, titleLine, teamMarks } from './nameplates.js';
export { BillboardPool, emptyList } from './billboard-pool.js';
export { PlayerBoards } from './player-boards.js';
export {
  MarkMasks, buildMask, maskedAt, markRadius, maskHeight, MASK_SIZE, MOST_MARK_RADIUS, MOST_MARKS, MARK_PAST_MS,
} from './event-marks.js';
export { MarkBoards, WARNING_ART, PULSE_ART, RING_FX } from './mark-billboards.js';
export { PoolLabels, poolLabelPlate, POOL_LABEL_RANGE } from './pool-labels.js';
export { orbBoards, orbHome, shrineMiddles, ORB_IMAGE, ORB_GROUND_LIFT, ORB_CARRIED_LIFT, ORB_TABLES } from './orb-boards.js';
export {
  ObjectiveNews, shrineEnterLine, poolEnterLine, orbNews, orbWords, carryingOrbText, siteCounts, ORB_STATES,
} from './objective-lines.js';
export { ghostView, valhallaView, targetName, crosshairAlly, entryLines, LeaveKey, LEAVE_AGAIN_MS } from './feed-texts.js';
export { spellKind, spellScope } from './spell-scope.js';
export { EffectNews, spellObjectLine } from './effect-lines.js';
export { effectPicture } from './effect-picture.js';
export { systemLineToast, characterChangeNews, rootResistedLine, rotationNotice, expEventNotice, ART_PACK_FAILURES } from './notice-texts.js';
export { CarriedLight, easeToward } from './carried-light.js';
export { TOUCH_CODES, edgePan, freshAim, touchAim, touchHeldCodes, touchStick } from './touch-stick.js';
export { AimPress, HOLD_MS } from './aim-press.js';
export {
  DEFAULT_TOUCH_LAYOUT, TOUCH_CONTROLS, TOUCH_PRESETS, controlShown, defaultTouchLayout, readTouchLayout, touchLayoutText,
  touchMetrics, touchPlacement,
} from './touch-layout.js';
export { ANNOUNCE_LIMIT, CONFIRMATIONS, MUTE_DURATIONS, adminCommand } from './admin-commands.js';
export { SongNotices, songLine } from './song-lines.js';
export {
  CRESCENDO_DOUBLE, CRESCENDO_MAX, NO_SONG_NOTE, ROTATION_CLOSED, SongNotes, crescendoStacks, echoSlot, echoStatus, songBar, songCycleApplies,
  songCycleMessage, songEventNews, songQueueChoices, songRotationOpens, songStatusLines, songToStop,
} from './song-rules.js';
export { DEFAULT_TOUCH_PREFS, SENSITIVITY_STEPS, readTouchPrefs, readTouchSetting, touchWanted } from './touch-prefs.js';
export { BardEffects, NO_BARD_ART } from './bard-effects.js';
export { DruidEffects } from './druid-effects.js';
