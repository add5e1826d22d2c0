import { sharedGroups } from './field-groups.js';
import { defineGroups } from './field-notation.js';
import { buildMessageTable } from './message-table.js';

const serverGroups = defineGroups(
  {
    PlayerEntryFields: `
      name str 12, playerId i16, worldId u8, team u8, class u8, level u8, opLevel u8, look u8,
      skin u8`,
    ArenaEntryFields: `
      arenaId u8, pad 1 fill 255, gameName str 20, gridName str 10, founder str 10,
      shortName str 10`,
    ShrinePoolFields: 'id u8, team u8, bias u8, pad 2, power u8, pad 2',
    BiasFields: 'id u8, team u8, bias u8, pad 1, amount u8, power u8, pad 1, playerId u8',
    NameCheckFields: 'name str 30, username str 20, result u8',
    OrbFields: 'team u8, state u8, carrier u8, returnS u8, x i16, y i16, z i16, captures u8, pad 1',
    MatchStatsFields: `
      state u8, winner u8, countdown u8, flags u8, timeLimit u16, remaining u16, killLimit u16,
      nextMatch u16, match u16, godLevel u8, godMinLevel u8,
      shrines [team u8, bias u8, kind u8, pad 1] x3,
      players [id u8, team u8, class u8, level u8, flags u8, realLevel u8, ping u16, kills u16,
        deaths u16, raises u16, score i16, damage u32, healing u32, shrine u16,
        shrinesDestroyed u8, pools u8, exp u32] to end`,
  },
  sharedGroups,
);

/**
 * Every message the server sends. `head` names the property that receives
 * the frame's head byte (the player or caster the message concerns).
 */
export const serverMessageTable = buildMessageTable(serverGroups, [
  { code: 1, type: 'moveState', protocolName: 'PlayerMoveState', head: 'id', fields: '= MoveFields' },
  { code: 3, type: 'playerJoin', protocolName: 'PlayerJoin', head: 'id', fields: `
      playerId i16, worldId u8, team u8, name str 12, class u8, level u8, opLevel u8, look u8,
      skin u8` },
  { code: 4, type: 'playerLeave', protocolName: 'PlayerLeave', head: 'id', fields: 'playerId i16' },
  { code: 6, type: 'playerDeath', protocolName: 'PlayerDeath', fields: `
      pad 1, victimId u8, pad 1, killerId u8` },
  { code: 7, type: 'chat', protocolName: 'Chat', fields: `
      from i16, target i16, chatType u8, pad 3, text text` },
  { code: 10, type: 'objectDeath', protocolName: 'ObjectDeath', fields: `
      objectId i16, pad 1, playerId u8, pad 2` },
  { code: 18, type: 'moveStateShort', protocolName: 'PlayerMoveStateShort', head: 'id', fields: `
      direction u16, unknown bytes 6` },
  { code: 19, type: 'updateHealth', protocolName: 'UpdateHealth', fields: `
      pad 1, attackerId u8, damage u8, power u8, hp i16le` },
  { code: 20, type: 'playerHit', protocolName: 'PlayerHit', fields: 'pad 1, victimId u8' },
  { code: 24, type: 'playerState', protocolName: 'PlayerState', head: 'id', fields: `
      pad 2 fill 255, deaths u8, kills u8, pad 2 fill 255, dead u8, class u8, level u8,
      raises u8, pad 10 fill 255` },
  { code: 25, type: 'arenaCreated', protocolName: 'ArenaCreated', fields: `
      arenaId u8, pad 1, gameName str 20, gridName str 10, founder str 10, shortName text` },
  { code: 26, type: 'arenaState', protocolName: 'ArenaState', fields: `
      arenaId u8, enabled u8, maxPlayers u8, botsOff u8, winner u8, levelRange u8, tableId u8,
      playerCount u8, pad 1, chaos u8, order u8, balance u8, pad 18, timeLimit i16, pad 2,
      elapsed i16, pad 3, state u8, pad 18, countdown u8, pad 20, lastArenaId u8` },
  { code: 33, type: 'playerResurrect', protocolName: 'PlayerResurrect', fields: `
      pad 1, targetId u8, flag u8, sourceId u8` },
  { code: 36, type: 'arenaDeleted', protocolName: 'ArenaDeleted', fields: 'arenaId u8' },
  { code: 37, type: 'castBolt', protocolName: 'CastBolt', head: 'id', fields: '= BoltCastFields' },
  { code: 41, type: 'biasedPool', protocolName: 'BiasedPool', fields: '= BiasFields' },
  { code: 43, type: 'biasedShrine', protocolName: 'BiasedShrine', fields: '= BiasFields' },
  { code: 44, type: 'castDispell', protocolName: 'CastDispell', head: 'id', fields: `
      spellId i16, objectId u16, x i16, y i16, z i16` },
  { code: 45, type: 'castTargeted', protocolName: 'CastTargeted', head: 'id', fields: `
      = TargetedCastFields` },
  { code: 47, type: 'thinDamage', protocolName: 'ThinDamage', fields: 'pad 2, objectId i16, damage i16' },
  { code: 48, type: 'calledGhost', protocolName: 'CalledGhost', fields: `
      pad 1, playerId u8, pad 1, targetId u8, kind u8` },
  { code: 49, type: 'activatedTrigger', protocolName: 'ActivatedTrigger', fields: `
      pad 3, triggerId u8, state u8` },
  { code: 52, type: 'playerEnterLarge', protocolName: 'PlayerEnterLarge', fields: `
      players PlayerEntryFields to end` },
  { code: 54, type: 'worldEnterLarge', protocolName: 'WorldEnterLarge', fields: `
      arenas ArenaEntryFields to end` },
  { code: 55, type: 'shrinePoolState', protocolName: 'UpdateShrinePoolState', fields: `
      shrines ShrinePoolFields x3, pools ShrinePoolFields x20` },
  { code: 66, type: 'tableCreated', protocolName: 'TableCreated', fields: `
      tableId u8, tableType u8, pad 2, name str 20, founder str 10, pad 1 fill 1, pad 11` },
  { code: 67, type: 'tableDeleted', protocolName: 'TableDeleted', fields: 'tableId u8' },
  { code: 81, type: 'playWebMusic', protocolName: 'PlayWebMusic', fields: 'song zstr' },
  { code: 82, type: 'inviteToTable', protocolName: 'InviteToTable', fields: `
      tableId u8, pad 3, invite bytes 64` },
  { code: 83, type: 'switchedToTable', protocolName: 'SwitchedToTable', fields: `
      playerId i16, pad 1, tableId u8` },
  { code: 85, type: 'characterInSlot', protocolName: 'SendCharacterInSlot', fields: `
      username str 20, slot u8, pad 3, character optional [CharacterFields, opLevel u8,
      opLevelEcho bytes 3]` },
  { code: 88, type: 'saveSuccess', protocolName: 'SaveSuccess', fields: 'username str 20, slot u8' },
  { code: 92, type: 'accountState', protocolName: 'AccountState', fields: 'flags u8, pad 1, json text' },
  { code: 97, type: 'playSound', protocolName: 'PlaySound', fields: 'sound i16, range i16, x i16, y i16' },
  { code: 100, type: 'nameTaken', protocolName: 'IsNameTaken', fields: '= NameCheckFields' },
  { code: 107, type: 'nameValid', protocolName: 'IsNameValid', fields: '= NameCheckFields' },
  { code: 128, type: 'playerId', protocolName: 'SendPlayerId', fields: 'playerId u16le' },
  { code: 129, type: 'heartbeatReply', protocolName: 'HeartbeatReply', fields: 'time u32' },
  { code: 130, type: 'loginConnected', protocolName: 'LoginConnected', fields: `
      pad 1, version bytes 4, username str 12, flags u8, pad 13, encryption u32, unknown0 u32,
      unknown1 u32` },
  { code: 131, type: 'arenaEntry', protocolName: 'SuccessfulArenaEntry', fields: 'pad 2' },
  { code: 132, type: 'loginError', protocolName: 'LoginError', fields: 'error u8, pad 4' },
  { code: 133, type: 'enteredWorld', protocolName: 'HasEnteredWorld', fields: 'pad 2' },
  { code: 152, type: 'matchRecords', protocolName: 'MatchRecords', fields: `
      flags u8, minMinutes u8, classId u8, perAccount u8, weekStart u32, weekEnd u32,
      rows [list u8, place u8, class u8, level u8, flags u8, limit u8, bots u16, value u32,
      at u32, name str 12, arena str 48, mode str 12] to end` },
  { code: 153, type: 'ascensionBoard', protocolName: 'AscensionBoard', fields: `
      flags u8, classId u8, cap u8, perAccount u8, total u16, age u16, weekStart u32,
      weekEnd u32, rows [position u16, name str 12, class u8, level u8, ascension u8, flags u8,
      experience u32, week u32] to end` },
  { code: 154, type: 'questNotice', protocolName: 'QuestNotice', fields: `
      kind u8, minutes u8, count u8, pad 1, resetAt u32, text str 120` },
  { code: 155, type: 'questCarry', protocolName: 'QuestCarry', fields: `
      flags u8, pad 3, endsAt u32, quests [kind u8, flags u8, class u8, pad 1, progress u32,
      target u32, points u16, pad 2, label str 48] to end` },
  { code: 156, type: 'wallCount', protocolName: 'WallCount', fields: `
      walls u8, most u8, thins u8, capThins u8, flags u8, replaced u8, pad 2` },
  { code: 157, type: 'resists', protocolName: 'Resists', fields: `
      full u8, pad 1, rows [id u8, pad 1, resist u16, target u16] to end` },
  { code: 158, type: 'bardSong', protocolName: 'BardSong', fields: `
      bardId u8, kind u8, songId u16, stacks u8, flags u8, radius u16, durationMs u16,
      targets [id u8] to end` },
  { code: 159, type: 'characterWeek', protocolName: 'CharacterWeek', fields: `
      weekEnd u32, rows [slot u8, flags u8, pad 2, matches u32, wins u32, kills u32, deaths u32,
      botKills u32, damage u32, healing u32, raises u32, shrines u32, pools u32, levels u32,
      monsters u32] to end` },
  { code: 160, type: 'accountShareState', protocolName: 'AccountShareState', fields: `
      flags u8, settings u8, guildId u16, name str 12, account str 12, note str 200,
      rows [kind u8, flags u8, pad 2, id u32, name str 32, tag str 8, text str 120] to end` },
  { code: 161, type: 'prefsState', protocolName: 'PrefsState', fields: 'flags u8, pad 3, json text' },
  { code: 162, type: 'highScores', protocolName: 'HighScores', fields: `
      classId u32, count u32, entries [name str 60, level u32, experience u32] to end` },
  { code: 165, type: 'tourneyState', protocolName: 'TourneyState', fields: `
      flags u8, result u8, pad 2, json text` },
  { code: 166, type: 'shareState', protocolName: 'ShareState', fields: 'flags u8, pad 3, json text' },
  { code: 167, type: 'playerYank', protocolName: 'PlayerYank', head: 'id', fields: `
      playerId i16, x i16, y i16, z i16` },
  { code: 169, type: 'voiceState', protocolName: 'VoiceState', fields: 'flags u8, pad 3, json text' },
  { code: 170, type: 'accountDeleteState', protocolName: 'AccountDeleteState', fields: `
      flags u8, pad 1, json text` },
  { code: 171, type: 'resumeToken', protocolName: 'ResumeToken', fields: `
      flags u8, pad 1, ttl u16, token str 24` },
  { code: 172, type: 'playerJump', protocolName: 'PlayerJump', head: 'id', fields: 'targetId i16, pad 2' },
  { code: 173, type: 'playerGod', protocolName: 'PlayerGod', head: 'id', fields: 'god u16' },
  { code: 174, type: 'updateExperience', protocolName: 'UpdateExperience', fields: `
      combat u32, bonus u32, objective u32` },
  { code: 175, type: 'guildChat', protocolName: 'GuildChat', fields: `
      flags u8, pad 3, name str 12, text text` },
  { code: 176, type: 'castProjectile', protocolName: 'CastProjectile', head: 'id', fields: `
      = ProjectileCastFields` },
  { code: 177, type: 'banners', protocolName: 'Banners', fields: 'flags u8, pad 1, count u16, json text' },
  { code: 178, type: 'castSign', protocolName: 'CastSign', head: 'id', fields: '= SignCastFields' },
  { code: 179, type: 'castEffect', protocolName: 'CastEffect', head: 'id', fields: 'spellId i16, pad 2' },
  { code: 180, type: 'castWall', protocolName: 'CastWall', fields: '= WallCastFields' },
  { code: 181, type: 'godEvent', protocolName: 'GodEvent', fields: `
      phase u8, flags u8, pad 2, endsAt u32, capAt u32, nextStartsAt u32, nextEndsAt u32,
      title str 40, nextTitle str 40` },
  { code: 182, type: 'funExp', protocolName: 'FunExp', fields: `
      amount u32, total u32, kind u8, flags u8, pad 2` },
  { code: 183, type: 'funExpResults', protocolName: 'FunExpResults', fields: `
      arenaId u8, flags u8, match u16, you u32, eventTotal u32, eventTitle str 40, rows [kind u8,
      place u8, flags u8, pad 1, exp u32, name str 12] to end` },
  { code: 184, type: 'guildTags', protocolName: 'GuildTags', fields: `
      flags u8, pad 3, rows [name str 12, tag str 8, guild str 32] to end` },
  { code: 185, type: 'myFeedback', protocolName: 'MyFeedback', fields: `
      flags u8, pad 1, unread u16, json text` },
  { code: 187, type: 'guildState', protocolName: 'GuildState', fields: `
      flags u8, result u8, canCreate u8, minLevel u8, guildId u16, role u8, gflags u8,
      createdAt u32, maxMembers u16, rank u8, invitePerm u8, name str 32, tag str 8,
      leader str 12, note str 200, rows [kind u8, flags u8, class u8, level u8, id u16,
      count u16, at u32, experience u32, kills u32, botKills u32, deaths u32, raises u32,
      matches u32, wins u32, seconds u32, name str 32, tag str 8, by str 12] to end` },
  { code: 188, type: 'privateState', protocolName: 'PrivateState', fields: `
      flags u8, result u8, canHost u8, active u8, maxActive u8, maxBots u8, maxHumans u8,
      warnMin u8, maxMinutes u16, publicActive u8, publicMax u8, cooldownS u32, arenaId u8,
      isHost u8, mode u8, bots u8, startedAt u32, endsAt u32, code str 8, title str 48,
      host str 12, note str 200, members str 240, maps [arenaId u8, modes u8, flags u8, pad 1,
      title str 40] to end` },
  { code: 189, type: 'lightningRules', protocolName: 'LightningRules', fields: `
      forkRadius u16, forkPct u8, manaPct u8, fatiguePct u8, forkSplitPct u8, pad 2,
      ranks [base u8, numDice u8, dice u8, forkChancePct u8, forks u8, pad 1, range u16] to end` },
  { code: 190, type: 'lightningFork', protocolName: 'LightningFork', fields: `
      casterId u8, pad 1, spellId u16, fromId u8, pad 1, x i16, y i16, z i16, forks [targetId u8,
      pad 1, x i16, y i16, z i16] to end` },
  { code: 192, type: 'vitals', protocolName: 'Vitals', fields: `
      hp u16, maxHp u16, mana u16, maxMana u16, fatigue u16, maxFatigue u16, flags u8, ley u8,
      respawnMs u16, songRates optional [mana i16, fatigue i16]` },
  { code: 193, type: 'spellImpact', protocolName: 'SpellImpact', head: 'casterId', fields: `
      group u16, index u8, pad 1, spellId i16, x i16, y i16, z i16, targetId u8, kind u8` },
  { code: 194, type: 'castFailed', protocolName: 'CastFailed', fields: `
      spellId i16, reason u8, pad 1, waitMs u16` },
  { code: 195, type: 'progress', protocolName: 'Progress', fields: `
      level u8, spellPicks u8, statPoints u8, spellLevel u8, experience u32, levelStart u32,
      nextLevel u32, maxHp u16, maxMana u16` },
  { code: 196, type: 'combatLog', protocolName: 'CombatLog', fields: `
      kind u8, otherId u8, spellId i16, amount u16, flags u8, power u8, exp u16, resisted u8,
      spree u8, resistSpell u16` },
  { code: 197, type: 'expGain', protocolName: 'ExpGain', fields: `
      amount i32, kind u8, otherId u8, gapPct u8` },
  { code: 198, type: 'effects', protocolName: 'Effects', fields: `
      effects [spellId i16, remainingMs u32] to end` },
  { code: 199, type: 'mechanics', protocolName: 'Mechanics', fields: `
      triggers [id u8, flags u8, height i16, position u16, hold u32] to end` },
  { code: 200, type: 'characterUpdate', protocolName: 'CharacterUpdate', fields: `
      reason u8, newSpells u8, slot u8, pad 1, levelFrom u8, pad 3,
      character optional [CharacterFields, opLevel u8, opLevelEcho bytes 3]` },
  { code: 201, type: 'kill', protocolName: 'Kill', fields: `
      victimId u8, killerId u8, spellId i16, cause u8, spree u8, credit optional [id u8]` },
  { code: 202, type: 'arenaRules', protocolName: 'ArenaRules', fields: `
      ghostSpeed u16, flags u8, callDeadS u8, shrineRange u16, rules u16, gravityPm u16,
      jumpPm u16, projectileGravityPm u16, callAgainS u8, lookPitchDeg u8, speedPm u16,
      poolEdge1 u8, healAim1 u8, mindWalls1 u8, ffaRefillS u8, ffaRefillClericS u8` },
  { code: 203, type: 'tavernLine', protocolName: 'TavernLine', fields: `
      at u32, class u8, level u8, flags u8, rank u8, name str 12, text text` },
  { code: 204, type: 'online', protocolName: 'Online', fields: `
      players [playerId i16, where u8, team u8, class u8, level u8, flags u8, realLevel u8,
      name str 12] to end` },
  { code: 205, type: 'matchStats', protocolName: 'MatchStats', fields: '= MatchStatsFields' },
  { code: 206, type: 'matchEnd', protocolName: 'MatchEnd', fields: `
      winner u8, reason u8, team u8, flags u8, nextMatch u16, match u16, secondsPlayed u16,
      timeLimit u16, level u8, ffaCutPct u8, pad 2, combat u32, objective u32, bonus u32,
      total u32, experience u32, nextLevel u32, levelGap u32, victoryCut u8, companionDamage u32,
      selfHealing u32, damageTaken u32, bestHit u16, bestStreak u16,
      victoryAward optional [amount u32], manaRestored [id u8, pad 3, amount u32] to end` },
  { code: 207, type: 'stayWrapup', protocolName: 'StayWrapup', fields: `
      flags u8, arenaId u8, team u8, class u8, levelFrom u8, level u8, matches u16, wins u16,
      pad 2, seconds u32, experience u32, combat u32, objective u32, bonus u32, total u32,
      nextLevel u32, kills u16, deaths u16, raises u16, score i16, botKills u16, botDeaths u16,
      damage u32, damageTaken u32, healing u32, shrineBias u32, shrinesDestroyed u16, pools u16,
      orbs u16, pad 2, arenaName str 48, players [id u8, team u8, class u8, level u8, flags u8,
      pad 1, kills u16, deaths u16, raises u16, score i16, damage u32, healing u32, exp u32,
      seconds u32, name str 12] to end` },
  { code: 208, type: 'leaderboard', protocolName: 'Leaderboard', fields: `
      classId u8, sort u8, total u16, minFights u16, minMatches u16, age u16, pad 2,
      rows [position u16, name str 12, class u8, level u8, team u8, flags u8, experience u32,
      kills u32, deaths u32, botKills u32, botDeaths u32, raises u32, matches u32, wins u32,
      losses u32, draws u32] to end` },
  { code: 209, type: 'characterStats', protocolName: 'CharacterStats', fields: `
      rows [slot u8, class u8, level u8, team u8, name str 12, rank u16, classRank u16,
      since u32, experience u32, kills u32, deaths u32, botKills u32, botDeaths u32, raises u32,
      botRaises u32, damage u32, healing u32, shrineBias u32, shrinesDestroyed u32, pools u32,
      matches u32, wins u32, losses u32, draws u32, left u32, chaos u32, order u32, balance u32,
      bestKills u32, seconds u32] to end` },
  { code: 210, type: 'lifegivingRules', protocolName: 'LifegivingRules', fields: `
      immunityMs u16, costSpellPointsPct u8, costFatiguePct u8, grandLevel u8, pad 3, health2 u8,
      spellPoints2 u8, fatigue2 u8, pad 1, health3 u8, spellPoints3 u8, fatigue3 u8, pad 1,
      health4 u8, spellPoints4 u8, fatigue4 u8, pad 1, health5 u8, spellPoints5 u8, fatigue5 u8,
      pad 1` },
  { code: 211, type: 'translocated', protocolName: 'Translocated', fields: `
      playerId u8, spellId u16, fromX i16, fromY i16, fromZ i16, x i16, y i16, z i16` },
  { code: 214, type: 'loadouts', protocolName: 'Loadouts', fields: `
      slot u8, action u8, index u8, active u8, loadouts [name str 24, keys [spell u16] x14] x4,
      note text` },
  { code: 215, type: 'mendingBurstRules', protocolName: 'MendingBurstRules', fields: `
      radius u16, primaryPct u16, burstPct u16, edgePct u8, maxTargets u8, fatiguePct u16, pad 2,
      range u16, pad 2, range2 u16, radius2 u16, range3 u16, radius3 u16, range4 u16,
      radius4 u16, range5 u16, radius5 u16` },
  { code: 216, type: 'spellObjects', protocolName: 'SpellObjects', fields: `
      objects [id u16, kind u8, state u8, spellId i16, ownerId u8, team u8, x i16, y i16, z i16,
      direction u16, height u16, startHeight u16, ageMs u32, lifeMs u32, otherId u8,
      pad 1] to end` },
  { code: 217, type: 'orbState', protocolName: 'OrbState', fields: `
      flags u8, event u8, eventTeam u8, eventPlayer u8, orbs OrbFields x3` },
  { code: 218, type: 'arenaSummaries', protocolName: 'ArenaSummaries', fields: `
      arenas [arenaId u8, state u8, winner u8, flags u8, countdown u8, godLevel u8,
      timeLimit u16, remaining u16, nextMatch u16, killLimit u16, match u16, godMinLevel u8,
      finale u8, eventKind u8, eventPhase u8, eventLeft u16, teams [players u8, bots u8, bias u8,
      kind u8, captures u8, pad 1, kills u16] x3] to end` },
  { code: 219, type: 'statRules', protocolName: 'StatRules', fields: `
      flags u8, featMaxStacked u8, castDelayMs u16, quicknessCast u16, quicknessArea u16,
      disciplineEffect u16, disciplineFatigue u16, memorySlotAt1 u8, memorySlotAt2 u8,
      mentalBarrierPct u8, penetrateMindPct u8, stunningForceChance u8, energizedBoltsPct u8,
      stunningForceMs u16, bleedResistance1Pct u8, bleedResistance2Pct u8,
      exceptionalHealthPct u8, maxLevel u8, manaCostPct u16, featToastSec u8, featLevelUpSec u8,
      spellCosts [spellId i16, pct u16] to end` },
  { code: 220, type: 'arenaModes', protocolName: 'ArenaModes', fields: `
      arenas [arenaId u8, mode u8, baseId u8, flags u8, rules u16, minLevel u8, maxLevel u8,
      name str 32, about str 96] to end` },
  { code: 221, type: 'serverHello', protocolName: 'ServerHello', fields: 'build text' },
  { code: 222, type: 'resumed', protocolName: 'Resumed', fields: `
      result u8, arenaId u8, team u8, arenaPlayerId u8, playerId i16, pad 2` },
  { code: 223, type: 'announcement', protocolName: 'Announcement', fields: 'at u32, text text' },
  { code: 224, type: 'chronicle', protocolName: 'Chronicle', fields: `
      slot u8, flags u8, class u8, level u8, name str 12, kept u8, pad 1, total u16,
      bests [stat u8, pad 3, value u32, entry u32, at u32] x12, entries [id u32, at u32,
      arenaId u8, mode u8, team u8, result u8, place u8, of u8, winner u8, reason u8, flags u8,
      level u8, match u16, kills u16, deaths u16, raises u16, botKills u16, pools u8,
      shrinesDestroyed u8, captures u8, pad 1, bests u16, score i16, damage u32, healing u32,
      shrine u32, exp u32, duration u16, played u16, timeLimit u16, questPoints u16, events u32,
      arena str 32, feats str 96, quests str 64] to end` },
  { code: 225, type: 'chronicleMatch', protocolName: 'ChronicleMatch', fields: `
      slot u8, flags u8, mode u8, winner u8, reason u8, arenaId u8, match u16, entry u32, at u32,
      duration u16, timeLimit u16, me u16, team u8, result u8, shrines [team u8, bias u8,
      kind u8, pad 1] x3, arena str 32, rows [name str 12, team u8, class u8, level u8, flags u8,
      score i16, kills u16, deaths u16, raises u16, damage u32, healing u32, shrine u16,
      shrinesDestroyed u8, pools u8] to end` },
  { code: 226, type: 'personalBest', protocolName: 'PersonalBest', fields: `
      arenaId u8, slot u8, match u16, entry u32, bests [stat u8, pad 3, value u32,
      previous u32] to end` },
  { code: 227, type: 'feedbackState', protocolName: 'FeedbackState', fields: `
      flags u8, result u8, newCount u16, note str 120, link str 96, rows [id u32, at u32,
      kind u8, status u8, pad 2, name str 32, subject str 80, text str 200] to end` },
  { code: 228, type: 'rotationState', protocolName: 'RotationState', fields: `
      arenaId u8, phase u8, team u8, mapIndex u8, mapCount u8, pad 1, remaining u16, mapTime u16,
      cooldown u16, currentId u8, currentGrid u8, nextId u8, nextGrid u8, teamSize u8, teams u8,
      nextTeams u8, pad 1, current str 32, next str 32, mode u8, nextMode u8, nextTeamSize u8,
      flags u8, name str 20, eventKind u8, eventPhase u8, eventLeft u16, nextEvent u16,
      finale u8, pad 1` },
  { code: 229, type: 'respecDone', protocolName: 'RespecDone', fields: `
      slot u8, cleared u8, refunded u16, picks u16, pad 2, note text` },
  { code: 230, type: 'feats', protocolName: 'Feats', fields: `
      slot u8, flags u8, class u8, level u8, name str 12, accountEarned u16, accountTotal u16,
      backfilled u32, rows [id str 24, name str 32, description str 80, icon str 24, category u8,
      tier u8, flags u8, class u8, at u32, value u32, target u32] to end` },
  { code: 231, type: 'featEarned', protocolName: 'FeatEarned', fields: `
      at u32, flags u8, tier u8, category u8, class u8, id str 24, icon str 24, name str 32,
      goal str 48, description text` },
  { code: 232, type: 'heldPlace', protocolName: 'HeldPlace', fields: 'arenaId u8, team u8, name str 12' },
  { code: 233, type: 'quests', protocolName: 'Quests', fields: `
      flags u8, rerolls u8, rank u8, ranks u8, points u32, rankPoints u32, nextPoints u32,
      resetAt u32, weeklyResetAt u32, seasonEnds u32, completed u32, season str 32, title str 24,
      nextTitle str 24, quests [kind u8, flags u8, class u8, pad 1, progress u32, target u32,
      points u16, pad 2, label str 48] x8, lookRewards [rank u8, wire u8] x24,
      skinRewards [rank u8, wire u8] x8, titles [rank u8, flags u8, pad 2, points u32,
      title str 24] to end` },
  { code: 234, type: 'questDone', protocolName: 'QuestDone', fields: `
      kind u8, flags u8, rank u8, pad 1, points u32, total u32, label str 48, title str 24` },
  { code: 235, type: 'titles', protocolName: 'Titles', fields: `
      flags u8, pad 3, rows [name str 12, rank u8, honour u8, flags u8, ascension u8,
      title str 24] to end` },
  { code: 236, type: 'seasonBoard', protocolName: 'SeasonBoard', fields: `
      flags u8, pad 1, total u16, ends u32, season str 32, rows [place u16, rank u8, flags u8,
      points u32, name str 12, title str 24] to end` },
  { code: 237, type: 'expEvent', protocolName: 'ExpEvent', fields: `
      multiplier u8, arenaId u8, pad 2, endsAt u32, arenaName str 32, label str 32,
      alsoMultiplier u8, alsoArenaId u8, nextMultiplier u8, nextArenaId u8, alsoEndsAt u32,
      nextStartsAt u32, nextEndsAt u32, alsoArenaName str 32, nextArenaName str 32,
      nextLabel str 32, pct u16, alsoPct u16, nextPct u16, pad 2` },
  { code: 238, type: 'arenaEffects', protocolName: 'ArenaEffects', fields: `
      flags u8, light u8, baseLight u8, pad 1, flyMs u32, pauseMs u32, lightMs u32` },
  { code: 239, type: 'appearances', protocolName: 'Appearances', fields: `
      slot u8, flags u8, pad 2, current str 24, note str 120, rows [id str 24, name str 24,
      model u8, wire u8, flags u8, rank u8] to end` },
  { code: 240, type: 'spellSkins', protocolName: 'SpellSkins', fields: `
      slot u8, flags u8, pad 2, current str 24, note str 120, rows [id str 24, name str 24,
      wire u8, flags u8, rank u8, season u8] to end` },
  { code: 241, type: 'arenaEvents', protocolName: 'ArenaEvents', fields: `
      goblinId u8, bountyId u8, finale u8, pad 1, goblinHp u32, goblinMaxHp u32, events [kind u8,
      phase u8, pad 2, msLeft u32] to end` },
  { code: 242, type: 'eventMarks', protocolName: 'EventMarks', fields: `
      marks [kind u8, targetId u8, radius u16, x u16, y u16, z i16, msLeft u16] to end` },
  { code: 243, type: 'directMessage', protocolName: 'DirectMessage', fields: `
      flags u8, place u8, pad 2, name str 12, text text` },
  { code: 244, type: 'tips', protocolName: 'Tips', fields: `
      flags u8, quietSec u8, gapSec u16, seen [id str 12] to end` },
  { code: 245, type: 'matchStatsDelta', protocolName: 'MatchStatsDelta', fields: '= MatchStatsFields' },
  { code: 246, type: 'biasPace', protocolName: 'BiasPace', fields: `
      flags u8, average u8, poolTickDs u16, shrineTickDs u16, shrineStep u16, pools [id u8,
      pad 1, step u16] x20` },
  { code: 247, type: 'matchPhase', protocolName: 'MatchPhase', fields: `
      phase u8, waitS u8, countS u8, pad 1, leftMs u32, match u16, pad 2, guardMs u32` },
  { code: 248, type: 'wildHotbar', protocolName: 'WildHotbar', fields: `
      flags u8, deaths u8, every u8, pad 1, slots [spell u16, level u8, pad 1] to end` },
  { code: 249, type: 'monsters', protocolName: 'Monsters', fields: `
      monsters [id u8, kind u8, hpPct u8, flags u8] to end` },
  { code: 250, type: 'spellObjectsList', protocolName: 'SpellObjectsList', fields: 'flags u8, pad 3' },
  { code: 251, type: 'seasonBanner', protocolName: 'SeasonBanner', fields: `
      flags u8, pad 3, startsAt u32, endsAt u32, id str 24, name str 24, banner text` },
  { code: 252, type: 'idleNotice', protocolName: 'IdleNotice', fields: `
      flags u8, pad 1, seconds u16, minutes u16, pad 2` },
  { code: 253, type: 'teamHealth', protocolName: 'TeamHealth', fields: `
      full u8, pad 1, rows [id u8, pct u8] to end` },
]);
