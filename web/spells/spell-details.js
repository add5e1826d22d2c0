import { BARD_SPELLS } from './bard-data.js';
import { DRUID_SPELLS } from './druid-data.js';
import { GRAND_LIFEGIVING, lifegivingCostText, lifegivingRules, lifegivingText } from './lifegiving-rules.js';
import { forkText, lightningRules } from './lightning-rules.js';
import { mendingRank, mendingRules, mendingRulesForRank, mendingText } from './mending-rules.js';
import { field } from './spell-file.js';

/** The descriptions the class data gives its spells. */
const DESCRIPTIONS = new Map([...DRUID_SPELLS, ...BARD_SPELLS].map((spell) => [spell.id, spell.description]));

/**
 * A spell's words beyond its name: the class data's description, or the text of a remade rank
 * under the page's current rules (the server's, once it sent them); '' for other spells.
 * @param {{ id: number, rec?: Record<string, any> } | null | undefined} spell
 * @param {{ get(id: number): { rec?: Record<string, any> } | undefined } | null} [spells] the spell lists, for a rank's heal
 */
export function spellDetails(spell, spells = null) {
  const id = spell?.id ?? 0;
  const described = DESCRIPTIONS.get(id);
  if (described) return described;
  const lifegiving = lifegivingText(id, field(spell?.rec, 'range'), lifegivingRules());
  if (lifegiving) return id === GRAND_LIFEGIVING ? `${lifegiving} ${lifegivingCostText(lifegivingRules())}` : lifegiving;
  const mending = mendingRank(id);
  if (mending && mending.spell === id) {
    const heal = field(spells?.get(mending.effect)?.rec, 'level');
    return mendingText(heal, mendingRulesForRank(id, mendingRules()));
  }
  return forkText(id, lightningRules()) ?? '';
}
