import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { GameSocket } from '../../../web/session/index.js';
import { FakeClock, settle } from './fake-clock.js';
import { fakeWebSocketClass, serverBytes } from './fake-websocket.js';

const URL = 'ws://game.test/ws';

async function openSocket() {
  const clock = new FakeClock();
  const FakeWebSocket = fakeWebSocketClass();
  const socket = new GameSocket(URL, { clock, WebSocket: FakeWebSocket });
  const connected = socket.connect();
  await settle();
  FakeWebSocket.last.accept();
  await connected;
  return { socket, clock, ws: FakeWebSocket.last, FakeWebSocket };
}

afterEach(() => {
  GameSocket.resolveUrl = null;
});

describe('receiving', () => {
  test('a reply whose frame ends in the same WebSocket message as the previous frame resolves the request', async () => {
    const { socket, ws } = await openSocket();
    const first = serverBytes({ type: 'serverHello', build: 'b-1' });
    const reply = serverBytes({ type: 'heartbeatReply', time: 77 });
    ws.receiveBytes(first.subarray(0, 4));
    const answer = socket.request('heartbeatReply', () => socket.send({ type: 'heartbeat', time: 77 }));
    const both = new Uint8Array(first.length - 4 + reply.length);
    both.set(first.subarray(4));
    both.set(reply, first.length - 4);
    ws.receiveBytes(both);
    assert.equal((await answer).time, 77);
  });

  test('listeners see a message before its waiters, and one message satisfies every waiter', async () => {
    const { socket, ws } = await openSocket();
    const seen = [];
    socket.on((message) => seen.push(message.type));
    const one = socket.next('playerId').then((message) => [seen.length, message.playerId]);
    const two = socket.nextOf((message) => message.type === 'playerId').then((message) => message.playerId);
    ws.receive({ type: 'playerId', playerId: 9 });
    assert.deepEqual(await one, [1, 9]);
    assert.equal(await two, 9);
  });

  test('a frame that cannot be decoded is skipped and the frames after it still arrive', async () => {
    const { socket, ws } = await openSocket();
    const bad = [];
    socket.onBadFrame = (error) => bad.push(error.message);
    const hello = socket.next('serverHello');
    // Cut the login error's payload to 3 bytes: the frame stays whole, its message does not.
    const cut = Uint8Array.of(0, 5, 0, 0, 132, 1, 0, 0, 0, 0);
    ws.receiveBytes(new Uint8Array([...cut, ...serverBytes({ type: 'serverHello', build: 'next' })]));
    assert.equal((await hello).build, 'next');
    assert.deepEqual(bad, ['loginError: payload 3 < 5']);
    assert.equal(socket.open, true);
  });

  test('a framing error closes the socket from the page and is kept as byPage', async () => {
    const { socket, ws, clock } = await openSocket();
    const bad = [];
    socket.onBadFrame = (error) => bad.push(error.message);
    const closes = [];
    socket.onClose = (reason, code) => closes.push([reason, code]);
    const pending = assert.rejects(socket.next('playerId'), { name: 'ConnectionClosed', message: 'closed (1005)' });
    ws.receiveBytes(Uint8Array.of(0, 3, 9, 1, 2));
    await settle();
    assert.deepEqual(bad, ['bad server frame marker at 0']);
    assert.deepEqual(closes, [['closed (1005)', 1005]]);
    assert.deepEqual(socket.lastClose, { code: 1005, reason: '', clean: true, at: clock.now(), sinceDataMs: 0, byPage: 'bad server frame marker at 0' });
    await pending;
  });
});

describe('sending', () => {
  test('sendAll at sequence 9998 numbers its frames 9998, 9999 and 0 in one WebSocket message', async () => {
    const { socket, ws } = await openSocket();
    socket.counter.value = 9998;
    socket.sendAll([{ type: 'activity' }, { type: 'heartbeat', time: 5 }, { type: 'exitWorld' }]);
    assert.equal(ws.sent.length, 1);
    assert.deepEqual(ws.sentFrames().map((m) => [m.sequence, m.type]), [[9998, 'activity'], [9999, 'heartbeat'], [0, 'exitWorld']]);
    socket.send({ type: 'logoff' });
    assert.equal(ws.sentFrames().at(-1).sequence, 1);
  });

  test('a closed socket refuses sends, unless it is quiet, and then sends nothing', async () => {
    const { socket, ws } = await openSocket();
    ws.finish(4001, 'gone', true);
    assert.throws(() => socket.send({ type: 'activity' }), { name: 'ConnectionClosed', message: 'gone' });
    await assert.rejects(socket.request('resumed', () => {}), { name: 'ConnectionClosed', message: 'gone' });
    socket.quiet = true;
    socket.send({ type: 'activity' });
    socket.sendAll([{ type: 'activity' }]);
    assert.equal(ws.sent.length, 0);
    const idle = new GameSocket(URL, { WebSocket: fakeWebSocketClass() });
    assert.throws(() => idle.send({ type: 'activity' }), { name: 'ConnectionClosed', message: 'not connected' });
  });

  test('a send function that throws cancels its wait and fails the request with its error', async () => {
    const { socket } = await openSocket();
    await assert.rejects(socket.request('playerId', () => socket.send({ type: 'nonsense' })), { name: 'ProtocolError' });
    assert.equal(socket.waiters.length, 0);
  });
});

describe('closing and waiting', () => {
  test('a close with code 1006 and no reason fails the waiters with "closed (1006)"', async () => {
    const { socket, ws, clock } = await openSocket();
    ws.receive({ type: 'serverHello', build: '' });
    await clock.advance(1500);
    const pending = assert.rejects(socket.next('playerId'), { name: 'ConnectionClosed', message: 'closed (1006)' });
    ws.finish(1006);
    await pending;
    assert.equal(socket.closedWhy, 'closed (1006)');
    assert.equal(socket.lastClose.sinceDataMs, 1500);
    assert.equal(socket.lastClose.clean, false);
    assert.equal('byPage' in socket.lastClose, false);
  });

  test('nextOf after the socket closed fails at once, not at its time-out', async () => {
    const { socket, ws } = await openSocket();
    ws.finish(1000, 'bye', true);
    await assert.rejects(socket.nextOf(() => true, 60000), { name: 'ConnectionClosed', message: 'bye' });
  });

  test('a wait runs out with "waiting for" and its label', async () => {
    const { socket, clock } = await openSocket();
    const pending = socket.nextOf(() => false, 3000, 'the moon');
    const failed = assert.rejects(pending, { name: 'Timeout', message: 'waiting for the moon' });
    await clock.advance(3000);
    await failed;
    assert.equal(socket.waiters.length, 0);
  });
});

describe('connecting', () => {
  test('a connection that does not open in time fails with the configured address and is closed', async () => {
    const clock = new FakeClock();
    const FakeWebSocket = fakeWebSocketClass();
    GameSocket.resolveUrl = async () => 'ws://game.test/ws?wst=SECRET-TICKET';
    const socket = new GameSocket(URL, { clock, WebSocket: FakeWebSocket });
    const connecting = socket.connect(2000);
    const failed = assert.rejects(connecting, (error) => {
      assert.equal(error.name, 'Timeout');
      assert.equal(error.message, `connect ${URL}`);
      return true;
    });
    await clock.advance(2000);
    await failed;
    assert.equal(FakeWebSocket.last.url, 'ws://game.test/ws?wst=SECRET-TICKET');
    assert.equal(FakeWebSocket.last.readyState, 3);
  });

  test('a refused connection, or an address the WebSocket rejects, never shows the ticket', async () => {
    GameSocket.resolveUrl = async () => 'ws://game.test/ws?wst=SECRET-TICKET';
    const FakeWebSocket = fakeWebSocketClass();
    const socket = new GameSocket(URL, { clock: new FakeClock(), WebSocket: FakeWebSocket });
    const refused = socket.connect();
    await settle();
    FakeWebSocket.last.refuse();
    await assert.rejects(refused, { name: 'ConnectionClosed', message: `cannot connect to ${URL}` });

    class Throwing {
      constructor(url) {
        throw new SyntaxError(`Invalid URL: ${url}`);
      }
    }
    const strict = new GameSocket(URL, { WebSocket: Throwing });
    await assert.rejects(strict.connect(), (error) => {
      assert.equal(error.message, `cannot connect to ${URL}`);
      assert.doesNotMatch(error.message, /SECRET/);
      return true;
    });
  });

  test('a new connection restarts the sequence numbers and ignores the old socket', async () => {
    const { socket, ws, FakeWebSocket } = await openSocket();
    socket.send({ type: 'activity' });
    const reconnecting = socket.connect();
    await settle();
    const second = FakeWebSocket.last;
    assert.notEqual(second, ws);
    assert.equal(ws.readyState >= 2, true, 'the old socket is closed');
    const closes = [];
    socket.onClose = (reason) => closes.push(reason);
    ws.finish(1000, 'old');
    second.accept();
    await reconnecting;
    assert.deepEqual(closes, []);
    assert.equal(socket.sockets, 2);
    socket.send({ type: 'activity' });
    assert.equal(second.sentFrames()[0].sequence, 0);
  });
});
