import assert from 'node:assert/strict';
import { mock, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage({ body: '' });
const { companionControl, levelSyncControl } = await import('../../../web/menus/character-controls.js');

/** A session that records chat and hands out the tavern line listener. */
function fakeClient() {
  const client = {
    said: /** @type {string[]} */ ([]),
    listeners: new Set(),
    chat(text) {
      client.said.push(text);
    },
    onTavernLine(listener) {
      client.listeners.add(listener);
      return () => client.listeners.delete(listener);
    },
    line(text) {
      for (const listener of [...client.listeners]) listener({ text });
    },
  };
  return client;
}

const change = (select, value) => {
  select.value = value;
  select.dispatchEvent(new Event('change'));
};

test('level sync: the server answer shows, an error or 9 s of silence puts the selector back', () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  try {
    const client = fakeClient();
    const notes = [];
    const control = levelSyncControl({ client, character: { class: 0, level: 5, syncLevel: 3 }, slot: 2, say: (text, ok) => notes.push([text, ok]) });
    const select = control.element.querySelector('select');
    assert.deepEqual([...select.options].map((option) => option.textContent), ['My level (5)', 'Level 4', 'Level 3', 'Level 2', 'Level 1']);
    assert.equal(select.value, '3', 'the stored sync level is chosen');

    change(select, '0');
    assert.deepEqual(client.said, ['/sync off 2']);
    client.line('Someone: hello');
    client.line('[Level sync] Sage plays at its real level again.');
    assert.deepEqual(notes, [['Asking the server...', true], ['Sage plays at its real level again.', true]]);
    assert.equal(client.listeners.size, 0, 'the answer ends the wait');

    change(select, '4');
    client.line('[Level sync] Not changed: a match is running.');
    assert.deepEqual(notes.at(-1), ['Not changed: a match is running.', false]);
    assert.equal(select.value, '3');

    change(select, '1');
    mock.timers.tick(8999);
    assert.deepEqual(notes.at(-1), ['Asking the server...', true]);
    mock.timers.tick(1);
    assert.deepEqual(notes.at(-1), ['No answer', false]);
    assert.equal(select.value, '3');
    client.line('[Level sync] Sage now plays as level 1.');
    assert.deepEqual(notes.at(-1), ['No answer', false], 'a late answer is not shown');

    change(select, '2');
    control.dispose();
    mock.timers.tick(10000);
    assert.deepEqual(notes.at(-1), ['Asking the server...', true], 'disposed: no timer is left');
    assert.equal(client.listeners.size, 0);
  } finally {
    mock.timers.reset();
  }
});

test('level sync asks before dropping unsaved edits', () => {
  const client = fakeClient();
  const control = levelSyncControl({ client, character: { class: 0, level: 3 }, mayChange: () => false, say: () => {} });
  const select = control.element.querySelector('select');
  change(select, '2');
  assert.deepEqual(client.said, []);
  assert.equal(select.value, '0');
});

test('the Spirit Companion lists its open forms and sends the chosen one', () => {
  const client = fakeClient();
  assert.equal(companionControl({ client, character: { companion: 0 } }), null, 'no open form, no selector');
  const control = companionControl({ client, character: { companion: (2 << 4) | 1 }, slot: 4 });
  const select = control.querySelector('select');
  assert.deepEqual([...select.options].map((option) => option.textContent), ['Strongest (Spirit Bear)', 'Spirit Wolf', 'Spirit Bear']);
  assert.equal(select.value, 'wolf');
  change(select, 'best');
  assert.deepEqual(client.said, ['/companion best 4']);
  const strongest = companionControl({ client, character: { companion: (3 << 4) | 9 } }).querySelector('select');
  assert.equal(strongest.value, 'best', 'a chosen form that is not open means the strongest');
});
