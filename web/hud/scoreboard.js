import { appendChildren, clearChildren, makeElement } from '../shell/dom.js';
import { PLAYER_FLAG } from './match-table.js';
import { thousands } from './number-words.js';
import {
  CLASSIC_COLUMNS, betaScoreboardModel, nameSuffixes, pingCell, scoreboardModel, shrineCell,
} from './scoreboard-model.js';
import { teamClass } from './teams.js';

/**
 * The Tab scoreboard, rebuilt from scratch into the container the arena screen owns.
 * @typedef {import('./match-table.js').MatchTable} MatchTable
 * @typedef {import('./scoreboard-model.js').ScoreboardContext} ScoreboardContext
 * @typedef {import('./scoreboard-model.js').ScoreRow} ScoreRow
 */

/**
 * @param {HTMLElement} container
 * @param {MatchTable | null | undefined} table
 * @param {ScoreboardContext} context
 */
export function renderScoreboard(container, table, context) {
  clearChildren(container);
  container.classList.add('scoreboard');
  container.classList.toggle('sb-beta', context.beta === true);
  if (!table) {
    container.appendChild(makeElement('div.sb-waiting', 'Waiting for the scoreboard...'));
    return;
  }
  if (context.beta) renderBeta(container, table, context);
  else renderClassic(container, table, context);
}

/**
 * The name with its marks, in the team's colour (the free-for-all colour for others there).
 * @param {ScoreRow} row
 * @param {string} text
 * @param {boolean} freeForAll
 */
function nameCell(row, text, freeForAll) {
  const colour = freeForAll && !row.me ? 'tffa' : teamClass(row.team);
  return makeElement('td.sb-name',
    makeElement(`span.${colour}`, text),
    row.mark && makeElement('span.sb-mark', ` ${row.mark}`));
}

/** @param {ScoreRow} row */
function levelCell(row) {
  return makeElement('td.sb-lvl', row.levelTitle ? { title: row.levelTitle } : {},
    row.level, row.ascension && makeElement('span.sb-asc', ` ${row.ascension}`));
}

/**
 * @param {HTMLElement} container
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 */
function renderClassic(container, table, context) {
  const model = scoreboardModel(table, context);
  const freeForAll = model.freeForAll !== '';
  appendChildren(container,
    makeElement('div.sb-head', makeElement('span.sb-title', model.head), ' ', makeElement('span.mode-badge', model.mode)),
    makeElement(`div.sb-status.${teamClass(model.status.team)}`, model.status.text),
    makeElement('div.sb-limits', model.limits),
  );
  if (model.shrines.length || model.pools) {
    container.appendChild(makeElement('div.sb-sites',
      ...model.shrines.map((text) => makeElement('span.sb-shrine', text)),
      model.pools && makeElement('span.sb-pools', model.pools)));
  }
  if (freeForAll) container.appendChild(makeElement('div.sb-ffa', model.freeForAll));
  for (const group of model.groups) {
    const head = makeElement('tr', ...CLASSIC_COLUMNS.map((column) => makeElement('th', column)));
    const body = makeElement('tbody');
    for (const row of group.rows) {
      const player = row.player;
      const ping = pingCell(row, 'bot');
      body.appendChild(makeElement('tr', row.me ? { class: 'me' } : {},
        makeElement('td.sb-rank', row.rank),
        nameCell(row, row.name + nameSuffixes(row), freeForAll),
        makeElement('td', row.cls),
        levelCell(row),
        ...[player.score, player.kills, player.deaths, player.raises, player.damage, player.healing].map((value) => makeElement('td.num', value)),
        makeElement('td.num', shrineCell(player)),
        makeElement('td.num', player.pools),
        makeElement('td.sb-ping', ping.title ? { title: ping.title } : {}, ping.text)));
    }
    if (group.hiddenText) {
      body.appendChild(makeElement('tr.sb-hidden', makeElement('td', { colspan: CLASSIC_COLUMNS.length }, group.hiddenText)));
    }
    const { footer } = group;
    const foot = makeElement('tr',
      makeElement(`td.${teamClass(group.team)}`, { colspan: 4 }, footer.label),
      ...[footer.score, footer.kills, footer.deaths, footer.raises, footer.damage, footer.healing, footer.shrine, footer.pools]
        .map((value) => makeElement('td.num', value)),
      makeElement('td'));
    container.appendChild(makeElement('table.sb-table', { 'data-team': group.team },
      makeElement('thead', head), body, makeElement('tfoot', foot)));
  }
  container.appendChild(makeElement('div.sb-footnote', model.footnote));
}

/**
 * @param {HTMLElement} container
 * @param {MatchTable} table
 * @param {ScoreboardContext} context
 */
function renderBeta(container, table, context) {
  const model = betaScoreboardModel(table, context);
  const freeForAll = model.neutralPools === '';
  appendChildren(container,
    makeElement('div.sbb-head',
      makeElement('div.sbb-arena', model.arena),
      makeElement('div.sbb-sub', model.sub,
        model.decided && ' · ',
        model.decided && makeElement(`span.${teamClass(model.decided.team)}`, model.decided.text)),
      makeElement('div.sbb-clock', model.clock)),
    makeElement('div.sbb-bar',
      makeElement('span.sbb-count', model.players),
      makeElement('span.sbb-bots', model.showBots ? { class: 'on' } : {}, model.showBots ? '☑' : '☐', ' Show bots'),
      makeElement('span.sbb-detail',
        makeElement('span', model.detailed ? {} : { class: 'on' }, 'Summary'), ' / ',
        makeElement('span', model.detailed ? { class: 'on' } : {}, 'Detailed'), ' ',
        makeElement('span.sbb-hint', '← →'))),
  );
  const body = makeElement('tbody');
  const span = model.columns.length;
  for (const group of model.groups) {
    const shrine = group.shrine;
    body.appendChild(makeElement(`tr.sbb-team.${teamClass(group.team)}`, makeElement('td', { colspan: span },
      makeElement(`span.sbb-emblem.${teamClass(group.team)}`, '◆'), ' ', group.heading,
      shrine?.shrine && ' ',
      shrine?.shrine && makeElement('span.sbb-shrine', shrine.down ? { class: 'down' } : {}, shrine.shrine),
      shrine && ` ◆ ${shrine.pools}`)));
    for (const row of group.rows) {
      const player = row.player;
      const classes = [row.me && 'me', row.dead && 'dead', row.bot && 'bot'].filter(Boolean).join(' ');
      const ping = pingCell(row, '-');
      const god = player.flags & PLAYER_FLAG.god ? ' (GOD)' : '';
      body.appendChild(makeElement('tr', classes ? { class: classes } : {},
        nameCell(row, `${row.name}${row.bot ? ' BOT' : ''}${row.me ? ' (you)' : ''}${god}`, freeForAll),
        makeElement('td', row.cls),
        levelCell(row),
        makeElement('td.num', thousands(player.score)),
        ...[player.kills, player.deaths, player.raises].map((value) => makeElement('td.num', value)),
        ...(model.detailed ? [thousands(player.damage), thousands(player.healing), shrineCell(player), String(player.pools)] : [])
          .map((value) => makeElement('td.num', value)),
        makeElement('td.sb-ping', ping.title ? { title: ping.title } : {}, ping.text)));
    }
    if (group.hiddenText) body.appendChild(makeElement('tr.sb-hidden', makeElement('td', { colspan: span }, group.hiddenText)));
  }
  appendChildren(container,
    makeElement('table.sbb-table', makeElement('thead', makeElement('tr', ...model.columns.map((column) => makeElement('th', column)))), body),
    makeElement('div.sbb-foot', model.neutralPools && makeElement('span', model.neutralPools), makeElement('span.sbb-release', 'Release Tab to return')));
}
