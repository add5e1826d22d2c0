import { makeElement } from '../shell/dom.js';
import { page } from '../shell/page-state.js';
import { prefStore } from '../shell/pref-store.js';
import { playMusic } from '../shell/page-audio.js';
import { mountScreen, screenCleanups } from '../shell/screens.js';
import { topBar } from '../shell/top-bar.js';
import { pageArtPrefetch } from '../shell/loading/index.js';
import { enterArena, mapPrefetch } from './entry/index.js';
import { whoJoinCard } from '../community/rules/join-card.js';
import { CREATE_TITLE, privateCardLine } from '../community/rules/private-match.js';
import { arenaCard, matchLine, rotationLine } from './arena-card.js';
import { arenaPreview } from './arena-preview.js';
import { companionControl, levelSyncControl } from './character-controls.js';
import { friends } from './friends-store.js';
import { rememberArenas, arenaTitle } from './known-arenas.js';
import { menuContext } from './menu-context.js';
import { onlineMarks, onlineRailGroups } from './online-list.js';
import {
  TEAM_NAMES, archMagusRefusal, className, expFactorFor, godEventState, isArchMagus, isFreeForAll, levelGate, levelGateRefusal,
  maxLevelOf, maySync, openTeams, storedTeam, studyNoteText, teamFor,
} from './rules/index.js';
import { showSpellbook } from './spellbook.js';
import { showStudy } from './study-screen.js';
import { tavernChat } from './tavern-chat.js';

/**
 * The tavern: every arena with its tags and live state, the team and entry rules, the bot
 * fill, the chat and the online rail. One timer redraws the live parts every second and asks
 * for the arenas' status every fourth.
 * @typedef {import('../session/arena-list.js').ArenaListing} ArenaListing
 */

const TICK_MS = 1000;
const STATUS_EVERY = 4;
const PANEL_KEYS = /** @type {const} */ ({ q: 'quests', g: 'guild', t: 'tournaments', f: 'feats', c: 'chronicle' });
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
  const archMagus = archMagusRefusal(facts, character, { isAdmin: client.isAdmin, godEventClosing: godEventState(client.godEvent).closing });
  if (archMagus) return archMagus;
  return levelGateRefusal(levelGate(facts, players), character.level, { isAdmin: client.isAdmin, playerMade: facts.playerMade });
}

/**
 * An arena's live state from the server into its listing; other messages change nothing.
 * @param {ArenaListing[]} listings @param {any} answer
 */
export function applyArenaState(listings, answer) {
  if (answer.type !== 'arenaState') return;
  const listing = listings.find((entry) => entry.id === answer.arenaId);
  if (!listing) return;
  listing.players = answer.playerCount;
  listing.maxPlayers = answer.maxPlayers;
  listing.botsOff = answer.botsOff !== 0;
  if (listing.flags.rotation) listing.teams = { chaos: answer.chaos, order: answer.order, balance: answer.balance };
}

/** @param {any} client @param {number} arenaId */
const playersIn = (client, arenaId) => (client.online ?? []).filter((/** @type {any} */ player) => player.where === arenaId);

/** An arena picked elsewhere (a join card, a guild or tournament screen) to enter at once. */
let pickedToEnter = /** @type {number | null} */ (null);

/** Shows the tavern and enters the arena at once. @param {number} arenaId */
export function enterFromElsewhere(arenaId) {
  pickedToEnter = arenaId;
  return showTavern();
}

/** Whether a key press is the page's to take: not typed into a field, no overlay open. @param {KeyboardEvent} event */
const isShortcut = (event) => {
  const target = /** @type {HTMLElement | null} */ (event.target);
  if (event.ctrlKey || event.metaKey || event.altKey || event.repeat) return false;
  if (target?.closest?.('input, textarea, select, [contenteditable="true"]')) return false;
  return !document.querySelector('[aria-modal="true"], .arena-loading');
};

/**
 * @param {string} [message] shown in red above the arenas
 */
export async function showTavern(message = '') {
  const client = page.currentClient;
  const character = page.character;
  const slot = page.slot;
  if (!client || !character) return;
  page.place = 'tavern';
  playMusic('lobby');
  page.rerender = () => {
    showTavern(message).catch((error) => showStudy(error instanceof Error ? error.message : String(error)));
  };
  pageArtPrefetch.kick().catch(() => {});
  /** @type {ArenaListing[]} */
  const listings = await client.arenas();
  rememberArenas(listings);
  const cap = maxLevelOf(client.maxLevel);
  const { panels } = menuContext;

  const mayEnter = (/** @type {ArenaListing} */ listing) => entryRefusal(client, listing, character, playersIn(client, listing.id)) === null;
  const stored = Number(prefStore.get('arena'));
  let selected = listings.find((listing) => listing.id === stored && mayEnter(listing)) ?? listings.find(mayEnter) ?? listings[0] ?? null;
  let team = storedTeam(prefStore.get('team'));
  let newSpells = false;

  const status = makeElement('p.tavern-message.error', { role: 'alert', hidden: !message }, message);
  const say = (/** @type {string} */ text, /** @type {boolean} */ good) => {
    status.hidden = text === '';
    status.className = `tavern-message${good ? '' : ' error'}`;
    status.textContent = text;
  };
  const studyNote = makeElement('div.study-note');
  const list = makeElement('div.arena-list', { role: 'listbox', 'aria-label': 'Arenas' });
  const teams = makeElement('div.team-buttons', { role: 'group', 'aria-label': 'Team' });
  const arenaLine = makeElement('p.arena-choice');
  const enter = makeElement('button.primary.enter-arena', { type: 'button' }, 'Enter arena');
  const botFill = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox', checked: prefStore.get('botFill') !== '0' }));
  const search = /** @type {HTMLInputElement} */ (makeElement('input.online-search', { type: 'search', placeholder: 'Search players…', 'aria-label': 'Search players' }));
  const rail = makeElement('div.online-rail-groups');
  const chat = tavernChat(client);
  const sync = maySync(character) ? levelSyncControl({ client, character, say }) : null;
  client.botFill = botFill.checked;

  /** One preview per arena and map, kept while the tavern shows. @type {Map<string, HTMLElement>} */
  const previews = new Map();
  const previewOf = (/** @type {number | null} */ grid, /** @type {number} */ id) => {
    const key = `${id}:${grid}`;
    let preview = previews.get(key);
    if (!preview) {
      preview = arenaPreview(grid);
      previews.set(key, preview);
    }
    return preview;
  };
  const mapOf = (/** @type {ArenaListing} */ listing) => {
    const rotation = listing.flags.rotation ? client.rotations?.get(listing.id) : null;
    return rotation?.currentGrid > 0 ? rotation.currentGrid : listing.grid;
  };
  /** The card drawn for each arena, with the signature of what it shows. @type {Map<number, { signature: string, card: HTMLElement }>} */
  const drawn = new Map();
  const drawList = () => {
    const summaries = client.arenaSummaries ?? new Map();
    const friendList = friends.list();
    const now = client.clock?.now?.() ?? Date.now();
    const focused = /** @type {HTMLElement | null} */ (document.activeElement)?.closest?.('.arena-card')?.getAttribute('data-arena');
    const cards = listings.map((listing) => {
      const players = playersIn(client, listing.id);
      const summary = summaries.get(listing.id);
      const rotation = client.rotations?.get(listing.id);
      const options = {
        character,
        cap,
        summary,
        rotation,
        selected: listing === selected,
        players,
        now,
        expFactor: expFactorFor(client.expEvent, listing.id, Date.now()),
        refusal: entryRefusal(client, listing, character, players),
        privateLine: listing.privateMatch ? privateCardLine(client.privateMatch, listing.id, character.name, now / 1000) : '',
        starred: players.some((player) => friendList.includes(String(player.name).toLowerCase())),
        preview: previewOf(mapOf(listing), listing.id),
        onPick: () => pick(listing),
        onPoint: () => mapPrefetch.point(mapOf(listing)),
      };
      const signature = JSON.stringify([
        listing.name, listing.mode, listing.players, listing.maxPlayers, listing.botsOff, listing.teams, mapOf(listing),
        options.selected, options.expFactor, options.refusal, options.privateLine, options.starred, matchLine(summary, now), rotationLine(rotation, now),
        (summary?.teams ?? []).map((/** @type {any} */ team) => team.bots), players.map((player) => [player.name, player.team, player.level, player.bot]),
      ]);
      const kept = drawn.get(listing.id);
      if (kept && kept.signature === signature) return kept.card;
      const card = arenaCard(listing, options);
      drawn.set(listing.id, { signature, card });
      return card;
    });
    if (cards.every((card, i) => list.children[i] === card) && list.children.length === cards.length) return;
    list.replaceChildren(...cards);
    if (focused) /** @type {HTMLElement | null} */ (list.querySelector(`[data-arena="${focused}"]`))?.focus();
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
    rail.replaceChildren(...onlineRailGroups(client.online ?? [], {
      own: character.name,
      arenaTitle,
      search: search.value,
      marks: onlineMarks(client),
      openFeats: panels.playerFeats && ((name) => {
        const player = (client.online ?? []).find((/** @type {any} */ entry) => entry.name === name);
        panels.playerFeats?.(name, player && {
          view: () => whoJoinCard(player, { character, admin: Boolean(client.isAdmin), listings, summaries: client.arenaSummaries ?? new Map() }),
          join: (_, teamByte) => join(player.where, teamByte),
        });
      }),
      onJoin: (arenaId) => join(arenaId),
    }));
  };
  /** Enters the arena a player is in. @param {number} arenaId @param {number} [teamByte] the team asked for, else the chosen one */
  const join = (arenaId, teamByte) => {
    const listing = listings.find((entry) => entry.id === arenaId);
    if (!listing) return;
    pick(listing);
    enterSelected(teamByte);
  };
  const drawStudyNote = () => {
    const text = studyNoteText(character, { newSpells });
    studyNote.hidden = text === '';
    studyNote.replaceChildren(makeElement('span', text), makeElement('button.go-study', {
      type: 'button',
      onclick: () => {
        if (client.conn?.open) client.conn.send({ type: 'enterWorld', worldId: 0, team: 0, name: '' });
        showSpellbook(character, slot);
      },
    }, 'Go to the study'));
  };

  /** @param {number} [teamByte] */
  const enterSelected = async (teamByte) => {
    if (!selected) return;
    const refusal = entryRefusal(client, selected, character, playersIn(client, selected.id));
    if (refusal) {
      say(refusal, false);
      return;
    }
    enter.setAttribute('disabled', '');
    say(`Loading ${selected.name}…`, true);
    try {
      await enterArena(selected, teamByte ?? teamFor(selected, team));
    } catch (error) {
      enter.removeAttribute('disabled');
      const expected = error instanceof Error && (error.name === 'EntryRefused' || error.name === 'Refused');
      say(expected ? error.message : `Could not enter: ${error instanceof Error ? error.message : String(error)}`, false);
    }
  };
  enter.addEventListener('click', () => enterSelected());
  botFill.addEventListener('change', () => {
    prefStore.set('botFill', botFill.checked ? '1' : '0');
    client.botFill = botFill.checked;
  });
  search.addEventListener('input', drawRail);

  const panelButton = (/** @type {string} */ label, /** @type {(() => void) | undefined} */ open, title = '') => (open ? makeElement('button', { type: 'button', title: title || undefined, onclick: open }, label) : null);
  const extras = panels.tavernExtras?.() ?? null;
  mountScreen(
    topBar({ place: 'Tavern', account: client.username ?? '', signOut: menuContext.signOut }),
    makeElement('div.tavern',
      makeElement('header.tavern-head',
        makeElement('span.tavern-who', `${character.name} · level ${character.level} ${className(character.class)}`),
        panelButton('Leaderboard', panels.leaderboard),
        panelButton('Quests', panels.quests),
        panelButton('Feats', panels.feats && (() => panels.feats?.(character, slot))),
        isArchMagus(character.class) ? null : panelButton('Chronicle', panels.chronicle && (() => panels.chronicle?.(character, slot))),
        panelButton('Create match', panels.createMatch && (() => panels.createMatch?.(character)), CREATE_TITLE),
        ...(extras?.elements ?? []),
        makeElement('button.change-character', {
          type: 'button',
          onclick: () => {
            if (client.conn?.open) client.conn.send({ type: 'enterWorld', worldId: 0, team: 0, name: '' });
            showStudy();
          },
        }, 'Change character')),
      makeElement('div.tavern-main',
        makeElement('section.tavern-arenas', status, studyNote, list),
        makeElement('section.join-bar', teams,
          makeElement('label.bot-fill', { title: BOT_FILL_TITLE }, botFill, ' Fill arenas with bots'),
          sync?.element,
          companionControl({ client, character }),
          arenaLine, enter),
        chat.element),
      makeElement('aside.online-rail', search, rail)));

  drawList();
  drawTeams();
  drawRail();
  chat.draw();
  drawStudyNote();

  const keys = (/** @type {KeyboardEvent} */ event) => {
    const panel = PANEL_KEYS[/** @type {keyof typeof PANEL_KEYS} */ (event.key.toLowerCase())];
    const open = panel && panels[panel];
    if (!open || !isShortcut(event) || (panel === 'chronicle' && isArchMagus(character.class))) return;
    event.preventDefault();
    open(character, slot);
  };
  document.addEventListener('keydown', keys);

  let ticks = 0;
  client.conn?.send?.({ type: 'requestAllPlayers' });
  client.watchArenas(true);
  const timer = setInterval(() => {
    ticks += 1;
    if (ticks % STATUS_EVERY === 0 && client.conn?.open) client.conn.send({ type: 'requestArenaStatus' });
    drawList();
  }, TICK_MS);
  const stops = [
    client.onOnline?.(() => {
      drawRail();
      drawList();
    }),
    client.onTavernLine?.(chat.draw),
    client.onTavernReset?.(chat.draw),
    client.onCharacterUpdate?.((/** @type {any} */ update) => {
      if (update.slot !== slot) return;
      if (update.character) Object.assign(character, update.character);
      newSpells ||= update.newSpells > 0;
      drawStudyNote();
    }),
    friends.onChange(() => {
      drawRail();
      drawList();
    }),
    client.onArenaSummaries?.(drawList),
    client.onGuildTags?.(drawRail),
    client.onTitles?.(drawRail),
    client.onVoicePresence?.(drawRail),
    client.onGodEvent?.(() => {
      drawList();
      drawTeams();
    }),
    client.onRotation?.((/** @type {Map<number, any>} */ rotations) => {
      for (const listing of listings) {
        const rotation = listing.flags.rotation ? rotations.get(listing.id) : null;
        if (!rotation) continue;
        if (rotation.name) listing.name = rotation.name;
        if (listing.flags.modeRotation) listing.mode = rotation.mode;
      }
      drawList();
      drawTeams();
    }),
    client.conn?.on?.((/** @type {any} */ answer) => applyArenaState(listings, answer)),
  ];
  screenCleanups.push(() => {
    clearInterval(timer);
    document.removeEventListener('keydown', keys);
    mapPrefetch.cancel();
    sync?.dispose();
    extras?.dispose();
    for (const stop of stops) stop?.();
    if (client.conn?.open) client.watchArenas(false);
  });

  const picked = pickedToEnter === null ? null : listings.find((listing) => listing.id === pickedToEnter) ?? null;
  pickedToEnter = null;
  if (picked) {
    pick(picked);
    await enterSelected();
  }
}
