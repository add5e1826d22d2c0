import { className } from './character-classes.js';
import { makeElement } from './dom.js';
import { page } from './page-state.js';
import { mountScreen, screenCleanups } from './screens.js';
import { topBar } from './top-bar.js';

/**
 * The study: the account's six character slots, where the player picks a character.
 */

const SLOTS = 6;

/**
 * @param {HTMLElement} card
 * @param {Record<string, any> | null} character
 * @param {number} slot
 * @param {() => void} chosen
 */
function fillCard(card, character, slot, chosen) {
  card.replaceChildren();
  card.classList.remove('loading');
  if (!character) {
    card.classList.add('empty');
    card.append(makeElement('span.slot-name', 'Empty slot'), makeElement('span.slot-detail', `Slot ${slot + 1}`));
    card.setAttribute('aria-disabled', 'true');
    return;
  }
  card.append(
    makeElement('span.slot-name', character.name),
    makeElement('span.slot-detail', `Level ${character.level} ${className(character.class)}`));
  card.addEventListener('click', chosen);
}

/**
 * @param {{ signOut: () => void }} options
 */
export function studyScreen({ signOut }) {
  const client = page.client;
  if (!client) return;
  page.place = 'study';
  page.rerender = () => studyScreen({ signOut });

  const status = makeElement('div.status.muted', { role: 'status', 'aria-live': 'polite' }, 'Loading your characters…');
  const chosenLine = makeElement('p.study-chosen', { 'aria-live': 'polite' });
  const cards = Array.from({ length: SLOTS }, (_, slot) => makeElement('button.slot-card.loading', {
    type: 'button',
    'data-slot': slot,
  }, makeElement('span.slot-name', '…'), makeElement('span.slot-detail', `Slot ${slot + 1}`)));

  /** @param {Record<string, any>} character @param {number} slot */
  const choose = (character, slot) => {
    page.character = character;
    page.slot = slot;
    for (const card of cards) card.classList.toggle('chosen', card === cards[slot]);
    chosenLine.textContent = `${character.name} is ready.`;
  };

  mountScreen(
    topBar({ place: 'Study', account: client.username ?? '', signOut }),
    makeElement('div.study',
      makeElement('h2.study-title', 'Your characters'),
      makeElement('div.slot-grid', ...cards),
      status,
      chosenLine));

  let live = true;
  screenCleanups.push(() => {
    live = false;
  });
  client.slots().then(
    (slots) => {
      if (!live) return;
      slots.forEach((character, slot) => fillCard(cards[slot], character, slot, () => choose(character, slot)));
      const count = slots.filter(Boolean).length;
      status.className = 'status ok';
      status.textContent = count === 0 ? 'No characters yet.' : `${count} of ${SLOTS} slots in use.`;
      const first = slots.findIndex(Boolean);
      if (first >= 0) cards[first].focus();
    },
    (error) => {
      if (!live) return;
      status.className = 'status error';
      status.textContent = `Your characters could not be loaded: ${error instanceof Error ? error.message : String(error)}`;
    });
}
