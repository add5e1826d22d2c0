import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { installPage } from './dom-env.js';

const window = installPage();
localStorage.setItem('cv.ui', 'hybrid');
const { installF10Switch, interfaceToggle, switchNotice } = await import('../../../web/shell/interface-toggle.js');
const { interfaceMode, onInterfaceModeChange } = await import('../../../web/shell/settings.js');
const { mountScreen } = await import('../../../web/shell/screens.js');
const { makeElement } = await import('../../../web/shell/dom.js');

installF10Switch();
const heard = [];
onInterfaceModeChange((mode) => heard.push(mode));

/** @param {boolean} [repeat] */
function pressF10(repeat = false) {
  const event = new window.KeyboardEvent('keydown', { key: 'F10', repeat, bubbles: true, cancelable: true });
  document.body.dispatchEvent(event);
  return event;
}

const notice = () => document.querySelector('.ui-mode-notice')?.textContent;

describe('F10', () => {
  test('from Hybrid to Modern and back, with the notice naming the way back', () => {
    assert.equal(interfaceMode(), 'hybrid');
    const event = pressF10();
    assert.equal(event.defaultPrevented, true);
    assert.equal(interfaceMode(), 'modern');
    assert.equal(notice(), 'Interface: Modern: full-window screens and HUD everywhere (F10: Hybrid)');
    assert.equal(localStorage.getItem('cv.ui.alt'), 'hybrid');
    pressF10();
    assert.equal(interfaceMode(), 'hybrid');
    assert.equal(notice(), 'Interface: Hybrid: Classic menus and tavern, Modern full-window arena (F10: Modern)');
    assert.deepEqual(heard.splice(0), ['modern', 'hybrid']);
  });

  test('held down it switches once', () => {
    pressF10();
    for (let i = 0; i < 5; i++) assert.equal(pressF10(true).defaultPrevented, true);
    assert.deepEqual(heard.splice(0), ['modern']);
    pressF10();
    heard.splice(0);
  });

  test('other keys pass', () => {
    const event = new window.KeyboardEvent('keydown', { key: 'F9', bubbles: true, cancelable: true });
    document.body.dispatchEvent(event);
    assert.equal(event.defaultPrevented, false);
    assert.equal(heard.length, 0);
  });

  test('notice texts from Classic Wide', () => {
    assert.equal(switchNotice('modern', 'classic-wide'), 'Interface: Modern: full-window screens and HUD everywhere (F10: Classic Wide)');
    assert.equal(switchNotice('classic-wide', 'classic-wide'),
      'Interface: Classic Wide: the original screens, the arena and tavern as wide as the window (F10: Modern)');
  });
});

describe('interface toggle', () => {
  test('four buttons with labels and descriptions; the current one is "on" and follows changes', () => {
    const toggle = interfaceToggle();
    mountScreen(toggle);
    const buttons = [...toggle.querySelectorAll('button')];
    assert.equal(toggle.firstChild.textContent, 'Interface');
    assert.deepEqual(buttons.map((b) => b.title), [
      'Modern: full-window screens and HUD everywhere',
      'Classic: the original 640x480 screens everywhere',
      'Classic Wide: the original screens, the arena and tavern as wide as the window',
      'Hybrid: Classic menus and tavern, Modern full-window arena',
    ]);
    const on = () => buttons.filter((b) => b.classList.contains('on')).map((b) => b.dataset.mode);
    assert.deepEqual(on(), [interfaceMode()]);
    buttons[2].click();
    assert.equal(interfaceMode(), 'classic-wide');
    assert.equal(localStorage.getItem('cv.ui'), 'classic-wide');
    assert.deepEqual(on(), ['classic-wide']);
    pressF10();
    assert.deepEqual(on(), ['modern']);

    mountScreen(makeElement('div'));
    buttons[1].click();
    assert.deepEqual(on(), ['modern'], 'a toggle no longer shown stops following');
    heard.splice(0);
  });
});
