import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { closeReasonText, loginErrorText } from '../../../web/session/index.js';
import { settle } from './fake-clock.js';
import { acceptSocket, feed, inArena, loginAnswers, newClient, signedInClient } from './session-harness.js';

describe('sign-in', () => {
  test('login error codes give their texts', () => {
    const cases = [
      [1, 'Wrong password (or the sign-in ticket expired).'],
      [5, 'This client is out of date - reload the page.'],
      [9, 'No Corvantis access.'],
      [11, 'Already logged in.'],
      [42, 'login error 42'],
    ];
    for (const [code, text] of cases) assert.equal(loginErrorText(code), text, `code ${code}`);
  });

  test('a login error reaches the caller as LoginFailed with its code and no heartbeat starts', async () => {
    const { client, clock, FakeWebSocket } = newClient();
    const login = client.login('Ayla', 'ticket-1');
    const ws = await acceptSocket(FakeWebSocket);
    ws.receive({ type: 'loginError', error: 9 });
    await assert.rejects(login, { name: 'LoginFailed', code: 9, message: 'No Corvantis access.' });
    await clock.advance(10000);
    assert.equal(ws.sentMessages('heartbeat').length, 0);
  });

  test('the sign-in sends authenticate with the ticket and takes name, id and permissions', async () => {
    const cases = [
      [0, { isAdmin: false, isGodTester: false, isCm: false, mayCreateDruid: false, mayCreateBard: false }],
      [1 | 4, { isAdmin: true, isGodTester: false, isCm: true, mayCreateDruid: false, mayCreateBard: false }],
      [2 | 8 | 16, { isAdmin: false, isGodTester: true, isCm: false, mayCreateDruid: true, mayCreateBard: true }],
    ];
    for (const [flags, expected] of cases) {
      const { client, ws } = await signedInClient({ flags });
      const [auth] = ws.sentMessages('authenticate');
      assert.deepEqual([auth.username, auth.password, auth.serial, [...auth.version]], ['Ayla', 'ticket-1', 'web', [0, 0, 2, 0]]);
      assert.equal(client.playerId, 42);
      const { isAdmin, isGodTester, isCm, mayCreateDruid, mayCreateBard } = client;
      assert.deepEqual({ isAdmin, isGodTester, isCm, mayCreateDruid, mayCreateBard }, expected, `flags ${flags}`);
    }
  });

  test('the ignore list, interface mode and renderer go out after the sign-in', async () => {
    const store = new Map([['cv.ignore', JSON.stringify(['Grief'])]]);
    const storage = { getItem: (key) => store.get(key) ?? null, setItem: (key, value) => store.set(key, value) };
    const { client, FakeWebSocket } = newClient({ storage });
    client.reportUi('classic');
    client.reportRenderer('gpu', 'auto');
    const login = client.login('Ayla', 'ticket-1');
    const ws = await acceptSocket(FakeWebSocket);
    assert.deepEqual(ws.sentMessages().map((m) => m.type), ['authenticate'], 'nothing is reported before signing in');
    ws.receive(...loginAnswers());
    await login;
    const sent = ws.sentMessages();
    assert.deepEqual(sent.map((m) => m.type), ['authenticate', 'ignoreList', 'interfaceMode', 'rendererReport']);
    assert.deepEqual(sent[1].names, [{ name: 'grief' }]);
    assert.equal(sent[2].ui, 1);
    assert.deepEqual([sent[3].renderer, sent[3].why], [1, 0]);
  });
});

describe('heartbeat', () => {
  test('every 4 s while open, with the clock taken as unsigned 32-bit, until the socket closes', async () => {
    const { client, clock, ws } = await signedInClient({ start: 2 ** 32 - 3000 });
    await clock.advance(3999);
    assert.equal(ws.sentMessages('heartbeat').length, 0);
    await clock.advance(1);
    await clock.advance(4000);
    assert.deepEqual(ws.sentMessages('heartbeat').map((m) => m.time), [1000, 5000]);
    ws.finish(1006);
    await clock.advance(20000);
    assert.equal(ws.sentMessages('heartbeat').length, 2);
    assert.equal(client.heartbeat, null);
  });

  test('close signs off, stops the heartbeat and forgets the resume token', async () => {
    const { client, clock, ws } = await signedInClient();
    feed(client, { type: 'resumeToken', flags: 1, ttl: 30, token: 'tok' });
    let lost = 0;
    client.onLost = () => {
      lost += 1;
      return true;
    };
    client.close();
    await clock.advance(10000);
    assert.deepEqual(ws.sentMessages().map((m) => m.type).slice(-1), ['logoff']);
    assert.equal(ws.sentMessages('heartbeat').length, 0);
    assert.equal(client.resumeTok, null);
    assert.equal(lost, 0, 'a close by the page is not a lost connection');
  });
});

describe('after a drop', () => {
  /** Signs in, receives a token of 30 s, drops, and waits `sinceDropMs`. */
  async function dropped(sinceDropMs) {
    const made = await signedInClient();
    feed(made.client, { type: 'resumeToken', flags: 1, ttl: 30, token: 'resume-tok' });
    made.client.onLost = () => true;
    made.ws.finish(1006);
    await made.clock.advance(sinceDropMs);
    return made;
  }

  test('the token is tried only while the drop is at least 1 s younger than its lifetime', async () => {
    for (const [sinceDropMs, via] of [[28900, 'token'], [29500, 'ticket']]) {
      const { client, FakeWebSocket } = await dropped(sinceDropMs);
      let tickets = 0;
      const again = client.signInAgain(async () => {
        tickets += 1;
        return { username: 'Ayla', password: 'ticket-2' };
      });
      const ws = await acceptSocket(FakeWebSocket);
      const first = ws.sentMessages()[0];
      assert.equal(first.type, via === 'token' ? 'tokenResume' : 'authenticate', `${sinceDropMs} ms after the drop`);
      if (via === 'token') assert.equal(first.token, 'resume-tok');
      ws.receive(...loginAnswers());
      assert.deepEqual(await again, { via });
      assert.equal(tickets, via === 'token' ? 0 : 1);
    }
  });

  test('a refused token leads to a ticket sign-in on the same connection', async () => {
    const { client, FakeWebSocket } = await dropped(1000);
    const again = client.signInAgain(async () => ({ username: 'Ayla', password: 'ticket-2' }));
    const ws = await acceptSocket(FakeWebSocket);
    const sockets = FakeWebSocket.instances.length;
    ws.receive({ type: 'resumeToken', flags: 0, ttl: 0, token: '' });
    await settle();
    assert.deepEqual(ws.sentMessages().map((m) => m.type), ['tokenResume', 'authenticate']);
    ws.receive(...loginAnswers());
    assert.deepEqual(await again, { via: 'ticket' });
    assert.equal(FakeWebSocket.instances.length, sockets);
  });

  test('a failed connect during a token attempt keeps the token for the next attempt', async () => {
    const { client, FakeWebSocket } = await dropped(1000);
    const again = client.signInAgain(async () => ({ username: 'Ayla', password: 'ticket-2' }));
    await settle();
    FakeWebSocket.last.refuse();
    await assert.rejects(again, { name: 'ConnectionClosed' });
    assert.equal(client.resumeTok.token, 'resume-tok');
  });

  test('a resume with the sign-in removes the players the new listing leaves out', async () => {
    const { client, clock, ws } = await inArena([{ playerId: 5, name: 'Stays' }, { playerId: 6, name: 'Gone' }]);
    feed(client, { type: 'resumeToken', flags: 1, ttl: 30, token: 'resume-tok' });
    client.onLost = () => true;
    client.resumePlace = () => ({ status: 1, speed: 2, x: 100, y: 200, z: 7.6, direction: 5000 });
    const left = [];
    client.events.playerLeft = (player) => left.push(player.name);
    ws.finish(1006);
    const again = client.signInAgain(async () => ({ username: 'Ayla', password: 'x' }), { resume: true });
    const next = await acceptSocket(client.conn.WebSocket);
    assert.deepEqual(next.sentMessages().map((m) => m.type), ['tokenResume', 'resumeAt', 'resumeSession', 'requestAllPlayers']);
    const resumeAt = next.sentMessages('resumeAt')[0];
    assert.deepEqual([resumeAt.z, resumeAt.direction], [8, 5000 & 4095]);
    next.receive(...loginAnswers(), { type: 'resumed', result: 1, arenaId: 3, arenaPlayerId: 1, playerId: 42 });
    next.receive({ type: 'playerEnterLarge', players: [{ playerId: 5, worldId: 3, name: 'Stays' }] });
    await clock.advance(400);
    assert.deepEqual(await again, { via: 'token', resumed: true });
    assert.deepEqual(left, ['Gone']);
    assert.deepEqual([...client.players.keys()], [5]);
  });

  test('what the user reads for a close reason', () => {
    const cases = [
      ['inactive 1 min', 'Signed out after 1 minute of inactivity.'],
      ['inactive 15 min', 'Signed out after 15 minutes of inactivity.'],
      ['signed in elsewhere', 'Signed in elsewhere: your account was opened in another window or on another device, so this one was closed.'],
      ['closed (1006)', 'Disconnected: closed (1006)'],
    ];
    for (const [reason, text] of cases) assert.equal(closeReasonText(reason), text);
  });

  test('a drop that nothing takes over goes to events.closed with the reason', async () => {
    const { client, ws } = await signedInClient();
    const closed = [];
    client.onLost = () => false;
    client.events.closed = (reason) => closed.push(reason);
    ws.finish(4000, 'inactive 5 min', true);
    assert.deepEqual(closed, ['inactive 5 min']);
    assert.ok(client.lostAt > 0);
  });
});

describe('worlds', () => {
  test('joinArena gives the start, this player\'s id and the team by the server or the rules', async () => {
    const cases = [
      { listed: 2, ruleBits: 0, expected: 2 },
      { listed: null, ruleBits: 0, expected: 1 },
      { listed: null, ruleBits: 32, expected: 0 },
    ];
    for (const { listed, ruleBits, expected } of cases) {
      const { client, ws } = await signedInClient();
      feed(client, { type: 'arenaRules', rules: ruleBits });
      const joining = client.joinArena(4, 5, 'Ember');
      await settle();
      assert.equal(client.arenaId, 4);
      ws.receive({ type: 'arenaEntry' }, { type: 'playerId', playerId: 7 }, { type: 'playerYank', id: 7, playerId: 7, x: 64, y: 128, z: 3 });
      await settle();
      const self = listed === null ? [] : [{ playerId: 7, worldId: 4, team: listed, name: 'Ember' }];
      ws.receive({ type: 'playerEnterLarge', players: [...self, { playerId: 8, worldId: 4, team: 1, name: 'Other' }] });
      const start = await joining;
      assert.deepEqual(start, { id: 7, x: 64, y: 128, z: 3, team: expected }, JSON.stringify({ listed, ruleBits }));
      assert.deepEqual(ws.sentMessages().map((m) => m.type).slice(-3), ['botPreference', 'enterWorld', 'requestAllPlayers']);
      assert.deepEqual([...client.players.keys()], [8]);
    }
  });

  test('a refused arena entry raises the server words and leaves arenaId at 0', async () => {
    const { client, ws } = await signedInClient();
    const joining = client.joinArena(4, 1, 'Ember');
    await settle();
    ws.receive({ type: 'chat', from: 0, text: '[System] Shrines can now be attacked!' });
    await settle();
    ws.receive({ type: 'chat', from: 0, text: '[System]  That arena is full.' });
    await assert.rejects(joining, { name: 'Refused', message: 'That arena is full.' });
    assert.equal(client.arenaId, 0);
  });

  test('leaveArena sends exitWorld, forgets the arena and keeps the wrap-up as lastExit', async () => {
    const { client, ws } = await inArena([{ playerId: 5, name: 'Stays' }]);
    const left = [];
    client.events.playerLeft = (player) => left.push(player.id);
    client.leaveArena();
    assert.deepEqual([client.arenaId, client.arenaPlayerId, client.players.size], [0, 0, 0]);
    assert.deepEqual(left, [5]);
    ws.receive({ type: 'stayWrapup', flags: 1, arenaName: 'asked elsewhere' }, { type: 'stayWrapup', flags: 0, arenaName: 'Fort', kills: 3 });
    await settle();
    assert.equal(client.lastExit.arenaName, 'Fort');
    assert.equal(client.lastExit.resultsShown, false);
    assert.equal(ws.sentMessages().at(-1).type, 'exitWorld');
  });

  test('a used-up effect is told to the server in an arena, never outside one or when closed', async () => {
    const { client, ws } = await inArena();
    for (const effect of [7, 8, 20]) client.useEffect(effect);
    assert.deepEqual(ws.sentMessages('effectUsed').map((m) => m.effect), [7, 8, 20]);
    client.leaveArena();
    client.useEffect(8);
    client.arenaId = 3;
    ws.finish(1006);
    client.useEffect(8);
    assert.equal(ws.sentMessages('effectUsed').length, 3);
  });

  test('a used-up effect leaves the effect list at once and stays out until the server stops listing it', async () => {
    const { client, ws } = await inArena();
    const levitate = { spellId: 40, remainingMs: 20000 };
    const haste = { spellId: 41, remainingMs: 8000 };
    const shown = () => client.effects.map((effect) => effect.spellId);
    feed(client, { type: 'effects', effects: [levitate, haste] });
    client.useEffect(8, [40]);
    assert.deepEqual(ws.sentMessages('effectUsed').map((m) => m.effect), [8]);
    const steps = [
      [null, [41], 'at once'],
      [[levitate, haste], [41], 'a list the server sent before it heard'],
      [[haste], [41], 'the server no longer lists it'],
      [[levitate, haste], [40, 41], 'a new Levitate later shows again'],
    ];
    for (const [effects, expected, label] of steps) {
      if (effects) feed(client, { type: 'effects', effects });
      assert.deepEqual(shown(), expected, label);
    }
  });

  test('the arena list survives a page kept in the background for 10 s', async () => {
    const { client, clock, ws } = await signedInClient();
    const listing = client.arenas();
    await settle();
    ws.receive({ type: 'worldEnterLarge', arenas: [{ arenaId: 1, gameName: 'One', gridName: 'g3' }] });
    clock.time += 10000;
    await clock.advance(20);
    ws.receive({ type: 'arenaModes', arenas: [{ arenaId: 1, mode: 2, name: 'First', flags: 4 | 8 }] });
    ws.receive({ type: 'arenaState', arenaId: 1, playerCount: 3, maxPlayers: 8, chaos: 1, order: 2 });
    await clock.advance(40);
    const [arena] = await listing;
    assert.deepEqual([arena.name, arena.grid, arena.players, arena.teams.order, arena.flags.modeRotation], ['First', 3, 3, 2, true]);
    assert.equal(ws.sentMessages('requestAllArenas').length, 1, 'the gap did not count as waiting');
  });

  test('the arena list asks once more, then fails with "waiting for the arena list"', async () => {
    const { client, clock, ws } = await signedInClient();
    const failed = assert.rejects(client.arenas(), { name: 'Timeout', message: 'waiting for the arena list' });
    await clock.advance(12100);
    await failed;
    assert.equal(ws.sentMessages('requestAllArenas').length, 2);
  });
});

describe('chat', () => {
  test('lines written while reconnecting are held; the 21st is not, and the user is told', async () => {
    const { client, ws } = await inArena();
    const lines = [];
    client.events.chat = (line) => lines.push(line.text);
    client.conn.quiet = true;
    for (let i = 1; i <= 21; i += 1) client.chat(`line ${i}`);
    assert.equal(client.held.length, 20);
    assert.deepEqual(lines, ['Not sent (still reconnecting): line 21']);
    client.conn.quiet = false;
    client.arenaId = 9;
    client.held[0].text = '/g still goes';
    client.flushHeld();
    assert.deepEqual(ws.sentMessages('chat').map((m) => m.text), ['/g still goes']);
    assert.equal(lines.at(-1), 'Not sent (you left that arena): line 20');
  });

  test('ignore commands are answered here and change the list the server gets', async () => {
    const { client, ws } = await signedInClient();
    const lines = [];
    client.events.chat = (line) => lines.push(line.text);
    const cases = [
      ['/ignore', "You are ignoring nobody. /ignore <name> hides someone's chat on this browser."],
      ['/ignore Grief', 'Ignoring Grief: their chat is hidden on this browser. /unignore Grief to undo.'],
      ['/ignore grief', 'grief is already ignored (or the list is full).'],
      ['/ignore', 'Ignoring: grief. /unignore <name> to hear them again.'],
      ['/unignore Grief', 'No longer ignoring Grief.'],
      ['/unignore Grief', 'Grief was not ignored.'],
    ];
    for (const [command, answer] of cases) {
      client.chat(command);
      assert.equal(lines.at(-1), answer, command);
    }
    assert.deepEqual(ws.sentMessages('ignoreList').map((m) => m.names.length), [1, 0]);
    assert.equal(ws.sentMessages('chat').length, 0);
  });

  test('a server command is sent and echoed; guild and private lines are not echoed', async () => {
    const { client, ws } = await signedInClient();
    const lines = [];
    client.events.chat = (line) => lines.push(line.text);
    client.chat('  /report Grief  ');
    client.chat('/g hello guild');
    client.chat('/dm Bo hi');
    client.chat('hello', 2, 1);
    assert.deepEqual(lines, ['> /report Grief']);
    assert.deepEqual(ws.sentMessages('chat').map((m) => [m.text, m.chatType, m.target]), [
      ['  /report Grief  ', 0, 0], ['/g hello guild', 0, 0], ['/dm Bo hi', 0, 0], ['hello', 2, 1],
    ]);
  });
});
