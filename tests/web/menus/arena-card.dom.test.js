// A private match's card in the tavern on happy-dom: the private-match line stands under the
// rotation line and before the description, and a card of another kind has none.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage({ body: '' });
const { arenaCard } = await import('../../../web/menus/arena-card.js');

const LISTING = {
  id: 190, name: "Ayla's match", shortName: 'Caldera', grid: 7, mode: 0, players: 2, maxPlayers: 16, flags: {},
  levels: { min: 0, max: 0 }, about: 'Two teams, bots on', privateMatch: true,
};
const card = (listing, privateLine) => arenaCard(listing, {
  character: { name: 'Ember', class: 0, level: 3 }, cap: 60, summary: undefined, rotation: undefined, selected: false, players: [],
  now: 0, expFactor: 0, refusal: null, privateLine, starred: false, preview: null, onPick() {}, onPoint() {},
});
const lines = (element) => [...element.querySelectorAll('.arena-line')].map((line) => [line.className.split(' ').at(-1), line.textContent]);

test('the private-match line comes before the description and the player count', () => {
  assert.deepEqual(lines(card(LISTING, '22:05 left · code K7QF3M · you host it')), [
    ['private', '22:05 left · code K7QF3M · you host it'],
    ['about', 'Two teams, bots on'],
    ['count', 'Caldera · 2 / 16 players'],
  ]);
  assert.deepEqual(lines(card({ ...LISTING, privateMatch: false }, undefined)).map(([kind]) => kind), ['about', 'count']);
});
