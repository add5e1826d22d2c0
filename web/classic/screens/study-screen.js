import { accountFlags } from '../../menus/study-screen.js';
import {
  className, isArchMagus, isLocked, lookOf, plural, shownName, statRulesFrom, maxHealth, spellPoints, spellPointsText, statsOf,
} from '../../menus/rules/index.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { LookPreviews, lookArtKey } from '../panels/look-previews.js';
import { ClassicPaint } from './classic-paint.js';
import { STUDY_LAYOUT as L } from './screen-layouts.js';
import { StagePanels } from './stage-panels.js';

/**
 * The study: the menu's hot areas of the click picture, three statues a page, the selected
 * character's lines and the links at the top.
 *
 * @typedef {import('./classic-screens.js').ClassicScreens} ClassicScreens
 */

const SLOTS = 6;
const PER_PAGE = 3;
const EMPTY_STATUE = 6;
const LOCK_EVENT = 'Locked until the next Arch Magus Arena event';
const LOCK_PERMISSION = 'Locked: no Arch Magus tester permission';
// A walking body steps to its next frame this often.
const WALK_MS = 160;
const BODY_SCALE = 2;

/**
 * What a statue shows: the statue sheet's cell of the character's model (the empty statue
 * without a character); a character wearing a look with its own art shows that look's body
 * inside the empty statue, and the model's cell while the body is not there.
 * @param {any | null} character
 * @returns {{ column: number, body: { model: number, characterClass: number, lookArt: string } | null }}
 */
export function statueOf(character) {
  if (!character) return { column: EMPTY_STATUE, body: null };
  const model = lookOf(character.model, character.class).id;
  const lookArt = lookArtKey(character.look);
  return { column: Math.min(EMPTY_STATUE - 1, model), body: lookArt ? { model, characterClass: character.class, lookArt } : null };
}

/** The character's lines, from the top line down. @param {any} character @param {any} client @param {ReturnType<typeof accountFlags>} account */
export function studyLines(character, client, account) {
  const picks = character.spellPicks ?? 0;
  const level = character.realLevel && character.realLevel !== character.level ? `${character.level} (${character.realLevel})` : `${character.level}`;
  const lines = [{ text: shownName(character), ink: INK.white }];
  lines.push(picks > 0
    ? { text: `Level ${level} ${className(character.class)} - ${picks} spell list pick${picks === 1 ? '' : 's'}`, ink: INK.green }
    : { text: `Level ${level} ${className(character.class)}`, ink: INK.white });
  if (isArchMagus(character.class)) lines.push({ text: 'Not counted (Arch Magus)', ink: INK.white });
  else {
    const stats = statsOf(character);
    const rules = statRulesFrom(client.statRules);
    lines.push({ text: `Hit Points: ${maxHealth(character.class, character.level, stats, rules)}  Spell Points: ${spellPointsText(spellPoints(character.class, character.level, stats))}`, ink: INK.white });
  }
  if (isLocked(character.class, account)) lines.push({ text: account.godFromEventOnly ? LOCK_EVENT : LOCK_PERMISSION, ink: INK.red });
  const points = character.statPoints ?? 0;
  if (points > 0) lines.push({ text: `${points} stat point${plural(points, '', 's')} to spend`, ink: INK.green });
  return lines;
}

/** What the tavern entry says of a locked Arch Magus, or null. @param {any} character @param {ReturnType<typeof accountFlags>} account */
export function lockRefusal(character, account) {
  if (!isLocked(character.class, account)) return null;
  return account.godFromEventOnly
    ? `${character.name} is locked until the next Arch Magus Arena event.`
    : `${character.name} is locked: an administrator must grant the Arch Magus tester permission again.`;
}

/**
 * Why the study opens no Chronicle for the selected character, or null when it may.
 * @param {any | null} character
 */
export function chronicleRefusal(character) {
  if (!character) return 'Select a character first: click a statue.';
  if (isArchMagus(character.class)) return `${character.name} is an Arch Magus: an Arch Magus keeps no Chronicle.`;
  return null;
}

export class ClassicStudyScreen {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit
   * @param {ClassicScreens} screens
   * @param {{ message: string, slots: (any | null)[], menu: import('./click-regions.js').ClickRegion[], selected: number }} state
   */
  constructor(kit, screens, { message, slots, menu, selected }) {
    this.kit = kit;
    this.screens = screens;
    this.host = screens.host;
    this.message = message;
    this.slots = slots.slice(0, SLOTS);
    /** the slots the account has: a statue past them is not available */
    this.available = this.slots.length;
    while (this.slots.length < SLOTS) this.slots.push(null);
    this.menu = menu;
    this.selected = selected >= 0 ? selected : this.slots.findIndex(Boolean);
    this.page = this.selected >= PER_PAGE ? 1 : 0;
    /** @type {import('../stage/classic-stage.js').ClassicStage | null} */
    this.stage = null;
    /** the bodies of the looks with their own art @type {LookPreviews | null} */
    this.bodies = null;
    /** @type {ReturnType<typeof setTimeout> | null} the next step of the walking bodies */
    this.walkTimer = null;
  }

  /** @param {import('../stage/classic-stage.js').ClassicStage} stage */
  attach(stage) {
    this.stage = stage;
    this.panels = new StagePanels(this.kit, stage, this.host.client(), this.host.store, this.host);
    this.bodies = new LookPreviews(this.host.store, { onArt: () => stage.invalidate(), art: this.host.bodyArt ?? null });
  }

  character() {
    return this.selected >= 0 ? this.slots[this.selected] : null;
  }

  /** @param {string} text */
  say(text) {
    this.message = text;
    this.stage?.invalidate();
  }

  /** @param {string} id */
  act(id) {
    const { screens, host } = this;
    const character = this.character();
    if (id === 'exit') host.signOut('Logged out.');
    else if (id === 'credits') screens.credits('study');
    else if (id === 'scores') screens.scores();
    else if (id === 'settings') screens.studySettings();
    else if (id === 'character') {
      if (character) screens.showCharman(character, this.selected);
      else {
        const free = this.slots.slice(0, this.available).findIndex((slot) => !slot);
        if (free >= 0) screens.showCreate(free);
        else this.say('No free slot.');
      }
    } else if (id === 'tavern') this.tavern();
  }

  chronicle() {
    const refusal = chronicleRefusal(this.character());
    if (refusal) this.say(refusal);
    else this.panels?.chronicle.show(this.selected);
  }

  async tavern() {
    const character = this.character();
    if (!character) {
      this.say('Select a character first: click a statue.');
      return;
    }
    const refusal = lockRefusal(character, accountFlags(this.host.client()));
    if (refusal) {
      this.say(refusal);
      return;
    }
    this.say('Entering the tavern...');
    try {
      await this.host.play(character, this.selected);
    } catch (error) {
      this.say(error instanceof Error ? error.message : String(error));
    }
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const kit = this.kit;
    const paint = new ClassicPaint(kit, stage, ctx);
    kit.draw(ctx, TEXTURES.study, 0, 0);
    this.menu.forEach((area, i) => {
      const entry = L.menu[i];
      if (!entry) return;
      const id = `study-${entry.id}`;
      if (stage.over(area) || stage.focusedId() === id) kit.blit(ctx, TEXTURES.click, area.x, area.y, area.w, area.h, area.x, area.y);
      stage.region({
        id, rect: area, label: entry.label, focusable: true,
        onClick: (x, y) => {
          if (area.contains(x, y) || stage.focusedId() === id) this.act(entry.id);
        },
      });
    });
    this.#statues(paint, stage);
    this.#info(paint);
    this.#links(paint);
    if (this.message) paint.plate(this.message, 320, 410, 560, INK.white);
    this.panels?.draw(ctx);
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #statues(paint, stage) {
    const first = this.page * PER_PAGE;
    let walking = false;
    L.statues.forEach((statue, i) => {
      const slot = first + i;
      const character = this.slots[slot];
      const shows = statueOf(character);
      const body = shows.body && this.bodies?.of(shows.body.model, shows.body.characterClass, BODY_SCALE, shows.body.lookArt).body ? shows.body : null;
      this.kit.cell(paint.ctx, statue.sheet, body ? EMPTY_STATUE : shows.column, 0, statue.cell.w, statue.cell.h, statue.at.x, statue.at.y);
      if (body) {
        const box = { x: statue.at.x, y: statue.at.y, w: statue.cell.w, h: statue.cell.h };
        walking = this.bodies?.draw(paint.ctx, { ...body, scale: BODY_SCALE, box }) === true || walking;
      }
      if (slot === this.selected && character) paint.frame(statue.hot, L.selectedFrame, 2);
      if (slot >= this.available) return;
      stage.region({
        id: `statue-${slot}`, rect: statue.hot, focusable: true,
        label: character ? `Select ${character.name}` : 'New Character',
        onClick: () => {
          if (character) {
            this.selected = slot;
            this.message = '';
          } else this.screens.showCreate(slot);
          stage.invalidate();
        },
      });
    });
    if (walking) this.#walkOn(stage);
    if (this.available > PER_PAGE) {
      const turn = (page) => () => {
        this.page = page;
        stage.invalidate();
      };
      this.kit.cell(paint.ctx, TEXTURES.arrows, 0, 0, 20, 20, L.previous.x, L.previous.y);
      stage.region({ id: 'study-previous', rect: L.previous, label: 'Characters 1-3', focusable: true, onClick: turn(0) });
      this.kit.cell(paint.ctx, TEXTURES.arrows, 0, 1, 20, 20, L.next.x, L.next.y);
      stage.region({ id: 'study-next', rect: L.next, label: 'Characters 4-6', focusable: true, onClick: turn(1) });
      paint.centred(`Characters ${first + 1}-${first + PER_PAGE}`, FONT.list, INK.white, L.pagerLabel.x, L.pagerLabel.y);
    }
  }

  /** Repaints once more when the walking bodies take their next step. @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #walkOn(stage) {
    if (this.walkTimer !== null) return;
    this.walkTimer = setTimeout(() => {
      this.walkTimer = null;
      stage.invalidate();
    }, WALK_MS);
  }

  /** @param {ClassicPaint} paint */
  #info(paint) {
    const character = this.character();
    // Signed out, the study may paint once more before the sign-in screen replaces it.
    const client = this.host.client();
    if (!character || !client) return;
    const lines = studyLines(character, client, accountFlags(client));
    lines.reverse().forEach((line, i) => paint.outlined(line.text, L.info.x, L.info.y - i * L.info.step, line.ink === INK.green ? '#60e060' : line.ink === INK.red ? '#ff6050' : '#e8e0c8'));
  }

  /** @param {ClassicPaint} paint */
  #links(paint) {
    const { host } = this;
    paint.link({ id: 'study-account', text: `Account: ${host.client()?.username ?? ''}`, x: 8, y: 4, outlined: true, ink: '#e8e0c8', onClick: () => {} });
    let right = 632;
    if (host.guide) right = paint.link({ id: 'study-how-to-play', text: 'How to Play', x: right, y: 4, align: 'right', outlined: true, ink: '#e8e0c8', onClick: () => host.guide?.() }).x - 12;
    paint.link({ id: 'study-guide', text: 'Guide (G)', x: right, y: 4, align: 'right', outlined: true, ink: '#e8e0c8', onClick: () => this.screens.openGettingStarted() });
    const character = this.character();
    if (!character || !this.panels) return;
    const { feats, quests, chronicle } = this.panels;
    let x = 8;
    const at = (text, id, run) => {
      x += paint.link({ id, text, x, y: 22, outlined: true, ink: '#e8e0c8', onClick: run }).w + 12;
    };
    at('Feats (F)', 'study-feats', () => feats.show(this.selected));
    at('Quests (Q)', 'study-quests', () => quests.show());
    if (!isArchMagus(character.class)) at('Chronicle (C)', 'study-chronicle', () => chronicle.show(this.selected));
  }

  /** @param {number} dy */
  onWheel(dy) {
    this.panels?.wheel(dy);
  }

  dispose() {
    if (this.walkTimer !== null) clearTimeout(this.walkTimer);
    this.walkTimer = null;
    this.panels?.dispose();
    this.bodies?.dispose();
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    const stage = this.stage;
    if (!stage || event.target instanceof HTMLInputElement || event.ctrlKey || event.metaKey || event.altKey) return;
    if (this.panels?.key(event)) return;
    const character = this.character();
    const key = event.key.toLowerCase();
    if (event.key === 'Escape') this.host.signOut('Logged out.');
    else if (event.key === 'Tab') {
      const order = stage.focusables();
      const at = order.findIndex((region) => region.id === stage.focusedId());
      const next = order[(at + (event.shiftKey ? -1 : 1) + order.length) % Math.max(1, order.length)];
      stage.focusRegion(next?.id ?? null);
    } else if (event.key === 'Enter' || event.key === ' ') {
      if (!stage.activateFocused()) return;
    } else if (key === 'f' && character) this.panels?.feats.show(this.selected);
    else if (key === 'q' && character) this.panels?.quests.show();
    else if (key === 'c') this.chronicle();
    else if (key === 'g') this.screens.openGettingStarted();
    else return;
    event.preventDefault();
  }
}
