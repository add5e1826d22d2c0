import {
  defaultLifegivingRules, defaultLightningRules, defaultMendingRules, lifegivingRulesFromWire, lightningRulesFromWire,
  mendingRulesFromWire, setLifegivingRules, setLightningRules, setMendingRules,
} from '../spells/index.js';

/**
 * The page's current spell rules from the rules messages a client kept (the defaults for those
 * it has not heard).
 * @param {{ lightning: any, mendingBurst: any, lifegiving: any } | null | undefined} messages
 */
export function applySpellRules(messages) {
  setLightningRules(messages?.lightning ? lightningRulesFromWire(messages.lightning) : defaultLightningRules());
  setMendingRules(messages?.mendingBurst ? mendingRulesFromWire(messages.mendingBurst) : defaultMendingRules());
  setLifegivingRules(messages?.lifegiving ? lifegivingRulesFromWire(messages.lifegiving) : defaultLifegivingRules());
}

/**
 * Keeps the page's spell rules with the signed-in client's rules messages; without a client
 * they are the defaults.
 */
export class SpellRulesSync {
  /** @type {(() => void) | null} */
  #stop = null;

  /** @param {{ ruleMessages: any, listen: (kind: string, listener: () => void) => () => void }} client */
  bind(client) {
    this.unbind();
    applySpellRules(client.ruleMessages);
    this.#stop = client.listen('statRules', () => applySpellRules(client.ruleMessages));
  }

  unbind() {
    this.#stop?.();
    this.#stop = null;
    applySpellRules(null);
  }
}
