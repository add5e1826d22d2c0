// The Modern arena feed on the arena screen, on happy-dom: the lines it shows by its mode, the
// chat keeping or dropping them by "Also keep these in chat", its place on the right, and the
// Classic display keeping its own feed.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let ModernFeed;

before(async () => {
  installPage();
  ({ ModernFeed } = await import('../../../web/arena-screen/modern-feed.js'));
});

beforeEach(() => {
  localStorage.clear();
  document.body.innerHTML = '';
});

function screenWith({ beta = false, classic = false } = {}) {
  const root = document.createElement('div');
  document.body.append(root);
  const state = { classic };
  const feed = new ModernFeed({ root, beta: () => beta, classic: () => state.classic });
  return { feed, root, state };
}

const line = (text) => Object.assign(document.createElement('span'), { textContent: text });

test('off by default outside the new layout; on for kills in it, placed on the right', (t) => {
  const plain = screenWith();
  t.after(() => plain.feed.dispose());
  plain.feed.place();
  assert.equal(plain.feed.offer('kills', line('Rex killed Ann.')), true);
  assert.equal(plain.feed.feed.element.hidden, true);
  plain.feed.dispose();

  const beta = screenWith({ beta: true });
  t.after(() => beta.feed.dispose());
  beta.feed.place();
  const element = beta.feed.feed.element;
  assert.equal(element.hidden, false);
  assert.equal(element.parentElement, beta.root);
  const width = Math.min(360, Math.floor(globalThis.innerWidth * 0.32));
  assert.deepEqual([element.style.left, element.style.top, element.style.width], [`${globalThis.innerWidth - 12 - width}px`, '12px', `${width}px`], 'medium, 12 px from the right and the top');
  assert.equal(beta.feed.offer('kills', line('Rex killed Ann.')), true, 'kept in chat too');
  assert.equal(beta.feed.offer('chat', line('Rex: hi')), true);
  assert.deepEqual([...element.querySelectorAll('.af-line')].map((row) => row.textContent), ['Rex killed Ann.']);
  beta.feed.dispose();
  assert.equal(element.isConnected, false);
});

test('with "Also keep these in chat" off a shown line leaves the chat; a refused one stays', (t) => {
  localStorage.setItem('cv.hud.arenaFeed', 'combat');
  localStorage.setItem('cv.hud.arenaFeedChat', '0');
  const { feed } = screenWith();
  t.after(() => feed.dispose());
  feed.place();
  assert.equal(feed.offer('combat', line('You hit Rex for 9.')), false);
  assert.equal(feed.offer('system', line('Ann entered the arena.')), true);
  localStorage.setItem('cv.hud.arenaFeed', 'off');
  feed.place();
  assert.equal(feed.offer('combat', line('You hit Rex for 3.')), true, 'a changed setting is taken at the next placing');
  assert.equal(feed.feed.element.hidden, true);
  feed.dispose();
});

test('the Classic display keeps its own feed: nothing is offered here', (t) => {
  localStorage.setItem('cv.hud.arenaFeed', 'all');
  localStorage.setItem('cv.hud.arenaFeedChat', '0');
  const { feed, state } = screenWith({ classic: true });
  t.after(() => feed.dispose());
  feed.place();
  assert.equal(feed.offer('kills', line('Rex killed Ann.')), true);
  assert.equal(feed.feed.element.hidden, true);
  state.classic = false;
  feed.place();
  assert.equal(feed.offer('kills', line('Rex killed Ann.')), false);
  feed.dispose();
});

test('the first line offered places the feed, before the half-second placing runs', (t) => {
  localStorage.setItem('cv.hud.arenaFeed', 'kills');
  const { feed } = screenWith();
  t.after(() => feed.dispose());
  assert.equal(feed.offer('kills', line('Rex killed Ann.')), true);
  assert.equal(feed.feed.element.hidden, false);
  assert.deepEqual([...feed.feed.element.querySelectorAll('.af-line')].map((row) => row.textContent), ['Rex killed Ann.']);
});
