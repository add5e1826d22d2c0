import { messageOf } from '../../community/latest-request.js';
import { LatestRequest } from '../../community/latest-request.js';
import { FEAT_TABS, allByCategory, earnedList, featRows, nextList, ownerIsArchMagus, shareCardLine } from '../../community/rules/feats.js';
import { joinTeamByte } from '../../community/rules/join-card.js';
import { className } from '../../menus/rules/classes.js';
import { grouped } from '../../menus/rules/levels.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { foldClassicText as fold } from '../fold-classic-text.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { keyOf, paintPanel } from './panel-frame.js';

/**
 * The Classic feats panel: a character's feats in the tabs "Earned", "Next" and "All", and
 * for another player the join card.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {import('../../community/rules/feats.js').FeatRow} FeatRow
 * @typedef {import('../../community/rules/join-card.js').JoinCard} JoinCard
 * @typedef {import('../../community/rules/join-card.js').JoinChoice} JoinChoice
 * @typedef {{ view: () => JoinCard, join: (choice: JoinChoice, teamByte: number) => void }} JoinSource
 * @typedef {{ heading: string } | { feat: FeatRow }} PanelRow
 */

const LIST = { x: 36, y: 96, w: 568, h: 328 };
const HEADING_H = 18;
const FEAT_H = 34;
const DAY_S = 86400;
const TABS = Object.freeze([['earned', 'Earned', 'feats-earned'], ['next', 'Next', 'feats-next'], ['all', 'All', 'feats-all']]);
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** @param {number} at Unix seconds */
function dayMonthYear(at) {
  const date = new Date(at * 1000);
  return `${date.getDate()} ${MONTHS[date.getMonth()]} ${date.getFullYear()}`;
}

/** @param {PanelRow} row */
const rowHeight = (row) => ('heading' in row ? HEADING_H : FEAT_H);

/**
 * The rows of a tab.
 * @param {FeatRow[]} rows
 * @param {string} tab
 * @returns {PanelRow[]}
 */
export function panelRows(rows, tab) {
  if (tab === 'all') return allByCategory(rows).flatMap((group) => [{ heading: `${group.label} (${group.earned}/${group.count})` }, ...group.rows.map((feat) => ({ feat }))]);
  return (tab === 'next' ? nextList(rows) : earnedList(rows)).map((feat) => ({ feat }));
}

/**
 * The furthest scroll from which the rest fits.
 * @param {PanelRow[]} rows @param {number} room
 */
export function lastScroll(rows, room) {
  let used = 0;
  for (let at = rows.length - 1; at >= 0; at--) {
    used += rowHeight(rows[at]);
    if (used > room) return Math.min(rows.length - 1, at + 1);
  }
  return 0;
}

export class ClassicFeatsPanel {
  open = false;
  tab = 'earned';
  scroll = 0;
  choosing = false;
  status = '';
  bad = false;
  /** @type {any} */
  answer = null;
  /** @type {FeatRow[]} */
  rows = [];
  /** @type {number | string} */
  whose = 0;
  /** @type {JoinSource | null} */
  joinSource = null;
  /** @type {any} */
  card = null;

  /**
   * @param {ClassicKit} kit
   * @param {ClassicStage} stage
   * @param {import('../feat-icons.js').FeatIcons | null} icons
   * @param {{ feats: (whose: number | string) => Promise<any>, accountCard?: (name: string) => Promise<any> }} client
   * @param {() => number} [now] Unix seconds
   */
  constructor(kit, stage, icons, client, now = () => Math.floor(Date.now() / 1000)) {
    this.kit = kit;
    this.stage = stage;
    this.icons = icons;
    this.client = client;
    this.now = now;
    this.request = new LatestRequest();
    this.stopIcons = icons?.onReady(() => { if (this.open) stage.invalidate(); }) ?? (() => {});
  }

  /**
   * @param {number | string} whose a slot or a player name
   * @param {string} [tab]
   * @param {JoinSource | null} [joinSource] only for a player name
   */
  show(whose, tab = 'earned', joinSource = null) {
    this.open = true;
    this.whose = whose;
    this.tab = FEAT_TABS.includes(tab) ? tab : 'earned';
    this.joinSource = typeof whose === 'string' ? joinSource : null;
    this.choosing = false;
    this.scroll = 0;
    this.answer = null;
    this.rows = [];
    this.card = null;
    this.status = 'Loading...';
    this.bad = false;
    this.kit.preload([TEXTURES.blank]).then(() => this.stage.invalidate(), () => {});
    const number = this.request.next();
    if (typeof whose === 'string' && this.client.accountCard) {
      this.client.accountCard(whose).then((card) => {
        if (!this.request.isLatest(number)) return;
        this.card = card;
        this.stage.invalidate();
      }, () => {});
    }
    this.client.feats(whose).then((answer) => {
      if (!this.request.isLatest(number)) return;
      this.answer = answer;
      this.rows = featRows(answer);
      this.status = '';
      if (this.tab === 'earned' && !this.rows.some((row) => row.earned)) this.tab = 'next';
      this.stage.invalidate();
    }, (error) => {
      if (!this.request.isLatest(number)) return;
      this.status = error instanceof Error && error.name === 'Refused' ? error.message : `The Feats could not be loaded: ${messageOf(error)}`;
      this.bad = true;
      this.stage.invalidate();
    });
    this.stage.invalidate();
  }

  close() {
    if (!this.open) return;
    this.open = false;
    this.choosing = false;
    this.request.next();
    this.stage.invalidate();
  }

  dispose() {
    this.close();
    this.stopIcons();
  }

  #shown() {
    return panelRows(this.rows, this.tab);
  }

  /** @param {number} to */
  #scrollTo(to) {
    const rows = this.#shown();
    this.scroll = Math.max(0, Math.min(lastScroll(rows, LIST.h), to));
  }

  /** @param {string} id */
  #choose(id) {
    this.tab = id;
    this.scroll = 0;
  }

  #visibleCount() {
    const rows = this.#shown();
    let used = 0;
    let count = 0;
    for (const row of rows.slice(this.scroll)) {
      if (count > 0 && used + rowHeight(row) > LIST.h) break;
      used += rowHeight(row);
      count += 1;
    }
    return count;
  }

  /** @param {JoinChoice} choice */
  #join(choice) {
    const source = this.joinSource;
    this.close();
    source?.join(choice, joinTeamByte(choice));
  }

  /** @param {KeyboardEvent} event @returns {boolean} */
  key(event) {
    if (!this.open) return false;
    event.preventDefault();
    const key = keyOf(event);
    const card = this.joinSource?.view() ?? null;
    if (this.choosing && (!card || !card.join || card.reason)) this.choosing = false;
    if (card && this.choosing) {
      const byKey = card.choices.find((choice) => (key === 'Enter' ? choice.isDefault : choice.key.toLowerCase() === key.toLowerCase() && choice.key !== 'Enter'));
      if (key === 'Escape') this.choosing = false;
      else if (byKey) this.#join(byKey);
      this.stage.invalidate();
      return true;
    }
    if (card && (key === 'j' || key === 'J')) {
      if (card.join && !card.reason) {
        if (card.choices.length === 1 && card.choices[0].id === 'join') this.#join(card.choices[0]);
        else this.choosing = true;
      }
      this.stage.invalidate();
      return true;
    }
    const at = FEAT_TABS.indexOf(this.tab);
    const digit = event.code?.startsWith('Numpad') ? event.code.slice(6) : key;
    if (key === 'Escape' || key === 'f' || key === 'F') this.close();
    else if (digit >= '1' && digit <= '3' && digit.length === 1) this.#choose(FEAT_TABS[Number(digit) - 1]);
    else if (key === 'ArrowRight' || (key === 'Tab' && !event.shiftKey)) this.#choose(FEAT_TABS[(at + 1) % FEAT_TABS.length]);
    else if (key === 'ArrowLeft' || (key === 'Tab' && event.shiftKey)) this.#choose(FEAT_TABS[(at + FEAT_TABS.length - 1) % FEAT_TABS.length]);
    else if (key === 'ArrowDown') this.#scrollTo(this.scroll + 1);
    else if (key === 'ArrowUp') this.#scrollTo(this.scroll - 1);
    else if (key === 'PageDown' || key === ' ') this.#scrollTo(this.scroll + Math.max(1, this.#visibleCount() - 1));
    else if (key === 'PageUp') this.#scrollTo(this.scroll - Math.max(1, this.#visibleCount() - 1));
    else if (key === 'Home') this.#scrollTo(0);
    else if (key === 'End') this.#scrollTo(Infinity);
    this.stage.invalidate();
    return true;
  }

  /** @param {number} delta @returns {boolean} */
  wheel(delta) {
    if (!this.open) return false;
    if (delta !== 0) this.#scrollTo(this.scroll + 2 * Math.sign(delta));
    this.stage.invalidate();
    return true;
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  draw(ctx, stage) {
    if (!this.open) return;
    paintPanel(ctx, stage, this.kit, 'feats-modal', () => this.#content(ctx, stage));
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #content(ctx, stage) {
    const kit = this.kit;
    const answer = this.answer;
    const asked = typeof this.whose === 'string' ? this.whose : '';
    kit.textCentred(ctx, fold(`Feats of ${answer?.name || asked || '...'}`), FONT.title, INK.normal, 320, 20);
    const own = this.rows.filter((row) => !row.account);
    if (answer) {
      const arch = ownerIsArchMagus(answer);
      const mark = !arch && answer.ascension > 0 ? ` *${answer.ascension}` : '';
      const lead = `Level ${answer.level}${mark} ${className(answer.class)} - `;
      if (arch) kit.textCentred(ctx, fold(`${lead}an Arch Magus earns no Feats`), FONT.body, INK.grey, 320, 40);
      else kit.textCentred(ctx, fold(`${lead}${own.filter((row) => row.earned).length} of ${own.filter((row) => !row.off || row.earned).length} Feats`), FONT.body, INK.blue, 320, 40);
      if ((answer.flags & 1) !== 0 && answer.accountTotal > 0) {
        kit.textCentred(ctx, `Your account: ${answer.accountEarned} of ${answer.accountTotal} different Feats earned`, FONT.list, INK.grey, 320, 56);
      }
    }
    if (this.joinSource) this.#joinCard(ctx, stage, this.joinSource.view());
    this.#tabs(ctx, stage);
    this.#list(ctx, stage);
    this.#footer(ctx, stage);
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage @param {JoinCard} card */
  #joinCard(ctx, stage, card) {
    const kit = this.kit;
    const y = 56;
    if (this.choosing && (!card.join || card.reason)) this.choosing = false;
    if (!this.choosing) {
      let right = '';
      if (card.join) right = card.reason ? `Join: ${card.reason}` : 'Join (J)';
      const rightW = right ? kit.measure(fold(right), FONT.list) + 12 : 0;
      kit.text(ctx, kit.fit(fold(card.where), 560 - rightW, FONT.list), FONT.list, INK.blue, 40, y);
      if (right) {
        kit.textRight(ctx, fold(right), FONT.list, card.reason ? INK.grey : INK.red, 600, y);
        if (!card.reason) stage.region({ id: 'feats-join', rect: { x: 600 - rightW, y: y - 2, w: rightW, h: 14 }, label: fold(card.hint), onClick: () => { this.choosing = true; stage.invalidate(); } });
      }
      return;
    }
    const parts = [{ text: 'Team:', ink: INK.blue, choice: null }, ...card.choices.map((choice) => ({ text: fold(`${choice.label} (${choice.key})`), ink: choice.isDefault ? INK.red : INK.normal, choice })),
      { text: 'Cancel (Esc)', ink: INK.grey, choice: null }];
    const widthIn = (/** @type {number} */ font) => parts.reduce((sum, part) => sum + kit.measure(part.text, font), 0) + 14 * (parts.length - 1);
    const font = widthIn(FONT.list) <= 560 ? FONT.list : FONT.small;
    let x = 40;
    for (const part of parts) {
      kit.text(ctx, part.text, font, part.ink, x, y);
      const w = kit.measure(part.text, font);
      const choice = part.choice;
      if (choice) stage.region({ id: `feats-join:${choice.id}`, rect: { x, y: y - 2, w, h: 14 }, onClick: () => this.#join(choice) });
      else if (part.text.startsWith('Cancel')) stage.region({ id: 'feats-join:cancel', rect: { x, y: y - 2, w, h: 14 }, onClick: () => { this.choosing = false; stage.invalidate(); } });
      x += w + 14;
    }
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #tabs(ctx, stage) {
    const earned = this.rows.filter((row) => row.earned).length;
    for (const [id, , control] of TABS) {
      drawOwnControl(ctx, stage, this.kit, control, { active: id === this.tab, onClick: () => { this.#choose(id); stage.invalidate(); } });
    }
    if (this.answer) this.kit.textRight(ctx, `Earned: ${earned}`, FONT.body, INK.blue, 600, 76);
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #list(ctx, stage) {
    const kit = this.kit;
    if (this.status) {
      kit.textCentred(ctx, fold(this.status), FONT.body, this.bad ? INK.red : INK.grey, 320, 116);
      return;
    }
    if (!this.answer) return;
    const rows = this.#shown();
    if (rows.length === 0) {
      const empty = { earned: 'No Feats earned yet - see Next for the nearest.', next: 'Every Feat is earned. Remarkable.', all: 'No Feats here.' }[this.tab] ?? '';
      kit.textCentred(ctx, empty, FONT.body, INK.grey, 320, 116);
      return;
    }
    this.#scrollTo(this.scroll);
    let y = LIST.y;
    let shown = 0;
    for (const row of rows.slice(this.scroll)) {
      const h = rowHeight(row);
      if (shown > 0 && y + h > LIST.y + LIST.h) break;
      if ('heading' in row) {
        kit.text(ctx, fold(row.heading), FONT.title, INK.blue, LIST.x, y);
        ctx.save();
        ctx.fillStyle = kit.colours.tipBorder;
        ctx.fillRect(LIST.x, y + 16, LIST.w, 1);
        ctx.restore();
      } else {
        this.#featRow(ctx, row.feat, y);
      }
      y += h;
      shown += 1;
    }
    if (this.scroll > 0) kit.textRight(ctx, '*More above*', FONT.small, INK.grey, 600, LIST.y - 10);
    if (this.scroll + shown < rows.length) kit.textRight(ctx, '*More below*', FONT.small, INK.grey, 600, LIST.y + LIST.h + 2);
  }

  /** @param {CanvasRenderingContext2D} ctx @param {FeatRow} feat @param {number} y */
  #featRow(ctx, feat, y) {
    const kit = this.kit;
    const right = LIST.x + LIST.w - 4;
    if (feat.earned && !feat.backfilled && this.now() - feat.at < DAY_S) {
      ctx.save();
      ctx.fillStyle = kit.colours.select;
      ctx.fillRect(LIST.x, y, LIST.w, FEAT_H - 2);
      ctx.restore();
    }
    const icon = this.icons?.icon(feat.icon, feat.tier, 28, !feat.earned) ?? null;
    if (icon) ctx.drawImage(icon, LIST.x + 2, y + 2, 28, 28);
    const name = feat.secret ? '??? (hidden Feat)' : `${feat.name}${feat.account ? ' (account)' : ''}`;
    kit.text(ctx, kit.fit(fold(name), 360, FONT.body), FONT.body, feat.earned ? INK.normal : INK.grey, LIST.x + 38, y + 2);
    kit.text(ctx, kit.fit(fold(feat.secret ? 'Earn it to see what it is.' : feat.description), 380, FONT.list), FONT.list, INK.grey, LIST.x + 38, y + 18);
    if (feat.earned) {
      let date = feat.backfilled ? `earned before ${dayMonthYear(feat.at)}` : dayMonthYear(feat.at);
      if (feat.manual) date += ' (granted)';
      kit.textRight(ctx, date, FONT.list, INK.blue, right, y + 4);
      kit.textRight(ctx, feat.tierName, FONT.small, INK.grey, right, y + 19);
    } else if (feat.secret) {
      kit.textRight(ctx, 'hidden', FONT.list, INK.grey, right, y + 10);
    } else {
      ctx.save();
      ctx.fillStyle = kit.colours.featBar;
      ctx.fillRect(right - 120, y + 6, Math.round(120 * feat.progress), 8);
      ctx.strokeStyle = kit.colours.tipBorder;
      ctx.strokeRect(right - 119.5, y + 6.5, 119, 7);
      ctx.restore();
      kit.textRight(ctx, `${grouped(Math.min(feat.value, feat.target))} / ${grouped(feat.target)}`, FONT.small, INK.normal, right, y + 17);
    }
  }

  /** @param {CanvasRenderingContext2D} ctx @param {ClassicStage} stage */
  #footer(ctx, stage) {
    const kit = this.kit;
    const share = shareCardLine(this.card, typeof this.whose === 'string' ? this.whose : this.answer?.name ?? '');
    if (share) {
      const text = kit.fit(fold(share.line), 500, FONT.list);
      kit.text(ctx, text, FONT.list, INK.blue, 40, 438);
      stage.region({ id: 'feats-account', rect: { x: 40, y: 436, w: kit.measure(text, FONT.list), h: 14 }, label: fold(share.title) });
    } else {
      kit.text(ctx, 'Keys: Left/Right pages, Up/Down/PgUp/PgDn scroll, Esc close', FONT.list, INK.grey, 40, 438);
    }
    drawOwnControl(ctx, stage, kit, 'window-close', { onClick: () => this.close() });
  }
}
