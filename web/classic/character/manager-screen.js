import { SLOT_REQUEST } from '../../session/index.js';
import { spellBook } from '../../menus/spell-book-data.js';
import { dropUnknown, saveChanges } from '../../menus/spellbook-state.js';
import {
  LIST_LEVEL_MOST, STATS, STAT_MAX, className, clearSlot, maySync, sameKeys, sizedKeys, syncLevelOf, experienceForLevel, grouped, isArchMagus, lookOf, maxHealth, maxLevelOf,
  hasResearch, mayResearch, nextEmptySlot, readySpell, researchList, researchResetLines, resetsLeft, resetsLeftText, spellPoints, spellPointsText, spellState,
  statResetDoneText, statResetLines, statResetRefusal, statTip, statsWithEffect, undoResearch,
} from '../../menus/rules/index.js';
import { keyName } from '../../input/key-codes.js';
import { bindings } from '../../input/settings.js';
import { spellDetails } from '../../spells/index.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { foldClassicText } from '../fold-classic-text.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { ClassicPaint } from '../screens/classic-paint.js';
import { CHARACTER_LAYOUT as L } from '../screens/screen-layouts.js';
import { ClassicLoadoutsPanel } from '../panels/loadouts-panel.js';
import { LookPreviews, lookArtKey } from '../panels/look-previews.js';
import { ClassicLooksPanel, ClassicSkinsPanel } from '../panels/wardrobe-panel.js';
import { StagePanels } from '../screens/stage-panels.js';
import { ClassicPlayAsPanel } from './play-as-panel.js';
import {
  changed, levelLine, openingTab, picksLeft, picksLine, pointsLeft, spellbookState, spendQuestion, statPointsLine,
} from './manager-state.js';

/**
 * The character manager on the retail character picture: statistics and stat points, the
 * readied spells and the known spells (tab "spells"), the research (tab "research"), save
 * with the spend confirmation, the stats reset and delete. Edits stay on the screen until
 * Save, in the Modern spellbook's page state.
 *
 * @typedef {import('../screens/classic-screens.js').ClassicScreens} ClassicScreens
 */

export const CHARMAN_TEXTURES = [TEXTURES.charman, TEXTURES.charBtns, TEXTURES.charBtns2, TEXTURES.charTabs, TEXTURES.portraits, TEXTURES.delete0, TEXTURES.delete1, TEXTURES.blank];
const DELETE_AT = { x: 208, y: 190 };
const DELETE_AFTER_MS = 150;
const SPEND_BOX = { x: 150, y: 170, w: 340, h: 110 };
const RESEARCH_ROWS = 12;
const PORTRAIT = 90;
const FREE_NOTE = 'Free during early access';
const UNSAVED_NOTE = 'Changes not saved here are dropped.';
const NO_RESEARCH = 'There is no research to reset: every spell list is at level 1.';

/** The label of the first key bound to a bar slot, else its number. @param {number} slot */
const slotKey = (slot) => {
  const code = bindings()[`slot${slot}`]?.[0];
  return code ? keyName(code) : String(slot + 1);
};

/** What the manager says after a research reset. @param {number} refunded @param {number} cleared */
export function researchResetText(refunded, cleared) {
  const back = `Research reset: ${refunded} Spell List Pick${refunded === 1 ? '' : 's'} back.`;
  return cleared > 0 ? `${back} ${cleared} readied spell${cleared === 1 ? '' : 's'} unreadied.` : back;
}

/** @param {unknown} error */
const textOf = (error) => (error instanceof Error ? error.message : String(error));

export class ClassicManagerScreen {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit @param {ClassicScreens} screens
   * @param {{ character: any, slot: number, message?: string, ok?: boolean, tab?: 'spells' | 'research' }} given
   */
  constructor(kit, screens, { character, slot, message = '', ok = true, tab }) {
    this.kit = kit;
    this.screens = screens;
    this.client = screens.host.client();
    this.character = character;
    this.slot = slot;
    this.state = spellbookState(character, this.client);
    this.tab = tab ?? openingTab(character);
    this.message = message;
    this.isError = !ok;
    /** @type {any} */
    this.book = null;
    this.list = 0;
    /** @type {number | null} */
    this.known = null;
    this.busy = false;
    /** @type {'delete' | 'spend' | 'stats-reset' | 'research-reset' | null} */
    this.dialog = null;
    this.savedHere = false;
    /** @type {import('../stage/classic-stage.js').ClassicStage | null} */
    this.stage = null;
    /** @type {ClassicLoadoutsPanel | null} */
    this.loadouts = null;
    /** @type {ClassicLooksPanel | null} */
    this.looks = null;
    /** @type {ClassicSkinsPanel | null} */
    this.skins = null;
    /** @type {ClassicPlayAsPanel | null} */
    this.playAs = null;
    /** @type {StagePanels | null} */
    this.panels = null;
    /** the portrait's body, drawn from the game's sprites when it has them @type {LookPreviews | null} */
    this.bodies = null;
    this.stop = this.client.onCharacterUpdate?.((/** @type {any} */ update) => this.#changedOnServer(update)) ?? null;
    this.live = true;
  }

  /** @param {import('../stage/classic-stage.js').ClassicStage} stage */
  attach(stage) {
    this.stage = stage;
    const { state } = this;
    this.loadouts = new ClassicLoadoutsPanel(this.kit, stage, {
      client: this.client,
      slot: this.slot,
      readied: () => state.edited.keys,
      wouldReady: (keys) => sizedKeys(keys.filter((key) => key > 0 && this.castable(key)), state.slots),
      spellName: (key) => this.book?.get(key)?.name ?? `#${key}`,
      unsaved: () => !sameKeys(state.stored.keys, state.edited.keys),
      loaded: (keys, note) => {
        state.edited.keys = keys.slice();
        state.stored.keys = keys.slice();
        this.say(note);
      },
      clearAll: () => {
        state.edited.keys = state.edited.keys.map(() => 0);
        state.selectedSlot = 0;
      },
    });
    const parts = { client: this.client, slot: this.slot, character: this.character };
    this.looks = new ClassicLooksPanel(this.kit, stage, { ...parts, store: this.screens.host.store, bodyArt: this.screens.host.bodyArt });
    this.skins = new ClassicSkinsPanel(this.kit, stage, { ...parts, skinArt: this.screens.host.skinArt });
    this.playAs = maySync(this.character) ? new ClassicPlayAsPanel(this.kit, stage, parts) : null;
    this.panels = new StagePanels(this.kit, stage, this.client, this.screens.host.store, this.screens.host);
    this.bodies = new LookPreviews(this.screens.host.store, { onArt: () => stage.invalidate(), art: this.screens.host.bodyArt });
    spellBook().then((book) => {
      if (!this.live) return;
      this.book = book;
      stage.invalidate();
    }, (error) => {
      if (this.live) this.screens.showStudy(`The spell lists could not be loaded: ${textOf(error)}`);
    });
  }

  /** @param {any} update */
  #changedOnServer(update) {
    if (!this.live || update.slot !== this.slot || this.savedHere) return;
    const next = update.character ?? this.character;
    const sync = syncLevelOf(next);
    if (sync !== syncLevelOf(this.character)) {
      this.screens.showCharman(next, this.slot, sync
        ? `${next.name} plays as level ${sync}: these are its level ${sync} readied spells.`
        : `${next.name} plays at the real level ${next.level} again: its own readied spells are back.`);
      return;
    }
    this.screens.showCharman(next, this.slot, 'Your character was changed on the server.', { ok: false });
  }

  /** @param {string} text @param {boolean} [isError] */
  say(text, isError = false) {
    this.message = text;
    this.isError = isError;
    this.stage?.invalidate();
  }

  lists() {
    return Array.from(this.character.lists ?? []).map((list, index) => ({ list: Number(list), index })).filter((entry) => entry.list > 0);
  }

  learned() {
    return { class: this.character.class, level: this.character.level, lists: Array.from(this.character.lists ?? []), listLevels: this.state.edited.listLevels.slice() };
  }

  /** @param {number} spell */
  castable(spell) {
    return !this.book || this.book.canCast(spell, this.learned());
  }

  // --- actions -----------------------------------------------------------------------

  save() {
    if (!changed(this.state) || this.busy) return;
    if (spendQuestion(this.state) && this.dialog !== 'spend') {
      this.dialog = 'spend';
      this.stage?.invalidate();
      return;
    }
    this.#send();
  }

  async #send() {
    this.dialog = null;
    this.busy = true;
    this.say('Saving...');
    this.savedHere = true;
    try {
      await this.client.saveCharacter(this.character, this.slot, saveChanges(this.state));
      const fresh = await this.client.ask(SLOT_REQUEST, this.slot).catch(() => null);
      if (!this.live) return;
      this.screens.showCharman(fresh ?? this.client.characters?.[this.slot] ?? this.character, this.slot, 'Saved.', { tab: this.tab });
    } catch (error) {
      this.savedHere = false;
      this.busy = false;
      this.say(textOf(error), true);
    }
  }

  /** The delete: the server's answer first, the study no sooner than 150 ms after the ask. */
  async delete() {
    if (this.busy) return;
    this.busy = true;
    const asked = Date.now();
    let refusal = '';
    try {
      await this.client.deleteCharacter(this.character.name);
    } catch (error) {
      refusal = textOf(error);
    }
    if (!this.live) return;
    this.busy = false;
    this.dialog = null;
    if (refusal) {
      this.say(refusal, true);
      return;
    }
    this.screens.later(Math.max(0, DELETE_AFTER_MS - (Date.now() - asked)), () => this.screens.showStudy(''));
  }

  async resetStats() {
    if (this.busy) return;
    this.busy = true;
    this.savedHere = true;
    try {
      const fresh = await this.client.resetStats(this.slot);
      await this.client.ask(SLOT_REQUEST, this.slot).catch(() => null);
      if (!this.live) return;
      this.screens.showCharman(this.client.characters?.[this.slot] ?? fresh ?? this.character, this.slot,
        statResetDoneText(fresh?.statPoints ?? 0, resetsLeft(fresh?.statResets)));
    } catch (error) {
      this.savedHere = false;
      this.busy = false;
      this.dialog = null;
      this.say(textOf(error), true);
    }
  }

  /** Whether the research can be reset here: the server allows it and some list is past level 1. */
  mayResetResearch() {
    const rules = this.client.respecRules;
    return Boolean(rules?.enabled) && !isArchMagus(this.character.class) && hasResearch(Array.from(this.character.lists ?? []), this.state.stored.listLevels);
  }

  async resetResearch() {
    if (this.busy) return;
    this.busy = true;
    this.savedHere = true;
    this.stage?.invalidate();
    try {
      const done = await this.client.respec(this.slot);
      await this.client.ask(SLOT_REQUEST, this.slot).catch(() => null);
      if (!this.live) return;
      this.screens.showCharman(this.client.characters?.[this.slot] ?? this.character, this.slot, researchResetText(done?.refunded ?? 0, done?.cleared ?? 0), { tab: 'research' });
    } catch (error) {
      this.savedHere = false;
      this.busy = false;
      this.dialog = null;
      this.say(textOf(error), true);
    }
  }

  research() {
    const { index } = this.lists()[this.list] ?? { index: -1 };
    if (index < 0) return;
    const level = this.state.edited.listLevels[index];
    if (level >= LIST_LEVEL_MOST) this.say('That list is fully researched.', true);
    else if (!mayResearch(picksLeft(this.character, this.state), level)) this.say('You have no Spell List Picks.', true);
    else {
      this.state.edited.listLevels = researchList(this.state.edited.listLevels, index);
      if (this.book) dropUnknown(this.state, (spell) => this.castable(spell));
      this.say(`${this.book?.listName(this.lists()[this.list].list) ?? 'The list'} researched to level ${this.state.edited.listLevels[index]}: Save to keep it.`);
    }
  }

  undo() {
    const { index } = this.lists()[this.list] ?? { index: -1 };
    if (index < 0) return;
    this.state.edited.listLevels = undoResearch(this.state.edited.listLevels, this.state.stored.listLevels, index);
    if (this.book) dropUnknown(this.state, (spell) => this.castable(spell));
    this.stage?.invalidate();
  }

  readySelected() {
    if (!this.known) {
      this.say('Choose a known spell, then Ready Spell.', true);
      return;
    }
    this.state.edited.keys = readySpell(this.state.edited.keys, this.state.selectedSlot, this.known);
    this.state.selectedSlot = nextEmptySlot(this.state.edited.keys, this.state.selectedSlot);
    this.stage?.invalidate();
  }

  exit() {
    this.screens.showStudy('', this.slot);
  }

  // --- painting ----------------------------------------------------------------------

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const kit = this.kit;
    const paint = new ClassicPaint(kit, stage, ctx);
    kit.draw(ctx, TEXTURES.charman, 0, 0);
    this.#head(paint);
    this.#stats(paint, stage);
    this.#buttons(paint, stage);
    kit.cell(ctx, TEXTURES.charTabs, 0, this.tab === 'spells' ? 0 : 1, 192, 32, L.tabs.at.x, L.tabs.at.y);
    stage.region({ id: 'tab-spells', rect: L.tabs.spells, label: 'Spells', focusable: true, onClick: () => { this.tab = 'spells'; stage.invalidate(); } });
    stage.region({ id: 'tab-research', rect: L.tabs.research, label: 'Research', focusable: true, onClick: () => { this.tab = 'research'; stage.invalidate(); } });
    if (this.tab === 'spells') this.#spellsTab(paint, stage);
    else this.#researchTab(paint, stage);
    if (this.message) paint.centred(this.message, FONT.list, this.isError ? INK.red : INK.green, L.message.x, L.message.y);
    if (changed(this.state)) paint.text('unsaved', FONT.small, INK.red, L.unsaved.x, L.unsaved.y);
    if (this.dialog === 'spend') this.#spendBox(paint, stage);
    else if (this.dialog === 'delete') this.#deleteBox(paint, stage);
    else if (this.dialog === 'stats-reset') this.#statsResetBox(paint, stage);
    else if (this.dialog === 'research-reset') this.#researchResetBox(paint, stage);
    this.loadouts?.draw(ctx);
    this.looks?.draw(ctx);
    this.skins?.draw(ctx);
    this.playAs?.draw(ctx);
    this.panels?.draw(ctx);
  }

  /** @param {number} dy */
  onWheel(dy) {
    if (!this.looks?.wheel(dy) && !this.skins?.wheel(dy)) this.panels?.wheel(dy);
  }

  /** @param {ClassicPaint} paint */
  #head(paint) {
    const { character, kit } = this;
    const look = lookOf(character.model, character.class).id;
    const portrait = { x: L.portrait.x, y: L.portrait.y, w: PORTRAIT, h: PORTRAIT };
    const lookArt = lookArtKey(character.look);
    if (!this.bodies?.draw(paint.ctx, { model: look, characterClass: character.class, scale: 2, box: portrait, lookArt })) {
      kit.cell(paint.ctx, TEXTURES.portraits, look % 4, Math.floor(look / 4) % 2, PORTRAIT, PORTRAIT, L.portrait.x, L.portrait.y);
    }
    paint.text(character.name, FONT.title, INK.normal, L.name.x, L.name.y);
    paint.text(levelLine(character.level), FONT.list, INK.normal, L.level.x, L.level.y);
    paint.text(className(character.class), FONT.list, INK.normal, L.className.x, L.className.y);
    if (this.playAs) paint.link({ id: 'cm-play-as', text: 'Play as (V)', x: L.className.x, y: L.className.y + 16, font: FONT.small, onClick: () => this.playAs?.show() });
    const cap = maxLevelOf(this.client.maxLevel);
    const stats = this.state.edited.stats;
    const values = [
      ['Hit Points:', String(maxHealth(character.class, character.level, stats, this.state.rules))],
      ['Spell Points:', spellPointsText(spellPoints(character.class, character.level, stats))],
      ['Experience:', (character.experience ?? 0).toLocaleString('en-US')],
      ['Next Level:', character.level >= cap ? '-' : experienceForLevel(character.level + 1).toLocaleString('en-US')],
    ];
    values.forEach(([label, value], i) => {
      paint.text(label, FONT.list, INK.normal, L.statistics.labelX, L.statistics.rows[i]);
      paint.text(value, FONT.list, INK.blue, L.statistics.valueX, L.statistics.rows[i]);
    });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #stats(paint, stage) {
    const { character, state } = this;
    const s = L.stats;
    const active = statsWithEffect(character.class);
    const left = pointsLeft(character, state);
    const god = isArchMagus(character.class);
    STATS.forEach((name, i) => {
      const y = s.y + i * s.step;
      const value = state.edited.stats[i];
      const raised = value > state.stored.stats[i];
      const inactive = !active.includes(name);
      const label = `${name[0].toUpperCase()}${name.slice(1)}`;
      paint.text(label, FONT.list, inactive ? INK.grey : INK.normal, s.x, y);
      stage.region({ id: `stat-${name}`, rect: { x: s.x, y, w: 90, h: 14 }, label: statTip(name, value, character.class, state.rules).tip });
      paint.right(String(value), FONT.list, inactive ? INK.grey : raised ? INK.green : INK.blue, s.valueRight, y);
      if (raised) {
        paint.link({ id: `stat-${name}-down`, text: '-', x: s.minus, y, onClick: () => { state.edited.stats[i] -= 1; stage.invalidate(); } });
      }
      if (!god && left > 0 && value < STAT_MAX) {
        paint.link({ id: `stat-${name}-up`, text: '+', x: s.plus, y, onClick: () => { state.edited.stats[i] += 1; stage.invalidate(); } });
      }
    });
    paint.text(statPointsLine(character, state), FONT.small, INK.normal, s.x, s.summaryY);
    if (god) return;
    const resets = resetsLeft(character.statResets);
    const refusal = statResetRefusal(character.class, state.stored.stats, resets);
    drawOwnControl(paint.ctx, stage, this.kit, 'cm-reset-stats', {
      x: L.resetStats.x, y: L.resetStats.y + 12, disabled: refusal !== null,
      onClick: () => { this.dialog = 'stats-reset'; stage.invalidate(); },
    });
    if (refusal === null) stage.region({ id: 'reset-stats-tip', rect: { x: L.resetStats.x, y: L.resetStats.y + 12, w: 128, h: 20 }, label: `Reset Stats (T): every stat back to 80, every point back to spend${resets === null ? '' : ` - ${resetsLeftText(resets)}`}`, onClick: () => { this.dialog = 'stats-reset'; stage.invalidate(); } });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #buttons(paint, stage) {
    drawOwnControl(paint.ctx, stage, this.kit, 'cm-skin', { onClick: () => this.skins?.show() });
    drawOwnControl(paint.ctx, stage, this.kit, 'cm-look', { onClick: () => this.looks?.show() });
    drawOwnControl(paint.ctx, stage, this.kit, 'cm-quests', { onClick: () => this.panels?.quests.show() });
    drawOwnControl(paint.ctx, stage, this.kit, 'cm-feats', { onClick: () => this.panels?.feats.show(this.slot) });
    paint.button({ id: 'cm-delete', sheet: TEXTURES.charBtns, row: 1, rect: L.delete, label: 'Delete', onClick: () => { this.dialog = 'delete'; stage.invalidate(); } });
    paint.button({ id: 'cm-save', sheet: TEXTURES.charBtns, row: 0, rect: L.save, label: 'Save', disabled: !changed(this.state) || this.busy, onClick: () => this.save() });
    paint.button({ id: 'cm-exit', sheet: TEXTURES.charBtns, row: 4, rect: L.exit, label: 'Exit', onClick: () => this.exit() });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #spellsTab(paint, stage) {
    const { state, book } = this;
    const step = L.rowStep;
    paint.text('Spell Lists', FONT.list, INK.normal, L.lists.title.x, L.lists.title.y);
    this.lists().forEach(({ list, index }, i) => {
      const y = L.lists.top + i * step;
      const level = state.edited.listLevels[index];
      if (i === this.list) paint.text('>', FONT.list, INK.red, L.lists.marker, y);
      paint.text(book?.listName(list) ?? `List ${list}`, FONT.list, INK.normal, L.lists.name, y);
      paint.text(String(level), FONT.list, level > state.stored.listLevels[index] ? INK.green : INK.normal, L.lists.level, y);
      stage.region({ id: `list-${list}`, rect: { x: L.lists.marker, y, w: 180, h: step }, onClick: () => { this.list = i; this.known = null; stage.invalidate(); } });
    });
    paint.text('Readied Spells', FONT.list, INK.normal, L.ready.title.x, L.ready.title.y);
    drawOwnControl(paint.ctx, stage, this.kit, 'cm-loadouts', { onClick: () => this.loadouts?.show() });
    if (state.edited.keys.some((key) => key > 0)) {
      paint.link({ id: 'cm-clear-all', text: 'Clear All', x: L.ready.title.x + 110, y: L.ready.title.y, font: FONT.small, onClick: () => { state.edited.keys = state.edited.keys.map(() => 0); state.selectedSlot = 0; stage.invalidate(); } });
    }
    state.edited.keys.forEach((key, i) => {
      const y = L.ready.top + i * step;
      const selected = i === state.selectedSlot;
      if (selected) paint.text('>', FONT.list, INK.red, L.ready.marker, y);
      const name = key > 0 ? `${slotKey(i)} ${book?.get(key)?.name ?? `#${key}`}` : '<empty>';
      paint.text(name, FONT.list, key !== state.stored.keys[i] ? INK.green : INK.normal, L.ready.name, y);
      stage.region({
        id: `ready-${i}`, rect: { x: L.ready.marker, y, w: 190, h: step }, label: this.detailsOf(key),
        onClick: () => {
          if (selected && key > 0) state.edited.keys = clearSlot(state.edited.keys, i);
          state.selectedSlot = i;
          stage.invalidate();
        },
      });
    });
    const entry = this.lists()[this.list];
    if (entry && book) {
      paint.text(book.listName(entry.list), FONT.list, INK.normal, L.known.title.x, L.known.title.y);
      const spells = (book.file.lists[entry.list - 1]?.levels ?? []).map((id, i) => ({ id, position: i + 1, spell: book.get(id) }))
        .filter((row) => row.spell && !book.withheld(row.spell) && row.position <= state.edited.listLevels[entry.index]);
      spells.forEach(({ id, spell }, i) => {
        const y = L.known.top + i * step;
        const usable = this.castable(id);
        if (this.known === id) paint.text('>', FONT.list, INK.red, L.known.marker, y);
        paint.text(spell.name, FONT.list, !usable ? INK.grey : state.edited.keys.includes(id) ? INK.blue : INK.normal, L.known.name, y);
        const rect = { x: L.known.marker, y, w: 170, h: step };
        if (!usable) {
          stage.region({ id: `known-${id}`, rect, label: this.detailsOf(id) });
          return;
        }
        stage.region({
          id: `known-${id}`, rect, label: this.detailsOf(id),
          onClick: () => {
            if (this.known === id) this.readySelected();
            else this.known = id;
            stage.invalidate();
          },
        });
      });
    }
    paint.button({ id: 'cm-ready', sheet: TEXTURES.charBtns2, row: 1, rect: L.readyButton, label: 'Ready Spell', onClick: () => this.readySelected() });
  }

  /** A spell's description for its tooltip, under the page's current rules; nothing without one. @param {number} id */
  detailsOf(id) {
    const details = id > 0 && this.book ? spellDetails(this.book.get(id), this.book) : '';
    return details ? foldClassicText(details) : undefined;
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #researchTab(paint, stage) {
    const { state, book, character } = this;
    if (isArchMagus(character.class)) {
      paint.wrapped('An Arch Magus knows every spell of the four classes and the GM lists: every list is researched to the end. Ready any of them on the Spells tab.', FONT.list, INK.normal, 20, 250, 500);
      return;
    }
    const head = picksLine(character, state);
    paint.text(head.text, FONT.list, head.good ? INK.green : INK.normal, L.research.picks.x, L.research.picks.y);
    paint.text('Spell Lists', FONT.list, INK.normal, L.research.listsTitle.x, L.research.listsTitle.y);
    this.lists().forEach(({ list, index }, i) => {
      const y = L.research.top + i * L.rowStep;
      const level = state.edited.listLevels[index];
      if (i === this.list) paint.text('>', FONT.list, INK.red, L.lists.marker, y);
      paint.text(`${book?.listName(list) ?? `List ${list}`} ${level}`, FONT.list, level > state.stored.listLevels[index] ? INK.green : INK.normal, L.lists.name, y);
      stage.region({ id: `research-list-${list}`, rect: { x: L.lists.marker, y, w: 150, h: L.rowStep }, onClick: () => { this.list = i; stage.invalidate(); } });
    });
    const entry = this.lists()[this.list];
    if (entry && book) {
      const level = state.edited.listLevels[entry.index];
      paint.text(book.listName(entry.list), FONT.list, INK.normal, L.research.spells.x, L.research.spells.y);
      const listed = (book.file.lists[entry.list - 1]?.levels ?? []).filter((id) => book.get(id));
      listed.slice(0, RESEARCH_ROWS).forEach((id, i) => {
        const spell = book.get(id);
        const shown = spellState(i + 1, level, character.level, book.levelGate(spell));
        const ink = shown === 'known' ? INK.normal : shown === 'next-pick' && head.good ? INK.green : INK.grey;
        paint.text(`${i + 1} ${spell.name}`, FONT.small, ink, L.research.spells.x, L.research.top + i * 11);
        stage.region({ id: `research-spell-${id}`, rect: { x: L.research.spells.x, y: L.research.top + i * 11, w: 170, h: 11 }, label: this.detailsOf(id) });
      });
      if (listed.length > RESEARCH_ROWS) paint.text(`(${listed.length - RESEARCH_ROWS} more)`, FONT.small, INK.grey, L.research.spells.x, L.research.top + RESEARCH_ROWS * 11);
      if (level > state.stored.listLevels[entry.index]) paint.link({ id: 'cm-undo', text: 'Undo', x: 175, y: L.research.knownTitle.y, onClick: () => this.undo() });
    }
    paint.button({ id: 'cm-research', sheet: TEXTURES.charBtns2, row: 2, rect: L.researchButton, label: 'Research', onClick: () => this.research() });
    this.#researchResetControl(paint, stage);
  }

  /** "Reset Research (R)" where the server offers resets, with its free note. @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #researchResetControl(paint, stage) {
    const rules = this.client.respecRules;
    if (!rules?.enabled || isArchMagus(this.character.class)) return;
    const may = this.mayResetResearch();
    drawOwnControl(paint.ctx, stage, this.kit, 'cm-reset-research', { disabled: !may, onClick: () => { this.dialog = 'research-reset'; stage.invalidate(); } });
    if (!may) stage.region({ id: 'reset-research-tip', rect: { x: 440, y: 218, w: 128, h: 20 }, label: NO_RESEARCH });
    if (rules.free) paint.right(FREE_NOTE, FONT.small, INK.green, 568, 240);
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #spendBox(paint, stage) {
    paint.modal('spend-modal');
    const colours = this.kit.colours;
    paint.fill(SPEND_BOX, colours.tipBg);
    paint.frame(SPEND_BOX, colours.tipBorder);
    paint.wrapped(spendQuestion(this.state) ?? '', FONT.list, INK.normal, SPEND_BOX.x + 12, SPEND_BOX.y + 12, SPEND_BOX.w - 24);
    paint.link({ id: 'spend-yes', text: 'Yes, spend', x: SPEND_BOX.x + 90, y: SPEND_BOX.y + 80, align: 'centre', ink: INK.green, onClick: () => this.#send() });
    paint.link({ id: 'spend-no', text: 'No', x: SPEND_BOX.x + 250, y: SPEND_BOX.y + 80, align: 'centre', onClick: () => { this.dialog = null; stage.invalidate(); } });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #deleteBox(paint, stage) {
    paint.modal('delete-modal');
    const upper = { x: DELETE_AT.x, y: DELETE_AT.y + 20, w: 224, h: 30 };
    const lower = { x: DELETE_AT.x, y: DELETE_AT.y + 50, w: 224, h: 30 };
    this.kit.draw(paint.ctx, stage.over(upper) ? TEXTURES.delete1 : TEXTURES.delete0, DELETE_AT.x, DELETE_AT.y);
    stage.region({ id: 'delete-yes', rect: upper, label: `Delete ${this.character.name}`, onClick: () => this.delete() });
    stage.region({ id: 'delete-no', rect: lower, label: 'Keep the character', onClick: () => { this.dialog = null; stage.invalidate(); } });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #statsResetBox(paint, stage) {
    paint.modal('stats-reset-modal');
    const box = { x: 120, y: 150, w: 400, h: 150 };
    paint.fill(box, this.kit.colours.tipBg);
    paint.frame(box, this.kit.colours.tipBorder);
    paint.centred(`Reset the stats of ${this.character.name}?`, FONT.title, INK.red, 320, box.y + 10);
    let y = box.y + 32;
    for (const line of statResetLines({ name: this.character.name, left: resetsLeft(this.character.statResets), unsaved: changed(this.state) })) {
      y = paint.wrapped(line, FONT.list, INK.normal, box.x + 12, y, box.w - 24);
    }
    paint.link({ id: 'stats-reset-yes', text: this.busy ? 'Resetting...' : 'Yes, reset (Y)', x: 250, y: box.y + box.h - 22, align: 'centre', ink: INK.green, onClick: () => this.resetStats() });
    paint.link({ id: 'stats-reset-no', text: 'No (N)', x: 390, y: box.y + box.h - 22, align: 'centre', onClick: () => { if (!this.busy) { this.dialog = null; stage.invalidate(); } } });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #researchResetBox(paint, stage) {
    paint.modal('research-reset-modal');
    const box = { x: 100, y: 110, w: 440, h: 250 };
    const { character, state, book } = this;
    paint.fill(box, this.kit.colours.tipBg);
    paint.frame(box, this.kit.colours.tipBorder);
    paint.centred(`Reset the research of ${character.name}?`, FONT.title, INK.red, 320, box.y + 10);
    const lists = Array.from(character.lists ?? []);
    const learned = { class: character.class, level: character.level, lists, listLevels: lists.map(() => 1) };
    const dropped = state.stored.keys.filter((key) => key > 0 && book && !book.canCast(key, learned)).map((key) => book.get(key)?.name ?? `#${key}`);
    const lines = researchResetLines({
      level: character.level, className: className(character.class), lists, listLevels: state.stored.listLevels, picks: character.spellPicks ?? 0,
      listName: (list) => book?.listName(list) ?? `List ${list}`, dropped, unsaved: false,
    });
    if (changed(state)) lines.push(UNSAVED_NOTE);
    if (this.client.respecRules?.free) lines.push(FREE_NOTE);
    let y = box.y + 32;
    for (const line of lines) y = paint.wrapped(line, FONT.list, INK.normal, box.x + 12, y, box.w - 24);
    paint.link({ id: 'research-reset-yes', text: this.busy ? 'Resetting...' : 'Yes, reset (Y)', x: 250, y: box.y + box.h - 22, align: 'centre', ink: INK.green, onClick: () => this.resetResearch() });
    paint.link({ id: 'research-reset-no', text: 'No (N)', x: 390, y: box.y + box.h - 22, align: 'centre', onClick: () => { if (!this.busy) { this.dialog = null; stage.invalidate(); } } });
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    const stage = this.stage;
    if (!stage || event.target instanceof HTMLInputElement || event.ctrlKey || event.metaKey || event.altKey) return;
    if (this.panels?.key(event) || this.looks?.key(event) || this.skins?.key(event) || this.loadouts?.key(event) || this.playAs?.key(event)) {
      event.preventDefault();
      return;
    }
    const key = event.key.toLowerCase();
    if (this.dialog) {
      if (this.busy) return;
      if (key === 'y') {
        if (this.dialog === 'spend') this.#send();
        else if (this.dialog === 'stats-reset') this.resetStats();
        else if (this.dialog === 'research-reset') this.resetResearch();
        else this.delete();
      } else if (key === 'n' || event.key === 'Escape') this.dialog = null;
      else return;
    } else if (event.key === 'Escape') this.exit();
    else if (event.key === 'Enter' && this.tab === 'spells') this.readySelected();
    else if (key === 'l' && this.tab === 'spells') this.loadouts?.show();
    else if (key === 'a') this.looks?.show();
    else if (key === 'k') this.skins?.show();
    else if (key === 'v' && this.playAs) this.playAs.show();
    else if (key === 't' && !isArchMagus(this.character.class)
      && statResetRefusal(this.character.class, this.state.stored.stats, resetsLeft(this.character.statResets)) === null) this.dialog = 'stats-reset';
    else if (key === 'r' && this.tab === 'research' && this.mayResetResearch()) this.dialog = 'research-reset';
    else if (key === 'f') this.panels?.feats.show(this.slot);
    else if (key === 'q') this.panels?.quests.show();
    else return;
    event.preventDefault();
    stage.invalidate();
  }

  dispose() {
    this.live = false;
    this.stop?.();
    this.loadouts?.dispose();
    this.looks?.dispose();
    this.skins?.dispose();
    this.playAs?.dispose();
    this.panels?.dispose();
    this.bodies?.dispose();
  }
}
