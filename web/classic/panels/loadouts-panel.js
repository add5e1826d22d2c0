import { LOADOUTS, LOADOUT_ACTION } from '../../menus/rules/index.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { ClassicPaint } from '../screens/classic-paint.js';
import { LoadoutChoices } from './loadout-choices.js';

/**
 * Up to four named sets of readied spells, in a box over the screen that opened it. One
 * request runs at a time; what the server notes becomes the message.
 *
 * @typedef {object} LoadoutsHost
 * @property {any} client
 * @property {number} slot
 * @property {() => number[]} readied the readied spell keys now
 * @property {(keys: number[]) => number[]} wouldReady what a loadout would ready on this character
 * @property {(key: number) => string} spellName
 * @property {() => boolean} unsaved the readied spells have unsaved changes
 * @property {(keys: number[], note: string) => void} loaded a loadout was loaded
 * @property {() => void} clearAll
 */

const BOX = { x: 110, y: 96, w: 420, h: 280 };
const ROW = { x: 126, y: 146, w: 388, h: 17, step: 18 };
const BUTTONS = ['loadouts-load', 'loadouts-save', 'loadouts-rename', 'loadouts-delete', 'loadouts-clear-all', 'loadouts-close'];
const NAME_FIELD = { x: 200, y: 266, w: 200, h: 16 };

export class ClassicLoadoutsPanel {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('../stage/classic-stage.js').ClassicStage} stage
   * @param {LoadoutsHost} host
   */
  constructor(kit, stage, host) {
    this.kit = kit;
    this.stage = stage;
    this.host = host;
    this.choices = new LoadoutChoices(host);
    this.open = false;
    this.busy = false;
    /** @type {HTMLInputElement | null} */
    this.field = null;
  }

  show() {
    this.open = true;
    this.choices = new LoadoutChoices(this.host);
    const state = this.host.client.loadouts?.get(this.host.slot) ?? null;
    this.choices.take(state);
    if (!state) this.#run({ action: LOADOUT_ACTION.list, index: 0 }, false);
    this.stage.invalidate();
  }

  askClearAll() {
    this.show();
    this.choices.askClearAll();
  }

  close() {
    this.open = false;
    this.#endNaming();
    this.stage.invalidate();
  }

  dispose() {
    this.close();
  }

  /** @param {import('./loadout-choices.js').Request | null} request @param {boolean} [noted] */
  async #run(request, noted = true) {
    if (!request || this.busy) return;
    if ('clearAll' in request) {
      this.host.clearAll();
      this.choices.say('Every readied slot is empty: ready new spells, then Save.');
      this.stage.invalidate();
      return;
    }
    if (!('action' in request)) return;
    this.busy = true;
    this.stage.invalidate();
    try {
      const state = await this.host.client.loadoutAction(this.host.slot, request.action, request.index, request.name ?? '', this.host.readied());
      this.choices.take(state ?? this.host.client.loadouts?.get(this.host.slot) ?? null);
      const note = state?.note ?? '';
      if (noted) this.choices.say(note);
      if (request.action === LOADOUT_ACTION.load) {
        const loadout = this.choices.place(request.index);
        if (loadout) this.host.loaded(this.host.wouldReady(loadout.keys), note);
      }
      if (request.action === LOADOUT_ACTION.save || request.action === LOADOUT_ACTION.rename) this.#endNaming();
    } catch (error) {
      this.choices.say(error instanceof Error ? error.message : String(error), true);
    } finally {
      this.busy = false;
      this.stage.invalidate();
    }
  }

  #startNaming() {
    const naming = this.choices.naming;
    if (!naming || this.field) return;
    this.field = this.stage.input(NAME_FIELD, { maxlength: 24, autocomplete: 'off', 'aria-label': 'Loadout name', name: 'loadout-name' });
    this.field.value = naming.text;
    this.field.addEventListener('keydown', (event) => {
      event.stopPropagation();
      if (event.key === 'Enter') {
        event.preventDefault();
        this.#run(this.choices.confirmName(this.field?.value ?? ''));
      } else if (event.key === 'Escape') {
        event.preventDefault();
        this.#endNaming();
      }
      this.stage.invalidate();
    });
    this.field.focus();
    this.field.select();
  }

  #endNaming() {
    this.choices.naming = null;
    this.field?.remove();
    if (this.field) this.stage.inputs = this.stage.inputs.filter((input) => input !== this.field);
    this.field = null;
  }

  /** @param {KeyboardEvent} event @returns {boolean} handled */
  key(event) {
    if (!this.open) return false;
    if (this.choices.naming) return true;
    const lower = event.key.toLowerCase();
    if (this.choices.question) {
      if (lower === 'y' || event.key === 'Enter') this.#run(this.choices.answer(true));
      else if (lower === 'n' || event.key === 'Escape') this.choices.answer(false);
      this.stage.invalidate();
      return true;
    }
    if (this.busy) return true;
    const done = this.choices.key(event.key);
    if (done.close) this.close();
    else this.#run(done.request);
    this.#startNaming();
    this.stage.invalidate();
    return true;
  }

  /** @param {CanvasRenderingContext2D} ctx */
  draw(ctx) {
    if (!this.open) return;
    const { stage, kit, choices, host } = this;
    const paint = new ClassicPaint(kit, stage, ctx);
    paint.modal('loadouts-modal');
    kit.blit(ctx, TEXTURES.blank, BOX.x, 80, BOX.w, BOX.h, BOX.x, BOX.y);
    paint.frame(BOX, '#5a3d18');
    paint.centred('Spell Loadouts', FONT.title, INK.normal, 320, 104);
    const active = choices.activeLine(host.wouldReady);
    paint.centred(active.text, FONT.list, active.active ? INK.blue : INK.grey, 320, 124);
    const state = choices.state;
    for (let i = 0; i < LOADOUTS; i++) {
      const loadout = choices.place(i);
      const y = ROW.y + i * ROW.step;
      const isActive = state?.active === i && loadout !== null;
      const ink = i === choices.selected ? INK.red : isActive ? INK.blue : loadout ? INK.normal : INK.grey;
      const name = `${i + 1}  ${loadout ? loadout.name : '<empty>'}${isActive ? ' (on)' : ''}`;
      paint.text(kit.fit(name, 260, FONT.list), FONT.list, ink, ROW.x + 4, y + 2);
      if (loadout) {
        const count = loadout.keys.filter((key) => key > 0).length;
        paint.right(`${count} ${count === 1 ? 'spell' : 'spells'}`, FONT.list, ink, 508, y + 2);
      }
      stage.region({
        id: `loadout${i}`, rect: { x: ROW.x, y, w: ROW.w, h: ROW.h },
        onClick: () => {
          if (choices.naming || choices.question || this.busy) return;
          if (choices.selected === i && loadout) this.#run(choices.load());
          else choices.selected = i;
          stage.invalidate();
        },
      });
    }
    const selected = choices.place(choices.selected);
    const detail = selected
      ? (selected.keys.filter((key) => key > 0).map((key) => host.spellName(key)).join(', ') || '(no spells)')
      : 'An empty place: Save puts the spells readied now here.';
    paint.wrapped(detail, FONT.list, INK.grey, 126, 224, 380, { step: 11 });
    this.#bottom(paint, ctx);
    if (choices.message) paint.wrapped(choices.message, FONT.list, choices.isError ? INK.red : INK.green, 125, 336, 390, { step: 11 });
  }

  /** @param {ClassicPaint} paint @param {CanvasRenderingContext2D} ctx */
  #bottom(paint, ctx) {
    const { choices, stage, kit } = this;
    if (choices.naming) {
      paint.right(choices.naming.kind === 'new' ? 'Name:' : 'New name:', FONT.list, INK.normal, NAME_FIELD.x - 6, NAME_FIELD.y + 2);
      paint.fill(NAME_FIELD, 'rgba(0,0,0,0.35)');
      if (this.field) paint.text(stage.inputText(this.field, FONT.list, NAME_FIELD.w - 6), FONT.list, INK.white, NAME_FIELD.x + 3, NAME_FIELD.y + 2);
      paint.link({ id: 'loadouts-name-ok', text: 'OK', x: NAME_FIELD.x + NAME_FIELD.w + 10, y: NAME_FIELD.y + 2, ink: INK.green, onClick: () => this.#run(choices.confirmName(this.field?.value ?? '')) });
      return;
    }
    if (choices.question) {
      paint.wrapped(choices.question.text, FONT.body, INK.normal, 320, 266, 380, { centred: true });
      paint.link({ id: 'loadouts-yes', text: 'Yes', x: 270, y: 290, align: 'centre', ink: INK.green, onClick: () => { this.#run(choices.answer(true)); stage.invalidate(); } });
      paint.link({ id: 'loadouts-no', text: 'No', x: 370, y: 290, align: 'centre', onClick: () => { choices.answer(false); stage.invalidate(); } });
      return;
    }
    const named = choices.place(choices.selected) !== null;
    const anyReadied = this.host.readied().some((key) => key > 0);
    const runs = [
      () => this.#run(choices.load()), () => this.#run(choices.save()), () => this.#run(choices.rename()),
      () => this.#run(choices.remove()), () => this.#run(choices.askClearAll()), () => this.close(),
    ];
    const enabled = [named, true, named, named, anyReadied, true].map((on, i) => on && (!this.busy || i === 5));
    BUTTONS.forEach((id, i) => {
      drawOwnControl(ctx, stage, kit, id, {
        x: 118 + i * 68, y: 263, disabled: !enabled[i],
        onClick: () => {
          runs[i]();
          this.#startNaming();
          stage.invalidate();
        },
      });
    });
    paint.wrapped('Keys: 1-4 choose, Enter load, S save, R rename, D delete, C clear all, Esc close', FONT.small, INK.grey, 126, 290, 380, { step: 10 });
  }
}
