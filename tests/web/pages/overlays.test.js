// The viewer and the guide over a happy-dom page: the marks that follow the seen marker, one
// of each at a time, Escape, what reaches the game, the controls and the opening section.
import assert from 'node:assert/strict';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage();
const { SEEN_KEY, guideButton, hasUnseen, isOverlayOpen, openGuide, openWhatsNew, registerControlsSettings, whatsNewButton, whatsNewLinkText } =
  await import('../../../web/pages/index.js');
const { saveBindings, resetBindings } = await import('../../../web/input/settings.js');
const { presetDefaults } = await import('../../../web/input/actions.js');
const { days } = await import('../../../web/pages/change-log-data.js');

const overlays = () => document.querySelectorAll('.whats-new-overlay');
const key = (type, keyName, target = document.body) => {
  const event = new KeyboardEvent(type, { key: keyName, code: keyName, bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  return event;
};
const closeAll = () => {
  while (overlays().length > 0) key('keydown', 'Escape');
};

beforeEach(() => {
  localStorage.clear();
  document.body.className = '';
});
afterEach(closeAll);

describe("the what's-new viewer", () => {
  test('with no stored date no day is New; opening stores the newest day and the dot and link text follow', () => {
    const button = whatsNewButton();
    document.body.append(button);
    const dot = button.querySelector('.wn-dot');
    assert.equal(button.getAttribute('title'), "What's new: the latest changes");
    assert.equal(dot.getAttribute('aria-label'), 'new');
    assert.equal(dot.hidden, false);
    assert.equal(whatsNewLinkText(), "What's new (new)");

    button.click();
    const panel = document.querySelector('.whats-new-overlay > .panel.whats-new[role="dialog"]');
    assert.equal(panel.getAttribute('aria-label'), "What's new");
    assert.equal(document.querySelectorAll('.wn-new').length, 0);
    assert.equal(localStorage.getItem(SEEN_KEY), days[0].date);
    assert.equal(dot.hidden, true);
    assert.equal(hasUnseen(), false);
    assert.equal(whatsNewLinkText(), "What's new");
    assert.equal(document.activeElement?.textContent, 'Close');
    button.remove();
  });

  test('with a date between two days, exactly the later days are New; Latest on the first', () => {
    localStorage.setItem(SEEN_KEY, days[1].date);
    openWhatsNew();
    const sections = [...document.querySelectorAll('section.wn-day')];
    assert.equal(sections.length, days.length);
    assert.deepEqual(sections.map((section) => section.querySelector('.wn-new') !== null), days.map((_, index) => index === 0));
    assert.deepEqual(sections.map((section) => section.querySelector('time').getAttribute('datetime')), days.map((day) => day.date));
    assert.equal(sections[0].classList.contains('latest'), true);
    assert.equal(sections[0].querySelector('.wn-tag').textContent, 'Latest');
    const also = document.querySelector('.wn-also a');
    assert.deepEqual([also.getAttribute('href'), also.textContent, also.getAttribute('target'), also.getAttribute('rel')],
      ['/whats-new', `${location.host}/whats-new`, '_blank', 'noopener']);
  });

  test('the dot follows the seen marker through a subscriber; a button that left the page drops out', () => {
    const shown = whatsNewButton();
    const gone = whatsNewButton();
    document.body.append(shown, gone);
    gone.remove();
    openWhatsNew();
    assert.equal(shown.querySelector('.wn-dot').hidden, true);
    assert.equal(gone.querySelector('.wn-dot').hidden, false, 'the removed button was no longer told');
    shown.remove();
  });

  test('a second open does nothing; Escape closes and calls onClose once', () => {
    const closed = [];
    openWhatsNew({ onClose: () => closed.push('first') });
    openWhatsNew({ onClose: () => closed.push('second') });
    assert.equal(overlays().length, 1);
    const escape = key('keydown', 'Escape');
    assert.equal(escape.defaultPrevented, true);
    assert.equal(overlays().length, 0);
    assert.deepEqual(closed, ['first']);
    assert.equal(isOverlayOpen(), false);
  });

  test('the Classic look, and a click beside the panel closes while one inside does not', () => {
    openWhatsNew({ classic: true });
    const [overlay] = overlays();
    assert.equal(overlay.classList.contains('classic'), true);
    assert.equal(overlay.querySelector('.panel').classList.contains('classic'), true);
    overlay.querySelector('.wn-intro').click();
    assert.equal(overlays().length, 1);
    overlay.click();
    assert.equal(overlays().length, 0);
  });

  test('the pointer lock is left at opening', () => {
    let left = 0;
    Object.defineProperty(document, 'pointerLockElement', { value: document.body, configurable: true });
    document.exitPointerLock = () => { left += 1; };
    openWhatsNew();
    assert.equal(left, 1);
    delete document.pointerLockElement;
    delete document.exitPointerLock;
  });

  test('key presses stop at the window, releases reach the game; pointer events stay in the overlay', () => {
    const heard = [];
    const game = (event) => heard.push(`${event.type} ${event.key ?? ''}`.trim());
    for (const type of ['keydown', 'keyup', 'pointerdown', 'wheel', 'contextmenu', 'click']) {
      window.addEventListener(type, game);
      document.addEventListener(type, game, true);
    }
    openWhatsNew();
    const panel = document.querySelector('.whats-new-overlay .panel');
    const tab = key('keydown', 'Tab', panel);
    key('keydown', 'KeyW', panel);
    key('keyup', 'KeyW', panel);
    for (const type of ['pointerdown', 'wheel', 'contextmenu']) panel.dispatchEvent(new window.Event(type, { bubbles: true, cancelable: true }));
    assert.equal(tab.defaultPrevented, false, 'Tab keeps moving the focus');
    assert.deepEqual(heard, ['keyup KeyW', 'keyup KeyW', 'pointerdown', 'wheel', 'contextmenu'],
      'only the capture at the document, before the overlay, sees the pointer events');
    heard.length = 0;
    key('keydown', 'Escape');
    key('keydown', 'KeyW');
    assert.deepEqual(heard, ['keydown KeyW', 'keydown KeyW'], 'closed, the listeners are gone');
    for (const type of ['keydown', 'keyup', 'pointerdown', 'wheel', 'contextmenu', 'click']) {
      window.removeEventListener(type, game);
      document.removeEventListener(type, game, true);
    }
  });
});

describe('the guide', () => {
  /** @type {Element[]} */
  let scrolled;
  const ownScroll = window.HTMLElement.prototype.scrollIntoView;
  beforeEach(() => {
    scrolled = [];
    window.HTMLElement.prototype.scrollIntoView = function scrollIntoView() {
      scrolled.push(this);
    };
  });
  afterEach(() => {
    window.HTMLElement.prototype.scrollIntoView = ownScroll;
    resetBindings();
  });

  test('opens at the controls section, and at the top for an id no section has', () => {
    openGuide({ section: 'controls' });
    assert.deepEqual(scrolled.map((node) => node.dataset.section), ['controls']);
    closeAll();
    scrolled.length = 0;
    openGuide({ section: 'nowhere' });
    assert.deepEqual(scrolled, []);
    assert.equal(document.querySelectorAll('.g-section').length, 9);
  });

  test('the panel, its links and the section chips', () => {
    openGuide();
    const panel = document.querySelector('.whats-new-overlay > .panel.leaderboard.guide');
    assert.equal(panel.getAttribute('aria-label'), 'How to play');
    const links = [...panel.querySelectorAll('.g-head a')].map((link) => [link.textContent, link.getAttribute('href'), link.getAttribute('target'), link.getAttribute('rel')]);
    assert.deepEqual(links, [
      ['Getting started', '/getting-started', '_blank', 'noopener'],
      ['Class guide', '/classes', '_blank', 'noopener'],
      ['Open as a page', '/how-to-play', '_blank', 'noopener'],
    ]);
    assert.equal(panel.querySelector('.g-toc').getAttribute('aria-label'), 'Sections');
    const chips = [...panel.querySelectorAll('.g-toc button')];
    assert.equal(chips.length, 9);
    chips[7].click();
    assert.deepEqual(scrolled.map((node) => node.dataset.section), ['controls']);
    assert.equal(document.activeElement?.textContent, 'Close');
  });

  test('the controls follow the bindings at opening', () => {
    saveBindings({ ...presetDefaults('standard'), jump: [], forward: ['KeyO'] });
    openGuide();
    const rows = [...document.querySelectorAll('[data-section="controls"] tbody tr')].map((row) => [...row.children].map((cell) => cell.textContent));
    assert.deepEqual(rows.find(([, does]) => does === 'Jump / fly up'), ['none yet (Controls)', 'Jump / fly up']);
    assert.deepEqual(rows.find(([, does]) => does === 'Move forward'), ['O', 'Move forward']);
    assert.equal(document.querySelector('[data-section="controls"] p strong').textContent, 'Keyboard and mouse.');
  });

  test('"Change keys" closes the guide and opens the controls settings in the same look', () => {
    const opened = [];
    registerControlsSettings((options) => opened.push(options));
    const closed = [];
    openGuide({ classic: true, onClose: () => closed.push('closed') });
    document.querySelector('.g-change-keys').click();
    assert.equal(overlays().length, 0);
    assert.deepEqual(closed, ['closed']);
    assert.deepEqual(opened, [{ classic: true }]);
  });

  test('the button: its tooltip, the Classic look from the body, the click kept from the page, one guide at a time', () => {
    const button = guideButton();
    const pageClicks = [];
    document.body.addEventListener('click', () => pageClicks.push('page'));
    document.body.append(button);
    assert.equal(button.classList.contains('guide-btn'), true);
    assert.equal(button.textContent, 'How to play');
    assert.equal(button.getAttribute('title'), 'How to play: the goal, classes, spells, shrines, controls and tips');
    document.body.classList.add('classic-ui');
    button.click();
    button.click();
    assert.equal(overlays().length, 1);
    assert.equal(overlays()[0].classList.contains('classic'), true);
    assert.deepEqual(pageClicks, []);
    button.remove();
  });

  test('the viewer and the guide together: Escape closes the top one first', () => {
    openGuide();
    openWhatsNew();
    key('keydown', 'Escape');
    assert.deepEqual([...overlays()].map((overlay) => overlay.querySelector('.panel').getAttribute('aria-label')), ['How to play']);
    assert.equal(isOverlayOpen(), true);
  });
});
