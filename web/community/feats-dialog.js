import { appendChildren, makeElement } from '../shell/dom.js';
import { className } from '../menus/rules/classes.js';
import { dialogSlot } from './dialog.js';
import { LatestRequest, messageOf } from './latest-request.js';
import {
  ARCH_MAGUS_FEATS, FEATS_EMPTY, FEAT_TABS, allByCategory, earnedList, featRows, featTexts, featsHeading, nextList, ownerIsArchMagus, readFeatsTab,
} from './rules/feats.js';

/**
 * The "Feats" dialog of a character slot or a player name, with the tabs "Earned", "Next"
 * and "All" (remembered in "cv.feats.tab").
 *
 * @typedef {import('./rules/feats.js').FeatRow} FeatRow
 * @typedef {object} FeatsOptions
 * @property {{ feats: (slotOrName: number | string) => Promise<any> }} client
 * @property {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs
 * @property {(row: FeatRow) => HTMLElement | null} [icon] the feat's icon in its tier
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
  let status = 'Loading…';
  let bad = false;
  const request = new LatestRequest();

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

  function draw() {
    if (!dialog?.isOpen()) return;
    const { body } = dialog;
    body.replaceChildren();
    if (!answer) {
      body.append(makeElement(`p.community-status${bad ? '.bad' : ''}`, status));
      return;
    }
    const { heading, subtitle } = featsHeading(answer, rows, className);
    appendChildren(body, makeElement('h3', heading), makeElement('p.community-sub', subtitle));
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
