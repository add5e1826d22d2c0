import { loadoutsBox } from '../menus/loadouts-box.js';
import { readyingGrid } from '../menus/readying-grid.js';
import { statsPanel } from '../menus/stats-panel.js';
import { makeElement } from '../shell/dom.js';
import { clearSlot, readySpell, sizedKeys, statRulesFrom, statsOf } from '../menus/rules/index.js';
import { awaitingSpellsText } from './sheet-lines.js';
import { wildHand } from './wild-hand.js';

/**
 * The spellbook's panels on the arena's character sheet: the stats as they stand (points are
 * spent in the study), the loadouts box, the level sync's note and the readying grid. In the
 * arena every change to the bar is readied and saved at once through the sheet's `assign`.
 *
 * @typedef {import('./character-sheet.js').SheetScreen} SheetScreen
 * @typedef {{ screen: SheetScreen, renderSheet: () => void, assign: (keys: number[]) => Promise<boolean>, ownSlot: number | null }} Sheet
 */

/** The character's own level and the level its spells are played at here. @param {SheetScreen} screen */
function levels(screen) {
  const progress = screen.session.progress;
  const level = progress?.level ?? screen.character?.level ?? 1;
  return { level, spellLevel: Math.min(level, progress?.spellLevel || level) };
}

/**
 * What decides the spells the character can cast here: its lists at the arena's spell level.
 * @param {SheetScreen} screen @param {number} [level] another level than the arena's
 */
export function arenaLearned(screen, level = levels(screen).spellLevel) {
  const character = screen.character ?? {};
  return { class: character.class ?? 0, level, lists: Array.from(character.lists ?? []), listLevels: Array.from(character.listLevels ?? []) };
}

/**
 * The bar as it counts here: the usable slots, each spell only when the character can cast it
 * at the arena's level.
 * @param {SheetScreen} screen @param {ArrayLike<number>} keys
 */
export function effectiveKeys(screen, keys) {
  const book = screen.spellBook;
  const learned = arenaLearned(screen);
  return sizedKeys(keys, screen.usableSlots().length).map((key) => (key > 0 && book?.canCast && !book.canCast(key, learned) ? 0 : key));
}

/** @param {SheetScreen} screen @returns {HTMLElement[]} */
export function sheetStats(screen, /** @type {Set<string>} */ openTips) {
  const character = screen.character ?? {};
  const stats = statsOf(character);
  return statsPanel({
    character: { class: character.class ?? 0, level: levels(screen).level, statPoints: screen.session.progress?.statPoints ?? character.statPoints ?? 0 },
    stored: stats,
    edited: stats,
    rules: statRulesFrom(screen.session.statRules),
    openTips,
    spend: null,
  });
}

/** The loadouts box, the level sync's note and the readying grid. @param {Sheet} sheet @returns {HTMLElement[]} */
export function sheetReadied(sheet) {
  const { screen } = sheet;
  const { session, spellBook: book } = screen;
  const character = screen.character ?? {};
  const slot = screen.context.slot ?? 0;
  const say = (/** @type {string} */ text, /** @type {boolean} */ good) => {
    if (text) screen.lines.toast(text, good ? 'good' : 'bad');
  };
  const fullBar = () => sizedKeys(screen.spellKeys, Math.max(screen.spellKeys.length, screen.usableSlots().length));
  const own = screen.usableSlots();
  // While a hand is dealt the arena's selection is a slot of the hand: the grid keeps its own.
  const dealt = Boolean(wildHand(session));
  if (!dealt) sheet.ownSlot = null;
  else sheet.ownSlot ??= screen.input.selected < own.length ? screen.input.selected : 0;
  const choose = (/** @type {number} */ i) => {
    if (dealt) sheet.ownSlot = i;
    else screen.input.selected = i;
  };
  const parts = [loadoutsBox({
    client: session,
    slot,
    book,
    draw: () => sheet.renderSheet(),
    say,
    bar: {
      keys: () => effectiveKeys(screen, screen.spellKeys),
      unsaved: () => false,
      loaded: (keys) => {
        screen.spellKeys = effectiveKeys(screen, keys);
        if (screen.character) screen.character.spellKeys = screen.spellKeys.map((spell) => ({ spell }));
        screen.refreshHud(performance.now(), true);
      },
      clear: () => {
        choose(0);
        void sheet.assign(sizedKeys([], screen.usableSlots().length));
        return 'Every readied slot is empty.';
      },
    },
  })];
  const { level, spellLevel } = levels(screen);
  if (book && spellLevel < level) {
    const waiting = book.known(arenaLearned(screen, level)).length - book.known(arenaLearned(screen)).length;
    const note = awaitingSpellsText(waiting, level);
    if (note) parts.push(makeElement('p.sheet-sync', note));
  }
  parts.push(...readyingGrid({
    client: session,
    book,
    character,
    slot,
    learned: arenaLearned(screen),
    keys: own,
    selected: sheet.ownSlot ?? screen.input.selected,
    keyLabel: (i) => screen.hud?.slotKey(i) ?? '',
    select: (i) => {
      choose(i);
      screen.refreshHud(performance.now(), true);
      sheet.renderSheet();
    },
    ready: (i, spell) => {
      choose(i);
      void sheet.assign(readySpell(fullBar(), i, spell));
    },
    clear: (i) => void sheet.assign(clearSlot(fullBar(), i)),
  }));
  return parts;
}
