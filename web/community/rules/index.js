export { durationText, clockText, waitText, weekLeftText, minutesText, timeOfDay, dayText, shortDayText, monthDayText, stampText, dateText, resetMomentText } from './time-texts.js';
export { kdText, bigNumberText, winPercentText, countText, plural, ordinal } from './number-texts.js';
export {
  BOARDS, LEADERBOARD_TABS, CLASS_FILTERS, RECORD_LISTS, RECORD_LENGTHS, LEADERBOARD_TITLE, RECORDS_LABEL,
  classFilterLabel, tabOf, boardIndex, readLeaderboardChoice, tabControls, rankedBoardView, myCharactersView, statsCard,
  recordsView, ascensionView,
} from './leaderboard.js';
export {
  QUEST_FLAG, QUEST_STATE, SEASON_RANK_SETTINGS, seasonRanksOf, QUEST_KINDS, questKind, questRows, questRowTexts, rerollReason, questsOn, remindersOn,
  seasonLine, seasonFraction, seasonSubtitle, dailyResetLine, nextQuestsLine, carriedTag, rerollsText, titleChoices,
  rankLadder, seasonBoardView, QUESTS_NOTE, TITLES_NOTE, REMINDER_TITLE,
} from './quests.js';
export { RerollConfirm, REROLL_LAPSE_MS, REROLL_GUARD_MS } from './reroll-confirm.js';
export {
  FEAT_CATEGORIES, TIER_NAMES, FEAT_TABS, readFeatsTab, featRow, featRows, ownerIsArchMagus, earnedList, nextList,
  allByCategory, featTexts, featsHeading, FEATS_EMPTY, ARCH_MAGUS_FEATS, shareCardLine,
} from './feats.js';
export {
  CHRONICLE_NOTE, ARCH_MAGUS_CHRONICLE, NO_BESTS, isArchMagusView, keptOf, recordingOn, chronicleHeading, bestValueText,
  bestCells, bestsSet, statsParts, playedText, chronicleItem, chronicleItems, emptyChronicleText, rankScoreboard,
  reasonText, scoreboardView, SCOREBOARD_COLUMNS,
} from './chronicle.js';
export {
  PRIVATE_ACTION, MODES, FREE_FOR_ALL, JOIN_FIELD_MOST, INVITE_FIELD_MOST, RULES, BOT_LEVELS, CREATE_TITLE, TRIAL_NOTE,
  modeName, offersShrineRule, lengthChoices, teamSizeChoices, capChoices, botsPerTeamChoices, ruleCode, hostRequest,
  cleanJoinCode, inviteNames, inviteReport, membersOf, privateInfo, privateCardLine, limitsLine, hostRefusal, timeLeftText, matchClock,
  listingKind, myMatchLine, privateWarning,
} from './private-match.js';
export { joinCardView, joinTeamByte, whoJoinCard } from './join-card.js';
