import { rewardLookName, rewardSkinName } from '../catalogue/reward-names.js';
import { appendChildren, makeElement } from '../shell/dom.js';
import { OneTimer, pageClock } from '../hud/one-timer.js';
import { dialogSlot } from './dialog.js';
import { LatestRequest, messageOf } from './latest-request.js';
import {
  QUESTS_NOTE, REMINDER_TITLE, TITLES_NOTE, carriedTag, dailyResetLine, nextQuestsLine, questRowTexts, questRows, questsOn, rankLadder,
  remindersOn, rerollReason, rerollsText, seasonBoardView, seasonLine, seasonSubtitle, titleChoices,
} from './rules/quests.js';
import { REROLL_LAPSE_MS, RerollConfirm } from './rules/reroll-confirm.js';

/**
 * The "Quests" dialog with its tabs "Quests", "Ranks and titles" and "Season board". Pushed
 * quest states redraw it; the reset times are refreshed every 30 s; a reroll is armed, then
 * confirmed.
 *
 * @typedef {import('./rules/quests.js').QuestRow} QuestRow
 * @typedef {object} QuestsClient
 * @property {any} quests the last quest state
 * @property {any} questCarry yesterday's carried dailies
 * @property {(listener: (state: any) => void) => () => void} onQuests
 * @property {() => Promise<any>} questState
 * @property {(index: number) => Promise<any>} questReroll
 * @property {(title: string | undefined) => Promise<any>} questTitle
 * @property {(on: boolean) => Promise<any>} questReminders
 * @property {() => Promise<any>} seasonBoard
 *
 * @typedef {object} QuestsOptions
 * @property {QuestsClient} client
 * @property {import('../hud/one-timer.js').TimerClock} [clock]
 * @property {(wire: number) => string} [lookName]
 * @property {(wire: number) => string} [skinName]
 */

const TABS = Object.freeze([['quests', 'Quests'], ['ranks', 'Ranks and titles'], ['board', 'Season board']]);
const REFRESH_MS = 30000;
const CLICK_GUARD_MS = 1000;

const slot = dialogSlot();

/**
 * @param {QuestsOptions} options
 * @param {string} [tab]
 */
export function openQuests(options, tab = 'quests') {
  if (slot.isOpen()) return null;
  const { client } = options;
  const clock = options.clock ?? pageClock;
  const nowS = () => Math.floor(clock.now() / 1000);
  let current = TABS.some(([id]) => id === tab) ? tab : 'quests';
  let state = client.quests;
  let error = '';
  const confirm = new RerollConfirm();
  const refresh = new OneTimer(clock);
  const lapse = new OneTimer(clock);
  const boardRequest = new LatestRequest();
  /** @type {any} */
  let board = null;
  let boardStatus = '';

  const stopListening = client.onQuests((pushed) => {
    state = pushed;
    draw();
  });
  const dialog = slot.open({
    title: 'Quests',
    kind: 'quests',
    onKey: (event) => key(event),
    onClose: () => {
      stopListening();
      refresh.cancel();
      lapse.cancel();
      boardRequest.next();
    },
  });
  if (!dialog) {
    stopListening();
    return null;
  }
  const subtitle = makeElement('p.community-sub');
  const tabs = makeElement('nav.community-tabs', { role: 'tablist' });
  const content = makeElement('div.quests-content');
  appendChildren(dialog.body, subtitle, tabs, content);
  dialog.root.addEventListener('click', (event) => {
    if (!confirm.armed || clock.now() - confirm.armed.at < CLICK_GUARD_MS) return;
    if (!(event.target instanceof Element) || !event.target.closest('.reroll-confirm')) disarm();
  });

  /** @param {KeyboardEvent} event */
  function key(event) {
    if (confirm.armed) {
      const outcome = confirm.key(event.key, 'modern', clock.now());
      if (outcome.changed) {
        drawKeepingFocus();
        return true;
      }
      if (!outcome.further) {
        focusConfirmButton();
        return true;
      }
    }
    if (event.key === 'q' || event.key === 'Q') {
      if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement) return false;
      dialog?.close();
      return true;
    }
    if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && !(event.target instanceof HTMLSelectElement) && !(event.target instanceof HTMLInputElement)) {
      const at = TABS.findIndex(([id]) => id === current);
      choose(TABS[(at + (event.key === 'ArrowRight' ? 1 : TABS.length - 1)) % TABS.length][0]);
      return true;
    }
    return false;
  }

  /** @param {string} id */
  function choose(id) {
    current = id;
    confirm.disarm();
    lapse.cancel();
    if (id === 'board') loadBoard();
    draw();
    /** @type {HTMLElement | null} */ (tabs.querySelector(`[data-tab="${id}"]`))?.focus();
  }

  function loadBoard() {
    board = null;
    boardStatus = 'Loading…';
    boardRequest.run(() => client.seasonBoard(), (answer) => {
      board = answer;
      boardStatus = '';
      draw();
    }, (failure) => {
      boardStatus = `The board is unavailable: ${messageOf(failure)}`;
      draw();
    });
  }

  function disarm() {
    if (confirm.disarm()) draw();
    lapse.cancel();
  }

  /** @param {QuestRow} row */
  function arm(row) {
    if (!confirm.arm(row, clock.now())) return;
    lapse.start(REROLL_LAPSE_MS, () => {
      confirm.disarm();
      draw();
    });
    draw();
    focusConfirmButton();
  }

  function focusConfirmButton() {
    /** @type {HTMLElement | null} */ (content.querySelector(`.reroll-confirm [data-button="${confirm.focus}"]`))?.focus();
  }

  function drawKeepingFocus() {
    draw();
    if (confirm.armed) focusConfirmButton();
  }

  /** @param {Promise<any>} sent */
  function answered(sent) {
    sent.then((next) => {
      if (!dialog?.isOpen()) return;
      if (next && typeof next === 'object') state = next;
      error = '';
      draw();
    }, (failure) => {
      if (!dialog?.isOpen()) return;
      error = failure?.name === 'Refused' ? messageOf(failure) : `Quests are unavailable: ${messageOf(failure)}`;
      draw();
    });
  }

  function draw() {
    if (!dialog?.isOpen()) return;
    const now = nowS();
    subtitle.textContent = state ? seasonSubtitle(state, now) : '';
    tabs.replaceChildren(...TABS.map(([id, label]) => makeElement(`button.tab${id === current ? '.active' : ''}`, {
      type: 'button', role: 'tab', 'aria-selected': String(id === current), 'data-tab': id, onclick: () => choose(id),
    }, label)));
    content.replaceChildren();
    if (error) content.append(makeElement('p.community-status.bad', error));
    if (!state && current !== 'board') {
      content.append(makeElement('p.community-status', 'Loading…'));
      return;
    }
    if (current === 'quests') drawQuests(now);
    else if (current === 'ranks') drawRanks();
    else drawBoard();
  }

  /** @param {any} season */
  function seasonBlock(season) {
    const line = seasonLine(season);
    return makeElement('div.season-line', makeElement('p', line.rank),
      line.next && makeElement('p', line.next),
      line.bar !== null && makeElement('span.bar.season-bar', makeElement('span.fill', { style: `width:${Math.round(line.bar * 100)}%` })));
  }

  /** @param {QuestRow} row @param {number} now */
  function questRow(row, now) {
    const texts = questRowTexts(row);
    const item = makeElement(`li.quest${row.done ? '.done' : ''}`, makeElement('span.quest-head', texts.head),
      row.carried && makeElement('span.quest-tag', carriedTag(state.resetAt, now)),
      row.done ? makeElement('span.quest-done', texts.done)
        : makeElement('span.quest-progress', makeElement('span.bar', makeElement('span.fill', { style: `width:${Math.round(row.progress * 100)}%` })), texts.progress));
    if (row.canReroll && !row.carried) {
      const armedHere = confirm.armed?.index === row.index;
      if (armedHere) {
        item.append(makeElement('div.reroll-confirm', { role: 'group' },
          makeElement('span', `Reroll ${row.label}? ${rerollReason(row)}.`),
          makeElement('button', { type: 'button', 'data-button': 'cancel', onclick: () => disarm() }, 'Cancel'),
          makeElement('button', {
            type: 'button', 'data-button': 'confirm',
            onclick: () => {
              const index = confirm.confirm(clock.now());
              if (index === null) return;
              lapse.cancel();
              draw();
              answered(client.questReroll(index));
            },
          }, 'Confirm')));
      } else {
        item.append(makeElement('button.reroll', { type: 'button', onclick: () => arm(row) }, 'Reroll'));
      }
    }
    return item;
  }

  /** @param {number} now */
  function drawQuests(now) {
    if (!questsOn(state)) {
      content.append(makeElement('p.community-empty', 'Quests are switched off for now.'));
      return;
    }
    const rows = questRows(state, client.questCarry);
    const reset = dailyResetLine(state, now);
    const rerolls = rerollsText(state);
    appendChildren(content, reset && makeElement('p.quest-reset', reset), seasonBlock(state),
      makeElement('h4', 'Today', rerolls && makeElement('span.heading-note', ` ${rerolls}`)),
      rows.dailies.length === 0 ? makeElement('p.community-empty', 'No daily Quests today.') : makeElement('ul.quest-list', ...rows.dailies.map((row) => questRow(row, now))),
      rows.carried.length > 0 && makeElement('h4', 'From yesterday', makeElement('span.heading-note', ' one more day - no reroll')),
      rows.carried.length > 0 && makeElement('ul.quest-list', ...rows.carried.map((row) => questRow(row, now))),
      rows.weeklies.length > 0 && makeElement('h4', 'This week', makeElement('span.heading-note', ` ${nextQuestsLine('New weeklies', state.weeklyResetAt, now)}`)),
      rows.weeklies.length > 0 && makeElement('ul.quest-list', ...rows.weeklies.map((row) => questRow(row, now))));
    const box = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox' }));
    box.checked = remindersOn(state);
    box.addEventListener('change', () => answered(client.questReminders(box.checked)));
    content.append(makeElement('label.quest-reminder', { title: REMINDER_TITLE }, box, ' Remind me before the daily reset'),
      makeElement('p.community-note', QUESTS_NOTE));
    refresh.start(REFRESH_MS, () => draw());
  }

  function drawRanks() {
    const picker = /** @type {HTMLSelectElement} */ (makeElement('select.title-picker'));
    const titles = titleChoices(state);
    titles.forEach((title, at) => {
      const option = /** @type {HTMLOptionElement} */ (makeElement('option', { value: String(at) }, title.label));
      option.selected = title.chosen;
      picker.append(option);
    });
    picker.addEventListener('change', () => answered(client.questTitle(titles[Number(picker.value)]?.value)));
    const ladder = rankLadder(state, options.lookName ?? ((wire) => rewardLookName(wire) ?? `Look ${wire}`), options.skinName ?? ((wire) => rewardSkinName(wire) ?? `Spell skin ${wire}`));
    appendChildren(content, seasonBlock(state), makeElement('label.title-row', 'Title under your name ', picker),
      makeElement('p.community-note', TITLES_NOTE),
      makeElement('ol.rank-ladder', ...ladder.map((rank) => makeElement(`li${rank.reached ? '.reached' : ''}`,
        makeElement('strong', rank.label), ` ${rank.title} `, makeElement('span.rank-points', rank.points), rank.unlocked && ' · unlocked',
        ...rank.looks.map((look) => makeElement('span.reward', `Look: ${look.name}`)),
        ...rank.skins.map((skin) => makeElement('span.reward', `Spell skin: ${skin.name}`))))));
  }

  function drawBoard() {
    if (!board) {
      content.append(makeElement(`p.community-status${boardStatus.startsWith('The board') ? '.bad' : ''}`, boardStatus));
      return;
    }
    const view = seasonBoardView(board);
    content.append(makeElement('h4', view.heading));
    if (view.rows.length === 0) {
      content.append(makeElement('p.community-empty', view.empty));
      return;
    }
    content.append(makeElement('table.community-table', makeElement('thead', makeElement('tr', ...['#', 'Player', 'Rank', 'Title', 'Points'].map((h) => makeElement('th', h)))),
      makeElement('tbody', ...view.rows.map((row) => makeElement(`tr${row.mine ? '.mine' : ''}`, ...[row.place, row.name, row.rank, row.title, row.points].map((cell) => makeElement('td', String(cell))))))));
  }

  draw();
  if (current === 'board') loadBoard();
  answered(client.questState());
  return dialog;
}

/** Whether the quests dialog is open. */
export const isQuestsOpen = () => slot.isOpen();
