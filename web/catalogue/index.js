export {
  MONSTERS, MONSTER_THEMES, MONSTER_SPAWN, monsterByCode, monsterByArt, monsterTheme, monsterLabel, monsterName,
  slainText, slewText, hitText, monsterSkin, monsterSkinFallback, pulseArt,
} from './monsters.js';
export { BUILTIN_SKINS, SkinCatalogue, skinCatalogue, skinAccessText, shownSkin } from './skin-catalogue.js';
export {
  BUILTIN_LOOKS, MODEL_NAMES, LookCatalogue, lookCatalogue, lookAccessText, summonScale, summonBox, standInArt,
} from './look-catalogue.js';
export { rewardLookName, rewardSkinName } from './reward-names.js';
export { skinTargets, skinParts, chainedSkinSpell, skinFrameIndex } from './skin-targets.js';
export {
  EVENTS, THEMED_EVENTS, FINALES, CHAOS_GOBLIN, SANTA, WARNING_PHASE, eventByCode, finaleByCode, isEventId, isFinaleId,
  themedEvent, themedFinale, themeOfCodes, eventFigure, finaleKinds, clockText, arenaEventsState, eventStatusLines, goblinBar,
} from './arena-events.js';
export { EventAnnouncer, METEOR_ON_YOU } from './event-announcer.js';
