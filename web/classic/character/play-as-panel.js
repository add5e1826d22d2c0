import { syncAnswer, syncCommand, syncLevelOf } from '../../menus/rules/index.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { ClassicPaint } from '../screens/classic-paint.js';
import { alreadyLine, playAsLine, playAsMove } from './play-as-moves.js';

/**
 * Level sync in the Classic form: a panel of the real level and the lower ones; a choice is
 * sent as "/sync" and the server's "[Level sync]" line is its answer, or after 9 seconds none.
 * Its one timer is that wait.
 */

const BOX = { x: 120, y: 112, w: 400, h: 236 };
const CELL = { w: 34, h: 16 };
const WAIT_MS = 9000;
const EXPLAIN = 'Health, stats and spells become that level\'s, with a spell bar of its own. Everyone sees the chosen level followed by the real level in brackets (for example 10 and then your level in brackets). Experience earned is 75 % and goes to the real level. The choice stays on the character until it is changed here.';

export class ClassicPlayAsPanel {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('../stage/classic-stage.js').ClassicStage} stage
   * @param {{ client: any, character: any, slot?: number }} parts
   */
  constructor(kit, stage, { client, character, slot }) {
    this.kit = kit;
    this.stage = stage;
    this.client = client;
    this.character = character;
    this.slot = slot;
    this.open = false;
    this.selection = syncLevelOf(character);
    this.note = '';
    this.isError = false;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
    /** @type {(() => void) | null} */
    this.stopListening = null;
  }

  show() {
    this.open = true;
    this.selection = syncLevelOf(this.character);
    this.stage.invalidate();
  }

  close() {
    this.open = false;
    this.#settle();
    this.stage.invalidate();
  }

  dispose() {
    this.close();
  }

  #settle() {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.stopListening?.();
    this.stopListening = null;
  }

  /** @param {string} text @param {boolean} isError */
  #say(text, isError) {
    this.note = text;
    this.isError = isError;
    this.stage.invalidate();
  }

  /** @param {number} level 0 for the real level */
  choose(level) {
    const sync = syncLevelOf(this.character);
    if (level === sync) {
      this.#say(alreadyLine(this.character, sync), false);
      return;
    }
    this.#settle();
    this.#say('Asking the server...', false);
    this.stopListening = this.client.onTavernLine?.((/** @type {any} */ line) => {
      const answer = syncAnswer(String(line?.text ?? ''));
      if (!answer) return;
      this.#settle();
      this.#say(answer.text, answer.error);
    }) ?? null;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.stopListening?.();
      this.stopListening = null;
      this.#say('No answer from the server: try again.', true);
    }, WAIT_MS);
    this.client.chat(syncCommand(level, this.slot));
  }

  /** @param {KeyboardEvent} event @returns {boolean} */
  key(event) {
    if (!this.open) return false;
    if (event.key === 'Escape' || event.key.toLowerCase() === 'v') this.close();
    else if (event.key === 'Enter' || event.key === ' ' || event.code === 'NumpadEnter') this.choose(this.selection);
    else {
      const moved = playAsMove(this.selection, event.key, this.character.level);
      if (moved !== null) this.selection = moved;
    }
    this.stage.invalidate();
    return true;
  }

  /** @param {CanvasRenderingContext2D} ctx */
  draw(ctx) {
    if (!this.open) return;
    const { kit, stage, character } = this;
    const paint = new ClassicPaint(kit, stage, ctx);
    const sync = syncLevelOf(character);
    paint.modal('play-as-modal');
    kit.blit(ctx, TEXTURES.blank, BOX.x, BOX.y, BOX.w, BOX.h, BOX.x, BOX.y);
    paint.frame(BOX, kit.colours.tipBorder);
    paint.centred('Play as', FONT.title, INK.normal, 320, BOX.y + 8);
    paint.centred(playAsLine(character, sync), FONT.list, INK.blue, 320, BOX.y + 28);
    const realRect = { x: 220, y: BOX.y + 48, w: 200, h: 16 };
    this.#choice(paint, 0, realRect, `Real level ${character.level}${sync === 0 ? ' (now)' : ''}`, `Play at the real level ${character.level}`, sync);
    for (let level = 1; level < character.level; level++) {
      const i = level - 1;
      const rect = { x: BOX.x + 30 + (i % 10) * CELL.w, y: BOX.y + 72 + Math.floor(i / 10) * CELL.h, w: CELL.w, h: CELL.h };
      this.#choice(paint, level, rect, String(level), `Play as level ${level}`, sync);
    }
    const rows = Math.ceil((character.level - 1) / 10);
    let y = paint.wrapped(EXPLAIN, FONT.small, INK.grey, BOX.x + 12, BOX.y + 78 + rows * CELL.h, BOX.w - 24, { step: 10 });
    if (this.note) {
      const lines = kit.wrap(this.note, BOX.w - 24, FONT.list).slice(0, 5);
      for (const line of lines) {
        paint.text(line, FONT.list, this.isError ? INK.red : INK.green, BOX.x + 12, y + 4);
        y += 11;
      }
    }
    paint.link({ id: 'play-as-close', text: 'Close (Esc)', x: 320, y: BOX.y + BOX.h - 16, align: 'centre', onClick: () => this.close() });
  }

  /**
   * @param {ClassicPaint} paint @param {number} level @param {{ x: number, y: number, w: number, h: number }} rect
   * @param {string} text @param {string} tip @param {number} sync
   */
  #choice(paint, level, rect, text, tip, sync) {
    const { stage } = this;
    if (level === this.selection) paint.fill(rect, 'rgba(255,230,160,0.35)');
    const ink = stage.over(rect) ? INK.red : level === sync ? INK.blue : INK.normal;
    paint.centred(text, FONT.list, ink, rect.x + rect.w / 2, rect.y + 2);
    stage.region({
      id: `play-as-${level}`, rect, label: tip,
      onClick: () => {
        this.selection = level;
        this.choose(level);
      },
    });
  }
}
