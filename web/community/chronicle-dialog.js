import { appendChildren, makeElement } from '../shell/dom.js';
import { ChronicleState } from './chronicle-state.js';
import { dialogSlot } from './dialog.js';
import { messageOf } from './latest-request.js';
import {
  ARCH_MAGUS_CHRONICLE, CHRONICLE_NOTE, NO_BESTS, SCOREBOARD_COLUMNS, bestCells, chronicleHeading, emptyChronicleText, isArchMagusView,
} from './rules/chronicle.js';
import { grouped } from '../menus/rules/levels.js';

/**
 * The "Chronicle" dialog: a character's bests and last counted matches; a match opens its
 * final scoreboard. One at a time.
 * @typedef {import('./chronicle-state.js').ChronicleClient} ChronicleClient
 * @typedef {import('./rules/chronicle.js').ChronicleItem} ChronicleItem
 */

const slot = dialogSlot();

const TEXTS = Object.freeze({
  loading: 'Loading…',
  failed: (/** @type {unknown} */ error) => `The Chronicle is unavailable: ${messageOf(error)}`,
  boardFailed: (/** @type {unknown} */ error) => `The scoreboard is unavailable: ${messageOf(error)}`,
});

/** @param {ChronicleItem} item */
function matchButton(item) {
  const best = item.bests.length > 0 && makeElement('span.chronicle-best', { title: `Personal best: ${item.bests.join(', ')}` }, 'Best!');
  return makeElement(`button.chronicle-match.${item.outcome}`, { type: 'button', 'data-entry': String(item.id) },
    makeElement('div.chronicle-line',
      makeElement('strong.chronicle-result', item.result), ' ', item.arena, ` match ${item.entry.match}`, ' ', best,
      makeElement('span.chronicle-when', item.when)),
    makeElement('div.chronicle-line', [item.team, item.place, item.played, item.level].join(' · ')),
    makeElement('div.chronicle-stats', item.stats.join(' · ')),
    (item.chips.length > 0 || item.questPoints) && makeElement('div.chronicle-chips',
      ...item.chips.map((chip) => makeElement('span.chip', chip)), item.questPoints));
}

/** @param {NonNullable<import('./chronicle-state.js').ChronicleDetail['board']>} board */
function scoreboardTable(board) {
  const head = makeElement('tr', ...SCOREBOARD_COLUMNS.map((column) => makeElement('th', column)));
  const rows = board.rows.map((row) => makeElement(`tr${row.mine ? '.mine' : ''}${row.bot ? '.bot' : ''}`,
    ...[row.rank, row.nameText, row.classText, row.teamText, row.score, row.kills, row.deaths, row.raises, grouped(row.damage), grouped(row.healing), row.shrine, row.pools]
      .map((cell) => makeElement('td', String(cell)))));
  const feet = board.teams.map((team) => makeElement(`tr.team-sum.team-${team.team}`,
    makeElement('td', { colspan: '4' }, `${team.name} (${team.players})`),
    ...[team.score, team.kills, team.deaths, team.raises].map((sum) => makeElement('td', String(sum))),
    makeElement('td', { colspan: '4' })));
  return makeElement('table.chronicle-board', makeElement('thead', head), makeElement('tbody', ...rows), makeElement('tfoot', ...feet));
}

/**
 * Opens the Chronicle of a slot; does nothing while one is open.
 * @param {{ client: ChronicleClient, slot: number, onClose?: () => void }} options
 */
export function openChronicle({ client, slot: characterSlot, onClose }) {
  if (slot.isOpen()) return null;
  /** @type {ChronicleItem | null} */
  let refocus = null;
  const state = new ChronicleState(client, TEXTS, () => draw());
  const dialog = slot.open({
    title: 'Chronicle',
    kind: 'chronicle',
    onKey: (event) => key(event),
    onClose: () => state.close(),
  });
  if (!dialog) return null;
  const { body } = dialog;

  function goBack() {
    refocus = state.detail?.item ?? null;
    state.back();
  }

  /** @param {KeyboardEvent} event */
  function key(event) {
    if (state.detail && (event.key === 'Escape' || event.key === 'Backspace')) {
      if (event.key === 'Backspace' && event.target instanceof HTMLInputElement) return false;
      goBack();
      return true;
    }
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return false;
    const buttons = [...body.querySelectorAll('button.chronicle-match')];
    if (buttons.length === 0) return false;
    const at = buttons.indexOf(/** @type {Element} */ (document.activeElement));
    const next = event.key === 'ArrowDown' ? Math.min(buttons.length - 1, at + 1) : Math.max(0, at - 1);
    const button = /** @type {HTMLElement} */ (buttons[at < 0 ? 0 : next]);
    button.focus();
    button.scrollIntoView({ block: 'nearest' });
    return true;
  }

  function draw() {
    if (!dialog?.isOpen()) return;
    body.replaceChildren();
    if (state.detail) {
      drawDetail(state.detail);
      return;
    }
    const view = state.view;
    if (!view) {
      body.append(makeElement(`p.community-status${state.bad ? '.bad' : ''}`, state.status));
      return;
    }
    const { heading, subtitle } = chronicleHeading(view);
    appendChildren(body, makeElement('h3', heading), makeElement('p.community-sub', subtitle));
    if (isArchMagusView(view)) {
      body.append(makeElement('p.community-empty', ARCH_MAGUS_CHRONICLE));
      return;
    }
    const cells = bestCells(view);
    body.append(makeElement('h4', 'Personal bests'), cells.length === 0 ? makeElement('p.community-empty', NO_BESTS)
      : makeElement('div.chronicle-bests', ...cells.map((cell) => makeElement('div.best-cell', { title: cell.title },
        makeElement('span.best-label', cell.label), makeElement('strong.best-value', cell.value)))));
    const list = makeElement('div.chronicle-list');
    if (state.items.length === 0) list.append(makeElement('p.community-empty', emptyChronicleText(view)));
    for (const item of state.items) {
      const button = matchButton(item);
      button.addEventListener('click', () => state.openMatch(item));
      list.append(button);
    }
    body.append(list, makeElement('p.community-note', CHRONICLE_NOTE));
    if (refocus) {
      const again = /** @type {HTMLElement | null} */ (body.querySelector(`button[data-entry="${refocus.id}"]`));
      refocus = null;
      again?.focus();
    }
  }

  /** @param {import('./chronicle-state.js').ChronicleDetail} detail */
  function drawDetail(detail) {
    const back = makeElement('button.chronicle-back', { type: 'button' }, '‹ Back to the Chronicle');
    back.addEventListener('click', goBack);
    body.append(back, makeElement('p.community-sub', detail.item.when));
    if (!detail.board) {
      body.append(makeElement(`p.community-status${detail.error ? '.bad' : ''}`, detail.error || 'Loading the scoreboard…'));
      back.focus();
      return;
    }
    const board = detail.board;
    appendChildren(body,
      makeElement(`h3.team-${board.winnerTeam}`, board.title),
      makeElement('p.community-sub', board.subtitle),
      makeElement('p.chronicle-you', board.you),
      ...board.shrines.map((line) => makeElement('p.chronicle-shrine', line)),
      scoreboardTable(board));
    back.focus();
  }

  state.show(characterSlot, onClose ?? null);
  return dialog;
}

/** Whether a Chronicle is open. */
export const isChronicleOpen = () => slot.isOpen();
