import { TipAccount } from './tip-account.js';

/**
 * The page's one record of seen tips: the arena's tips and the settings' Tips rows read the
 * same account, bound to the session they are given.
 * @typedef {import('./tip-account.js').TipSession} TipSession
 */

/** @type {TipAccount | null} */
let account = null;
/** @type {TipSession | null} */
let boundTo = null;

/**
 * The page's tip account, listening to this session's tip state.
 * @param {TipSession} session
 */
export function pageTipAccount(session) {
  account ??= new TipAccount();
  if (session !== boundTo) {
    boundTo = session;
    account.bind(session);
  }
  return account;
}
