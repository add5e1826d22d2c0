import { makeElement } from '../../shell/dom.js';

/**
 * The panel over the page when a Classic screen cannot open: the reason and the buttons of
 * the failure. Plain page elements, since the Classic art may be what is missing.
 *
 * @param {import('./screen-failure.js').FailureModel} model
 * @param {(action: import('./screen-failure.js').FailureAction) => void} act
 */
export function failurePanel(model, act) {
  const buttons = model.actions.map(({ action, label }, i) => makeElement(`button${i === 0 ? '.primary' : ''}`, {
    type: 'button', 'data-action': action, onclick: () => act(action),
  }, label));
  const panel = makeElement('div.classic-failure', { role: 'alertdialog', 'aria-labelledby': 'classic-failure-title' },
    makeElement('div.classic-failure-box',
      makeElement('h2#classic-failure-title', model.title),
      makeElement('p.classic-failure-detail', model.detail),
      makeElement('div.classic-failure-buttons', ...buttons)));
  queueMicrotask(() => buttons[0]?.focus());
  return panel;
}
