// The session against the fake game server over a real loopback WebSocket.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import WebSocket from 'ws';
import { GameClient } from '../../../web/session/index.js';
import { FAKE_BUILD, startFakeGameServer, testCharacter } from '../../fakes/fake-game-server.js';

let server;
before(async () => {
  server = await startFakeGameServer();
  server.addUser('Ayla', { characters: [testCharacter('Ember', 0, 3), null, testCharacter('Frost', 3, 5)] });
});
after(() => server.close());

function newClient() {
  return new GameClient(`${server.wsOrigin}/ws`, { WebSocket, storage: null });
}

async function signedIn() {
  const client = newClient();
  await client.login('Ayla', server.issueGameTicket('Ayla'));
  return client;
}

describe('a session with the fake game server', () => {
  test('signs in, lists the characters and enters the tavern and an arena', async () => {
    const client = newClient();
    const builds = [];
    client.onServerBuild = (build) => builds.push(build);
    await client.login('Ayla', server.issueGameTicket('Ayla'));
    assert.equal(client.username, 'Ayla');
    assert.equal(client.playerId, 100);
    assert.deepEqual(builds, [FAKE_BUILD]);
    assert.ok(client.resumeTok, 'the server granted a resume token');

    const slots = await client.slots();
    assert.deepEqual(slots.map((c) => c?.name ?? null), ['Ember', null, 'Frost', null, null, null]);
    assert.equal(slots[2].level, 5);

    await client.enterTavern('Ember');
    const arenas = await client.arenas();
    assert.deepEqual(arenas.map((a) => [a.id, a.name, a.grid, a.players]), [[1, 'Fort Caldera', 7, 2], [2, 'Glass Hollow', 12, 0]]);

    const joined = [];
    client.events.playerJoined = (player) => joined.push(player.name);
    const start = await client.joinArena(1, 2, 'Ember');
    assert.deepEqual(start, { id: 1, x: 640, y: 960, z: 0, team: 2 });
    assert.equal(client.arenaId, 1);
    assert.deepEqual(joined.sort(), ['Bot Ash', 'Bot Birch']);
    assert.equal(client.players.has(1), false, 'this player is not among the others');
    client.close();
  });

  test('a refused tavern entry raises the server words and a wrong ticket the login text', async () => {
    const client = await signedIn();
    await assert.rejects(client.enterTavern('Nobody'), { name: 'Refused', message: 'No such character.' });
    client.close();
    const stranger = newClient();
    await assert.rejects(stranger.login('Ayla', 'not-a-ticket'), {
      name: 'LoginFailed',
      message: 'Wrong password (or the sign-in ticket expired).',
    });
    stranger.close();
  });

  test('after a drop the resume token signs in again and the arena place comes back', async () => {
    const client = await signedIn();
    await client.joinArena(1, 1, 'Ember');
    const lost = new Promise((resolve) => {
      client.onLost = (reason, code) => {
        resolve({ reason, code });
        return true;
      };
    });
    server.dropAll();
    assert.deepEqual(await lost, { reason: 'closed (1006)', code: 1006 });

    let ticketsAsked = 0;
    const again = await client.signInAgain(async () => {
      ticketsAsked += 1;
      return { username: 'Ayla', password: server.issueGameTicket('Ayla') };
    }, { resume: true });
    assert.deepEqual(again, { via: 'token', resumed: true });
    assert.equal(ticketsAsked, 0);
    assert.equal(client.arenaId, 1);
    assert.deepEqual([...client.players.keys()].sort(), [21, 22]);
    client.close();
  });

  test('a framing error closes the connection from the page; an undecodable frame is skipped', async () => {
    const client = await signedIn();
    const bad = [];
    client.conn.onBadFrame = (error) => bad.push(error.message);
    server.sendUndecodable();
    const board = await client.leaderboard(0, 1);
    assert.equal(board.rows[0].name, 'Ayla');
    assert.deepEqual(bad, ['unknown server opcode 0xfe']);

    const closed = new Promise((resolve) => {
      client.events.closed = resolve;
    });
    server.sendBadFrame();
    await closed;
    assert.equal(client.conn.lastClose.byPage, 'bad server frame marker at 0');
  });

  test('a slow server makes a request time out with the answer it waited for', async () => {
    const client = await signedIn();
    server.delayReplies(300);
    try {
      await assert.rejects(
        client.conn.request('leaderboard', () => client.conn.send({ type: 'requestLeaderboard', classId: 0, sort: 0 }), null, 100),
        { name: 'Timeout', message: 'waiting for leaderboard' },
      );
    } finally {
      server.delayReplies(0);
      client.close();
    }
  });
});
