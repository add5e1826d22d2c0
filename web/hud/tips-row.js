import { makeElement } from '../shell/dom.js';
import { TIPS_RESET_TITLE, tipsSettingView } from './tips-setting.js';

/**
 * The settings' Tips row: a check box that switches the account's tips on or off, and "Start
 * over". It follows the account while it lives.
 * @typedef {Pick<import('./tip-account.js').TipAccount, 'known' | 'rules' | 'off' | 'seen' | 'setOff' | 'reset' | 'onChange'>} RowAccount
 * @param {RowAccount} account
 */
export function tipsRow(account) {
  const box = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox', name: 'tips' }));
  const reset = /** @type {HTMLButtonElement} */ (makeElement('button.tips-reset', { type: 'button', title: TIPS_RESET_TITLE }, 'Start over'));
  const element = makeElement('div.menu-row.tips-row', makeElement('label', box, makeElement('span', 'Tips')), reset);
  box.addEventListener('change', () => account.setOff(!box.checked));
  reset.addEventListener('click', () => account.reset());
  const show = () => {
    const view = tipsSettingView(account);
    element.hidden = view.hidden;
    element.title = view.title;
    box.checked = view.on;
    box.disabled = view.disabled;
    reset.disabled = view.disabled;
  };
  show();
  return { element, dispose: account.onChange(show) };
}
