// Spells that are drawn with another spell's art: the look-up from a spell and an image field
// to the spell and field whose art it borrows.
import { LIFEGIVING_RANKS } from './lifegiving-rules.js';
import { MENDING_RANKS } from './mending-rules.js';
import { SHOCK_BALLS } from './rank-tables.js';

const SHOCK_BOLT = 84;
const EARTHWALL = 51;
const EARTHWALL_COPY = 365;
const GRAND_EFFECT_OVERLAY = 46;

/** @type {Map<number, (field: string) => { spell: number, field: string }>} */
const LENDERS = new Map([
  ...SHOCK_BALLS.map((ball) => [ball.spell, (field) => ({ spell: SHOCK_BOLT, field: field === 'imagenum' ? 'imagenum' : 'effect_imagenum' })]),
  [EARTHWALL_COPY, (field) => ({ spell: EARTHWALL, field })],
  ...LIFEGIVING_RANKS.slice(1).flatMap((rank) => [
    [rank.spell, (field) => ({ spell: LIFEGIVING_RANKS[0].spell, field })],
    [rank.effect, (field) => (rank.rank === LIFEGIVING_RANKS.length && field === 'overlay_imagenum'
      ? { spell: GRAND_EFFECT_OVERLAY, field }
      : { spell: LIFEGIVING_RANKS[0].effect, field })],
  ]),
  ...MENDING_RANKS.map((rank) => [rank.effect, (field) => ({ spell: rank.healEffect, field })]),
]);

/**
 * The spell and field whose art a spell's image field uses: a lender's, else its own.
 * @param {number} spell
 * @param {string} field
 */
export function artLender(spell, field) {
  return LENDERS.get(spell)?.(field) ?? { spell, field };
}
