import { SlotKeys } from '../hud/index.js';
import { readStoredBindings } from '../input/index.js';
import { SLOT_REQUEST } from '../session/index.js';
import { spellDetails } from '../spells/index.js';
import { makeElement } from '../shell/dom.js';
import { page } from '../shell/page-state.js';
import { prefStore } from '../shell/pref-store.js';
import { mountScreen, screenCleanups } from '../shell/screens.js';
import { topBar } from '../shell/top-bar.js';
import { menuContext } from './menu-context.js';
import { spellBook } from './spell-book-data.js';
import { levelSyncControl } from './character-controls.js';
import { loadoutsBox } from './loadouts-box.js';
import { readyingGrid } from './readying-grid.js';
import { researchResetBox, statResetBox } from './spellbook-resets.js';
import { statsPanel } from './stats-panel.js';
import { wardrobeTab } from './wardrobe-tab.js';
import { changed, dropUnknown, picksLeft, pointsLeft, saveChanges, spellbookState } from './spellbook-state.js';
import {
  ARCH_MAGUS, LIST_LEVEL_MOST, SPELL_STATE_TEXT, ascensionOf, ascensionText, className, clearSlot, grouped, isArchMagus,
  maxLevelOf, maySync, mayResearch, nextEmptySlot, readySpell, researchList, sameKeys, sizedKeys, spellState, spendConfirmText, syncLevelOf,
  undoResearch,
} from './rules/index.js';
import { showStudy } from './study-screen.js';

/**
 * The spellbook: research, the readied spells and their loadouts, stats, level sync. Edits of
 * research, readied spells and stats stay on the page until Save.
 * @typedef {'lists' | 'ready' | 'stats' | 'look' | 'skin'} Tab
 */

const TYPE_NAMES = { 1: 'projectile', 2: 'wall', 3: 'healing', 4: 'effect', 6: 'bolt', 7: 'target', 8: 'dispell', 9: 'teleport', 10: 'rune' };

/** The tab a page opens on without one asked for. @param {any} character @returns {Tab} */
export function openingTab(character) {
  if ((character.spellPicks ?? 0) > 0) return 'lists';
  if ((character.statPoints ?? 0) > 0) return 'stats';
  return 'ready';
}

/**
 * @param {any} character
 * @param {number} slot
 * @param {Tab} [tab]
 * @param {string} [message]
 * @param {boolean} [ok]
 */
export function showSpellbook(character, slot, tab, message = '', ok = false) {
  const client = page.currentClient;
  if (!client) return;
  page.rerender = () => showSpellbook(character, slot, tab, message, ok);
  const cap = maxLevelOf(client.maxLevel);
  const state = spellbookState(character, client);
  /** @type {Tab} */
  let open = tab ?? openingTab(character);
  /** @type {any} */
  let book = null;
  let live = true;
  /** Stat rows opened to show their tip. @type {Set<string>} */
  const openTips = new Set();

  const note = makeElement(`p.book-message${ok ? '.ok' : '.error'}`, { role: 'status', hidden: !message }, message);
  const body = makeElement('div.book-body');
  const save = makeElement('button.primary.book-save', { type: 'button', disabled: true }, 'Save');
  const tabs = makeElement('div.book-tabs', { role: 'tablist' });
  const say = (/** @type {string} */ text, /** @type {boolean} */ good) => {
    note.hidden = text === '';
    note.textContent = text;
    note.className = `book-message ${good ? 'ok' : 'error'}`;
  };

  const ascension = ascensionOf(character, cap);
  const sync = syncLevelOf(character);
  const statusLine = `Level ${character.level}${ascension.ascension > 0 ? ` ✦${ascension.ascension}` : ''} ${className(character.class)}`
    + `${sync ? `, plays as level ${sync}` : ''} - ${grouped(character.experience ?? 0)} experience${ascension.above > 0 ? ` · ${ascensionText(ascension)}` : ''}`;

  const slotKeys = new SlotKeys(() => readStoredBindings(prefStore.get('keys')).bindings, () => () => {});
  const syncControl = maySync(character) ? levelSyncControl({
    client,
    character,
    slot,
    mayChange: () => !changed(state) || globalThis.confirm('Changing Play as shows that level\'s readied spells: the changes you have not saved are dropped. Continue?'),
    say: (text, good) => {
      if (live) say(text, good);
    },
  }) : null;

  const drawTabs = () => {
    const labels = { lists: 'Spell lists', ready: 'Readied spells', stats: pointsLeft(character, state) > 0 ? `Stats (${pointsLeft(character, state)})` : 'Stats', look: 'Appearance', skin: 'Spell skin' };
    tabs.replaceChildren(...Object.entries(labels).map(([id, label]) => makeElement('button.book-tab', {
      type: 'button', role: 'tab', 'aria-selected': String(id === open), 'data-tab': id, onclick: () => { open = /** @type {Tab} */ (id); draw(); },
    }, label)));
  };

  // The spell lists take plain arrays: the wire gives the lists as bytes.
  const asLearned = () => ({ class: character.class, level: character.level, lists: Array.from(character.lists ?? []), listLevels: state.edited.listLevels.slice() });
  const known = (/** @type {number} */ spell) => !book || book.canCast(spell, asLearned());

  function draw() {
    if (!live) return;
    if (book) dropUnknown(state, known);
    drawTabs();
    save.toggleAttribute('disabled', !changed(state));
    if (open === 'lists') body.replaceChildren(...listsTab());
    else if (open === 'ready') body.replaceChildren(...readyTab());
    else if (open === 'stats') body.replaceChildren(...statsTab());
    else body.replaceChildren(wardrobe(open === 'look' ? 'look' : 'skin'));
  }

  /** The Appearance and Spell skin tabs, each made once for the page. @type {Map<string, ReturnType<typeof wardrobeTab>>} */
  const wardrobes = new Map();
  /** @param {'look' | 'skin'} kind */
  function wardrobe(kind) {
    let tab = wardrobes.get(kind);
    if (!tab) {
      tab = wardrobeTab({ client, character, slot, kind });
      wardrobes.set(kind, tab);
    }
    return tab.element;
  }

  function listsTab() {
    if (isArchMagus(character.class)) {
      const lists = book ? book.classLists(ARCH_MAGUS) : [];
      const gm = book ? book.gmLists().length : 0;
      return [makeElement('p', `An Arch Magus knows every spell of the four classes and of the GM lists (${lists.length - gm} + ${gm} lists, researched to the end): ready any of them on the Readied spells tab.`)];
    }
    const picks = picksLeft(character, state);
    const rows = [picks > 0
      ? makeElement('p.ok', `You have ${picks} spell list pick${picks === 1 ? '' : 's'}. A pick researches a list 2 levels further.`)
      : makeElement('p', 'You have no spell list picks. You get one each level.')];
    if (!book) return [...rows, makeElement('p.book-note', 'Loading the spell lists…')];
    const detail = makeElement('p.spell-detail');
    Array.from(character.lists ?? []).forEach((list, index) => {
      if (!(list > 0)) return;
      const level = state.edited.listLevels[index];
      const spells = book.file.lists[list - 1]?.levels ?? [];
      const chips = spells.map((/** @type {number} */ id, i) => {
        const spell = book.get(id);
        if (!spell || book.withheld(spell)) return null;
        const stateName = spellState(i + 1, level, character.level, book.levelGate(spell));
        const details = spellDetails(spell, book);
        const title = `level ${i + 1}: ${SPELL_STATE_TEXT[stateName]} - ${TYPE_NAMES[/** @type {keyof typeof TYPE_NAMES} */ (spell.type)] ?? 'spell'}${details ? `. ${details}` : ''}`;
        return makeElement(`button.spell-chip.${stateName}`, { type: 'button', title, onclick: () => { detail.textContent = `${spell.name}: ${title}`; } }, `${i + 1} ${spell.name}`);
      });
      rows.push(makeElement('div.book-list', { 'data-list': list },
        makeElement('span.list-name', `${book.listName(list)} list level ${level}`),
        level > state.stored.listLevels[index] && makeElement('button.undo', { type: 'button', onclick: () => { state.edited.listLevels = undoResearch(state.edited.listLevels, state.stored.listLevels, index); draw(); } }, 'Undo'),
        makeElement('button.research', {
          type: 'button',
          disabled: !mayResearch(picks, level) || level >= LIST_LEVEL_MOST,
          onclick: () => { state.edited.listLevels = researchList(state.edited.listLevels, index); draw(); },
        }, 'Research'),
        makeElement('div.spell-chips', ...chips)));
    });
    rows.push(detail);
    rows.push(researchResetBox(resetParts()));
    return rows;
  }

  const resetParts = () => ({ client, character, slot, state, book, unsaved: () => changed(state), own, reload });

  /** The loadouts box works on the edited readied spells; a loaded loadout is what the server keeps. */
  const loadoutBar = {
    keys: () => state.edited.keys,
    unsaved: () => !sameKeys(state.stored.keys, state.edited.keys),
    loaded: (/** @type {number[]} */ keys) => {
      state.edited.keys = sizedKeys(keys.filter((key) => !book || book.get(key)), state.slots);
      state.stored.keys = state.edited.keys.slice();
    },
    clear: () => {
      state.edited.keys = state.edited.keys.map(() => 0);
      draw();
      return 'Every readied slot is empty: ready new spells, then Save (or load a loadout).';
    },
  };

  function readyTab() {
    const parts = [];
    const syncNote = syncLevelOf(character);
    if (syncNote) parts.push(makeElement('p', `Level sync: ${character.name} plays as level ${syncNote}, so this is its level ${syncNote} spell bar. Your level ${character.level} bar is kept as it is and comes back with your real level.`));
    parts.push(loadoutsBox({ client, slot, bar: loadoutBar, book, draw, say }));
    parts.push(...readyingGrid({
      client,
      book,
      character,
      slot,
      learned: asLearned(),
      stats: state.edited.stats,
      keys: state.edited.keys,
      selected: state.selectedSlot,
      keyLabel: (i) => slotKeys.label(i),
      select: (i) => { state.selectedSlot = i; draw(); },
      ready,
      clear: (i) => { state.edited.keys = clearSlot(state.edited.keys, i); draw(); },
    }));
    return parts;
  }

  /** @param {number} at @param {number} spell */
  function ready(at, spell) {
    state.edited.keys = readySpell(state.edited.keys, at, spell);
    state.selectedSlot = nextEmptySlot(state.edited.keys, at);
    draw();
  }

  function statsTab() {
    const rows = statsPanel({
      character,
      stored: state.stored.stats,
      edited: state.edited.stats,
      rules: state.rules,
      openTips,
      spend: (stat, by) => { state.edited.stats[stat] += by; draw(); },
    });
    rows.push(statResetBox(resetParts()));
    return rows;
  }

  /** @param {string} text @param {boolean} good */
  function reload(text, good) {
    const fresh = client.characters?.[slot] ?? character;
    showSpellbook(fresh, slot, open, text, good);
  }

  let savedHere = false;
  /**
   * Runs a change of this page's own on the server, then reads the slot again; the server's
   * news of it is not a change from elsewhere.
   * @template T @param {() => Promise<T>} request @returns {Promise<T>}
   */
  async function own(request) {
    savedHere = true;
    try {
      const answer = await request();
      await client.ask(SLOT_REQUEST, slot).catch(() => null);
      return answer;
    } catch (error) {
      savedHere = false;
      throw error;
    }
  }
  save.addEventListener('click', async () => {
    const confirmText = spendConfirmText(state.stored.stats, state.edited.stats);
    if (confirmText && !globalThis.confirm(confirmText)) return;
    save.setAttribute('disabled', '');
    try {
      await own(() => client.saveCharacter(character, slot, saveChanges(state)));
      reload('Saved.', true);
    } catch (error) {
      save.removeAttribute('disabled');
      say(error instanceof Error ? error.message : String(error), false);
    }
  });
  const stopUpdates = client.onCharacterUpdate?.((/** @type {any} */ update) => {
    if (update.slot !== slot || savedHere || !live) return;
    const next = update.character ?? character;
    const newSync = syncLevelOf(next);
    if (newSync !== syncLevelOf(character)) {
      showSpellbook(next, slot, open, newSync
        ? `${next.name} now plays as level ${newSync}: the readied spells shown are its level ${newSync} spell bar.`
        : `${next.name} plays at the real level ${next.level} again: your own readied spells are back.`, true);
    } else {
      showSpellbook(next, slot, open, 'Your character was changed on the server.', false);
    }
  });

  mountScreen(
    topBar({ place: 'Spellbook', account: client.username ?? '', signOut: menuContext.signOut }),
    makeElement('div.spellbook',
      makeElement('h2', `${character.name}'s spellbook`),
      makeElement('p.book-status', statusLine),
      syncControl?.element,
      tabs,
      note,
      body,
      makeElement('div.book-actions', save, makeElement('button.book-back', { type: 'button', onclick: () => showStudy() }, 'Back'))));
  screenCleanups.push(() => {
    live = false;
    stopUpdates?.();
    syncControl?.dispose();
    for (const tab of wardrobes.values()) tab.dispose();
  });
  draw();
  spellBook().then((loaded) => {
    book = loaded;
    draw();
  }, (error) => {
    if (live) say(`The spell lists could not be loaded: ${error instanceof Error ? error.message : String(error)}`, false);
  });
}
