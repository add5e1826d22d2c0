// A GameClient on a fake clock and a fake WebSocket, signed in as "Ayla".
import { GameClient } from '../../../web/session/index.js';
import { FakeClock, settle } from './fake-clock.js';
import { fakeWebSocketClass, serverBytes } from './fake-websocket.js';

export const SOCKET_URL = 'ws://game.test/ws';

export function loginAnswers({ flags = 0, name = 'Ayla', playerId = 42 } = {}) {
  return [
    { type: 'loginConnected', username: name, flags },
    { type: 'playerId', playerId },
    { type: 'serverHello', build: 'page-202612010000' },
  ];
}

export function newClient({ storage = null, start } = {}) {
  const clock = new FakeClock(start);
  const FakeWebSocket = fakeWebSocketClass();
  const client = new GameClient(SOCKET_URL, { clock, WebSocket: FakeWebSocket, storage });
  return { client, clock, FakeWebSocket };
}

/** Opens the newest fake socket once the client has made it. */
export async function acceptSocket(FakeWebSocket) {
  await settle();
  FakeWebSocket.last.accept();
  await settle();
  return FakeWebSocket.last;
}

export async function signedInClient(options = {}) {
  const made = newClient(options);
  const login = made.client.login('Ayla', 'ticket-1');
  const ws = await acceptSocket(made.FakeWebSocket);
  ws.receive(...loginAnswers(options));
  await login;
  return { ...made, ws };
}

/** Server messages through the socket's own decoding, as if they had arrived. */
export function feed(client, ...messages) {
  client.conn.receive(serverBytes(...messages));
}

/** A client inside arena 3 as player 1, with the given others listed. */
export async function inArena(others = [], options = {}) {
  const made = await signedInClient(options);
  const { client } = made;
  client.arenaId = 3;
  client.arenaPlayerId = 1;
  feed(client, { type: 'playerEnterLarge', players: others.map((other) => ({ worldId: 3, team: 1, class: 0, level: 1, ...other })) });
  return made;
}
