import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { settle } from './fake-clock.js';
import { inArena, signedInClient } from './session-harness.js';

/** Starts an operation, checks what it sent, answers it, and gives its outcome. */
async function exchange(made, run, answers) {
  const sentBefore = made.ws.sentMessages().length;
  const outcome = run(made.client).then((value) => ({ value }), (error) => ({ error }));
  await settle();
  const sent = made.ws.sentMessages().slice(sentBefore);
  for (const answer of answers) {
    made.ws.receive(answer);
    await settle();
  }
  return { sent, ...(await outcome) };
}

describe('requests and their answers', () => {
  const cases = [
    {
      name: 'leaderboard waits for the same class and sort',
      run: (c) => c.leaderboard(3, 1),
      sent: { type: 'requestLeaderboard', classId: 3, sort: 1 },
      answers: [{ type: 'leaderboard', classId: 3, sort: 0 }, { type: 'leaderboard', classId: 3, sort: 1, total: 7 }],
      check: (value) => assert.equal(value.total, 7),
    },
    {
      name: 'feats by name match an answer that differs only in case',
      run: (c) => c.feats('Ember'),
      sent: { type: 'requestFeats', slot: 255, name: 'Ember' },
      answers: [{ type: 'feats', slot: 255, name: 'other' }, { type: 'feats', slot: 255, name: 'EMBER', accountEarned: 4 }],
      check: (value) => assert.equal(value.accountEarned, 4),
    },
    {
      name: 'a guild answer that arrives unasked does not end the wait',
      run: (c) => c.guildDo(1, 0, 0, 'Ember', 'The Embers', 'EMB'),
      sent: { type: 'guildAction', action: 1, name: 'Ember', guildName: 'The Embers', tag: 'EMB' },
      answers: [{ type: 'guildState', flags: 0, result: 3, note: 'pushed' }, { type: 'guildState', flags: 1, result: 0, note: 'Created.' }],
      check: (value) => assert.deepEqual(value, { ok: true, note: 'Created.' }),
    },
    {
      name: 'a private match state ends at flag 2 with a map',
      run: (c) => c.privateState(),
      sent: { type: 'privateAction', action: 0 },
      answers: [{ type: 'privateState', flags: 2 | 1, maps: [] }, { type: 'privateState', flags: 2, maps: [{ arenaId: 4, title: 'Hollow' }], note: 'here' }],
      check: (value) => assert.equal(value.maps[0].title, 'Hollow'),
    },
    {
      name: 'a private match action sends the optional part only when asked',
      run: (c) => c.privateDo(1, 2, 3, 4, 'Host', 'CODE', 2),
      sent: { type: 'privateAction', action: 1, mode: 2, bots: 3, arenaId: 4, name: 'Host', code: 'CODE', ext: { teamSize: 2, matchMin: 0 } },
      answers: [{ type: 'privateState', flags: 1, result: 0, note: 'Hosted.', arenaId: 9 }],
      check: (value) => assert.deepEqual(value, { ok: true, note: 'Hosted.', arena: 9 }),
    },
    {
      name: 'the account card is refused with the note',
      run: (c) => c.accountCard('Bo'),
      sent: { type: 'accountShare', action: 8, name: 'Bo' },
      answers: [{ type: 'accountShareState', flags: 1, note: 'settings' }, { type: 'accountShareState', flags: 1 | 2, note: 'Bo keeps it hidden.' }],
      check: (value, error) => assert.deepEqual([error.name, error.message], ['Refused', 'Bo keeps it hidden.']),
    },
    {
      name: 'a rename whose record holds an error is refused',
      run: (c) => c.renameAccount('Nope'),
      sent: { type: 'accountAction', action: 1, name: 'Nope' },
      answers: [{ type: 'accountState', flags: 1, json: '{"error":"That name is taken."}' }],
      check: (value, error) => assert.equal(error.message, 'That name is taken.'),
    },
    {
      name: 'a deletion without the deleted flag is refused',
      run: (c) => c.deleteAccount('Ayla', 'code-123', true),
      sent: { type: 'accountDelete', action: 1, name: 'Ayla', token: 'code-123', understood: 1 },
      answers: [{ type: 'accountDeleteState', flags: 0, json: '{}' }],
      check: (value, error) => assert.equal(error.message, 'The server did not delete the account.'),
    },
    {
      name: 'a refused deletion gives the server error or "Refused."',
      run: (c) => c.deletionInfo(),
      sent: { type: 'accountDelete', action: 0 },
      answers: [{ type: 'accountDeleteState', flags: 4, json: 'nope' }],
      check: (value, error) => assert.equal(error.message, 'Refused.'),
    },
    {
      name: 'my reports without a ticket list are refused',
      run: (c) => c.myFeedback(),
      sent: { type: 'feedbackAction', action: 2 },
      answers: [{ type: 'myFeedback', flags: 1, json: '{}' }],
      check: (value, error) => assert.equal(error.message, 'Your reports could not be loaded.'),
    },
    {
      name: 'a negative follow-up answer is refused with its error',
      run: (c) => c.feedbackFollowup(31, 'more detail'),
      sent: { type: 'feedbackAction', action: 4, from: '31', text: 'more detail' },
      answers: [{ type: 'myFeedback', flags: 8, json: '{"ok":false,"error":"Ticket closed."}' }],
      check: (value, error) => assert.equal(error.message, 'Ticket closed.'),
    },
    {
      name: 'quest title: none clears it with index 1',
      run: (c) => c.questTitle(),
      sent: { type: 'questAction', action: 2, index: 1, title: '' },
      answers: [{ type: 'quests', flags: 0 }, { type: 'quests', flags: 4, points: 12 }],
      check: (value) => assert.equal(value.points, 12),
    },
    {
      name: 'a created character waits for the save of its slot',
      run: (c) => c.createCharacter(2, 'Frost', 3),
      sent: { type: 'saveCharacter', username: 'Ayla', slot: 2, name: 'Frost', class: 3, level: 1 },
      answers: [{ type: 'saveSuccess', slot: 1 }, { type: 'saveSuccess', slot: 2 }],
      check: (value, error) => assert.equal(error, undefined),
    },
    {
      name: 'a refused character is Refused with the server words',
      run: (c) => c.createCharacter(2, 'Frost', 3),
      sent: { type: 'saveCharacter', slot: 2 },
      answers: [{ type: 'chat', from: 0, text: '[System] Level up! You are now level 4.' }, { type: 'chat', from: 0, text: '[System] That name is taken.' }],
      check: (value, error) => assert.deepEqual([error.name, error.message], ['Refused', 'That name is taken.']),
    },
  ];
  for (const { name, run, sent, answers, check } of cases) {
    test(name, async () => {
      const made = await signedInClient();
      const outcome = await exchange(made, run, answers);
      assert.equal(outcome.sent.length, 1, 'one message goes out');
      for (const [key, value] of Object.entries(sent)) assert.deepEqual(outcome.sent[0][key], value, key);
      check(outcome.value, outcome.error);
    });
  }
});

describe('slots', () => {
  test('asks the six slots in order, each after the answer to the one before', async () => {
    const made = await signedInClient();
    const { client, ws } = made;
    const slots = client.slots();
    for (let slot = 0; slot < 6; slot += 1) {
      await settle();
      const asked = ws.sentMessages('requestCharacterInSlot');
      assert.deepEqual(asked.map((m) => m.slot), Array.from({ length: slot + 1 }, (_, i) => i));
      ws.receive({ type: 'characterInSlot', username: 'Ayla', slot, character: slot === 1 ? { name: 'Ember', class: 5, level: 2 } : null });
    }
    const result = await slots;
    assert.deepEqual(result.map((c) => c?.name ?? null), [null, 'Ember', null, null, null, null]);
    assert.equal(client.characters[1].class, 5);
  });

  test('an unanswered slot fails with the time-out of its answer', async () => {
    const { client, clock } = await signedInClient();
    const failed = assert.rejects(client.slots(), { name: 'Timeout', message: 'waiting for characterInSlot' });
    await clock.advance(5000);
    await failed;
  });
});

describe('time-outs and notes', () => {
  test('a Discord share waits up to 20 s, other shares 8 s, then give the note', async () => {
    for (const [action, waits] of [[3, 20000], [1, 8000]]) {
      const { client, clock } = await signedInClient();
      let result = null;
      client.shareDo(action, 5).then((value) => {
        result = value;
      });
      await clock.advance(waits - 1);
      assert.equal(result, null, `action ${action} still waits`);
      await clock.advance(1);
      assert.deepEqual(result, { ok: false, note: "The server didn't answer. Try again in a moment." });
    }
  });

  test('a follow-up tells a dropped connection from a missing answer', async () => {
    const cases = [
      ['drop', 'The connection dropped. Your comment is kept - try again in a moment.'],
      ['silence', 'No answer from the server. Your comment is kept - try again after reloading the page.'],
    ];
    for (const [what, text] of cases) {
      const { client, clock, ws } = await signedInClient();
      const failed = assert.rejects(client.feedbackFollowup(1, 'x'), { name: 'Refused', message: text });
      await settle();
      if (what === 'drop') ws.finish(1006);
      else await clock.advance(8000);
      await failed;
    }
  });

  test('a refusable wait ignores shrine notices and level-ups', async () => {
    const { client, ws } = await inArena();
    const entering = client.enterTavern('Ember');
    await settle();
    for (const text of [
      '[System] Shrines can now be attacked!',
      '[System] Shrines are protected for 30s more.',
      '[System] Shrines are protected for 1 min - fight, raise and take pools; no shrine can be brought down until then.',
      '[System] Level up! You are now level 12.',
    ]) ws.receive({ type: 'chat', from: 0, text });
    ws.receive({ type: 'enteredWorld' });
    await entering;
  });
});

describe('loadouts and settings', () => {
  test('loadout names are cleaned, and an empty or long name is refused before sending', async () => {
    const made = await signedInClient();
    const saved = await exchange(made, (c) => c.loadoutAction(0, 1, 2, '  Fire\tand\n  ice\u00e9  '), [
      { type: 'loadouts', slot: 0, action: 1, active: 2, loadouts: [{ name: '' }, { name: '' }, { name: 'Fire and ice', keys: [{ spell: 7 }] }] },
    ]);
    assert.equal(saved.sent[0].name, 'Fire and ice');
    assert.deepEqual(saved.value.loadouts[2], { name: 'Fire and ice', keys: [7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] });
    assert.equal(saved.value.active, 2);
    await assert.rejects(made.client.loadoutAction(0, 3, 1, ' \u00e9\t '), { name: 'Refused' });
    await assert.rejects(made.client.loadoutAction(0, 1, 1, 'x'.repeat(25)), { name: 'Refused' });
  });

  test('settings are saved only once the account settings are known and while connected, and say so', async () => {
    const { client, ws } = await signedInClient();
    const snapshot = { keys: { 'cv.chat.to': 'Élan~' } };
    assert.equal(client.savePrefs(snapshot), false);
    assert.equal(ws.sentMessages('prefsSave').length, 0);
    ws.receive({ type: 'prefsState', flags: 1, json: '{"keys":{}}' });
    assert.equal(client.savePrefs(snapshot), true);
    assert.deepEqual(ws.sentMessages('prefsSave').map((m) => [m.flags, m.json]), [[0, '{"keys":{"cv.chat.to":"\\u00c9lan~"}}']]);
    ws.finish(1006);
    assert.equal(client.savePrefs(snapshot), false);
    assert.equal(ws.sentMessages('prefsSave').length, 1);
  });

  test('watching the tavern is sent only on a change, and turning it on empties the chat', async () => {
    const { client, ws } = await signedInClient();
    client.tavernChat.push({ text: 'old' });
    client.watchTavern(true);
    client.watchTavern(true);
    client.watchTavern(false);
    assert.deepEqual(ws.sentMessages('watchTavern').map((m) => m.on), [1, 0]);
    assert.equal(client.tavernChat.length, 0);
  });
});
