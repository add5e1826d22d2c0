import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ChronicleState } from '../../../web/community/chronicle-state.js';
import { fakeEntry } from '../../fakes/fake-community.js';

/** A client whose answers the test gives out by hand. */
function heldClient() {
  const held = [];
  const ask = (kind, ...args) => new Promise((resolve, reject) => held.push({ kind, args, resolve, reject }));
  return {
    held,
    chronicle: (slot) => ask('chronicle', slot),
    chronicleMatch: (slot, entry) => ask('match', slot, entry),
  };
}

const TEXTS = { loading: 'Loading...', failed: (e) => `failed: ${e.message}`, boardFailed: (e) => `board failed: ${e.message}` };
const settle = () => new Promise((resolve) => setImmediate(resolve));
const view = { name: 'Ember', level: 12, class: 3, flags: 1, total: 2, entries: [fakeEntry(1), fakeEntry(2)] };
const board = (entry) => ({ entry, winner: 1, team: 1, me: 0, rows: [{ name: 'Ember', team: 1, score: entry }] });

test('a second match opened before the first answer shows only the second', async () => {
  const client = heldClient();
  const state = new ChronicleState(client, TEXTS, () => {});
  state.show(0);
  await settle();
  client.held[0].resolve(view);
  await settle();
  assert.deepEqual(state.items.map((item) => item.id), [2, 1]);
  state.openMatch(state.items[0]);
  state.openMatch(state.items[1]);
  await settle();
  const [first, second] = client.held.slice(1);
  assert.deepEqual([first.args, second.args], [[0, 2], [0, 1]]);
  second.resolve(board(1));
  first.resolve(board(2));
  await settle();
  assert.equal(state.detail.item.id, 1);
  assert.equal(state.detail.board.rows[0].score, 1);
});

test('an answer after a back step is dropped, and so is a failure', async () => {
  const client = heldClient();
  const state = new ChronicleState(client, TEXTS, () => {});
  state.show(3);
  await settle();
  client.held[0].resolve(view);
  await settle();
  state.openMatch(state.items[0]);
  await settle();
  assert.equal(state.back().id, 2);
  client.held[1].reject(new Error('late'));
  await settle();
  assert.equal(state.detail, null);
  state.openMatch(state.items[1]);
  await settle();
  client.held[2].reject(new Error('gone'));
  await settle();
  assert.equal(state.detail.error, 'board failed: gone');
});

test('a close while loading calls the callback once and drops the answer', async () => {
  const client = heldClient();
  let closes = 0;
  let changes = 0;
  const state = new ChronicleState(client, TEXTS, () => { changes += 1; });
  state.show(1, () => { closes += 1; });
  assert.equal(state.status, 'Loading...');
  state.close();
  state.close();
  await settle();
  client.held[0].resolve(view);
  await settle();
  assert.equal(closes, 1);
  assert.equal(state.view, null);
  const seen = changes;
  state.dispose();
  assert.equal(changes, seen, 'a closed Chronicle does not change again');
});
