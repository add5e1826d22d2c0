import { makeElement } from '../shell/dom.js';
import { page } from '../shell/page-state.js';
import { playMusic } from '../shell/page-audio.js';
import { mountScreen, screenCleanups } from '../shell/screens.js';
import { topBar } from '../shell/top-bar.js';
import { pageArtPrefetch } from '../shell/loading/index.js';
import { cardFacts, figure, recordText, spendNotes } from './character-card.js';
import { menuContext } from './menu-context.js';
import { arenaTitle } from './known-arenas.js';
import { onlineList, onlineMarks } from './online-list.js';
import { showCreateCharacter } from './create-character.js';
import { playCharacter } from './play-character.js';
import { showSpellbook } from './spellbook.js';
import { expBannerText, godEventState, isArchMagus, isLocked } from './rules/index.js';

/**
 * The study: the account's six slots, to play, prepare, create or delete a character, with who
 * is online and the tavern chat beside them.
 */

const SLOTS = 6;
const DELETE_AFTER_MS = 150;
const BANNER_MS = 15000;
const LOCK_EVENT_TEXT = 'Locked until the next Arch Magus Arena event. The character is kept; it plays again while an event runs.';
const LOCK_PERMISSION_TEXT = 'Locked: this account no longer has the Arch Magus tester permission. The character is kept; an administrator can grant it again.';

/** The account's facts the rules look at. @param {any} client */
export function accountFlags(client) {
  const account = client.account ?? {};
  return {
    isAdmin: Boolean(client.isAdmin),
    isGodTester: Boolean(client.isGodTester),
    mayCreateDruid: Boolean(client.mayCreateDruid || account.mayCreateDruid),
    mayCreateBard: Boolean(client.mayCreateBard || account.mayCreateBard),
    mayCreateGod: Boolean(account.mayCreateGod),
    godFromEventOnly: Boolean(account.godFromEventOnly),
    godEventRunning: godEventState(client.godEvent).running,
  };
}

/**
 * @param {string} [message] shown in red above the slots
 */
export function showStudy(message = '') {
  const client = page.currentClient;
  if (!client) return;
  page.place = 'study';
  page.rerender = () => showStudy(message);
  playMusic('characters');
  pageArtPrefetch.kick().catch(() => {});

  const status = makeElement('p.study-message.error', { role: 'alert', hidden: !message }, message);
  const cards = makeElement('div.slot-grid', ...Array.from({ length: SLOTS }, (_, slot) => makeElement('div.slot-card.loading', { 'data-slot': slot }, '…')));
  const online = makeElement('div.study-online');
  const chat = makeElement('div.study-chat');
  const banner = makeElement('div.study-banner', { hidden: true });
  const hint = makeElement('p.study-hint');
  const side = makeElement('aside.study-side', banner, online, makeElement('h3', 'Tavern'), chat, hint);

  const { signOut, panels } = menuContext;
  const header = makeElement('div.study-head', makeElement('h2.study-title', 'Your characters'),
    panels.leaderboard && makeElement('button.study-leaderboard', { type: 'button', onclick: panels.leaderboard }, 'Leaderboard'));
  mountScreen(
    topBar({ place: 'Study', account: client.username ?? '', signOut }),
    makeElement('div.study',
      makeElement('div.study-main', header, status, cards),
      side));
  let live = true;
  screenCleanups.push(() => {
    live = false;
  });

  const drawOnline = () => {
    online.replaceChildren(onlineList(client.online ?? [], { own: client.username ?? '', arenaTitle, marks: onlineMarks(client), openFeats: menuContext.panels.playerFeats }));
  };
  const drawChat = () => {
    const lines = (client.tavernChat ?? []).slice(-40);
    chat.replaceChildren(...lines.map((/** @type {any} */ line) => makeElement('p.chat-line', makeElement('b', line.name), ': ', line.text)));
  };
  const drawBanner = () => {
    const text = expBannerText(client.expEvent, Date.now());
    banner.hidden = text === '';
    banner.textContent = text;
  };
  drawOnline();
  drawChat();
  drawBanner();
  const running = godEventState(client.godEvent).running;
  const stops = [
    client.onOnline?.(drawOnline),
    client.onTavernLine?.(drawChat),
    client.onTavernReset?.(drawChat),
    client.onExpEvent?.(drawBanner),
    client.onGuildTags?.(drawOnline),
    client.onTitles?.(drawOnline),
    client.onVoicePresence?.(drawOnline),
    client.onGodEvent?.(() => {
      if (live && godEventState(client.godEvent).running !== running) showStudy(message);
    }),
  ];
  const bannerTimer = setInterval(drawBanner, BANNER_MS);
  screenCleanups.push(() => {
    clearInterval(bannerTimer);
    for (const stop of stops) stop?.();
  });

  client.slots().then(
    (/** @type {any[]} */ slots) => {
      if (!live) return;
      const account = accountFlags(client);
      const any = slots.some(Boolean);
      hint.textContent = any
        ? 'Pick a character to chat: Play takes you into the tavern.'
        : 'Create a character to chat in the tavern.';
      if (any && panels.quests) header.append(makeElement('button.study-quests', { type: 'button', onclick: panels.quests }, 'Quests'));
      cards.replaceChildren(...slots.slice(0, SLOTS).map((character, slot) => (character
        ? filledCard(client, character, slot, account)
        : makeElement('button.slot-card.empty', { type: 'button', 'data-slot': slot, onclick: () => showCreateCharacter(slot) }, '+ New character'))));
      fillRecords(client, cards);
    },
    (error) => {
      if (!live) return;
      cards.replaceChildren();
      status.hidden = false;
      if (!message) status.textContent = `Your characters could not be loaded: ${error instanceof Error ? error.message : String(error)}`;
    });
}

/**
 * @param {any} client
 * @param {any} character
 * @param {number} slot
 * @param {ReturnType<typeof accountFlags>} account
 */
function filledCard(client, character, slot, account) {
  const { panels } = menuContext;
  const facts = cardFacts(character, client);
  const locked = isLocked(character.class, account);
  const play = () => {
    if (!locked) playCharacter(character, slot);
  };
  const button = (/** @type {string} */ label, /** @type {() => void} */ run, extra = {}) => makeElement('button', {
    type: 'button',
    ...extra,
    onclick: (/** @type {Event} */ event) => {
      event.stopPropagation();
      run();
    },
  }, label);
  const points = character.statPoints ?? 0;
  const bar = makeElement('div.xp-bar', { title: facts.barTitle }, makeElement('div.xp-fill', { style: `width: ${Math.round(facts.barFraction * 100)}%` }));
  const notes = spendNotes(character).map((note) => makeElement('p.slot-note', note));
  const lockText = locked ? (account.godFromEventOnly ? LOCK_EVENT_TEXT : LOCK_PERMISSION_TEXT) : null;
  const card = makeElement('div.slot-card.filled', { 'data-slot': slot, class: locked ? 'locked' : undefined, onclick: play },
    figure(character, facts),
    makeElement('div.slot-body',
      makeElement('span.slot-name', facts.name),
      makeElement('span.slot-detail', facts.levelLine),
      makeElement('span.slot-detail', facts.classLine),
      bar,
      makeElement('span.slot-detail.slot-xp', facts.experienceLine),
      isArchMagus(character.class)
        ? makeElement('span.slot-record', { title: "An Arch Magus's matches, kills and deaths are not counted: no leaderboard, no record" }, 'Not counted (Arch Magus)')
        : makeElement('span.slot-record', { 'data-record-slot': slot }, ''),
      lockText && makeElement('p.slot-note.locked', lockText),
      ...notes,
      makeElement('div.slot-actions',
        button(locked ? 'Locked' : 'Play', play, { class: 'primary', disabled: locked }),
        button('Spellbook', () => showSpellbook(character, slot)),
        button(points > 0 ? `Stats (${points})` : 'Stats', () => showSpellbook(character, slot, 'stats')),
        button('Appearance', () => showSpellbook(character, slot, 'look')),
        button('Spell skin', () => showSpellbook(character, slot, 'skin')),
        panels.feats && button('Feats', () => panels.feats?.(character, slot)),
        panels.chronicle && !isArchMagus(character.class) && button('Chronicle', () => panels.chronicle?.(character, slot)),
        button('Delete', () => deleteCharacter(client, character)))));
  return card;
}

/** @param {any} client @param {HTMLElement} cards */
function fillRecords(client, cards) {
  client.myStats().then((/** @type {any[]} */ rows) => {
    for (const element of cards.querySelectorAll('[data-record-slot]')) {
      const slot = Number(/** @type {HTMLElement} */ (element).dataset.recordSlot);
      element.textContent = recordText(rows.find((row) => row.slot === slot));
    }
  }, () => {
    for (const element of cards.querySelectorAll('[data-record-slot]')) element.textContent = 'No matches yet';
  });
}

/** Deletes after the player says yes, then shows the study with the server's answer. @param {any} client @param {any} character */
async function deleteCharacter(client, character) {
  if (!globalThis.confirm(`Delete ${character.name} for good?`)) return;
  const asked = Date.now();
  let message = '';
  try {
    await client.deleteCharacter(character.name);
  } catch (error) {
    message = error instanceof Error ? error.message : String(error);
  }
  const wait = DELETE_AFTER_MS - (Date.now() - asked);
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  if (page.currentClient === client && page.place === 'study') showStudy(message);
}
