export {
  SpellType, LIST_LEVELS, recordAt, field, nameOf, flightMs,
} from './spell-file.js';
export { SpellLists, ARCH_MAGUS, grandLevelGate, switchedOffSpells } from './spell-lists.js';
export { SPELL_OVERRIDES } from './spell-overrides.js';
export { spellPatches, applySpellPatches } from './patches/spell-patches.js';
export {
  DRUID_LISTS, DRUID_CLASS_LISTS, DRUID_SPELLS, DRUID_RECORDS, DRUID_SECOND_RECORDS, DRUID_SPELL_OVERRIDES,
  DRUID_TUNING, DRUID_FLIGHT_ART, DRUID_IMPACT_GAIN, DRUID_SUMMON_RECORDS, DRUID_CLASS_TITLE, DRUID_TRIAL_NOTE,
  DRUID_SOUNDS, DRUID_FIRE_SOUND, DRUID_BRIAR_TOUCH_SOUND, isDruidRecord, isDruidRoot, druidImageScale, druidBrightness, druidSoundGain,
  druidSoundOf,
} from './druid-data.js';
export {
  BARD_LISTS, BARD_CLASS_LISTS, BARD_SPELLS, BARD_RECORDS, BARD_ECHOES, BARD_DAMAGE_LINES, BARD_TUNING,
  BARD_FLIGHT_ART, BARD_EFFECT_ART, BARD_RESIST_GLINT_ART, CRESCENDO_NOTE, BARD_CLASS_TITLE, BARD_TRIAL_NOTE,
  bardSpell, isBardRecord, isMarchingHaste, bardSpellPoints, isResonantBolt, echoSource, resonantBoltArt,
} from './bard-data.js';
export {
  LIFEGIVING_RANKS, lifegivingRank, isGrandLifegiving, lifegivingRules, setLifegivingRules, lifegivingRulesFromWire,
  defaultLifegivingRules, lifegivingText, lifegivingCostText, lifegivingCost,
} from './lifegiving-rules.js';
export {
  MENDING_RANKS, MENDING_ART, mendingRank, mendingCostLevel, mendingImageScale, mendingRules, setMendingRules,
  mendingRulesFromWire, mendingRulesForRank, defaultMendingRules, burstShare, scaledHeal, mendingText,
} from './mending-rules.js';
export {
  LIGHTNING_RANKS, lightningRank, lightningRules, setLightningRules, lightningRulesFromWire, defaultLightningRules,
  lightningMean, forkText,
} from './lightning-rules.js';
export { takeServerRankRules } from './server-rank-rules.js';
export {
  TRANSLOCATE_RANKS, TRANSLOCATE_ART, SHOCK_BALLS, SHOCK_BALL_ICONS, DAMAGE_RETUNE, RETUNE_EFFECT, SIGN_NAMES,
  translocateRank, shockBall, shockBallRank, shockBallScale,
} from './rank-tables.js';
export { spellDetails } from './spell-details.js';
export { listedSpellPoints } from './spell-points.js';
export { SONGS, SONG_FAMILY_COLOURS, CRESCENDO, BRACE, songOf, songBase, isSongLike } from './song-table.js';
