import { TIPS } from './tip-catalogue.js';

/**
 * What the settings' Tips row shows of the account: hidden until the server told the tip
 * state, fixed off when the server's rules switch tips off.
 * @typedef {Pick<import('./tip-account.js').TipAccount, 'known' | 'rules' | 'off' | 'seen'>} TipRecord
 */

export const TIPS_RESET_TITLE = 'Show every tip again, from the start';
export const TIPS_SERVER_OFF_TITLE = 'Tips are switched off on this server.';

/** How many catalogue tips the account has seen. @param {TipRecord} account */
export const tipsSeen = (account) => TIPS.filter((tip) => account.seen.has(tip.id)).length;

/** @param {TipRecord} account */
export function tipsSettingView(account) {
  const server = account.rules.enabled;
  return {
    hidden: !account.known,
    disabled: !server,
    on: server && !account.off,
    title: server
      ? `Short tips in the arena when they help (the first death, out of spell points, a level-up ...), each once on this account. ${tipsSeen(account)} shown so far.`
      : TIPS_SERVER_OFF_TITLE,
  };
}

/** The Classic list's value: "On", "Off", or "Off (server)". @param {TipRecord} account */
export function classicTipsValue(account) {
  if (!account.rules.enabled) return 'Off (server)';
  return account.off ? 'Off' : 'On';
}
