import { DRUID_SPELL_OVERRIDES } from './druid-data.js';

const FRIENDLY = 1;
const FRIENDLY_TO_THE_DEAD = 2;
const HEALING_EFFECT = 15;

/**
 * What the spell view sets over a record, by spell number: area spell, friendliness,
 * ethereal flight, damage by distance, the effect counted, a pulsing aura.
 * @type {Record<number, { areaEffectSpell?: number, friendly?: number, ethereal?: boolean, damageByDistance?: boolean,
 *   effect?: number, aura?: { casterEffect: number, targetEffect: number, pulseMs: number, health: number, stackable: boolean } }>}
 */
export const SPELL_OVERRIDES = Object.freeze({
  198: { damageByDistance: true },
  259: { areaEffectSpell: 308 },
  ...Object.fromEntries([273, 274, 275, 276, 284, 335, 336, 337, 338, 339, 340].map((id) => [id, { ethereal: true }])),
  295: { areaEffectSpell: 287, friendly: FRIENDLY_TO_THE_DEAD },
  296: { areaEffectSpell: 266, friendly: FRIENDLY },
  307: { areaEffectSpell: 309, friendly: FRIENDLY },
  318: { areaEffectSpell: 319, friendly: FRIENDLY },
  316: { friendly: FRIENDLY },
  322: { friendly: FRIENDLY, aura: { casterEffect: 326, targetEffect: 327, pulseMs: 1750, health: 65, stackable: false } },
  323: { friendly: FRIENDLY, aura: { casterEffect: 324, targetEffect: 324, pulseMs: 700, health: 70, stackable: true } },
  329: { effect: HEALING_EFFECT },
  ...DRUID_SPELL_OVERRIDES,
});
