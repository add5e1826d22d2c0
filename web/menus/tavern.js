import { makeElement } from '../shell/dom.js';
import { page } from '../shell/page-state.js';
import { prefStore } from '../shell/pref-store.js';
import { mountScreen, screenCleanups } from '../shell/screens.js';
import { topBar } from '../shell/top-bar.js';
import { pageArtPrefetch } from '../shell/loading/index.js';
import { communityBar } from '../community/community-bar.js';
import { enterArena, mapPrefetch } from './entry/index.js';
import { arenaCard } from './arena-card.js';
import { friends } from './friends-store.js';
import { rememberArenas, arenaTitle } from './known-arenas.js';
import { menuContext } from './menu-context.js';
import { onlineRailGroups } from './online-list.js';
import {
  TEAM_NAMES, archMagusRefusal, className, isFreeForAll, levelGate, levelGateRefusal, maxLevelOf, openTeams, storedTeam,
  teamFor,
} from './rules/index.js';
import { showStudy } from './study-screen.js';

/**
 * The tavern: every arena with its tags and live state, the team and entry rules, the bot
 * fill, the chat and the online rail. One timer redraws the live parts every second and asks
 * for the arenas' status every fourth.
 * @typedef {import('../session/arena-list.js').ArenaListing} ArenaListing
 */

const TICK_MS = 1000;
const STATUS_EVERY = 4;
const CHAT_MOST = 200;
const BOT_FILL_TITLE = 'On: bots fill the teams around you. Off: an arena you enter with nobody in it has no bots this match (for small matches with friends). Players in an arena can switch with /bots on or /bots off.';

/**
 * The arena listing as the tavern's rules read it.
 * @param {ArenaListing} listing
 */
const ruleFacts = (listing) => ({
  ...listing,
  title: listing.name,
  godArena: listing.flags.godArena,
  modeRotation: listing.flags.modeRotation,
  playerMade: false,
});

/**
 * Why the character may not enter, or null.
 * @param {any} client @param {ArenaListing} listing @param {any} character @param {any[]} players
 */
export function entryRefusal(client, listing, character, players) {
  const facts = ruleFacts(listing);
  const archMagus = archMagusRefusal(facts, character, { isAdmin: client.isAdmin, godEventClosing: Boolean(client.godEvent?.closing) });
  if (archMagus) return archMagus;
  return levelGateRefusal(levelGate(facts, players), character.level, { isAdmin: client.isAdmin, playerMade: facts.playerMade });
}

/** @param {any} client @param {number} arenaId */
const playersIn = (client, arenaId) => (client.online ?? []).filter((/** @type {any} */ player) => player.where === arenaId);

/**
 * @param {string} [message] shown in red above the arenas
 */
export async function showTavern(message = '') {
  const client = page.client;
  const character = page.character;
  if (!client || !character) return;
  page.place = 'tavern';
  page.rerender = () => showTavern(message);
  pageArtPrefetch.kick().catch(() => {});
  /** @type {ArenaListing[]} */
  const listings = await client.arenas();
  rememberArenas(listings);
  const cap = maxLevelOf(client.maxLevel);

  const mayEnter = (/** @type {ArenaListing} */ listing) => entryRefusal(client, listing, character, playersIn(client, listing.id)) === null;
  const stored = Number(prefStore.get('arena'));
  let selected = listings.find((listing) => listing.id === stored && mayEnter(listing)) ?? listings.find(mayEnter) ?? listings[0] ?? null;
  let team = storedTeam(prefStore.get('team'));

  const status = makeElement('p.tavern-message.error', { role: 'alert', hidden: !message }, message);
  const list = makeElement('div.arena-list', { role: 'listbox', 'aria-label': 'Arenas' });
  const teams = makeElement('div.team-buttons', { role: 'group', 'aria-label': 'Team' });
  const arenaLine = makeElement('p.arena-choice');
  const enter = makeElement('button.primary.enter-arena', { type: 'button' }, 'Enter arena');
  const botFill = makeElement('input', { type: 'checkbox', checked: prefStore.get('botFill') !== '0' });
  const search = makeElement('input.online-search', { type: 'search', placeholder: 'Search players…', 'aria-label': 'Search players' });
  const rail = makeElement('div.online-rail-groups');
  const chatLines = makeElement('div.chat-lines', { role: 'log' });
  const chatInput = makeElement('input.chat-input', { maxlength: CHAT_MOST, placeholder: 'Say something, or /dm name message', 'aria-label': 'Chat' });
  client.botFill = botFill instanceof HTMLInputElement && botFill.checked;

  const drawList = () => {
    const summaries = client.arenaSummaries ?? new Map();
    list.replaceChildren(...listings.map((listing) => arenaCard(listing, {
      character,
      cap,
      summary: summaries.get(listing.id),
      rotation: client.rotations?.get(listing.id),
      selected: listing === selected,
      players: playersIn(client, listing.id),
      onPick: () => pick(listing),
      onPoint: () => mapPrefetch.point(mapOf(listing)),
    })));
  };
  const mapOf = (/** @type {ArenaListing} */ listing) => {
    const rotation = listing.flags.rotation ? client.rotations?.get(listing.id) : null;
    return rotation?.currentGrid > 0 ? rotation.currentGrid : listing.grid;
  };
  const drawTeams = () => {
    if (!selected) {
      teams.replaceChildren();
      arenaLine.textContent = '';
      return;
    }
    if (isFreeForAll(selected)) {
      teams.replaceChildren(makeElement('span.ffa', 'No teams - free for all'));
      arenaLine.textContent = `${selected.name} · Neutral (everyone is an enemy)`;
      document.body.dataset.team = '0';
      return;
    }
    const open = openTeams(selected);
    team = teamFor(selected, team);
    teams.replaceChildren(...[1, 2, 3].map((id) => makeElement('button.team-button', {
      type: 'button',
      'aria-pressed': String(id === team),
      disabled: !open.includes(id),
      'data-team': id,
      onclick: () => {
        team = id;
        prefStore.set('team', String(id));
        drawTeams();
      },
    }, TEAM_NAMES[id])));
    arenaLine.textContent = `${selected.name} · ${TEAM_NAMES[team]}`;
    document.body.dataset.team = String(team);
  };
  /** @param {ArenaListing} listing */
  const pick = (listing) => {
    selected = listing;
    prefStore.set('arena', String(listing.id));
    drawList();
    drawTeams();
    mapPrefetch.point(mapOf(listing));
  };
  const drawRail = () => {
    rail.replaceChildren(...onlineRailGroups(client.online ?? [], { own: character.name, arenaTitle, search: search instanceof HTMLInputElement ? search.value : '' }));
  };
  const drawChat = () => {
    chatLines.replaceChildren(...(client.tavernChat ?? []).slice(-100).map((/** @type {any} */ line) => makeElement('p.chat-line', line.unsent ? { class: 'unsent' } : {},
      makeElement('b', line.name), ': ', line.text)));
    chatLines.scrollTop = chatLines.scrollHeight;
  };

  enter.addEventListener('click', async () => {
    if (!selected) return;
    const refusal = entryRefusal(client, selected, character, playersIn(client, selected.id));
    if (refusal) {
      status.hidden = false;
      status.textContent = refusal;
      return;
    }
    enter.setAttribute('disabled', '');
    status.hidden = false;
    status.className = 'tavern-message';
    status.textContent = `Loading ${selected.name}…`;
    try {
      await enterArena(selected, teamFor(selected, team));
    } catch (error) {
      enter.removeAttribute('disabled');
      status.className = 'tavern-message error';
      const expected = error instanceof Error && (error.name === 'EntryRefused' || error.name === 'Refused');
      status.textContent = expected ? error.message : `Could not enter: ${error instanceof Error ? error.message : String(error)}`;
    }
  });
  botFill.addEventListener('change', () => {
    const on = botFill instanceof HTMLInputElement && botFill.checked;
    prefStore.set('botFill', on ? '1' : '0');
    client.botFill = on;
  });
  search.addEventListener('input', drawRail);
  chatInput.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || !(chatInput instanceof HTMLInputElement)) return;
    const text = chatInput.value;
    chatInput.value = '';
    if (text.trim() === '') client.flushHeld();
    else client.chat(text);
  });

  const enterMatch = async (/** @type {number} */ arenaId) => {
    const listing = (await client.arenas()).find((/** @type {ArenaListing} */ entry) => entry.id === arenaId);
    if (listing) await enterArena(listing, 0);
  };
  const community = communityBar({ client, place: 'tavern', character, slot: page.slot, enter: (arenaId) => { enterMatch(arenaId).catch(() => {}); } });
  mountScreen(
    topBar({ place: 'Tavern', account: client.username ?? '', signOut: menuContext.signOut }),
    makeElement('div.tavern',
      makeElement('header.tavern-head',
        makeElement('span.tavern-who', `${character.name} · level ${character.level} ${className(character.class)}`),
        makeElement('button.change-character', {
          type: 'button',
          onclick: () => {
            if (client.conn?.open) client.conn.send({ type: 'enterWorld', worldId: 0, team: 0, name: '' });
            showStudy();
          },
        }, 'Change character'),
        community.element),
      makeElement('div.tavern-main',
        makeElement('section.tavern-arenas', status, list),
        makeElement('section.join-bar', teams,
          makeElement('label.bot-fill', { title: BOT_FILL_TITLE }, botFill, ' Fill arenas with bots'),
          arenaLine, enter),
        makeElement('section.tavern-chat', makeElement('h3', 'Tavern'), chatLines, chatInput)),
      makeElement('aside.online-rail', search, rail)));

  drawList();
  drawTeams();
  drawRail();
  drawChat();

  let ticks = 0;
  client.conn?.send?.({ type: 'requestAllPlayers' });
  client.watchArenas(true);
  const timer = setInterval(() => {
    ticks += 1;
    if (ticks % STATUS_EVERY === 0 && client.conn?.open) client.conn.send({ type: 'requestArenaStatus' });
    drawList();
  }, TICK_MS);
  const stops = [
    client.onOnline?.(drawRail),
    client.onTavernLine?.(drawChat),
    client.onTavernReset?.(drawChat),
    friends.onChange(() => {
      drawRail();
      drawList();
    }),
    client.conn?.on?.((/** @type {any} */ answer) => {
      if (answer.type !== 'arenaState') return;
      const listing = listings.find((entry) => entry.id === answer.arenaId);
      if (!listing) return;
      listing.players = answer.playerCount;
      listing.maxPlayers = answer.maxPlayers;
      listing.botsOff = answer.botsOff !== 0;
      if (listing.flags.rotation) listing.teams = { chaos: answer.chaos, order: answer.order, balance: answer.balance };
    }),
  ];
  screenCleanups.push(() => {
    clearInterval(timer);
    mapPrefetch.cancel();
    for (const stop of stops) stop?.();
    if (client.conn?.open) client.watchArenas(false);
  });
}
