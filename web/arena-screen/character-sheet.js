import { ascensionMark, ascensionOf, className } from '../menus/rules/index.js';
import { clearChildren, makeElement } from '../shell/dom.js';
import { WILD_WARNING, arenaExpText, experienceText, listRows, picksText } from './sheet-lines.js';
import { sheetReadied, sheetStats } from './sheet-panels.js';

/**
 * The character sheet (key K): the character, its experience and this arena's, its vitals and
 * stats, spell-list picks and lists, and the readied spells with their loadouts, which are
 * readied without leaving the arena. `assign` shows a new bar at once and
 * saves it; a failed save puts the old bar back only while the bar still holds that assign's
 * keys, so a later assign is never undone.
 *
 * @typedef {object} SheetScreen what the sheet reads and asks of the arena screen
 * @property {any} session
 * @property {any} character
 * @property {{ slot: number }} context
 * @property {any} spellBook
 * @property {number[]} spellKeys the bar
 * @property {{ selected: number, releaseAll: () => void }} input
 * @property {{ slotKey: (slot: number) => string }} [hud]
 * @property {() => number[]} usableSlots
 * @property {(now: number, force?: boolean) => void} refreshHud
 * @property {{ toast: (text: string, kind?: string) => void }} lines
 */

export class CharacterSheet {
  /** @param {SheetScreen} screen */
  constructor(screen) {
    this.screen = screen;
    this.element = makeElement('div.character-sheet', { hidden: true });
    /** Stat rows opened to show their tip. @type {Set<string>} */
    this.openTips = new Set();
    /** The readying grid's selected slot while a wild hand is dealt. @type {number | null} */
    this.ownSlot = null;
  }

  shown() {
    return !this.element.hidden;
  }

  toggleSheet() {
    if (this.shown()) {
      this.hide();
      return;
    }
    if (document.pointerLockElement) document.exitPointerLock?.();
    this.renderSheet();
    this.element.hidden = false;
    this.element.parentElement?.removeAttribute('hidden');
  }

  hide() {
    this.element.hidden = true;
    this.element.parentElement?.setAttribute('hidden', '');
  }

  /** Rebuilds the sheet. */
  renderSheet() {
    const { session, character, spellBook } = this.screen;
    const progress = session.progress;
    const level = progress?.level ?? character?.level ?? 1;
    const cap = session.maxLevel || 30;
    const ascension = ascensionOf({ ...character, level, experience: progress?.experience ?? character?.experience ?? 0 }, cap);
    const facts = {
      character: character ?? {}, progress: progress ?? null, cap, arenaExp: session.arenaExp ?? null, wild: Boolean(session.wildHotbar),
      listName: spellBook?.listName ? (/** @type {number} */ list) => spellBook.listName(list) : null,
    };
    const vitals = session.vitals;
    const close = makeElement('button.sheet-close', { type: 'button', onclick: () => this.hide() }, 'Close');
    clearChildren(this.element);
    this.element.append(
      makeElement('div.sheet-head', makeElement('h2', String(character?.name ?? '')),
        makeElement('span', `Level ${level}${ascensionMark(ascension)} ${className(character?.class ?? 0)}`), close),
      makeElement('p', experienceText(facts)),
      makeElement('p', arenaExpText(facts.arenaExp)),
      makeElement('h3', 'Vitals'),
      makeElement('p', vitals ? `Health ${vitals.hp} / ${vitals.maxHp}` : 'Health -'),
      makeElement('p', vitals ? `Spell points ${(vitals.mana / 100).toFixed(1)} / ${Math.round(vitals.maxMana / 100)}` : 'Spell points -'),
      makeElement('p', vitals ? `Fatigue ${Math.floor(vitals.fatigue / 100)}%` : 'Fatigue -'),
      makeElement('h3', 'Stats'),
      makeElement('div.sheet-stats', ...sheetStats(this.screen, this.openTips)),
      makeElement('p', picksText(facts.character)),
      makeElement('h3', 'Spell lists'),
      ...listRows(facts).map((row) => makeElement('p.sheet-list', row)),
      makeElement('h3', 'Readied spells'),
      ...(facts.wild ? [makeElement('p.sheet-wild', WILD_WARNING)] : []),
      ...sheetReadied(this));
  }

  /**
   * Readies a new bar: shown at once, then saved with only the character's spell keys.
   * @param {number[]} keys
   * @returns {Promise<boolean>} whether the save went through
   */
  async assign(keys) {
    const screen = this.screen;
    const before = screen.spellKeys;
    const bar = keys.slice();
    screen.spellKeys = bar;
    this.#shown();
    try {
      await screen.session.saveCharacter(screen.character, screen.context.slot, { spellKeys: bar });
      if (screen.character) screen.character.spellKeys = bar.map((spell) => ({ spell }));
      return true;
    } catch (error) {
      if (screen.spellKeys === bar) {
        screen.spellKeys = before;
        this.#shown();
      }
      screen.lines.toast(error instanceof Error ? error.message : String(error), 'bad');
      return false;
    }
  }

  #shown() {
    if (this.shown()) this.renderSheet();
    this.screen.refreshHud(performance.now(), true);
  }
}
