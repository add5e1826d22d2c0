import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { installPage, settle } from './dom-env.js';

installPage();
const { appendChildren, byId, clearChildren, makeElement } = await import('../../../web/shell/dom.js');
const screens = await import('../../../web/shell/screens.js');
const { cleanUpWithScreen, mountScreen, screenCleanups } = screens;
const { BuildWatch, buildsDiffer } = await import('../../../web/shell/build-watch.js');
const { showNotice } = await import('../../../web/shell/notice.js');
const { ReconnectOverlay, overlayTexts } = await import('../../../web/shell/reconnect-overlay.js');
const { FakeClock } = await import('../session/fake-clock.js');

describe('element builders', () => {
  test('a spec with classes and an id, attributes in order, true as empty, false skipped', () => {
    const clicks = [];
    const element = makeElement('DIV.card.wide#slot-2', { class: 'chosen', hidden: true, title: false, 'data-slot': 2, onclick: () => clicks.push(1) });
    assert.equal(element.tagName, 'DIV');
    assert.equal(element.id, 'slot-2');
    assert.deepEqual([...element.classList], ['card', 'wide', 'chosen']);
    assert.equal(element.getAttribute('hidden'), '');
    assert.equal(element.hasAttribute('title'), false);
    assert.equal(element.getAttribute('data-slot'), '2');
    assert.equal(element.hasAttribute('onclick'), false);
    element.click();
    assert.deepEqual(clicks, [1]);
  });

  test('children: 0, null, false and a text give the text "0" and the text; nodes as they are', () => {
    const child = makeElement('b', 'bold');
    const element = makeElement('p', 0, null, false, undefined, 'words', child);
    assert.deepEqual([...element.childNodes].map((n) => n.textContent), ['0', 'words', 'bold']);
    assert.equal(element.childNodes[2], child);
    const noAttributes = makeElement('span', 'only text');
    assert.equal(noAttributes.textContent, 'only text');
  });

  test('text stays text: markup from a server is never parsed', () => {
    const element = makeElement('div', '<img src=x onerror=alert(1)>');
    assert.equal(element.children.length, 0);
    assert.equal(element.textContent, '<img src=x onerror=alert(1)>');
  });

  test('a spec of another form is a caller error', () => {
    for (const spec of ['', '.only-class', 'div..x', 'div#', 'div .x', 'di-v', 'div.x y', 'div.<b>']) {
      assert.throws(() => makeElement(spec), TypeError, JSON.stringify(spec));
    }
  });

  test('clearChildren empties, byId finds', () => {
    const list = makeElement('ul#list', makeElement('li', 'a'), makeElement('li', 'b'));
    document.body.appendChild(list);
    assert.equal(byId('list'), list);
    assert.equal(byId('nothing'), null);
    clearChildren(list);
    assert.equal(list.childNodes.length, 0);
    appendChildren(list, 7);
    assert.equal(list.textContent, '7');
    list.remove();
  });
});

describe('mountScreen', () => {
  test('runs the previous screen\'s clean-ups once, before its nodes leave, and counts screen changes', () => {
    const seen = [];
    const first = makeElement('div.first');
    mountScreen(first);
    const key = Number(document.getElementById('app').dataset.navkey);
    screenCleanups.push(() => seen.push(`cleanup saw first ${first.isConnected}`));
    const part = makeElement('div.part');
    cleanUpWithScreen(() => seen.push('part of the second screen'));
    mountScreen(makeElement('div.second'), part);
    assert.deepEqual(seen, ['cleanup saw first true']);
    assert.equal(document.getElementById('app').dataset.navkey, String(key + 1));
    assert.deepEqual([...document.getElementById('app').children].map((e) => e.className), ['second', 'part']);
    mountScreen(makeElement('div.third'));
    mountScreen(makeElement('div.fourth'));
    assert.deepEqual(seen, ['cleanup saw first true', 'part of the second screen']);
    assert.equal(screens.appRoot, document.getElementById('app'));
  });
});

describe('build watch', () => {
  test('dev builds and equal builds never differ', () => {
    const cases = [
      ['a-1', 'b-2', true], ['dev', 'b-2', false], ['a-1', 'dev', false], ['a-1', 'a-1', false], ['', 'b-2', false], ['a-1', '', false],
    ];
    for (const [page, server, differ] of cases) assert.equal(buildsDiffer(page, server), differ, `${page} ${server}`);
  });

  test('a page built as "dev" never shows the banner', () => {
    const watch = new BuildWatch('dev', () => false);
    watch.server('f00dfeed-202612311200');
    watch.safePoint();
    assert.equal(watch.isShown(), false);
    assert.equal(document.querySelector('.build-banner'), null);
  });

  test('a new build announced during a match shows at the first screen change after it, once', () => {
    let playing = true;
    const watch = new BuildWatch('e89e0439-202612211340', () => playing);
    watch.server('f00dfeed-202612311200');
    assert.equal(watch.isPending(), true);
    assert.equal(document.querySelector('.build-banner'), null);
    playing = false;
    watch.safePoint();
    const banner = document.querySelector('.build-banner');
    assert.ok(banner);
    assert.equal(banner.getAttribute('role'), 'status');
    assert.match(banner.textContent, /^A new version is available —Reload×$/);
    assert.equal(banner.querySelector('.build-banner-close').getAttribute('aria-label'), 'Dismiss');
    banner.querySelector('.build-banner-close').click();
    assert.equal(document.querySelector('.build-banner'), null);
    watch.server('ffffffff-202701011200');
    watch.safePoint();
    assert.equal(document.querySelectorAll('.build-banner').length, 0, 'once per page life');
  });
});

describe('notices', () => {
  test('a new notice replaces the one showing; a non-default duration sets the animation', async () => {
    showNotice('one');
    const second = showNotice('two', 20);
    const notices = document.querySelectorAll('.ui-mode-notice');
    assert.equal(notices.length, 1);
    assert.equal(notices[0].textContent, 'two');
    assert.equal(notices[0].getAttribute('role'), 'status');
    assert.equal(second.style.getPropertyValue('animation-duration'), '20ms');
    await new Promise((resolve) => setTimeout(resolve, 40));
    assert.equal(document.querySelectorAll('.ui-mode-notice').length, 0);
  });
});

describe('reconnection overlay', () => {
  test('texts of each state', () => {
    const retry = () => {};
    assert.deepEqual(overlayTexts({ state: 'waiting', attempt: 3, nextAt: 11001, retry }, 1000),
      { title: 'Connection lost — reconnecting…', detail: 'Next try in 11 s (attempt 3).' });
    assert.equal(overlayTexts({ state: 'waiting', attempt: 3, nextAt: 900, retry }, 1000).detail, 'Next try in 0 s (attempt 3).');
    assert.equal(overlayTexts({ state: 'trying', attempt: 4, retry }, 0).detail, 'Trying (attempt 4)…');
    assert.deepEqual(overlayTexts({ state: 'gaveup', attempt: 12, reason: 'The server did not answer.', retry }, 0),
      { title: 'Could not reconnect', detail: 'The server did not answer. Check your connection, then try again.' });
  });

  test('counts down while waiting, disables Reconnect while trying, offers the way back after giving up', async () => {
    const clock = new FakeClock(0);
    const backs = [];
    const retries = [];
    const overlay = new ReconnectOverlay({ clock, backToSignIn: () => backs.push(1) });
    overlay.show({ state: 'waiting', attempt: 2, nextAt: 3000, retry: () => retries.push(1) });
    const layer = document.querySelector('.reconnect-overlay');
    assert.equal(layer.getAttribute('role'), 'alertdialog');
    assert.equal(layer.getAttribute('aria-live'), 'assertive');
    assert.equal(layer.querySelector('.reconnect-detail').textContent, 'Next try in 3 s (attempt 2).');
    assert.equal(document.activeElement, layer.querySelector('.reconnect-now'));
    await clock.advance(1500);
    assert.equal(layer.querySelector('.reconnect-detail').textContent, 'Next try in 2 s (attempt 2).');
    layer.querySelector('.reconnect-now').click();
    assert.deepEqual(retries, [1]);

    overlay.show({ state: 'trying', attempt: 2, retry: () => {} });
    assert.equal(layer.querySelector('.reconnect-now').disabled, true);
    assert.equal(layer.querySelector('.reconnect-back'), null);

    overlay.show({ state: 'gaveup', attempt: 12, reason: 'The server did not answer.', retry: () => {} });
    assert.equal(layer.querySelector('.reconnect-title').textContent, 'Could not reconnect');
    layer.querySelector('.reconnect-back').click();
    assert.deepEqual(backs, [1]);
    overlay.hide();
    assert.equal(document.querySelector('.reconnect-overlay'), null);
    assert.equal(clock.timers.size, 0, 'the countdown stopped');
    await settle();
  });
});
