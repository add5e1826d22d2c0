// The shell's desktop requests end to end: cv-serve driven from outside like the page and the
// browser, against the fake live server, with a real credential store or none.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startFakeLiveServer } from './fake_live_server.js';
import { built, startCvServe } from './cv_serve.js';

const skip = built ? false : 'cv-serve is not built (run scripts/build)';

async function openedLinks(file, count) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const lines = existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
    if (lines.length >= count) return lines;
    if (Date.now() > deadline) throw new Error(`no link ${count} in the open file`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Runs a test against a fresh fake live server and folders; `start` starts cv-serve, and every
// one a failed test left running is ended with the test.
async function withSetting(run) {
  const live = await startFakeLiveServer();
  const dir = mkdtempSync(join(tmpdir(), 'cv-signin-'));
  const serves = [];
  const start = async (settings) => {
    const serve = await startCvServe(settings);
    serves.push(serve);
    return serve;
  };
  const paths = { dataDir: join(dir, 'data'), openFile: join(dir, 'opened'), keyringHome: join(dir, 'home'), start };
  try {
    await run(live, paths);
  } finally {
    await Promise.all(serves.map((serve) => serve.kill()));
    await live.close();
    rmSync(dir, { recursive: true, force: true });
  }
}

async function json(response) {
  return { status: response.status, body: await response.json() };
}

// Signs in as the page and the browser would: the page's request waits while the browser
// opens the start URL, which the live server sends back to the shell's loopback port.
async function signIn(serve, openFile, linksBefore = 0) {
  const answer = serve.ask('POST', 'sign-in');
  const [startUrl] = (await openedLinks(openFile, linksBefore + 1)).slice(linksBefore);
  const page = await fetch(startUrl);
  return { startUrl, page, answer: await json(await answer) };
}

test('a browser sign-in lasts across starts in the credential store, gives ticket URLs and ends with sign-out', { skip }, async () => {
  await withSetting(async (live, { dataDir, openFile, keyringHome, start }) => {
    const settings = { origin: live.origin, dataDir, openFile, keyringHome };
    let serve = await start(settings);
    const { startUrl, page, answer } = await signIn(serve, openFile);
    assert.match(startUrl, new RegExp(`^${live.origin}/auth/desktop/start\\?port=\\d+&challenge=[A-Za-z0-9_-]{43}$`));
    assert.equal(page.status, 200);
    assert.equal(page.headers.get('cache-control'), 'no-store');
    assert.equal(page.headers.get('referrer-policy'), 'no-referrer');
    assert.match(await page.text(), /<h1>Signed in<\/h1>/);
    assert.deepEqual(answer, { status: 200, body: { name: 'Tester' } });
    assert.equal(live.goodExchanges, 1);
    assert.equal(live.badExchanges, 0);

    const port = new URL(live.origin).port;
    assert.deepEqual(await json(await serve.ask('POST', 'ws-url')), { status: 200, body: { url: `ws://127.0.0.1:${port}/ws?wst=wst-1` } });
    assert.equal(await serve.stop(), 0);
    assert.doesNotMatch(serve.stderr, /token not kept/);
    assert.doesNotMatch(serve.stderr, /session-1|wst-1|code-1/);

    serve = await start(settings);
    const info = await json(await serve.ask('GET', 'info'));
    assert.equal(info.body.signedIn, true);
    assert.equal(info.body.name, 'Tester');
    assert.deepEqual(await json(await serve.ask('POST', 'ws-url')), { status: 200, body: { url: `ws://127.0.0.1:${port}/ws?wst=wst-2` } });
    // The art index is asked for beside it, so the ticket's request is found by its path.
    assert.equal(live.requests.findLast(({ path }) => path === '/auth/desktop/ws-ticket').headers.authorization, 'Bearer session-1');
    assert.deepEqual(await json(await serve.ask('POST', 'sign-out')), { status: 200, body: { ok: true } });
    assert.ok(live.revoked.has('session-1'));
    assert.equal(await serve.stop(), 0);

    serve = await start(settings);
    assert.equal((await json(await serve.ask('GET', 'info'))).body.signedIn, false);
    assert.equal(await serve.stop(), 0);
  });
});

test('without a credential store the session lasts for the run only', { skip }, async () => {
  await withSetting(async (live, { dataDir, openFile, start }) => {
    let serve = await start({ origin: live.origin, dataDir, openFile });
    const { answer } = await signIn(serve, openFile);
    assert.deepEqual(answer, { status: 200, body: { name: 'Tester' } });
    assert.equal((await serve.ask('POST', 'ws-url')).status, 200);
    assert.equal(await serve.stop(), 0);
    assert.match(serve.stderr, /^\[cv-desktop\] token not kept: .+$/m);
    assert.doesNotMatch(serve.stderr, /session-1/);

    serve = await start({ origin: live.origin, dataDir, openFile });
    assert.equal((await json(await serve.ask('GET', 'info'))).body.signedIn, false);
    assert.equal(await serve.stop(), 0);
  });
});

test('desktop requests answer their edge cases', { skip }, async () => {
  await withSetting(async (live, { dataDir, openFile, start }) => {
    const serve = await start({ origin: live.origin, dataDir, openFile });
    try {
      assert.deepEqual(await json(await serve.ask('GET', 'info')), {
        status: 200,
        body: { artIndex: null, bundled: 0, experimental: false, name: null, server: live.origin, signedIn: false, version: '0.2.26' },
      });
      const update = await serve.ask('GET', 'update');
      assert.equal(update.headers.get('cache-control'), 'no-store');
      assert.equal(await update.text(), '{"current":"0.2.26","state":"off"}');
      assert.deepEqual(await json(await serve.ask('POST', 'update/later')), { status: 200, body: { ok: true } });
      assert.deepEqual(await json(await serve.ask('POST', 'update/restart')), { status: 404, body: { error: 'No update here.' } });

      assert.deepEqual(await json(await serve.ask('POST', 'open', '{"url":"/whats-new"}')), { status: 200, body: { ok: true } });
      assert.deepEqual(await openedLinks(openFile, 1), [`${live.origin}/whats-new`]);
      for (const url of ['//evil.example/x', 'mailto:someone@example.com', 'ftp://example.com/']) {
        assert.deepEqual(await json(await serve.ask('POST', 'open', JSON.stringify({ url }))), { status: 400, body: { error: 'only web links' } });
      }
      assert.deepEqual(await json(await serve.ask('POST', 'open', 'not json')), { status: 400, body: { error: 'bad request' } });
      assert.equal(readFileSync(openFile, 'utf8'), `${live.origin}/whats-new\n`);

      assert.deepEqual(await json(await serve.ask('POST', 'ws-url')), { status: 401, body: { error: 'Sign in with Discord first.' } });
      for (const [method, name] of [['GET', 'sign-in'], ['POST', 'info'], ['GET', ''], ['GET', 'info/']]) {
        assert.deepEqual(await json(await serve.ask(method, name)), { status: 404, body: { error: 'not found' } }, `${method} ${name}`);
      }

      // A second sign-in while the first is open is refused at once; the first ends with the
      // browser's cancel, and then a new one is accepted.
      const first = serve.ask('POST', 'sign-in');
      const [, startUrl] = await openedLinks(openFile, 2);
      assert.deepEqual(await json(await serve.ask('POST', 'sign-in')), { status: 409, body: { error: 'A sign-in is already open in your browser.' } });
      const port = new URL(startUrl).searchParams.get('port');
      const cancelled = await fetch(`http://127.0.0.1:${port}/captured?error=cancelled`);
      assert.match(await cancelled.text(), /<h1>Sign-in not finished<\/h1>/);
      assert.deepEqual(await json(await first), { status: 400, body: { error: 'Discord sign-in was cancelled.' } });
      const { answer } = await signIn(serve, openFile, 2);
      assert.deepEqual(answer, { status: 200, body: { name: 'Tester' } });
    } finally {
      await serve.stop();
    }
  });
});
