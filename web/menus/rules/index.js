export {
  MAGICIAN, ARCANIST, MENTALIST, CLERIC, ARCH_MAGUS, DRUID, BARD, CLASSES, PLAYER_CLASSES, TRIAL_TITLE,
  ARCH_MAGUS_PREFIX, ARCH_MAGUS_LOCKED, classOf, className, isArchMagus, shownName, creatableClasses, isLocked, godEventState,
} from './classes.js';
export { LOOKS, ADMIN_LOOK, looksFor, lookOf, figureSprite } from './looks.js';
export { NAME_RULE, NAME_MAX, validName, nameRefusal } from './names.js';
export {
  STATS, STAT, STAT_START, STAT_MAX, POINTS_PER_LEVEL, LEVEL_CAP_DEFAULT, LEVEL_CAP_MOST, DEFAULT_STAT_RULES,
  MILESTONES, statsOf, clampStat, statBonus, statRulesFrom, maxLevelOf, milestoneApplies, nextMilestone,
} from './stats.js';
export {
  SPELL_POINT_STATS, baseHealth, maxHealth, spellPoints, spellPointsText, readiedSlots, statPointsEarned,
  statPointsLeft, plural, spendConfirmText,
} from './character-numbers.js';
export {
  grouped, experienceForLevel, levelFrom, levelProgress, progressText, ascensionOf, ascensionText, ascensionMark,
  syncLevelOf, maySync, syncCommand, syncAnswer,
} from './levels.js';
export {
  RESEARCH_STEP, LIST_LEVEL_MOST, SPELL_STATE_TEXT, listPicksLeft, researchList, mayResearch, undoResearch, spellState,
} from './research.js';
export { FRIENDS_MOST, readFriends, starFriend, isFriend } from './friends.js';
export { LOADOUT_NAME_MOST, LOADOUTS, LOADOUT_ACTION, loadoutName } from './loadout-name.js';
export {
  COMPANION_FORMS, sizedKeys, readySpell, clearSlot, nextEmptySlot, firstEmptySlot, keepKnown, sameKeys, loadoutKeys,
  companionOf,
} from './readied-spells.js';
export {
  TEAM_NAMES, gateGap, levelGate, levelGateRefusal, archMagusRefusal, isFreeForAll, openTeams, teamFor, storedTeam,
} from './arena-rules.js';
export {
  RESET_WORD, resetsLeft, resetsLeftText, pointsReturned, statResetRefusal, statResetLines, statResetDoneText,
  hasResearch, resetWordTyped, researchResetLines,
} from './resets.js';
export { runningExpEvents, expFactorFor, expTagText, expBannerText } from './exp-event.js';
export { studyNoteText } from './study-note.js';
export { STAT_EFFECTS, statsWithEffect, statTip } from './stat-effects.js';
export { WARDROBE_FLAG, wardrobeTag, mayWear, inPlay, wardrobeStatus, wardrobeFailure } from './wardrobe.js';
