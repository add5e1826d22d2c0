import { OneTimer, pageClock } from '../../hud/one-timer.js';
import { messageOf } from '../../community/latest-request.js';
import {
  carriedTag, dailyResetLine, nextQuestsLine, questRows, questsOn, rankLadder, remindersOn, rerollReason, seasonBoardView, seasonLine,
  seasonSubtitle, titleChoices,
} from '../../community/rules/quests.js';
import { RerollConfirm, REROLL_LAPSE_MS } from '../../community/rules/reroll-confirm.js';
import { grouped } from '../../menus/rules/levels.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { foldingWith } from '../fold-classic-text.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { keyOf, paintPanel } from './panel-frame.js';
import { QuestsPad } from './quests-pad.js';
import { RankRewards, lookName, skinName } from './rank-rewards.js';

/**
 * The Classic quests panel: today's and this week's quests with rerolls and the reminder
 * switch, the season's ranks and titles, and the season board.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {import('../../community/rules/quests.js').QuestRow} QuestRow
 * @typedef {import('../../community/quests-dialog.js').QuestsClient} QuestsClient
 */

const TABS = Object.freeze([['quests', 'Quests', 'quests-quests'], ['ranks', 'Ranks', 'quests-ranks'], ['board', 'Board', 'quests-board']]);
const LIST = { x: 36, y: 96, w: 568, bottom: 424 };
const REMINDER_Y = 412;
const ROW_LEAST = 24;
const ROW_MOST = 34;
const HEADING = 20;
const LAPSE_MS = REROLL_LAPSE_MS + 20;
const BOX = { x: 150, y: 188, w: 340, h: 88 };
/** The quests panel's folding: dashes and the middle dot become "-", other non-ASCII goes. */
export const foldQuestText = foldingWith(new Map([['\u2013', '-'], ['\u2014', '-'], ['\u00b7', '-']]));

/**
 * Which rows of a list fit a height: the first row moved so that the selected one shows.
 * @param {number[]} heights of the rows in order
 * @param {number} first the first row shown so far
 * @param {number} selected the row that must show
 * @param {number} room
 * @returns {{ first: number, end: number }} rows first to end - 1 fit
 */
export function visibleRows(heights, first, selected, room) {
  let start = Math.max(0, Math.min(first, heights.length - 1));
  if (selected < start) start = Math.max(0, selected);
  const used = (from, to) => heights.slice(from, to + 1).reduce((sum, h) => sum + h, 0);
  while (start < selected && used(start, selected) > room) start += 1;
  let end = start;
  let total = 0;
  while (end < heights.length && (end === start || total + heights[end] <= room)) total += heights[end++];
  return { first: start, end };
}

export class ClassicQuestsPanel {
  open = false;
  tab = 'quests';
  selected = 0;
  first = 0;
  status = '';
  bad = false;
  /** @type {any} */
  view = null;
  /** @type {any} */
  board = null;
  boardStatus = '';

  /**
   * @param {ClassicKit} kit
   * @param {ClassicStage} stage
   * @param {QuestsClient} client
   * @param {import('../../hud/one-timer.js').TimerClock} [clock]
   * @param {import('./rank-rewards.js').RewardArt} [art] the game's files and the richer art for the rank rewards' pictures
   */
  constructor(kit, stage, client, clock = pageClock, art = {}) {
    this.kit = kit;
    this.rewards = new RankRewards(kit, stage, { clock, ...art });
    this.stage = stage;
    this.client = client;
    this.clock = clock;
    this.confirm = new RerollConfirm();
    this.lapse = new OneTimer(clock);
    this.boardNumber = 0;
    this.padState = new QuestsPad();
    /** @type {() => void} */
    this.stopListening = () => {};
  }

  /** @param {string} [tab] */
  show(tab = 'quests') {
    this.open = true;
    this.tab = TABS.some(([id]) => id === tab) ? tab : 'quests';
    this.selected = 0;
    this.first = 0;
    this.view = this.client.quests ?? null;
    this.status = this.view ? '' : 'Loading...';
    this.bad = false;
    this.kit.preload([TEXTURES.blank]).then(() => this.stage.invalidate(), () => {});
    this.stopListening();
    this.stopListening = this.client.onQuests((state) => {
      if (!this.open) return;
      this.view = state;
      this.stage.invalidate();
    });
    this.#ask(this.client.questState());
    if (this.tab === 'board') this.#loadBoard();
    this.stage.invalidate();
  }

  close() {
    if (!this.open) return;
    this.open = false;
    this.#disarm();
    this.rewards.stop();
    this.stopListening();
    this.boardNumber += 1;
    this.stage.invalidate();
  }

  dispose() {
    this.close();
    this.rewards.dispose();
  }

  /** @param {Promise<any>} sent */
  #ask(sent) {
    sent.then((state) => {
      if (!this.open) return;
      if (state && typeof state === 'object') this.view = state;
      this.status = '';
      this.bad = false;
      this.stage.invalidate();
    }, (error) => {
      if (!this.open) return;
      this.status = error instanceof Error && error.name === 'Refused' ? error.message : `Quests are unavailable: ${messageOf(error)}`;
      this.bad = true;
      this.stage.invalidate();
    });
  }

  #loadBoard() {
    const number = ++this.boardNumber;
    this.board = null;
    this.boardStatus = 'Loading...';
    this.client.seasonBoard().then((board) => {
      if (number !== this.boardNumber) return;
      this.board = board;
      this.boardStatus = '';
      this.stage.invalidate();
    }, (error) => {
      if (number !== this.boardNumber) return;
      this.boardStatus = `The board is unavailable: ${messageOf(error)}`;
      this.stage.invalidate();
    });
  }

  /** The quests in their order on the page: dailies, carried, weeklies. */
  #quests() {
    if (!this.view) return { dailies: [], carried: [], weeklies: [], all: /** @type {QuestRow[]} */ ([]) };
    const rows = questRows(this.view, this.client.questCarry);
    return { ...rows, all: [...rows.dailies, ...rows.carried, ...rows.weeklies] };
  }

  #rowsOfTab() {
    if (this.tab === 'quests') return this.#quests().all.length;
    if (this.tab === 'ranks') return this.view ? titleChoices(this.view).length : 0;
    return 0;
  }

  #disarm() {
    this.lapse.cancel();
    return this.confirm.disarm();
  }

  /** @param {QuestRow | undefined} row */
  arm(row) {
    if (!row || !this.confirm.arm(row, this.clock.now())) return;
    this.lapse.start(LAPSE_MS, () => {
      this.confirm.disarm();
      this.stage.invalidate();
    });
  }

  #pressConfirm() {
    const index = this.confirm.press(this.clock.now());
    if (!this.confirm.armed) this.lapse.cancel();
    if (index !== null) this.#ask(this.client.questReroll(index));
  }

  /** @param {string} id */
  #choose(id) {
    this.#disarm();
    this.tab = id;
    this.selected = 0;
    this.first = 0;
    if (id === 'board') this.#loadBoard();
  }

  #switchReminders() {
    if (this.view) this.#ask(this.client.questReminders(!remindersOn(this.view)));
  }

  /** @param {number} at */
  #chooseTitle(at) {
    const choice = this.view ? titleChoices(this.view)[at] : null;
    if (choice) this.#ask(this.client.questTitle(choice.value));
  }

  /** @param {KeyboardEvent} event @returns {boolean} */
  key(event) {
    if (!this.open) return false;
    const key = keyOf(event);
    event.preventDefault();
    if (this.confirm.isArmed(this.clock.now())) {
      const outcome = this.confirm.key(key, 'classic', this.clock.now());
      if (!this.confirm.armed) this.lapse.cancel();
      if (outcome.reroll !== null) this.#ask(this.client.questReroll(outcome.reroll));
      this.stage.invalidate();
      if (!outcome.further) return true;
    }
    const at = TABS.findIndex(([id]) => id === this.tab);
    if (key === 'Escape' || key === 'q' || key === 'Q') this.close();
    else if (key >= '1' && key <= '3') this.#choose(TABS[Number(key) - 1][0]);
    else if (key === 'ArrowRight' || (key === 'Tab' && !event.shiftKey)) this.#choose(TABS[(at + 1) % TABS.length][0]);
    else if (key === 'ArrowLeft' || (key === 'Tab' && event.shiftKey)) this.#choose(TABS[(at + TABS.length - 1) % TABS.length][0]);
    else if (key === 'ArrowDown' || key === 'ArrowUp') this.selected = Math.max(0, Math.min(this.#rowsOfTab() - 1, this.selected + (key === 'ArrowDown' ? 1 : -1)));
    else if (this.tab === 'quests' && (key === 'r' || key === 'R' || key === 'Enter')) this.arm(this.#quests().all[this.selected]);
    else if (this.tab === 'quests' && (key === 'm' || key === 'M')) this.#switchReminders();
    else if (this.tab === 'ranks' && key === 'Enter') this.#chooseTitle(this.selected);
    this.stage.invalidate();
    return true;
  }

  /**
   * A gamepad reading, as the keys it stands for; while closed, Y opens the panel.
   * @param {import('./quests-pad.js').PadState | null} pad
   */
  pad(pad) {
    const keys = this.padState.keys(pad);
    if (!this.open) {
      if (keys.includes('r')) this.show(this.tab);
      return;
    }
    for (const key of keys) this.key(/** @type {KeyboardEvent} */ (/** @type {unknown} */ ({ key, code: '', shiftKey: false, preventDefault() {} })));
  }

  /** @param {number} delta @returns {boolean} */
  wheel(delta) {
    if (!this.open) return false;
    this.#disarm();
    if (delta !== 0) this.selected = Math.max(0, Math.min(this.#rowsOfTab() - 1, this.selected + Math.sign(delta)));
    this.stage.invalidate();
    return true;
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  draw(ctx, stage) {
    if (!this.open) return;
    paintPanel(ctx, stage, this.kit, 'quests-modal', () => this.#content(ctx, stage));
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #content(ctx, stage) {
    const kit = this.kit;
    const now = Math.floor(this.clock.now() / 1000);
    kit.textCentred(ctx, 'Quests', FONT.title, INK.normal, 320, 20);
    if (this.view) {
      kit.textCentred(ctx, foldQuestText(seasonSubtitle(this.view, now)), FONT.body, INK.blue, 320, 40);
      const line = seasonLine(this.view);
      const title = this.view.title ? ` - title: ${this.view.title}` : '';
      kit.textCentred(ctx, kit.fit(foldQuestText(`${line.rank}${title}${line.next ? ` - ${line.next}` : ''}`), 580, FONT.list), FONT.list, INK.grey, 320, 56);
    }
    this.#tabs(ctx, stage);
    let top = LIST.y;
    if (this.status) {
      kit.textCentred(ctx, foldQuestText(this.status), FONT.body, this.bad ? INK.red : INK.grey, 320, 100);
      top += 18;
    }
    if (this.tab === 'quests') this.#questsPage(ctx, stage, top, now);
    else if (this.tab === 'ranks') this.#ranksPage(ctx, stage, top);
    else this.#boardPage(ctx, top);
    kit.text(ctx, this.#keysLine(), FONT.list, INK.grey, 40, 438);
    drawOwnControl(ctx, stage, kit, 'window-close', { onClick: () => this.close() });
    if (this.confirm.isArmed(this.clock.now())) this.#rerollBox(ctx, stage);
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #tabs(ctx, stage) {
    for (const [id, , control] of TABS) {
      drawOwnControl(ctx, stage, this.kit, control, { active: id === this.tab, onClick: () => { this.#choose(id); stage.invalidate(); } });
    }
  }

  #keysLine() {
    if (this.tab === 'quests') {
      if (this.confirm.armed) return 'Keys: Left/Right Cancel/Confirm, Enter press, Esc cancel';
      if (this.#quests().all.some((row) => row.canReroll)) return 'Keys: Left/Right pages, Up/Down pick, Enter reroll, M reminders, Esc close';
      return 'Keys: Left/Right pages, Up/Down pick, M reminders, Esc close';
    }
    if (this.tab === 'ranks') return 'Keys: Left/Right pages, Up/Down pick, Enter show the title, Esc close';
    return 'Keys: Left/Right pages, Esc close';
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage @param {number} top @param {number} now */
  #questsPage(ctx, stage, top, now) {
    const kit = this.kit;
    const view = this.view;
    if (!view) return;
    if (!questsOn(view)) {
      kit.textCentred(ctx, 'Quests are switched off for now.', FONT.body, INK.grey, 320, top + 20);
      return;
    }
    let y = top;
    const reset = dailyResetLine(view, now);
    if (reset) {
      kit.textCentred(ctx, foldQuestText(reset), FONT.title, INK.red, 320, y);
      y += 20;
    }
    const rows = this.#quests();
    const sections = [
      { heading: 'Today', right: view.rerolls > 0 ? `${view.rerolls} ${view.rerolls === 1 ? 'reroll' : 'rerolls'} left` : '', rows: rows.dailies, gap: 0 },
      { heading: 'From yesterday', right: 'one more day - no reroll', rows: rows.carried, gap: 6 },
      { heading: 'This week', right: nextQuestsLine('New weeklies', view.weeklyResetAt, now), rows: rows.weeklies, gap: 0 },
    ].filter((section) => section.rows.length > 0 || section.heading === 'Today');
    const count = Math.max(1, rows.all.length);
    const space = REMINDER_Y - y - 30 - HEADING - 26 * (sections.length - 1);
    const rowH = Math.max(ROW_LEAST, Math.min(ROW_MOST, Math.floor(space / count)));
    /** @type {{ h: number, draw: (y: number) => void, quest?: number }[]} */
    const items = [];
    let position = 0;
    for (const [at, section] of sections.entries()) {
      items.push({ h: HEADING + (at > 0 ? 6 + section.gap : 0), draw: (hy) => this.#heading(ctx, section.heading, section.right, hy + (at > 0 ? 6 + section.gap : 0)) });
      for (const row of section.rows) {
        const index = position++;
        items.push({ h: rowH, quest: index, draw: (ry) => this.#questRow(ctx, stage, row, index, ry, rowH, now) });
      }
    }
    const selectedItem = Math.max(0, items.findIndex((item) => item.quest === this.selected));
    const window = visibleRows(items.map((item) => item.h), this.first, selectedItem, REMINDER_Y - 4 - y);
    this.first = window.first;
    if (window.first > 0) kit.textRight(ctx, '*More above*', FONT.small, INK.grey, 600, y - 10);
    for (const item of items.slice(window.first, window.end)) {
      item.draw(y);
      y += item.h;
    }
    if (window.end < items.length) kit.textRight(ctx, '*More below*', FONT.small, INK.grey, 600, REMINDER_Y - 12);
    const on = remindersOn(view);
    const reminder = `[${on ? 'x' : ' '}] Remind me before the daily reset (M)`;
    kit.text(ctx, reminder, FONT.list, on ? INK.blue : INK.grey, 40, REMINDER_Y);
    stage.region({ id: 'quest-reminders', rect: { x: 40, y: REMINDER_Y - 2, w: kit.measure(reminder, FONT.list), h: 14 }, onClick: () => { this.#switchReminders(); stage.invalidate(); } });
    kit.textRight(ctx, 'A started daily carries over one more day.', FONT.list, INK.grey, 600, REMINDER_Y);
  }

  /** @param {CanvasRenderingContext2D} ctx @param {string} heading @param {string} right @param {number} y */
  #heading(ctx, heading, right, y) {
    const kit = this.kit;
    kit.text(ctx, heading, FONT.title, INK.blue, LIST.x, y);
    if (right) kit.textRight(ctx, foldQuestText(right), FONT.list, INK.grey, LIST.x + LIST.w, y + 3);
    ctx.save();
    ctx.fillStyle = kit.colours.tipBorder;
    ctx.fillRect(LIST.x, y + 17, LIST.w, 1);
    ctx.restore();
  }

  /**
   * @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage @param {QuestRow} row
   * @param {number} index @param {number} y @param {number} h @param {number} now
   */
  #questRow(ctx, stage, row, index, y, h, now) {
    const kit = this.kit;
    const right = LIST.x + LIST.w;
    if (index === this.selected) {
      ctx.save();
      ctx.fillStyle = kit.colours.select;
      ctx.fillRect(LIST.x, y, LIST.w, h - 2);
      ctx.restore();
    }
    stage.region({
      id: `quest-${index}`, rect: { x: LIST.x, y, w: LIST.w - 200, h: h - 2 },
      onClick: () => {
        this.selected = index;
        if (this.confirm.armed && this.confirm.armed.index !== row.index) this.#disarm();
        stage.invalidate();
      },
    });
    kit.text(ctx, foldQuestText(`${row.label}  (+${row.points})`), FONT.body, row.done ? INK.green : INK.normal, LIST.x + 4, y + 2);
    const limited = row.className ? `${row.className} only` : '';
    const note = row.carried ? `${limited ? `${limited} - ` : ''}${carriedTag(this.view.resetAt, now)}` : limited;
    if (note) {
      const ink = row.carried ? INK.red : INK.grey;
      if (h < ROW_MOST) kit.textRight(ctx, foldQuestText(note), FONT.list, ink, right - 196, y + 4);
      else kit.text(ctx, foldQuestText(note), FONT.list, ink, LIST.x + 4, y + 18);
    }
    if (row.done) {
      kit.textRight(ctx, row.manual ? 'Done (admin)' : 'Done', FONT.body, INK.green, right - 4, y + 2);
      return;
    }
    const barX = right - 124;
    ctx.save();
    ctx.strokeStyle = kit.colours.tipBorder;
    ctx.strokeRect(barX + 0.5, y + 3.5, 119, 7);
    ctx.fillStyle = kit.colours.featBar;
    ctx.fillRect(barX + 1, y + 4, Math.round(118 * row.progress), 6);
    ctx.restore();
    kit.textRight(ctx, `${grouped(row.value)} / ${grouped(row.target)}`, FONT.small, INK.normal, right - 4, y + 12);
    if (row.canReroll) {
      const x = right - 190;
      kit.text(ctx, 'Reroll', FONT.list, INK.blue, x, y + 4);
      stage.region({ id: `quest-reroll-${index}`, rect: { x: x - 2, y: y + 2, w: kit.measure('Reroll', FONT.list) + 4, h: 14 }, onClick: () => { this.selected = index; this.arm(row); stage.invalidate(); } });
    }
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #rerollBox(ctx, stage) {
    const kit = this.kit;
    const armed = /** @type {NonNullable<RerollConfirm['armed']>} */ (this.confirm.armed);
    stage.region({ id: 'reroll-outside', rect: { x: 0, y: 0, w: 640, h: 480 }, onClick: () => { this.#disarm(); stage.invalidate(); } });
    stage.region({ id: 'reroll-box', rect: BOX, onClick: () => {} });
    kit.blit(ctx, TEXTURES.blank, 110, 80, BOX.w, BOX.h, BOX.x, BOX.y);
    ctx.save();
    ctx.strokeStyle = '#5a3d18';
    ctx.strokeRect(BOX.x + 0.5, BOX.y + 0.5, BOX.w - 1, BOX.h - 1);
    ctx.restore();
    const lines = kit.wrap(foldQuestText(`Reroll ${armed.label}?`), BOX.w - 20, FONT.title).slice(0, 2);
    lines.forEach((line, at) => kit.textCentred(ctx, line, FONT.title, INK.red, BOX.x + BOX.w / 2, BOX.y + 8 + at * 16));
    const reason = `${rerollReason({ free: armed.free })}.`;
    kit.textCentred(ctx, kit.fit(reason, BOX.w - 12, FONT.list), FONT.list, INK.normal, BOX.x + BOX.w / 2, BOX.y + 8 + lines.length * 16 + 2);
    const middle = BOX.x + BOX.w / 2;
    const buttonY = BOX.y + BOX.h - 28;
    for (const [name, label, ink, dx] of /** @type {const} */ ([['cancel', 'Cancel', INK.normal, -70], ['confirm', 'Confirm', INK.red, 70]])) {
      const w = kit.measure(label, FONT.title) + 16;
      const rect = { x: middle + dx - w / 2, y: buttonY - 3, w, h: 20 };
      if (this.confirm.focus === name) {
        ctx.save();
        ctx.fillStyle = kit.colours.select;
        ctx.fillRect(rect.x, rect.y, rect.w, rect.h);
        ctx.strokeStyle = kit.colours.tipBorder;
        ctx.strokeRect(rect.x + 0.5, rect.y + 0.5, rect.w - 1, rect.h - 1);
        ctx.restore();
      }
      kit.textCentred(ctx, label, FONT.title, ink, middle + dx, buttonY);
      stage.region({ id: `reroll-${name}`, rect, onClick: () => {
        this.confirm.focus = name;
        this.#pressConfirm();
        stage.invalidate();
      } });
    }
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage @param {number} top */
  #ranksPage(ctx, stage, top) {
    const kit = this.kit;
    const view = this.view;
    if (!view) return;
    kit.text(ctx, 'Title under your name', FONT.title, INK.blue, LIST.x, top);
    titleChoices(view).forEach((choice, at) => {
      const y = top + 20 + at * 16;
      if (y > LIST.bottom - 30) return;
      if (at === this.selected) {
        ctx.save();
        ctx.fillStyle = kit.colours.select;
        ctx.fillRect(LIST.x, y - 2, 270, 16);
        ctx.restore();
      }
      kit.text(ctx, kit.fit(foldQuestText(`${choice.chosen ? '* ' : '  '}${choice.label}`), 268, FONT.list), FONT.list, choice.chosen ? INK.red : INK.normal, LIST.x + 2, y);
      stage.region({ id: `quest-title-${at}`, rect: { x: LIST.x, y: y - 2, w: 270, h: 16 }, onClick: () => { this.selected = at; this.#chooseTitle(at); stage.invalidate(); } });
    });
    kit.text(ctx, 'Ranks this season', FONT.title, INK.blue, 336, top);
    const ladder = rankLadder(view, lookName, skinName);
    let below = top + 20;
    ladder.forEach((rank, at) => {
      const y = top + 20 + at * 15;
      if (y > LIST.bottom - 14) return;
      below = y + 15;
      const rewards = [...rank.looks.map((look) => look.name), ...rank.skins.map((skin) => `${skin.name} (skin)`)];
      const text = `R${rank.rank}  ${rank.title}${rewards.length ? ` + ${rewards.join(', ')}` : ''}`;
      kit.text(ctx, kit.fit(foldQuestText(text), 200, FONT.list), FONT.list, rank.reached ? INK.normal : INK.grey, 336, y);
      kit.textRight(ctx, `${rank.points}${rank.unlocked ? ' *' : ''}`, FONT.list, rank.reached ? INK.blue : INK.grey, 600, y);
    });
    this.rewards.draw(ctx, ladder, 336, below + 4, LIST.bottom - 14);
    kit.text(ctx, 'Titles are cosmetic. * unlocked: yours in later seasons too.', FONT.list, INK.grey, LIST.x, LIST.bottom - 10);
  }

  /** @param {CanvasRenderingContext2D} ctx @param {number} top */
  #boardPage(ctx, top) {
    const kit = this.kit;
    if (!this.board) {
      kit.textCentred(ctx, foldQuestText(this.boardStatus), FONT.body, this.boardStatus.startsWith('The board') ? INK.red : INK.grey, 320, top + 20);
      return;
    }
    const view = seasonBoardView(this.board);
    const heading = (this.board.flags & 1) !== 0 ? `${this.board.season} - ${this.board.total} with points` : 'No season is running';
    kit.text(ctx, foldQuestText(heading), FONT.title, INK.blue, LIST.x, top);
    if (view.rows.length === 0) {
      kit.text(ctx, 'Nobody has points yet this season.', FONT.list, INK.grey, LIST.x, top + 22);
      return;
    }
    view.rows.forEach((row, at) => {
      const y = top + 22 + at * 14;
      if (y > LIST.bottom - 14) return;
      const ink = row.mine ? INK.blue : INK.normal;
      kit.text(ctx, `${row.place}.`, FONT.list, ink, LIST.x, y);
      kit.text(ctx, foldQuestText(row.name), FONT.list, ink, LIST.x + 40, y);
      kit.text(ctx, row.rank, FONT.list, ink, LIST.x + 170, y);
      kit.text(ctx, kit.fit(foldQuestText(row.title), 200, FONT.list), FONT.list, row.mine ? INK.blue : INK.grey, LIST.x + 220, y);
      kit.textRight(ctx, row.points, FONT.list, ink, LIST.x + LIST.w, y);
    });
  }
}
