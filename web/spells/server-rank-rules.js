// The live server's rank rules, taken as the page's current rules when they arrive.
import { lifegivingRulesFromWire, setLifegivingRules } from './lifegiving-rules.js';
import { lightningRulesFromWire, setLightningRules } from './lightning-rules.js';
import { mendingRulesFromWire, setMendingRules } from './mending-rules.js';

/** @type {Readonly<Record<string, (message: any) => void>>} */
const TAKE = Object.freeze({
  lifegivingRules: (message) => setLifegivingRules(lifegivingRulesFromWire(message)),
  mendingBurstRules: (message) => setMendingRules(mendingRulesFromWire(message)),
  lightningRules: (message) => setLightningRules(lightningRulesFromWire(message)),
});

/**
 * Takes a lifegiving, mending-burst or lightning rules message as the current rules; any other
 * message changes nothing.
 * @param {{ type: string }} message a decoded server message
 * @returns {boolean} whether it was a rules message
 */
export function takeServerRankRules(message) {
  const take = Object.hasOwn(TAKE, message.type) ? TAKE[message.type] : undefined;
  take?.(message);
  return Boolean(take);
}
