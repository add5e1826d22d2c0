import { sharedGroups } from './field-groups.js';
import { buildMessageTable } from './message-table.js';

/**
 * Every message the client can send. `enterWorld` also has the code 184,
 * which the client never sends. The ticket and the resume token are never
 * cut to fit their fields: a longer one fails to encode.
 */
export const clientMessageTable = buildMessageTable(sharedGroups, [
  { code: 1, type: 'moveState', protocolName: 'PlayerMoveState', fields: '= MoveFields' },
  { code: 3, type: 'enterWorld', protocolName: 'EnterWorld', otherCodes: [184], fields: `
      pad 2, worldId u8, team u8, name str 12` },
  { code: 4, type: 'exitWorld', protocolName: 'ExitWorld', fields: '' },
  { code: 7, type: 'chat', protocolName: 'Chat', fields: 'pad 2, target i16, chatType u8, pad 3, text text' },
  { code: 11, type: 'heartbeat', protocolName: 'Heartbeat', fields: 'time u32' },
  { code: 15, type: 'authenticate', protocolName: 'Authenticate', fields: `
      pad 1, version bytes 4, password str 20 uncut, serial str 32, pad 18, username str 20` },
  { code: 16, type: 'logoff', protocolName: 'Disconnect', fields: '' },
  { code: 17, type: 'requestArenaStatus', protocolName: 'RequestedArenaStatus', fields: '' },
  { code: 18, type: 'moveStateShort', protocolName: 'PlayerMoveStateShort', fields: `
      direction u16, unknown bytes 6` },
  { code: 23, type: 'hasEnteredWorld', protocolName: 'HasEnteredWorld', fields: '' },
  { code: 34, type: 'createArena', protocolName: 'CreateArena', fields: 'gridId u8, levelRange u8' },
  { code: 35, type: 'deleteArena', protocolName: 'DeleteArena', fields: 'arenaId u8' },
  { code: 37, type: 'castBolt', protocolName: 'CastBolt', fields: '= BoltCastFields' },
  { code: 38, type: 'requestPlayer', protocolName: 'RequestedPlayer', fields: 'pad 2, playerId i16' },
  { code: 40, type: 'biasedPool', protocolName: 'BiasedPool', fields: 'pool u8' },
  { code: 42, type: 'biasedShrine', protocolName: 'BiasedShrine', fields: 'shrine u8' },
  { code: 44, type: 'castDispell', protocolName: 'CastDispell', fields: 'objectId i16, spellId i16' },
  { code: 45, type: 'castTargeted', protocolName: 'CastTargeted', fields: '= TargetedCastFields' },
  { code: 47, type: 'thinDamage', protocolName: 'ThinDamage', fields: 'pad 2, thinId i16, damage i16' },
  { code: 48, type: 'calledGhost', protocolName: 'CalledGhost', fields: 'pad 1, spellId i16, targetId u8' },
  { code: 49, type: 'activatedTrigger', protocolName: 'ActivatedTrigger', fields: 'pad 3, triggerId u8' },
  { code: 50, type: 'requestArena', protocolName: 'RequestedArena', fields: 'pad 3, arenaId u8' },
  { code: 51, type: 'requestAllPlayers', protocolName: 'RequestedAllPlayers', fields: '' },
  { code: 53, type: 'requestAllArenas', protocolName: 'RequestedAllArenas', fields: '' },
  { code: 69, type: 'createTable', protocolName: 'CreateTable', fields: 'tableType u8' },
  { code: 70, type: 'deleteTable', protocolName: 'DeleteTable', fields: 'tableId u8' },
  { code: 71, type: 'requestAllTables', protocolName: 'RequestedAllTables', fields: '' },
  { code: 82, type: 'inviteToTable', protocolName: 'InviteToTable', fields: `
      tableId u8, pad 3, invite bytes 64` },
  { code: 83, type: 'switchedToTable', protocolName: 'SwitchedToTableOrArena', fields: 'pad 3, tableId u8' },
  { code: 84, type: 'requestCharacterInSlot', protocolName: 'RequestCharacterInSlot', fields: `
      username str 20, slot u8` },
  { code: 87, type: 'saveCharacter', protocolName: 'CharacterSave', fields: `
      username str 20, slot u8, pad 3, CharacterFields, opLevel u8, flags u32` },
  { code: 99, type: 'isNameTaken', protocolName: 'IsNameTaken', fields: 'name str 12' },
  { code: 104, type: 'deleteCharacter', protocolName: 'CharacterDelete', fields: 'name str 20' },
  { code: 106, type: 'isNameValid', protocolName: 'IsNameValid', fields: 'name str 12' },
  { code: 152, type: 'requestMatchRecords', protocolName: 'RequestMatchRecords', fields: `
      flags u8, classId u8, length u8, pad 1` },
  { code: 153, type: 'requestAscensionBoard', protocolName: 'RequestAscensionBoard', fields: `
      flags u8, classId u8, pad 2` },
  { code: 159, type: 'accountShare', protocolName: 'AccountShare', fields: `
      action u8, pad 1, guildId u16, name str 12` },
  { code: 161, type: 'highScores', protocolName: 'HighScores', fields: 'pad 3, classId u8' },
  { code: 162, type: 'prefsSave', protocolName: 'PrefsSave', fields: 'flags u8, pad 3, json text' },
  { code: 163, type: 'tourneyAction', protocolName: 'TourneyAction', fields: `
      op u8, pad 3, tournamentId u32, arg u32` },
  { code: 164, type: 'yank', protocolName: 'Yank', fields: 'pad 1, targetId u8' },
  { code: 166, type: 'shareResults', protocolName: 'ShareResults', fields: 'action u8, pad 1, match u16' },
  { code: 167, type: 'voiceAction', protocolName: 'VoiceAction', fields: 'action u8, pad 3' },
  { code: 168, type: 'accountDelete', protocolName: 'AccountDelete', fields: `
      action u8, understood u8, name str 12, token str 24` },
  { code: 172, type: 'jump', protocolName: 'Jump', fields: 'targetId i16' },
  { code: 173, type: 'god', protocolName: 'God', fields: 'pad 1, god u8' },
  { code: 176, type: 'castProjectile', protocolName: 'CastProjectile', fields: '= ProjectileCastFields' },
  { code: 177, type: 'tappedAtShrine', protocolName: 'TappedAtShrine', fields: '' },
  { code: 178, type: 'castSign', protocolName: 'CastSign', fields: '= SignCastFields' },
  { code: 179, type: 'castEffect', protocolName: 'CastEffect', fields: 'spellId i16' },
  { code: 180, type: 'castWall', protocolName: 'CastWall', fields: '= WallCastFields' },
  { code: 208, type: 'requestLeaderboard', protocolName: 'RequestLeaderboard', fields: `
      classId u8, sort u8` },
  { code: 209, type: 'requestMyStats', protocolName: 'RequestMyStats', fields: `
      ext optional [flags u8, pad 3]` },
  { code: 210, type: 'effectUsed', protocolName: 'EffectUsed', fields: 'effect u8, pad 1' },
  { code: 211, type: 'resumeSession', protocolName: 'ResumeSession', fields: '' },
  { code: 212, type: 'botPreference', protocolName: 'BotPreference', fields: 'fill u8, pad 1' },
  { code: 213, type: 'watchTavern', protocolName: 'WatchTavern', fields: 'pad 1, on u8' },
  { code: 214, type: 'loadoutAction', protocolName: 'LoadoutAction', fields: `
      action u8, slot u8, index u8, pad 1, name str 24, spellKeys [spell u16] x14` },
  { code: 215, type: 'watchArenas', protocolName: 'WatchArenas', fields: 'pad 1, on u8' },
  { code: 216, type: 'respec', protocolName: 'Respec', fields: 'slot u8, confirm u8' },
  { code: 217, type: 'requestFeats', protocolName: 'RequestFeats', fields: 'slot u8, pad 1, name str 12' },
  { code: 218, type: 'questAction', protocolName: 'QuestAction', fields: `
      action u8, index u8, pad 2, title str 24` },
  { code: 219, type: 'appearanceAction', protocolName: 'AppearanceAction', fields: `
      action u8, slot u8, pad 2, id str 24` },
  { code: 220, type: 'skinAction', protocolName: 'SkinAction', fields: `
      action u8, slot u8, pad 2, id str 24` },
  { code: 221, type: 'ignoreList', protocolName: 'IgnoreList', fields: 'names [name str 12] to end' },
  { code: 222, type: 'tipAction', protocolName: 'TipAction', fields: `
      action u8, pad 1, ids [id str 12] to end` },
  { code: 223, type: 'feedbackAction', protocolName: 'FeedbackAction', fields: `
      action u8, kind u8, ui u8, pad 1, build str 32, from str 32, subject str 80, text text` },
  { code: 226, type: 'requestChronicle', protocolName: 'RequestChronicle', fields: `
      slot u8, action u8, pad 2, entry u32` },
  { code: 227, type: 'interfaceMode', protocolName: 'InterfaceMode', fields: 'ui u8, pad 1' },
  { code: 228, type: 'activity', protocolName: 'Activity', fields: '' },
  { code: 232, type: 'resetStats', protocolName: 'ResetStats', fields: 'slot u8, confirm u8' },
  { code: 234, type: 'guildAction', protocolName: 'GuildAction', fields: `
      action u8, arg u8, guildId u16, name str 12, guildName str 32, tag str 8` },
  { code: 235, type: 'rendererReport', protocolName: 'RendererReport', fields: 'renderer u8, why u8' },
  { code: 236, type: 'frameStats', protocolName: 'FrameStats', fields: `
      renderer u8, scale u8, frames u16, activeDs u16, p50 u16, p95 u16, p99 u16, max u16,
      long u16, width u16, height u16, cores u8, threads u8, dpr u16` },
  { code: 238, type: 'accountAction', protocolName: 'AccountAction', fields: `
      action u8, pad 1, name str 12` },
  { code: 239, type: 'privateAction', protocolName: 'PrivateAction', fields: `
      action u8, mode u8, bots u8, arenaId u8, name str 12, code str 8,
      ext optional [teamSize u8, matchMin u8, pad 2]` },
  { code: 240, type: 'tokenResume', protocolName: 'TokenResume', fields: `
      pad 1, version bytes 4, pad 3, token str 24 uncut, username str 20` },
  { code: 241, type: 'resumeAt', protocolName: 'ResumeAt', fields: '= MoveFields' },
  { code: 243, type: 'stopSong', protocolName: 'StopSong', fields: 'songId u16' },
  { code: 244, type: 'songCycle', protocolName: 'SongCycle', fields: `
      pin u16, first u16, second u16, third u16` },
  { code: 245, type: 'castTranslocate', protocolName: 'CastTranslocate', fields: `
      spellId u16, direction u16, pitch i16` },
]);
