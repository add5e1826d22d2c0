import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { Window } from 'happy-dom';
import { GameSocket } from '../../../../web/session/index.js';
import {
  aboutLine,
  desktopCall,
  desktopInfo,
  desktopSocketUrl,
  desktopSystem,
  editionLabel,
  externalTarget,
  installDesktopHooks,
  isDesktopApp,
  linkDestination,
  newerServerText,
  serverBuildIsNewer,
  shellBody,
  showDesktopStaleNotice,
} from '../../../../web/shell/desktop/index.js';

/** A page at `url` whose requests the test answers. */
function page(url, answer = () => ({ status: 200, body: '{}' })) {
  const view = new Window({ url });
  const requests = [];
  view.fetch = async (path, init = {}) => {
    requests.push({ path, method: init.method ?? 'GET', body: init.body, cache: init.cache, headers: init.headers });
    const { status, body } = answer(path, init);
    return new view.Response(body, { status, headers: { 'Content-Type': 'application/json' } });
  };
  return { view, requests };
}

afterEach(() => {
  GameSocket.resolveUrl = null;
});

describe('desktop detection and texts', () => {
  test('the desktop program is the host cvapp.localhost or the scheme cvapp:', () => {
    const cases = [
      [{ hostname: 'cvapp.localhost', protocol: 'http:' }, true],
      [{ hostname: 'localhost', protocol: 'cvapp:' }, true],
      [{ hostname: '127.0.0.1', protocol: 'http:' }, false],
      [{ hostname: 'cvapp.localhost.example', protocol: 'https:' }, false],
    ];
    for (const [location, expected] of cases) assert.equal(isDesktopApp(location), expected, JSON.stringify(location));
  });

  test('edition label and about line by build kind and computer', () => {
    assert.equal(editionLabel({ version: '', experimental: true }, 'windows'), 'Windows app - experimental build');
    assert.equal(editionLabel({ version: '0.2.26', experimental: false }, 'mac'), 'Mac app 0.2.26');
    assert.equal(editionLabel({ version: '0.2.26', experimental: true }, 'linux'), 'Linux app - experimental build 0.2.26');
    assert.equal(aboutLine({ experimental: true }, 'mac'), "This is an experimental Mac build. Sign-in opens in your web browser; the game's art is kept on this Mac.");
    assert.equal(aboutLine({ experimental: true }, 'linux'), "This is an experimental Linux build. Sign-in opens in your web browser; the game's art is kept on this PC.");
    assert.equal(aboutLine({ experimental: false }, 'windows'), "Sign-in opens in your web browser. The game's art is kept on this PC, so screens and arenas load from disk.");
    assert.match(newerServerText({ experimental: false }, 'linux'), /The app updates itself when a new version is out/);
  });

  test('the system comes from the user agent, in the desktop program only', () => {
    const desktop = { hostname: 'cvapp.localhost', protocol: 'http:' };
    const cases = [
      ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15', desktop, 'linux'],
      ['Mozilla/5.0 (X11; Ubuntu; Linux aarch64) HeadlessChrome/120.0.0.0 Safari/537.36', desktop, 'linux'],
      ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15', desktop, 'mac'],
      ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/120.0', desktop, 'windows'],
      ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36', { hostname: '127.0.0.1', protocol: 'http:' }, 'windows'],
    ];
    for (const [userAgent, location, system] of cases) {
      assert.equal(desktopSystem({ location, navigator: { userAgent } }), system, userAgent);
    }
  });

  test('a newer server build needs stamps on both sides', () => {
    const cases = [
      ['e89e0439-202612211340', 'aaaa-202612201340', true],
      ['e89e0439-202612211340', 'aaaa-202612211340', false],
      ['e89e0439', 'aaaa-202612201340', false],
      ['e89e0439-202612211340', 'dev', false],
    ];
    for (const [server, own, newer] of cases) assert.equal(serverBuildIsNewer(server, own), newer, `${server} vs ${own}`);
  });
});

describe('requests to the shell', () => {
  test('desktopCall answers JSON, bypasses the cache and turns failures into the shell text', async () => {
    const answers = {
      '/__desktop/info': { status: 200, body: '{"version":"0.2.26"}' },
      '/__desktop/ws-url': { status: 401, body: '{"error":"Sign in with Discord first."}' },
      '/__desktop/sign-in': { status: 500, body: 'not json' },
      '/__desktop/open': { status: 200, body: '' },
    };
    const { view, requests } = page('http://cvapp.localhost:9000/', (path) => answers[path]);
    assert.deepEqual(await desktopCall('info', {}, view), { version: '0.2.26' });
    assert.equal(requests[0].cache, 'no-store');
    await assert.rejects(desktopSocketUrl(view), { message: 'Sign in with Discord first.' });
    await assert.rejects(desktopCall('sign-in', { method: 'POST' }, view), { message: 'The app could not do that (500).' });
    assert.deepEqual(await desktopCall('open', { method: 'POST' }, view), {});
  });

  test('request bodies: Blobs become bytes, a form with a file is refused', async () => {
    const bytes = await shellBody(new Blob(['abc']));
    assert.ok(bytes instanceof ArrayBuffer);
    assert.deepEqual([...new Uint8Array(bytes)], [97, 98, 99]);
    assert.equal(await shellBody('text'), 'text');
    const form = new FormData();
    form.append('name', 'Ayla');
    assert.equal(await shellBody(form), form);
    form.append('picture', new Blob(['x']));
    await assert.rejects(shellBody(form), TypeError);
    await assert.rejects(shellBody(new ReadableStream()), TypeError);
  });
});

describe('links', () => {
  const PAGE = 'http://cvapp.localhost:9000/play?x=1';
  test('where a click on a link goes', () => {
    const cases = [
      [{ href: 'https://example.com/guide' }, 'outside'],
      [{ href: '/how-to-play' }, 'outside'],
      [{ href: '#top' }, 'page'],
      [{ href: '' }, 'page'],
      [{ href: 'JavaScript:void(0)' }, 'page'],
      [{ href: '/play?y=2' }, 'page'],
      [{ href: 'http://[bad' }, 'page'],
      [{ href: 'blob:http://cvapp.localhost/1', target: '_blank' }, 'page'],
      [{ href: 'https://example.com/file.zip', download: true }, 'page'],
      [{ href: '/play', target: '_blank' }, 'outside'],
      [{ href: '/auth/discord' }, 'sign-in'],
    ];
    for (const [link, expected] of cases) {
      assert.equal(linkDestination({ download: false, target: '', ...link }, PAGE), expected, JSON.stringify(link));
    }
  });

  test('only http(s) links leave, and the page origin stays a path for the shell', () => {
    const cases = [
      ['https://example.com/a?b#c', 'https://example.com/a?b#c'],
      ['http://example.com/', 'http://example.com/'],
      ['/whats-new', '/whats-new'],
      ['http://cvapp.localhost:9000/guide#x', '/guide#x'],
      ['mailto:someone@example.com', null],
      ['javascript:alert(1)', null],
      ['file:///etc/passwd', null],
    ];
    for (const [url, expected] of cases) assert.equal(externalTarget(url, PAGE), expected, url);
  });
});

describe('the desktop hooks in a page', () => {
  test('links to other sites open through the shell and the page stays; fragments stay in the page', async () => {
    const { view, requests } = page('http://cvapp.localhost:9000/');
    let signIns = 0;
    installDesktopHooks(() => { signIns += 1; }, view);
    view.document.body.innerHTML = '<a id="out" href="https://example.com/x">x</a><a id="frag" href="#a">a</a><a id="self" target="_blank" href="/">s</a><a id="disc" href="/auth/discord"><span id="inner">go</span></a>';
    // Whether the hook cancelled the click; the test then cancels it anyway, so that the
    // simulated page does not follow the link itself.
    const click = (id) => {
      const element = view.document.getElementById(id);
      let cancelled = null;
      element.addEventListener('click', (event) => {
        cancelled = event.defaultPrevented;
        event.preventDefault();
      }, { once: true });
      element.dispatchEvent(new view.MouseEvent('click', { bubbles: true, cancelable: true }));
      return cancelled;
    };
    assert.deepEqual([click('out'), click('frag'), click('self'), click('inner')], [true, false, true, true]);
    await new Promise((resolve) => setTimeout(resolve, 10));
    const opened = requests.filter((r) => r.path === '/__desktop/open').map((r) => JSON.parse(r.body).url);
    assert.deepEqual(opened, ['https://example.com/x', '/']);
    assert.equal(signIns, 1);
    assert.equal(view.document.documentElement.classList.contains('desktop-app'), true);
    await view.happyDOM.close();
  });

  test('window.open hands addresses to the shell; about:blank opens nothing', async () => {
    const { view, requests } = page('http://cvapp.localhost:9000/');
    installDesktopHooks(() => {}, view);
    assert.equal(view.open('about:blank'), null);
    assert.equal(view.open('https://example.com/news'), null);
    await new Promise((resolve) => setTimeout(resolve, 10));
    assert.deepEqual(requests.filter((r) => r.path === '/__desktop/open').map((r) => JSON.parse(r.body).url), ['https://example.com/news']);
    await view.happyDOM.close();
  });

  test('the socket asks the shell for its address; printing is swallowed; info fills the texts', async () => {
    const { view } = page('http://cvapp.localhost:9000/', (path) =>
      path === '/__desktop/ws-url'
        ? { status: 200, body: '{"url":"ws://127.0.0.1:5/ws?wst=T"}' }
        : { status: 200, body: '{"version":"0.2.26","experimental":false}' });
    view.document.body.innerHTML = '<span class="desktop-edition"></span><p class="desktop-hint"></p>';
    const infoSeen = new Promise((resolve) => view.document.addEventListener('cv-desktop-info', resolve));
    installDesktopHooks(() => {}, view);
    assert.equal(await GameSocket.resolveUrl('ws://ignored/ws'), 'ws://127.0.0.1:5/ws?wst=T');
    const print = new view.KeyboardEvent('keydown', { key: 'p', ctrlKey: true, bubbles: true, cancelable: true });
    view.document.body.dispatchEvent(print);
    assert.equal(print.defaultPrevented, true);
    await infoSeen;
    assert.match(view.navigator.userAgent, /Linux/);
    assert.equal(view.document.querySelector('.desktop-edition').textContent, 'Linux app 0.2.26');
    await view.happyDOM.close();
  });

  test('outside the desktop program nothing is installed', async () => {
    const { view, requests } = page('http://127.0.0.1:9000/');
    installDesktopHooks(() => {}, view);
    assert.equal(GameSocket.resolveUrl, null);
    assert.equal(requests.length, 0);
    await view.happyDOM.close();
  });

  test('the stale notice hides while playing and goes for good with OK, once per page', async () => {
    const { view } = page('http://cvapp.localhost:9000/');
    let playing = false;
    desktopInfo.experimental = true;
    showDesktopStaleNotice(() => playing, view);
    showDesktopStaleNotice(() => playing, view);
    const notices = view.document.querySelectorAll('.desktop-stale');
    assert.equal(notices.length, 1);
    const notice = notices[0];
    assert.equal(notice.getAttribute('role'), 'status');
    assert.match(notice.textContent, /^The game has been updated since this experimental app was built\./);
    playing = true;
    await new Promise((resolve) => setTimeout(resolve, 600));
    assert.equal(notice.hidden, true);
    notice.querySelector('button').click();
    assert.equal(view.document.querySelectorAll('.desktop-stale').length, 0);
    await view.happyDOM.close();
  });
});
