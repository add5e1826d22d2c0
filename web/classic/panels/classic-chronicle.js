import { ChronicleState } from '../../community/chronicle-state.js';
import { messageOf } from '../../community/latest-request.js';
import { bestCells, isArchMagusView, keptOf, recordingOn } from '../../community/rules/chronicle.js';
import { className } from '../../menus/rules/classes.js';
import { grouped } from '../../menus/rules/levels.js';
import { ClassicPager } from '../classic-pager.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { foldClassicText as fold } from '../fold-classic-text.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { classicTeamColour } from '../team-colours.js';
import { TEAM_INKS, keyOf, paintPanel } from './panel-frame.js';

/**
 * The Classic Chronicle: a full-screen panel of a character's bests and last counted matches,
 * and a match's final scoreboard, both paged.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {import('../../community/rules/chronicle.js').ChronicleItem} ChronicleItem
 */

const LIST = { x: 36, y: 92, w: 568, step: 34, box: 32, perPage: 9 };
const BOARD = { headY: 90, rowY: 108, step: 16, perPage: 16 };
const COLUMNS = [['Rank', 36], ['Name', 74], ['Class', 182], ['Team', 262], ['Score', 330], ['Kills', 382], ['Deaths', 432], ['Raises', 488], ['Damage', 544]];
const BESTS_WIDTH = 552;
const RESULT_INKS = { ffa: INK.blue, won: INK.green, lost: INK.red, draw: INK.grey };

/** @param {unknown} error @param {string} lead */
const failure = (error, lead) => (error instanceof Error && error.name === 'Refused' ? error.message : `${lead}${messageOf(error)}`);

/**
 * The bests as at most two lines within 552 pixels.
 * @param {any} view
 * @param {(text: string) => number} measure
 */
export function bestLines(view, measure) {
  const cells = bestCells(view);
  if (cells.length === 0) return ['Bests: none yet - your first counted match sets them.'];
  const lines = [];
  let line = 'Bests:';
  let first = true;
  for (const cell of cells) {
    const part = `${cell.label} ${cell.value}`;
    const joined = first ? `${line} ${part}` : `${line} - ${part}`;
    if (!first && measure(fold(joined)) > BESTS_WIDTH) {
      lines.push(line);
      line = part;
    } else {
      line = joined;
    }
    first = false;
  }
  lines.push(line);
  return lines.slice(0, 2);
}

export class ClassicChronicle {
  /**
   * @param {ClassicKit} kit
   * @param {ClassicStage} stage
   * @param {import('../../community/chronicle-state.js').ChronicleClient} client
   */
  constructor(kit, stage, client) {
    this.kit = kit;
    this.stage = stage;
    this.state = new ChronicleState(client, {
      loading: 'Loading...',
      failed: (error) => failure(error, 'The Chronicle could not be loaded: '),
      boardFailed: (error) => failure(error, 'The scoreboard could not be loaded: '),
    }, () => stage.invalidate());
    this.pick = 0;
    this.listPager = new ClassicPager();
    this.boardPager = new ClassicPager();
  }

  get open() {
    return this.state.open;
  }

  /** @param {number} slot @param {(() => void) | null} [onClose] */
  show(slot, onClose = null) {
    this.pick = 0;
    this.listPager.reset();
    this.kit.preload([TEXTURES.blank, TEXTURES.arrows]).then(() => this.stage.invalidate(), () => {});
    this.state.show(slot, onClose);
  }

  close() {
    this.state.close();
  }

  dispose() {
    this.state.dispose();
  }

  /** @param {ChronicleItem} item */
  openMatch(item) {
    this.boardPager.reset();
    this.state.openMatch(item);
  }

  back() {
    this.state.back();
  }

  #pickPage() {
    this.listPager.page = Math.floor(this.pick / LIST.perPage);
  }

  /** @param {KeyboardEvent} event @returns {boolean} handled */
  key(event) {
    if (!this.open) return false;
    const key = keyOf(event);
    const items = this.state.items;
    this.listPager.list(items, LIST.perPage);
    if (this.state.detail?.board) this.boardPager.list(this.state.detail.board.rows, BOARD.perPage);
    let done = true;
    if (this.state.detail) {
      if (key === 'Escape' || key === 'Backspace') this.back();
      else if (key === 'PageDown') this.boardPager.next();
      else if (key === 'PageUp') this.boardPager.prev();
      else if (key === 'Home') this.boardPager.page = 0;
      else if (key === 'End') this.boardPager.page = this.boardPager.pages - 1;
      else done = false;
    } else if (key === 'Escape' || key === 'c' || key === 'C') {
      this.close();
    } else if ((key === 'ArrowDown' || key === 'ArrowUp') && items.length > 0) {
      this.pick = Math.max(0, Math.min(items.length - 1, this.pick + (key === 'ArrowDown' ? 1 : -1)));
      this.#pickPage();
    } else if (key === 'PageDown' || key === 'PageUp') {
      if (key === 'PageDown' ? this.listPager.next() : this.listPager.prev()) this.pick = this.listPager.page * LIST.perPage;
    } else if (key === 'Home' || key === 'End') {
      this.pick = key === 'Home' ? 0 : Math.max(0, items.length - 1);
      this.#pickPage();
    } else if (key === 'Enter' && items[this.pick]) {
      this.openMatch(items[this.pick]);
    } else {
      done = false;
    }
    if (done) {
      event.preventDefault();
      this.stage.invalidate();
    }
    return true;
  }

  /** @param {number} delta @returns {boolean} handled */
  wheel(delta) {
    if (!this.open) return false;
    this.listPager.list(this.state.items, LIST.perPage);
    if (this.state.detail?.board) this.boardPager.list(this.state.detail.board.rows, BOARD.perPage);
    if (this.state.detail) {
      const before = this.boardPager.page;
      this.boardPager.wheel(delta);
      if (before !== this.boardPager.page) this.stage.invalidate();
    } else {
      const before = this.listPager.page;
      this.listPager.wheel(delta);
      if (before !== this.listPager.page) {
        this.pick = this.listPager.page * LIST.perPage;
        this.stage.invalidate();
      }
    }
    return true;
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  draw(ctx, stage) {
    if (!this.open) return;
    paintPanel(ctx, stage, this.kit, 'chronicle-modal', () => {
      if (this.state.detail) this.#board(ctx, stage, this.state.detail);
      else this.#list(ctx, stage);
    });
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #list(ctx, stage) {
    const kit = this.kit;
    const view = this.state.view;
    kit.textCentred(ctx, fold(`Chronicle of ${view?.name ?? '...'}`), FONT.title, INK.normal, 320, 20);
    const arch = view && isArchMagusView(view);
    if (view) {
      if (arch) {
        kit.textCentred(ctx, fold(`Level ${view.level} ${className(view.class)} - an Arch Magus keeps no Chronicle`), FONT.body, INK.grey, 320, 40);
      } else {
        let line = `Level ${view.level} ${className(view.class)} - ${view.total ?? 0} of the last ${keptOf(view)} counted matches`;
        if (!recordingOn(view)) line += ' - recording is off for now';
        kit.textCentred(ctx, fold(line), FONT.body, INK.blue, 320, 40);
        bestLines(view, (text) => kit.measure(text, FONT.list)).forEach((text, at) => kit.textCentred(ctx, fold(text), FONT.list, INK.normal, 320, 58 + at * 12));
      }
    }
    const items = this.state.items;
    if (this.state.status) {
      kit.textCentred(ctx, fold(this.state.status), FONT.body, this.state.bad ? INK.red : INK.grey, 320, 112);
    } else if (view && !arch && items.length === 0) {
      kit.textCentred(ctx, recordingOn(view) ? 'No matches yet.' : 'No matches kept.', FONT.body, INK.grey, 320, 112);
      kit.textCentred(ctx, 'A match counts when you are in it at its end, after 5 minutes in it, with enough mages.', FONT.list, INK.grey, 320, 132);
    }
    const shown = this.listPager.list(items, LIST.perPage);
    const firstIndex = this.listPager.page * LIST.perPage;
    shown.forEach((item, at) => this.#row(ctx, stage, item, firstIndex + at, LIST.y + at * LIST.step));
    if (items.length > 0) {
      this.listPager.drawBar(ctx, stage, kit, { x: 320, y: 404, id: 'chronicle-pages', label: `Matches ${firstIndex + 1}-${firstIndex + shown.length} of ${items.length}` });
    }
    kit.text(ctx, 'Up/Down pick, Enter opens, PgUp/PgDn pages, Esc closes', FONT.list, INK.grey, 40, 438);
    drawOwnControl(ctx, stage, kit, 'window-close', { onClick: () => this.close() });
  }

  /**
   * @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage @param {ChronicleItem} item
   * @param {number} index @param {number} y
   */
  #row(ctx, stage, item, index, y) {
    const kit = this.kit;
    const box = { x: LIST.x, y, w: LIST.w, h: LIST.box };
    const hovered = stage.over(box);
    if (index === this.pick || hovered) {
      ctx.save();
      ctx.fillStyle = kit.colours.select;
      ctx.fillRect(box.x, box.y, box.w, box.h);
      ctx.restore();
    }
    stage.region({
      id: `chronicle:${item.id}`, rect: box, label: fold(`${item.result} - ${item.arena}`),
      onClick: () => {
        this.pick = index;
        this.openMatch(item);
      },
    });
    kit.text(ctx, fold(item.result), FONT.body, RESULT_INKS[item.outcome], box.x + 4, y + 2);
    const right = box.x + box.w - 4;
    const when = fold(item.when);
    kit.textRight(ctx, when, FONT.list, INK.grey, right, y + 4);
    const headRoom = right - kit.measure(when, FONT.list) - 8 - (box.x + 74);
    kit.text(ctx, kit.fit(fold(`${item.place} - ${item.arena}`), headRoom, FONT.body), FONT.body, hovered ? INK.red : INK.normal, box.x + 74, y + 2);
    const extras = item.chips.length > 0 ? ` - ${item.chips.join(' - ')}` : '';
    const best = item.bests.length > 0 ? '*Best*' : '';
    const lineRoom = right - (best ? kit.measure(best, FONT.list) + 8 : 0) - (box.x + 4);
    kit.text(ctx, kit.fit(fold(`${item.stats.join(', ')}${extras}`), lineRoom, FONT.list), FONT.list, INK.grey, box.x + 4, y + 19);
    if (best) kit.textRight(ctx, best, FONT.list, INK.red, right, y + 19);
  }

  /**
   * @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage
   * @param {import('../../community/chronicle-state.js').ChronicleDetail} detail
   */
  #board(ctx, stage, detail) {
    const kit = this.kit;
    const item = detail.item;
    const board = detail.board;
    if (!board) {
      kit.textCentred(ctx, fold(item.arena), FONT.title, INK.normal, 320, 20);
      kit.textCentred(ctx, fold(detail.error || 'Loading the scoreboard...'), FONT.body, detail.error ? INK.red : INK.grey, 320, 72);
    } else {
      const myTeam = item.entry.team ?? 0;
      const winnerInk = board.winnerTeam > 0 ? classicTeamColour(board.winnerTeam, board.winnerTeam === myTeam) ?? TEAM_INKS[board.winnerTeam] : INK.normal;
      kit.textCentred(ctx, fold(board.title), FONT.title, winnerInk, 320, 20);
      kit.textCentred(ctx, fold(`${item.arena} - match ${item.entry.match} - ${item.when}`), FONT.body, INK.blue, 320, 40);
      kit.textCentred(ctx, kit.fit(fold(board.subtitle), 560, FONT.body), FONT.body, INK.grey, 320, 58);
      kit.textCentred(ctx, kit.fit(fold(`You: ${item.result}, ${item.place} - ${item.stats.join(', ')}`), 560, FONT.body), FONT.body, INK.normal, 320, 72);
      for (const [label, x] of COLUMNS) kit.text(ctx, label, FONT.body, INK.blue, Number(x), BOARD.headY);
      const rows = this.boardPager.list(board.rows, BOARD.perPage);
      rows.forEach((row, at) => {
        const y = BOARD.rowY + at * BOARD.step;
        let ink = row.mine ? INK.red : row.bot ? INK.grey : INK.normal;
        if (!row.mine && !row.bot && !board.ffa) ink = classicTeamColour(row.team, row.team === myTeam) ?? TEAM_INKS[row.team] ?? INK.normal;
        const cells = [
          String(row.rank), kit.fit(fold(`${row.name}${row.bot ? ' (bot)' : ''}`), 104, FONT.title),
          kit.fit(row.arch ? '[ARCH MAGUS]' : fold(row.className), 76, FONT.title), board.ffa ? '-' : fold(row.teamText),
          String(row.score), String(row.kills), String(row.deaths), String(row.raises), grouped(row.damage),
        ];
        cells.forEach((cell, column) => kit.text(ctx, cell, FONT.title, ink, Number(COLUMNS[column][1]), y));
      });
      const teams = board.teams.map((team) => `${team.name} (${team.players}): ${team.kills} kills, ${team.raises} raises`).join('   ');
      kit.textCentred(ctx, kit.fit(fold(teams), 560, FONT.list), FONT.list, INK.normal, 320, 368);
      if (board.shrines.length > 0) kit.textCentred(ctx, kit.fit(fold(board.shrines.join('   ')), 560, FONT.list), FONT.list, INK.grey, 320, 381);
      const first = this.boardPager.page * BOARD.perPage;
      this.boardPager.drawBar(ctx, stage, kit, { x: 320, y: 412, id: 'chronicle-board', label: `Ranks ${first + 1}-${first + rows.length} of ${board.rows.length}` });
    }
    const backW = kit.measure('Back', FONT.title);
    kit.text(ctx, 'Back', FONT.title, INK.red, 40, 436);
    stage.region({ id: 'chronicle-back', rect: { x: 40, y: 433, w: backW, h: 18 }, onClick: () => this.back() });
    kit.text(ctx, 'PgUp/PgDn pages, Esc back', FONT.list, INK.grey, 40 + backW + 16, 438);
    drawOwnControl(ctx, stage, kit, 'window-close', { onClick: () => this.close() });
  }
}
