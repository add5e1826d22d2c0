import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { Window } from 'happy-dom';
import { installPage, settle } from '../dom-env.js';
import { FakeClock } from '../../session/fake-clock.js';

installPage({ url: 'http://127.0.0.1:8080/' });
const { installFullscreenKeys, pollDesktopUpdate, quitButton, showQuitDialog } = await import('../../../../web/shell/desktop/index.js');
const { prefsSync } = await import('../../../../web/shell/sync/index.js');

const DESKTOP = 'http://cvapp.localhost/';

/** A desktop page whose update answers come from `answers` in turn (the last one repeats). */
function desktopPage(answers) {
  const view = new Window({ url: DESKTOP });
  const requests = [];
  view.fetch = async (path, init = {}) => {
    requests.push(`${init.method ?? 'GET'} ${path}`);
    const next = answers.length > 1 ? answers.shift() : answers[0];
    if (next instanceof Error) throw next;
    const { status = 200, body } = typeof next === 'function' ? next(path, init) : next;
    return new view.Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
  };
  return { view, requests, banner: () => view.document.querySelector('.cv-update') };
}

const ready = (version = '0.2.27', deferred = false) => ({ body: { state: 'ready', version, deferred, current: '0.2.26' } });
const polls = (requests) => requests.filter((request) => request === 'GET /__desktop/update').length;

describe('the update banner', () => {
  test('a ready update found during a match is offered at the first poll after it', async () => {
    const clock = new FakeClock();
    const { view, requests, banner } = desktopPage([ready()]);
    let playing = true;
    pollDesktopUpdate(() => playing, { view, clock });
    await clock.advance(3999);
    assert.equal(polls(requests), 0);
    await clock.advance(1);
    assert.equal(polls(requests), 1);
    assert.equal(banner(), null);
    playing = false;
    await clock.advance(60000);
    assert.equal(polls(requests), 2);
    assert.equal(banner().querySelector('.cv-update-text').textContent, 'Update 0.2.27 is ready: Restart now, or it installs when you close Corvantis');
    assert.deepEqual([...banner().children].map((child) => child.className), ['cv-update-rune', 'cv-update-text', 'cv-update-now', 'cv-update-later']);
    assert.deepEqual([banner().getAttribute('role'), banner().firstElementChild.textContent], ['status', '✦']);
    assert.equal(view.document.querySelectorAll('#cv-update-css').length, 1);
  });

  test('"off" at the first poll stops every later poll; failed polls are silent', async () => {
    const clock = new FakeClock();
    const off = desktopPage([{ status: 503, body: {} }, new TypeError('network'), { body: { state: 'off' } }]);
    pollDesktopUpdate(() => false, { view: off.view, clock });
    await clock.advance(4000 + 2 * 60000);
    assert.equal(polls(off.requests), 3);
    await clock.advance(30 * 60000);
    assert.equal(polls(off.requests), 3);
    assert.equal(clock.timers.size, 0);

    const browser = new Window({ url: 'http://127.0.0.1/' });
    browser.fetch = () => assert.fail('a browser does not poll');
    pollDesktopUpdate(() => false, { view: browser, clock });
    await clock.advance(10 * 60000);
  });

  test('after "Later" the same version is not offered again, and the note goes after 8 s', async () => {
    const clock = new FakeClock();
    const { view, requests, banner } = desktopPage([ready()]);
    pollDesktopUpdate(() => false, { view, clock });
    await clock.advance(4000);
    banner().querySelector('.cv-update-later').click();
    await settle();
    assert.ok(requests.includes('POST /__desktop/update/later'));
    assert.equal(banner().querySelector('button'), null);
    const note = banner().querySelector('.cv-update-text');
    assert.equal(note.textContent, "Update 0.2.27 installs when you close Corvantis. Don't reopen it while the installer's bar shows.");
    assert.ok(note.classList.contains('cv-update-note'));
    await clock.advance(8000);
    assert.equal(banner(), null);
    await clock.advance(5 * 60000);
    assert.equal(banner(), null, 'still "ready", not offered again');
  });

  test('"Restart now" keeps its note while the program closes, or says the update waits for the close', async () => {
    for (const [status, note, stays] of [
      [202, "Installing… the app reopens by itself in a few seconds. Don't open it yourself while the installer's bar shows.", true],
      [409, 'The update could not start; it installs when you close Corvantis.', false],
    ]) {
      const clock = new FakeClock();
      const { view, requests, banner } = desktopPage([(path) => (path.endsWith('restart') ? { status, body: {} } : ready())]);
      pollDesktopUpdate(() => false, { view, clock });
      await clock.advance(4000);
      const [now, later] = banner().querySelectorAll('button');
      now.click();
      assert.deepEqual([now.disabled, later.disabled], [true, true]);
      await settle();
      await settle();
      assert.ok(requests.includes('POST /__desktop/update/restart'));
      assert.equal(banner().querySelector('.cv-update-note').textContent, note);
      await clock.advance(8000);
      assert.equal(banner() !== null, stays, String(status));
    }
  });
});

describe('the quit dialog', () => {
  const originalFetch = globalThis.fetch;
  afterEach(() => {
    globalThis.fetch = originalFetch;
    document.body.innerHTML = '<main id="app"></main>';
    localStorage.clear();
  });

  test('in a browser the quit button shows only with "cv.quitButton" set to "1"', () => {
    assert.equal(quitButton(), null);
    localStorage.setItem('cv.quitButton', 'true');
    assert.equal(quitButton(), null);
    localStorage.setItem('cv.quitButton', '1');
    const button = quitButton();
    assert.deepEqual([button.tagName, button.className, button.title, button.textContent], ['BUTTON', 'link quit-game', 'Close the game', 'Quit game']);
  });

  test('Esc closes it without reaching anything else, and the focus goes back', () => {
    localStorage.setItem('cv.quitButton', '1');
    const button = quitButton();
    document.body.append(button);
    button.focus();
    const heard = [];
    window.addEventListener('keydown', (event) => heard.push(event.key));
    button.click();
    button.click();
    assert.equal(document.querySelectorAll('.quit-overlay').length, 1, 'one dialog at a time');
    const dialog = document.querySelector('.whats-new-overlay.quit-overlay > .panel.quit-panel');
    assert.deepEqual([dialog.getAttribute('role'), dialog.getAttribute('aria-modal'), dialog.getAttribute('aria-label')], ['dialog', 'true', 'Quit game']);
    assert.equal(dialog.querySelector('h2').textContent, 'Quit Corvantis?');
    assert.equal(document.activeElement.textContent, 'Quit');
    window.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'a' }));
    window.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'Escape' }));
    assert.deepEqual(heard, ['a']);
    assert.equal(document.querySelector('.quit-overlay'), null);
    assert.equal(document.activeElement, button);
    window.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'Escape' }));
    assert.deepEqual(heard, ['a', 'Escape'], 'the key listener went with the dialog');

    showQuitDialog();
    document.querySelector('.quit-panel').click();
    assert.ok(document.querySelector('.quit-overlay'), 'a click inside the panel keeps it');
    document.querySelector('.quit-overlay').click();
    assert.equal(document.querySelector('.quit-overlay'), null);
  });

  test('"Quit" sends the waiting settings first; a failed quit says to close the window', async () => {
    const order = [];
    globalThis.fetch = async (path, init) => {
      order.push(`${init.method} ${path}`);
      return new window.Response('{"error":"not found"}', { status: 404 });
    };
    const client = {
      prefs: { state: { keys: {}, chars: [] }, none: false },
      onPrefs: () => () => {},
      savePrefs: (snapshot) => order.push(`prefsSave ${JSON.stringify(snapshot)}`) > 0,
    };
    prefsSync.bind(client);
    localStorage.setItem('cv.chat', '{"tab":"chat"}');
    prefsSync.check();
    showQuitDialog();
    const quit = document.querySelector('.quit-actions button.primary');
    quit.click();
    assert.equal(quit.hasAttribute('disabled'), true);
    assert.equal(document.querySelector('.quit-panel [role="status"]').textContent, 'Closing…');
    await settle();
    assert.deepEqual(order, ['prefsSave {"keys":{"cv.chat":"{\\"tab\\":\\"chat\\"}"}}', 'POST /__desktop/quit']);
    assert.equal(quit.hasAttribute('disabled'), false);
    assert.equal(document.querySelector('.quit-panel [role="status"]').textContent, 'The game could not close itself: close its window instead.');
    prefsSync.unbind();
  });
});

/** A desktop page whose document goes into fullscreen as a web view's would, without a screen. */
function fullscreenPage() {
  const view = new Window({ url: DESKTOP });
  const { document } = view;
  let element = null;
  const change = (next) => {
    element = next;
    document.dispatchEvent(new view.Event('fullscreenchange'));
  };
  Object.defineProperty(document, 'fullscreenEnabled', { value: true });
  Object.defineProperty(document, 'fullscreenElement', { get: () => element });
  document.documentElement.requestFullscreen = async () => change(document.documentElement);
  document.exitFullscreen = async () => change(null);
  const key = (type, name, init = {}) => view.dispatchEvent(new view.KeyboardEvent(type, { key: name, bubbles: true, cancelable: true, ...init }));
  return { view, document, key, full: () => element !== null, exitButton: () => document.querySelector('.desktop-exit-fullscreen') };
}

describe('the fullscreen keys', () => {
  test('F11 switches fullscreen and reaches nothing else; a repeat does nothing', async () => {
    const clock = new FakeClock();
    const { view, key, full } = fullscreenPage();
    installFullscreenKeys(() => false, { view, clock });
    installFullscreenKeys(() => false, { view, clock });
    const heard = [];
    view.addEventListener('keydown', (event) => heard.push(event.key), true);
    key('keydown', 'F11');
    await settle();
    assert.equal(full(), true);
    key('keydown', 'F11', { repeat: true });
    key('keyup', 'F11');
    await settle();
    assert.equal(full(), true);
    key('keydown', 'F11');
    await settle();
    assert.equal(full(), false);
    assert.deepEqual(heard, [], 'installed once, and F11 stopped');
  });

  test('a short Esc stays in fullscreen; holding it for a second leaves', async () => {
    const clock = new FakeClock();
    const { view, document, key, full } = fullscreenPage();
    installFullscreenKeys(() => false, { view, clock });
    await document.documentElement.requestFullscreen();
    key('keydown', 'Escape');
    await clock.advance(300);
    key('keyup', 'Escape');
    await clock.advance(2000);
    assert.equal(full(), true, 'short Esc');

    key('keydown', 'Escape');
    await clock.advance(600);
    key('keydown', 'Escape', { repeat: true });
    await clock.advance(399);
    assert.equal(full(), true);
    await clock.advance(1);
    assert.equal(full(), false, 'held for one second from the first press');

    await document.documentElement.requestFullscreen();
    key('keydown', 'Escape');
    await clock.advance(500);
    view.dispatchEvent(new view.Event('blur'));
    await clock.advance(2000);
    assert.equal(full(), true, 'losing the focus cancels the hold');
    key('keydown', 'Escape');
    await document.exitFullscreen();
    await document.documentElement.requestFullscreen();
    await clock.advance(2000);
    assert.equal(full(), true, 'leaving fullscreen cancels the hold');
  });

  test('the exit button shows in fullscreen outside matches; the hint shows for 4 s; buttons get their title', async () => {
    const clock = new FakeClock();
    const { view, document, exitButton, full } = fullscreenPage();
    let playing = false;
    const filler = document.createElement('button');
    filler.className = 'fullscreen-button';
    document.body.append(filler);
    installFullscreenKeys(() => playing, { view, clock });
    assert.equal(filler.title, 'Fill the screen (F11, or press and hold Esc, leaves)');
    assert.equal(exitButton(), null);
    await document.documentElement.requestFullscreen();
    assert.equal(exitButton().parentElement, document.body);
    assert.equal(exitButton().title, 'Press F11 or hold Esc to leave fullscreen');
    const hint = document.querySelector('.app-fullscreen-hint');
    assert.deepEqual([hint.textContent, hint.getAttribute('role')], ['Press F11 or hold Esc to leave fullscreen', 'status']);
    playing = true;
    await clock.advance(500);
    assert.equal(exitButton(), null, 'hidden during a match');
    playing = false;
    await clock.advance(3500);
    assert.equal(document.querySelector('.app-fullscreen-hint'), null);
    const behind = [];
    document.body.addEventListener('pointerdown', () => behind.push('pointerdown'));
    exitButton().dispatchEvent(new view.PointerEvent('pointerdown', { bubbles: true }));
    exitButton().click();
    await settle();
    assert.deepEqual([full(), behind], [false, []]);
    assert.equal(exitButton(), null);
  });
});
