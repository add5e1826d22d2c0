import { appendChildren, clearChildren, makeElement } from '../shell/dom.js';
import {
  MANA_RESTORED_TITLE, SHARE_TITLE, experienceLines, personalBestText, playedLine, playerLine,
  resultsSubLine, resultsTitle, stayLines,
} from './match-results.js';
import { MATCH_MODE, inPlayerOrder, secondsLeft } from './match-table.js';
import { thousands } from './number-words.js';
import { OneTimer, pageClock } from './one-timer.js';
import { labelFor } from './scoreboard-model.js';
import { PLAYING_TEAMS, teamClass, teamName } from './teams.js';

/**
 * The results panel the arena screen opens when the match ends. The buttons' actions and the
 * container are the arena screen's; the panel counts the seconds to the next match.
 * @typedef {import('./match-results.js').MatchResult} MatchResult
 * @typedef {import('./match-results.js').PersonalBest} PersonalBest
 * @typedef {import('./scoreboard-model.js').ScoreboardContext} ScoreboardContext
 * @typedef {import('./one-timer.js').TimerClock} TimerClock
 *
 * @typedef {object} ResultActions
 * @property {() => void} share
 * @property {() => void} yourStay
 * @property {() => void} tavern
 * @property {() => void} stay stay for the next match
 *
 * @typedef {object} FunResults
 * @property {number} you
 * @property {string} eventTitle
 * @property {{ kind: number, place: number, exp: number, name: string }[]} rows kind 0 this match, else the event
 */

const TABLE_COLUMNS = ['Rank', 'Name', 'Class', 'Team', 'Score', 'Kills', 'Deaths', 'Raises', 'Damage', 'Healing'];
const EXTRAS = [['Self-healing', 'selfHealing'], ['Companion damage', 'companionDamage']];

/**
 * @param {string} head
 * @param {FunResults['rows']} rows
 */
function funList(head, rows) {
  const ordered = [...rows].sort((a, b) => a.place - b.place);
  return makeElement('div.res-fun', makeElement('div.res-fun-head', head),
    makeElement('ol', ...ordered.map((row) => makeElement('li', `${row.name} ${thousands(row.exp)}`))));
}

/**
 * @param {HTMLElement} container
 * @param {MatchResult} result
 * @param {ScoreboardContext & { clock?: TimerClock }} context
 * @param {ResultActions} actions
 * @param {Record<string, number> | null} stay
 * @param {PersonalBest[] | null} bests
 * @param {FunResults | null} fun
 * @returns {{ dispose: () => void }}
 */
export function renderResults(container, result, context, actions, stay, bests, fun) {
  const clock = context.clock ?? pageClock;
  const timer = new OneTimer(clock);
  clearChildren(container);
  container.classList.add('results');
  const freeForAll = context.mode === MATCH_MODE.freeForAll;
  const title = resultsTitle(result, context);
  const sub = resultsSubLine(result, context);
  const own = result.table.players.find((player) => player.id === context.me);
  const mana = new Map(result.manaRestored.map((row) => [row.id, row.amount]));
  const myMana = mana.get(context.me) ?? 0;

  const extras = [
    ['Damage taken', result.damageTaken], ['Best hit', result.bestHit], ['Best streak', result.bestStreak],
    ...EXTRAS.map(([label, field]) => [label, /** @type {any} */ (result)[field]]).filter(([, value]) => value),
  ];
  const playerBlock = makeElement('div.res-player',
    makeElement('div.res-who', playerLine(result, context)),
    bests && bests.length > 0 && makeElement('div.res-best', makeElement('strong', 'New personal best!'), ' ', bests.map(personalBestText).join(' · ')),
    own && makeElement('div.res-kdr', `${own.kills} Kills, ${own.deaths} Deaths, ${own.raises} Raises`),
    makeElement('div.res-extras',
      ...extras.map(([label, value]) => makeElement('span.res-extra', `${label} ${thousands(Number(value))}`)),
      myMana > 0 && makeElement('span.res-extra', { title: MANA_RESTORED_TITLE(myMana) }, `Mana restored ${thousands(myMana)}`)));

  const funLine = fun ? `Fun exp: ${thousands(fun.you)} (just for fun)` : '';
  const experience = makeElement('div.res-exp',
    ...experienceLines(result, funLine).map((line) => makeElement('div', line.title ? { title: line.title } : {}, line.text)));

  let stayBlock = null;
  if (stay) {
    const lines = stayLines(stay);
    stayBlock = makeElement('div.res-stay', makeElement('div.res-stay-head', lines.head),
      ...lines.items.map((item) => makeElement('span.res-stay-item', item)));
  }

  const body = makeElement('tbody');
  inPlayerOrder(result.table.players).forEach((player, index) => {
    const label = labelFor(context, player);
    const given = mana.get(player.id) ?? 0;
    body.appendChild(makeElement('tr', player.id === context.me ? { class: 'me' } : {},
      makeElement('td', index + 1),
      makeElement('td', makeElement(`span.${freeForAll && player.id !== context.me ? 'tffa' : teamClass(player.team)}`, label.name),
        given > 0 && makeElement('span.res-mana', { title: MANA_RESTORED_TITLE(given) }, 'Mana restored')),
      makeElement('td', label.cls),
      makeElement('td', freeForAll ? '-' : teamName(player.team)),
      ...[player.score, player.kills, player.deaths, player.raises, player.damage, player.healing].map((value) => makeElement('td.num', value))));
  });
  const totals = freeForAll ? [] : PLAYING_TEAMS.filter((team) => result.table.players.some((player) => player.team === team)).map((team) => {
    const players = result.table.players.filter((player) => player.team === team);
    const sum = (/** @type {'kills' | 'raises'} */ field) => players.reduce((total, player) => total + player[field], 0);
    return makeElement(`div.res-team.${teamClass(team)}`, makeElement('strong', teamName(team).toUpperCase()),
      ` Kills: ${sum('kills')}`, ` Raises: ${sum('raises')}`);
  });

  const next = makeElement('span.res-next');
  const showNext = () => {
    const left = secondsLeft(result.nextMatch, result.at, clock.now());
    next.textContent = left > 0 ? `Next match in ${left} s` : 'Next match starting...';
    if (left > 0) timer.start(1000 - ((clock.now() - result.at) % 1000 || 0), showNext);
  };
  showNext();
  const button = (/** @type {string} */ spec, /** @type {string} */ text, /** @type {() => void} */ run, title = '') =>
    makeElement(spec, { type: 'button', title: title || undefined, onclick: run }, text);

  appendChildren(container,
    makeElement(`h2.res-title.${teamClass(title.team)}`, title.text),
    makeElement('div.res-sub', sub.badge && makeElement('span.mode-badge', sub.badge), sub.badge && ' ', sub.text),
    playerBlock,
    experience,
    makeElement('div.res-played', playedLine(result, context.arena)),
    stayBlock,
    makeElement('table.res-table', makeElement('thead', makeElement('tr', ...TABLE_COLUMNS.map((column) => makeElement('th', column)))), body),
    totals.length > 0 && makeElement('div.res-totals', ...totals),
    fun && makeElement('div.res-funs',
      funList('Fun experience this match', fun.rows.filter((row) => row.kind === 0)),
      funList(fun.eventTitle || 'This event', fun.rows.filter((row) => row.kind !== 0))),
    makeElement('div.res-actions', next,
      button('button.res-share', 'Share', actions.share, SHARE_TITLE),
      stay && button('button.res-your-stay', 'Your stay', actions.yourStay),
      button('button.res-tavern', 'Back to the tavern', actions.tavern),
      button('button.res-stay.primary', 'Stay for the next match', actions.stay)),
  );
  return { dispose: () => timer.cancel() };
}
