import { runningTest } from './movement-modifiers.js';

/**
 * The line under the crosshair that tells why the readied spell cannot be cast now, or, with
 * nothing in the way, the soft note of a glide to cast. The running, crouching and tiredness
 * lines are cast warnings: while those are off they show nothing and end the search.
 *
 * @typedef {object} CastBlockFacts
 * @property {boolean} [dead]
 * @property {boolean} [flying]
 * @property {number} [forward] the gait's forward speed
 * @property {Partial<import('./movement-modifiers.js').Physics> | null} [physics]
 * @property {number} [ownSpeed]
 * @property {boolean} [autoRun]
 * @property {boolean} [crouching]
 * @property {boolean} [blockingPool] standing in a pool that forbids casting
 * @property {number} [site] the no-cast place's refusal code (16, 17, 18), else 0
 * @property {boolean} [tooTired] the readied spell costs more fatigue than is left
 * @property {number} [cooldownLeftMs] of the readied spell
 * @property {string} [spellName]
 * @property {boolean} [god]
 * @property {boolean} [castWarnings]
 * @property {boolean} [gliding] flying, alive, before the glide's end, forward held
 */

const SITE_TEXTS = Object.freeze({ 16: 'In Valhalla - no casting', 17: 'On a shrine - no casting', 18: 'No casting here' });

/**
 * @param {CastBlockFacts} facts
 * @returns {{ text: string, soft: boolean } | null}
 */
export function castBlock(facts) {
  if (facts.dead) return null;
  const warned = Boolean(facts.castWarnings);
  const hard = (text) => ({ text, soft: false });
  if (!facts.flying && runningTest(facts.forward ?? 0, facts.physics ?? null, facts.ownSpeed ?? 1)) {
    return warned ? hard(facts.autoRun ? 'Running - no casting (R: walk)' : 'Running - no casting') : null;
  }
  if (facts.crouching) return warned ? hard('Crouching - no casting') : null;
  if (facts.blockingPool) return hard('In a pool not fully yours - no casting');
  const site = SITE_TEXTS[/** @type {keyof typeof SITE_TEXTS} */ (facts.site ?? 0)];
  if (site) return hard(site);
  if (facts.tooTired) return warned ? hard('Too tired to cast') : null;
  const left = facts.cooldownLeftMs ?? 0;
  if (!facts.god && Number.isFinite(left) && left > 0) return hard(`${facts.spellName || 'That spell'} not ready (${Math.ceil(left / 1000)} s)`);
  return facts.gliding && warned ? { text: 'Gliding to cast', soft: true } : null;
}
