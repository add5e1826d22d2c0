import { appendChildren, makeElement } from '../shell/dom.js';
import { className } from '../menus/rules/classes.js';
import { dialogSlot } from './dialog.js';
import { LatestRequest, messageOf } from './latest-request.js';
import {
  ARCH_MAGUS_FEATS, FEATS_EMPTY, FEAT_TABS, allByCategory, earnedList, featRows, featTexts, featsHeading, nextList, ownerIsArchMagus, readFeatsTab, shareCardLine,
} from './rules/feats.js';
import { joinTeamByte } from './rules/join-card.js';

/**
 * The "Feats" dialog of a character slot or a player name, with the tabs "Earned", "Next"
 * and "All" (remembered in "cv.feats.tab"); for a player name also the account's share card
 * and the card to join them in their arena.
 *
 * @typedef {import('./rules/feats.js').FeatRow} FeatRow
 * @typedef {import('./rules/join-card.js').JoinCard} JoinCard
 * @typedef {import('./rules/join-card.js').JoinChoice} JoinChoice
 * @typedef {{ view: () => JoinCard, join: (choice: JoinChoice, teamByte: number) => void }} JoinSource
 * @typedef {object} FeatsOptions
 * @property {{ feats: (slotOrName: number | string) => Promise<any>, accountCard?: (name: string) => Promise<any> }} client
 * @property {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs
 * @property {(row: FeatRow) => HTMLElement | null} [icon] the feat's icon in its tier
 * @property {JoinSource} [join] where a named player is and how to join them
 */

const TAB_LABELS = Object.freeze({ earned: 'Earned', next: 'Next', all: 'All' });
const slot = dialogSlot();

/**
 * @param {FeatsOptions} options
 * @param {number | string} whose a slot or a player name
 */
export function openFeats(options, whose) {
  if (slot.isOpen()) return null;
  const { client, prefs } = options;
  let tab = readFeatsTab(prefs.get('feats.tab'));
  /** @type {any} */
  let answer = null;
  /** @type {FeatRow[]} */
  let rows = [];
  /** @type {any} */
  let share = null;
  let status = 'Loading…';
  let bad = false;
  const request = new LatestRequest();
  const named = typeof whose === 'string';

  const dialog = slot.open({ title: 'Feats', kind: 'feats', onKey: (event) => key(event), onClose: () => request.next() });
  if (!dialog) return null;

  /** @param {KeyboardEvent} event */
  function key(event) {
    if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return false;
    const at = FEAT_TABS.indexOf(tab);
    choose(FEAT_TABS[(at + (event.key === 'ArrowRight' ? 1 : FEAT_TABS.length - 1)) % FEAT_TABS.length]);
    return true;
  }

  /** @param {string} id */
  function choose(id) {
    tab = id;
    prefs.set('feats.tab', id);
    draw();
    /** @type {HTMLElement | null} */ (dialog?.body.querySelector(`[data-tab="${id}"]`))?.focus();
  }

  /** @param {FeatRow} row */
  function featItem(row) {
    const texts = featTexts(row);
    return makeElement(`li.feat.tier-${row.tier}${row.earned ? '.earned' : ''}`, { 'data-feat': row.id },
      options.icon?.(row) ?? null,
      makeElement('div.feat-text',
        makeElement('strong.feat-name', texts.name), makeElement('span.feat-tier', ` ${texts.tier}`),
        makeElement('p.feat-description', texts.description)),
      row.earned ? makeElement('span.feat-earned', texts.earnedText)
        : !row.secret && makeElement('span.feat-progress', makeElement('span.bar', makeElement('span.fill', { style: `width:${Math.round(row.progress * 100)}%` })), texts.progress));
  }

  function joinCard() {
    const card = named ? options.join?.view() : null;
    if (!card?.join) return null;
    /** @param {JoinChoice} choice */
    const take = (choice) => {
      dialog?.close();
      options.join?.join(choice, joinTeamByte(choice));
    };
    const action = card.reason ? [makeElement('span.join-reason', `Join: ${card.reason}`)]
      : card.choices.map((choice) => makeElement(`button.join-choice${choice.isDefault ? '.default' : ''}`, {
        type: 'button', title: card.hint, 'data-choice': choice.id, onclick: () => take(choice),
      }, choice.label));
    return makeElement('div.feats-join', makeElement('span.join-where', card.where), ' ', ...action);
  }

  function shareLine() {
    const line = named ? shareCardLine(share, whose) : null;
    return line && makeElement('p.feats-account', { title: line.title }, line.line);
  }

  function draw() {
    if (!dialog?.isOpen()) return;
    const { body } = dialog;
    body.replaceChildren();
    if (!answer) {
      body.append(makeElement(`p.community-status${bad ? '.bad' : ''}`, status));
      return;
    }
    const { heading, subtitle } = featsHeading(answer, rows, className);
    appendChildren(body, makeElement('h3', heading), makeElement('p.community-sub', subtitle), shareLine(), joinCard());
    if (ownerIsArchMagus(answer)) {
      body.append(makeElement('p.community-empty', ARCH_MAGUS_FEATS));
      return;
    }
    const earnedCount = rows.filter((row) => row.earned).length;
    body.append(makeElement('nav.community-tabs', { role: 'tablist' }, ...FEAT_TABS.map((id) => makeElement(`button.tab${id === tab ? '.active' : ''}`, {
      type: 'button', role: 'tab', 'aria-selected': String(id === tab), 'data-tab': id, onclick: () => choose(id),
    }, id === 'earned' ? `${TAB_LABELS.earned} (${earnedCount})` : TAB_LABELS[/** @type {'next' | 'all'} */ (id)]))));
    if (tab === 'all') {
      const groups = allByCategory(rows);
      if (groups.length === 0) body.append(makeElement('p.community-empty', FEATS_EMPTY.all));
      for (const group of groups) body.append(makeElement('h4', `${group.label} `, makeElement('span.heading-note', `${group.earned} / ${group.count}`)), makeElement('ul.feat-list', ...group.rows.map(featItem)));
      return;
    }
    const list = tab === 'next' ? nextList(rows) : earnedList(rows);
    body.append(list.length === 0 ? makeElement('p.community-empty', FEATS_EMPTY[/** @type {'earned' | 'next'} */ (tab)]) : makeElement('ul.feat-list', ...list.map(featItem)));
  }

  draw();
  if (named && client.accountCard) {
    client.accountCard(whose).then((card) => {
      share = card;
      draw();
    }, () => {});
  }
  request.run(() => client.feats(whose), (got) => {
    answer = got;
    rows = featRows(got);
    draw();
  }, (error) => {
    status = `Feats are unavailable: ${messageOf(error)}`;
    bad = true;
    draw();
  });
  return dialog;
}

/** Whether the feats dialog is open. */
export const isFeatsOpen = () => slot.isOpen();
