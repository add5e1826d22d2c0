import { LOADOUTS, LOADOUT_ACTION, loadoutKeys, loadoutName, sameKeys } from '../../menus/rules/index.js';

/**
 * What the loadouts panel is doing, without drawing it: the selected place, the name being
 * typed, the question asked, and the request each answer sends. Keys come in by name; each
 * returns the request to run, if any.
 *
 * @typedef {{ name: string, keys: number[] } | null} Loadout
 * @typedef {{ loadouts: Loadout[], active: number | null, note?: string }} LoadoutState
 * @typedef {{ action: number, index: number, name?: string } | { clearAll: true } | { loadLocal: number }} Request
 * @typedef {{ readied: () => number[], unsaved: () => boolean }} ChoiceHost
 */

export class LoadoutChoices {
  /** @param {ChoiceHost} host */
  constructor(host) {
    this.host = host;
    /** @type {LoadoutState | null} */
    this.state = null;
    this.selected = 0;
    /** @type {{ kind: 'new' | 'rename', text: string } | null} */
    this.naming = null;
    /** @type {{ text: string, yes: () => Request | null } | null} */
    this.question = null;
    this.message = '';
    this.isError = false;
  }

  /** @param {LoadoutState | null} state */
  take(state) {
    const first = this.state === null;
    this.state = state;
    if (first && state?.active !== null && state?.active !== undefined) this.selected = state.active;
  }

  /** @param {number} index */
  place(index) {
    return this.state?.loadouts[index] ?? null;
  }

  /** The line under the title. @param {(keys: number[]) => number[]} wouldReady */
  activeLine(wouldReady) {
    if (!this.state) return { text: 'Loading...', active: false };
    const active = this.state.active === null ? null : this.place(this.state.active);
    if (!active) return { text: 'No loadout active', active: false };
    const differs = !sameKeys(loadoutKeys(wouldReady(active.keys)), loadoutKeys(this.host.readied()));
    return { text: `Active: ${active.name}${differs ? ' (changed since)' : ''}`, active: true };
  }

  /** @param {string} text @param {boolean} [isError] */
  say(text, isError = false) {
    this.message = text;
    this.isError = isError;
  }

  /** @returns {Request | null} */
  load() {
    const loadout = this.place(this.selected);
    if (!loadout) {
      this.say('That loadout place is empty: Save to fill it.', true);
      return null;
    }
    const index = this.selected;
    if (this.host.unsaved()) {
      this.question = { text: `Load "${loadout.name}"? It replaces the readied spells you have not saved.`, yes: () => ({ action: LOADOUT_ACTION.load, index }) };
      return null;
    }
    return { action: LOADOUT_ACTION.load, index };
  }

  /** @returns {Request | null} */
  save() {
    const loadout = this.place(this.selected);
    if (!loadout) {
      this.naming = { kind: 'new', text: `Loadout ${this.selected + 1}` };
      return null;
    }
    const index = this.selected;
    this.question = { text: `Replace "${loadout.name}" with the spells readied now?`, yes: () => ({ action: LOADOUT_ACTION.save, index, name: loadout.name }) };
    return null;
  }

  rename() {
    const loadout = this.place(this.selected);
    if (loadout) this.naming = { kind: 'rename', text: loadout.name };
    return null;
  }

  /** @returns {Request | null} */
  remove() {
    const loadout = this.place(this.selected);
    if (!loadout) return null;
    const index = this.selected;
    this.question = { text: `Delete the loadout "${loadout.name}"?`, yes: () => ({ action: LOADOUT_ACTION.delete, index }) };
    return null;
  }

  askClearAll() {
    this.question = { text: 'Clear all readied spells? Every slot will be empty.', yes: () => ({ clearAll: true }) };
    return null;
  }

  /** The typed name confirmed: the request, or null with the name's refusal. @param {string} typed @returns {Request | null} */
  confirmName(typed) {
    const naming = this.naming;
    if (!naming) return null;
    const { name, error } = loadoutName(typed);
    if (error) {
      this.say(error, true);
      return null;
    }
    return { action: naming.kind === 'new' ? LOADOUT_ACTION.save : LOADOUT_ACTION.rename, index: this.selected, name };
  }

  /** @param {boolean} yes @returns {Request | null} */
  answer(yes) {
    const question = this.question;
    this.question = null;
    return yes && question ? question.yes() : null;
  }

  /**
   * A key while neither naming nor asking.
   * @param {string} key @returns {{ handled: boolean, request: Request | null, close?: boolean }}
   */
  key(key) {
    const lower = key.toLowerCase();
    if (key >= '1' && key <= String(LOADOUTS)) {
      this.selected = Number(key) - 1;
      return { handled: true, request: null };
    }
    if (key === 'ArrowUp' || key === 'ArrowDown') {
      this.selected = (this.selected + (key === 'ArrowUp' ? LOADOUTS - 1 : 1)) % LOADOUTS;
      return { handled: true, request: null };
    }
    if (key === 'Enter') return { handled: true, request: this.load() };
    if (lower === 's') return { handled: true, request: this.save() };
    if (lower === 'r') return { handled: true, request: this.rename() };
    if (lower === 'd' || key === 'Delete') return { handled: true, request: this.remove() };
    if (lower === 'c') return { handled: true, request: this.askClearAll() };
    if (key === 'Escape' || lower === 'l') return { handled: true, request: null, close: true };
    return { handled: true, request: null };
  }
}
