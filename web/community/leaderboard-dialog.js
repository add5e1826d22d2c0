import { appendChildren, makeElement } from '../shell/dom.js';
import { dialogSlot } from './dialog.js';
import { LatestRequest, messageOf } from './latest-request.js';
import {
  CLASS_FILTERS, LEADERBOARD_TABS, LEADERBOARD_TITLE, RECORD_LENGTHS, ascensionView, boardIndex, myCharactersView, rankedBoardView,
  readLeaderboardChoice, recordsView, tabControls, tabOf,
} from './rules/leaderboard.js';
import { LEVEL_CAP_DEFAULT } from '../menus/rules/stats.js';

/**
 * The "Leaderboard" dialog: the ranked boards by class, the account's own characters, the
 * week's match records and the Ascension board. The choice of tab and class is remembered in
 * "cv.leaderboard"; only the latest request's answer is shown.
 *
 * @typedef {object} LeaderboardClient
 * @property {(classId: number, sort: number) => Promise<any>} leaderboard
 * @property {() => Promise<any[]>} myStats
 * @property {(lastWeek: boolean, classId: number, length: number) => Promise<any>} matchRecords
 * @property {(allTime: boolean, classId: number) => Promise<any>} ascensionBoard
 *
 * @typedef {object} LeaderboardOptions
 * @property {LeaderboardClient} client
 * @property {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs
 * @property {(slot: number, back: () => void) => void} [openChronicle] from a card; `back` reopens this tab
 * @property {number} [levelCap]
 * @property {() => number} [now] Unix seconds
 */

export { LEADERBOARD_TITLE };

const slot = dialogSlot();

/** @param {import('./rules/leaderboard.js').BoardView} view */
function boardTable(view) {
  if (view.rows.length === 0) return makeElement('p.community-empty', view.empty);
  const head = makeElement('tr', ...view.columns.map((column, at) => makeElement(`th${at === view.sorted ? '.sorted' : ''}`, column)));
  const rows = view.rows.map((row) => makeElement(`tr${row.mine ? '.mine' : ''}`, ...row.cells.map((cell, at) => {
    const td = makeElement('td', { title: row.titles?.[at] }, cell);
    if (row.progress !== undefined && view.columns[at] === 'Progress') {
      td.prepend(makeElement('span.bar', makeElement('span.fill', { style: `width:${Math.round(row.progress * 100)}%` })));
    }
    return td;
  })));
  return makeElement('table.community-table', makeElement('thead', head), makeElement('tbody', ...rows));
}

/**
 * Opens the leaderboard on the remembered tab; does nothing while one is open.
 * @param {LeaderboardOptions} options
 * @param {string} [tab] a tab to open instead of the remembered one
 */
export function openLeaderboard(options, tab) {
  if (slot.isOpen()) return null;
  const { client, prefs } = options;
  const now = options.now ?? (() => Math.floor(Date.now() / 1000));
  const choice = readLeaderboardChoice(prefs.get('leaderboard'));
  if (tab) choice.tab = tabOf(tab).id;
  const extra = { lastWeek: false, minutes: 0, week: false };
  const request = new LatestRequest();
  /** @type {((typed: string) => void) | null} */
  let refilter = null;

  const dialog = slot.open({ title: 'Leaderboard', kind: 'leaderboard' });
  if (!dialog) return null;
  const tabs = makeElement('nav.community-tabs', { role: 'tablist' });
  const classes = makeElement('div.community-chips.class-chips');
  const filter = /** @type {HTMLInputElement} */ (makeElement('input.name-filter', { type: 'search', placeholder: 'Find a name', 'aria-label': 'Find a name', maxlength: '12' }));
  const subChips = makeElement('div.community-chips.sub-chips');
  const status = makeElement('p.community-status');
  const content = makeElement('div.leaderboard-content');
  appendChildren(dialog.body, tabs, makeElement('div.leaderboard-controls', classes, filter), subChips, status, content);
  filter.addEventListener('input', () => refilter?.(filter.value));

  const store = () => prefs.set('leaderboard', JSON.stringify({ tab: choice.tab, cls: choice.cls }));

  /** @param {string} label @param {boolean} active @param {() => void} choose */
  const chip = (label, active, choose) => makeElement(`button.chip${active ? '.active' : ''}`, { type: 'button', 'aria-pressed': String(active), onclick: choose }, label);

  function drawControls() {
    tabs.replaceChildren(...LEADERBOARD_TABS.map((entry) => makeElement(`button.tab${entry.id === choice.tab ? '.active' : ''}`, {
      type: 'button', role: 'tab', 'aria-selected': String(entry.id === choice.tab), title: entry.title, 'data-tab': entry.id,
      onclick: () => { choice.tab = entry.id; store(); load(); },
    }, entry.tab)));
    const shows = tabControls(choice.tab);
    classes.hidden = !shows.classes;
    filter.hidden = !shows.filter;
    classes.replaceChildren(...CLASS_FILTERS.map((entry) => chip(entry.label, entry.wire === choice.cls, () => { choice.cls = entry.wire; store(); load(); })));
    subChips.replaceChildren();
    if (choice.tab === 'records') {
      subChips.append(chip('This week', !extra.lastWeek, () => { extra.lastWeek = false; load(); }), chip('Last week', extra.lastWeek, () => { extra.lastWeek = true; load(); }),
        ...RECORD_LENGTHS.map((length) => chip(length.label, length.minutes === extra.minutes, () => { extra.minutes = length.minutes; load(); })));
    } else if (choice.tab === 'ascension') {
      subChips.append(chip('All-time', !extra.week, () => { extra.week = false; load(); }), chip('This week', extra.week, () => { extra.week = true; load(); }));
    }
  }

  /** @param {string} text @param {boolean} [bad] */
  const say = (text, bad = false) => {
    status.textContent = text;
    status.classList.toggle('bad', bad);
  };

  function load() {
    drawControls();
    refilter = null;
    content.replaceChildren();
    say('Loading…');
    const tabId = choice.tab;
    const cls = choice.cls;
    const fail = (/** @type {unknown} */ error) => say(`The leaderboard is unavailable: ${messageOf(error)}`, true);
    if (boardIndex(tabId) >= 0) {
      request.run(() => client.leaderboard(cls, boardIndex(tabId)), (answer) => showBoard((typed) => rankedBoardView(tabId, cls, answer, typed)), fail);
    } else if (tabId === 'mine') {
      request.run(() => client.myStats(), (rows) => showMine(rows), fail);
    } else if (tabId === 'records') {
      const asked = { lastWeek: extra.lastWeek, cls, minutes: extra.minutes, now: now() };
      request.run(() => client.matchRecords(asked.lastWeek, cls, asked.minutes), (answer) => showRecords(answer, asked), fail);
    } else {
      const asked = { week: extra.week, cls };
      request.run(() => client.ascensionBoard(!asked.week, cls), (answer) => showBoard((typed) => ascensionView(answer, asked, typed)), fail);
    }
  }

  /** @param {(typed: string) => import('./rules/leaderboard.js').BoardView} viewOf */
  function showBoard(viewOf) {
    refilter = (typed) => {
      const view = viewOf(typed);
      say(view.status);
      content.replaceChildren(boardTable(view), makeElement('p.community-note', view.note));
    };
    refilter(filter.value);
  }

  /** @param {any[]} rows */
  function showMine(rows) {
    const view = myCharactersView(rows, options.levelCap ?? LEVEL_CAP_DEFAULT);
    say(view.status);
    content.replaceChildren(makeElement('div.stat-cards', ...view.cards.map((card) => makeElement('article.stat-card',
      makeElement('h4', card.name, makeElement('span.card-line', card.line)),
      card.places && makeElement('p.card-places', card.places),
      card.chronicle && options.openChronicle && makeElement('button.card-chronicle', {
        type: 'button',
        onclick: () => {
          const back = () => openLeaderboard(options, 'mine');
          dialog?.close();
          options.openChronicle?.(card.slot, back);
        },
      }, 'Chronicle'),
      card.archNote && makeElement('p.community-empty', card.archNote),
      card.stats.length > 0 && makeElement('dl.card-stats', ...card.stats.flatMap((stat) => [makeElement('dt', { title: stat.title }, stat.label), makeElement('dd', stat.value)])),
      card.ascension && makeElement('p.card-ascension', card.ascension),
      card.since && makeElement('p.card-since', card.since)))), makeElement('p.community-note', view.note));
  }

  /** @param {any} answer @param {{ lastWeek: boolean, cls: number, minutes: number, now: number }} asked */
  function showRecords(answer, asked) {
    const view = recordsView(answer, asked);
    say(view.status);
    if (view.message) {
      content.replaceChildren(makeElement('p.community-empty', view.message));
      return;
    }
    content.replaceChildren(makeElement('h4', view.heading), ...view.lists.flatMap((list) => [
      makeElement('h4.record-list', list.label),
      boardTable({ status: '', columns: list.columns, sorted: 4, rows: list.rows, empty: list.empty, note: '' }),
      makeElement('p.record-best', list.best),
    ]));
  }

  load();
  return dialog;
}

/** Whether a leaderboard is open. */
export const isLeaderboardOpen = () => slot.isOpen();
