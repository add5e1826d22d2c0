import { defineGroups } from './field-notation.js';

/**
 * Field groups shared by client and server messages. In CharacterFields the
 * ten ability scores are one byte each; `lists` and `listLevels` are the ten
 * spell lists and their levels; `spellKeys` the spells on the 14 keys (0 for
 * an empty key).
 */
export const sharedGroups = defineGroups({
  CharacterFields: `
    name str 20, agility u8, constitution u8, memory u8, reasoning u8, discipline u8,
    empathy u8, intuition u8, presence u8, quickness u8, strength u8, pad 2,
    statsEcho bytes 10, pad 2, lists bytes 10, pad 2, listLevels bytes 10, pad 2, class u8,
    level u8, spellPicks u8, statPoints u8, model u8, look u8, pad 2, experience u32,
    spellKeys [spell u16] x14, statResets u8, syncLevel u8, companion u8, pad 5`,
  MoveFields: 'status u8, speed u8, z z12, x i16, y i16, direction u16, unknown u16',
  BoltCastFields: `
    spellId i16le, group u16, speed u16, unknown0 bytes 1, targetId u8, distance i16,
    direction u16, pitch u8, homeId u8, homeConeDeg u8, homeTurnDegS u16, unknown1 bytes 17`,
  TargetedCastFields: `
    spellId i16, range i16, sourceId i16, targetId i16, direction u16, pitch u8, aimed u8,
    unknown0 bytes 4, resisted u8, unknown1 bytes 11`,
  ProjectileCastFields: `
    spellId i16, x i16, y i16, z z12c, direction u16, unknown0 bytes 2, angle u8,
    unknown1 bytes 3`,
  SignCastFields: `
    spellId i16, objectId i16, x i16, y i16, z z12c, direction u16, unknown0 bytes 4,
    team u8, unknown1 bytes 3`,
  WallCastFields: `
    spellId i16, objectId i16, x i16, y i16, z z12c, direction u16, unknown0 bytes 6`,
});
