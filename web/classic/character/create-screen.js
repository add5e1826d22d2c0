import { accountFlags } from '../../menus/study-screen.js';
import {
  ARCH_MAGUS, BARD, DRUID, NAME_MAX, STATS, STAT_MAX, STAT_START, classOf, creatableClasses, looksFor, maxHealth, maxLevelOf,
  nameRefusal, spellPoints, spellPointsText, statRulesFrom, validName,
} from '../../menus/rules/index.js';
import { spellBook } from '../../menus/spell-book-data.js';
import { drawBardClassButton, drawDruidClassButton, drawGodClassButton } from '../class-buttons.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { ClassicPaint } from '../screens/classic-paint.js';
import { CHARACTER_LAYOUT as L, classButtonXs } from '../screens/screen-layouts.js';
import { CLASS_LINES, classOrder, classRulesLine } from './creation-rules.js';

/**
 * A new character on the character picture, in four steps: name, class, image, summary.
 * Finish asks the server to create it and returns to the study with it selected.
 */

export const CREATE_TEXTURES = [TEXTURES.charman, TEXTURES.charBtns, TEXTURES.classes, TEXTURES.portraits];
const STEPS = /** @type {const} */ (['name', 'class', 'image', 'summary']);
const EXTRA_BUTTONS = new Map([[DRUID, drawDruidClassButton], [BARD, drawBardClassButton], [ARCH_MAGUS, drawGodClassButton]]);

export class ClassicCreateScreen {
  /** @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('../screens/classic-screens.js').ClassicScreens} screens @param {number} slot */
  constructor(kit, screens, slot) {
    this.kit = kit;
    this.screens = screens;
    this.client = screens.host.client();
    this.slot = slot;
    this.account = accountFlags(this.client);
    this.classes = classOrder(creatableClasses(this.account));
    this.step = 0;
    this.chosen = this.classes[0];
    this.look = 0;
    this.name = '';
    this.error = '';
    this.busy = false;
    /** @type {any} */
    this.book = null;
    /** @type {HTMLInputElement | null} */
    this.input = null;
    /** @type {import('../stage/classic-stage.js').ClassicStage | null} */
    this.stage = null;
  }

  /** @param {import('../stage/classic-stage.js').ClassicStage} stage */
  attach(stage) {
    this.stage = stage;
    this.#nameInput();
    spellBook().then((book) => {
      this.book = book;
      stage.invalidate();
    }, () => {});
  }

  #nameInput() {
    const stage = this.stage;
    if (!stage) return;
    const typed = this.input?.value ?? '';
    stage.clearInputs();
    this.input = null;
    if (STEPS[this.step] !== 'name') return;
    this.input = stage.input(L.creation.nameInput, { maxlength: NAME_MAX, autocomplete: 'off', 'aria-label': 'Name', name: 'character-name' });
    this.input.value = typed;
    this.name = typed;
    this.input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        this.next();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        this.cancel();
      }
      event.stopPropagation();
    });
    this.input.focus();
  }

  typedName() {
    return (this.input?.value ?? this.name).trim();
  }

  next() {
    if (this.busy) return;
    if (STEPS[this.step] === 'name') {
      const name = this.typedName();
      if (!validName(name)) {
        this.error = nameRefusal();
        this.stage?.invalidate();
        return;
      }
      this.name = name;
    }
    this.error = '';
    if (this.step === STEPS.length - 1) {
      this.finish();
      return;
    }
    this.step += 1;
    this.#nameInput();
    this.stage?.invalidate();
  }

  back() {
    if (this.step === 0 || this.busy) return;
    this.step -= 1;
    this.error = '';
    this.#nameInput();
    this.stage?.invalidate();
  }

  cancel() {
    if (!this.busy) this.screens.showStudy('');
  }

  async finish() {
    this.busy = true;
    this.stage?.invalidate();
    try {
      await this.client.createCharacter(this.slot, this.name, this.chosen, this.look);
      this.screens.showStudy(`${this.name} was created.`, this.slot);
    } catch (error) {
      this.busy = false;
      this.error = error instanceof Error ? error.message : String(error);
      this.stage?.invalidate();
    }
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const paint = new ClassicPaint(this.kit, stage, ctx);
    const c = L.creation;
    this.kit.draw(ctx, TEXTURES.charman, 0, 0);
    paint.centred('New Character Creation', FONT.title, INK.normal, c.title.x, c.title.y);
    const step = STEPS[this.step];
    if (step === 'name') this.#nameStep(paint, stage);
    else if (step === 'class') this.#classStep(paint, stage);
    else if (step === 'image') this.#imageStep(paint, stage);
    else this.#summaryStep(paint);
    if (this.error) paint.centred(this.error, FONT.list, INK.red, c.error.x, c.error.y);
    if (this.step > 0) paint.button({ id: 'create-back', sheet: TEXTURES.charBtns, row: 4, rect: L.back, label: 'Back', onClick: () => this.back() });
    paint.button({ id: 'create-next', sheet: TEXTURES.charBtns, row: this.step === STEPS.length - 1 ? 0 : 2, rect: L.next, label: this.step === STEPS.length - 1 ? 'Finish' : 'Next', disabled: this.busy, onClick: () => this.next() });
    paint.button({ id: 'create-cancel', sheet: TEXTURES.charBtns, row: 3, rect: L.cancel, label: 'Cancel', onClick: () => this.cancel() });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #nameStep(paint, stage) {
    const c = L.creation;
    paint.right('Enter Name: ', FONT.title, INK.normal, 250, c.promptY);
    paint.fill(c.nameInput, 'rgba(0,0,0,0.35)');
    if (this.input) paint.text(stage.inputText(this.input, FONT.list, c.nameInput.w - 6), FONT.list, INK.white, c.nameInput.x + 3, c.nameInput.y + 3);
    paint.centred("Your character's name must be 3 to 11 letters or digits,", FONT.list, INK.normal, c.rules[0].x, c.rules[0].y);
    paint.centred('starting with a letter, and may hold one underscore.', FONT.list, INK.normal, c.rules[1].x, c.rules[1].y);
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #classStep(paint, stage) {
    const c = L.creation;
    paint.centred('Choose Class', FONT.title, INK.normal, c.classPrompt.x, c.classPrompt.y);
    const xs = classButtonXs(this.classes.length);
    this.classes.forEach((id, i) => {
      const x = xs[i];
      const rect = { x, y: L.classButtonsY, w: 90, h: 90 };
      const selected = id === this.chosen;
      const extra = EXTRA_BUTTONS.get(id);
      if (extra) extra(paint.ctx, this.kit, x, rect.y, selected);
      else this.kit.cell(paint.ctx, TEXTURES.classes, selected ? 0 : 1, id, 90, 90, x, rect.y);
      if (selected) paint.frame(rect, 'rgba(255,220,140,0.9)', 2);
      const entry = classOf(id);
      paint.centred(entry?.name ?? '', FONT.list, selected ? INK.red : INK.normal, x + 45, c.classNamesY);
      if (entry?.trial) paint.centred('TRIAL', FONT.small, INK.green, x + 45, c.classNamesY + 11);
      stage.region({ id: `class-${id}`, rect, label: entry?.trial ? 'A trial class: tell us what you think with Feedback' : entry?.name, focusable: true, onClick: () => { this.chosen = id; stage.invalidate(); } });
    });
    const lines = CLASS_LINES[/** @type {keyof typeof CLASS_LINES} */ (this.chosen)] ?? ['', ''];
    paint.centred(lines[0], FONT.list, INK.normal, 320, c.classDescription[0]);
    paint.centred(lines[1], FONT.list, INK.normal, 320, c.classDescription[1]);
    if (this.chosen === ARCH_MAGUS) paint.centred('It plays only for testers or while an Arch Magus Arena event runs.', FONT.small, INK.grey, 320, c.classNoteY);
    else if (classOf(this.chosen)?.trial) paint.centred('A trial class: tell us what you think with Feedback.', FONT.small, INK.grey, 320, c.classNoteY);
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #imageStep(paint, stage) {
    paint.centred('Choose Image', FONT.title, INK.normal, 320, 173);
    const { pictureChoices: p } = L;
    looksFor(this.account.isAdmin).slice(0, p.count).forEach((look, i) => {
      const x = p.x + i * p.step;
      const rect = { x, y: p.y, w: 90, h: 90 };
      this.kit.cell(paint.ctx, TEXTURES.portraits, look.id % 4, Math.floor(look.id / 4) % 2, 90, 90, x, p.y);
      if (look.id === this.look) paint.frame(rect, 'rgba(255,220,140,0.9)', 2);
      paint.centred(look.name, FONT.list, look.id === this.look ? INK.red : INK.normal, x + 45, p.y + 96);
      stage.region({ id: `look-${look.id}`, rect, label: look.name, focusable: true, onClick: () => { this.look = look.id; stage.invalidate(); } });
    });
  }

  /** @param {ClassicPaint} paint */
  #summaryStep(paint) {
    const id = this.chosen;
    const rules = statRulesFrom(this.client.statRules);
    const god = id === ARCH_MAGUS;
    const level = god ? maxLevelOf(this.client.maxLevel) : 1;
    const stats = STATS.map(() => (god ? STAT_MAX : STAT_START));
    paint.centred(this.name, FONT.title, INK.normal, 320, 120);
    paint.text('Hit Points:', FONT.list, INK.normal, 200, 180);
    paint.text(String(maxHealth(id, level, stats, rules)), FONT.list, INK.blue, 330, 180);
    paint.text('Spell Points:', FONT.list, INK.normal, 200, 197);
    paint.text(spellPointsText(spellPoints(id, level, stats)), FONT.list, INK.blue, 330, 197);
    let y = 225;
    if (god) y = paint.wrapped(`An Arch Magus is level ${level} with every stat at ${STAT_MAX}.`, FONT.list, INK.normal, 320, y, 560, { centred: true });
    else y = paint.wrapped(classRulesLine(id), FONT.list, INK.normal, 320, y, 560, { centred: true });
    const lists = this.book ? this.book.classLists(id).map((list) => this.book.listName(list)).join(', ') : '...';
    y = paint.wrapped(`Spell lists: ${lists}`, FONT.list, INK.normal, 320, y + 6, 560, { centred: true });
    paint.centred('Finish to create your character.', FONT.list, INK.green, 320, y + 10);
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    if (event.target instanceof HTMLInputElement) return;
    if (event.key === 'Enter') this.next();
    else if (event.key === 'Escape') this.cancel();
    else return;
    event.preventDefault();
  }
}
