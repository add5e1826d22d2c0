import { clearChildren, makeElement } from '../shell/dom.js';
import { DEFAULT_CALL_TIMING, deadFor, deadList, teamLine, teamSummary } from './roster.js';
import { teamClass, teamName } from './teams.js';

/**
 * The player list at the top right ("#hud-players"): everyone, one line per team and the
 * player's teammates, or only the dead. Redrawn with the HUD; it writes to the page only when
 * what it shows changed.
 * @typedef {import('./roster.js').RosterEntry} RosterEntry
 * @typedef {import('./roster.js').RosterMode} RosterMode
 * @typedef {import('./roster.js').CallTiming} CallTiming
 *
 * @typedef {object} PlayerListView
 * @property {RosterMode} mode the effective mode
 * @property {readonly RosterEntry[]} entries everyone in the arena, the player included
 * @property {number} ownTeam
 * @property {boolean} freeForAll
 * @property {boolean} teamless a free for all, or no teams
 * @property {boolean} noBots the match has no bots
 * @property {number} now
 * @property {CallTiming} [timing]
 * @property {Node | null} [sites] the HUD's shrine and orb summary, shown first
 *
 * @typedef {{ cls: string, name: string, nameClass: string, detail: string, title?: string, dead?: string, tag?: { text: string, title: string } }} ListRow
 */

const NO_BOTS_TITLE = 'The players here chose a match without bots: /bots on brings them in.';

/** @param {RosterEntry} entry */
const detail = (entry) => `${entry.cls} ${entry.level}`;

/**
 * @param {PlayerListView} view
 * @returns {{ count: string, deadHead: string, rows: ListRow[] }}
 */
export function playerListModel(view) {
  const { entries, ownTeam, now } = view;
  const timing = view.timing ?? DEFAULT_CALL_TIMING;
  const count = `${entries.length} in arena`;
  if (view.mode === 'compact') {
    const summary = teamSummary(entries, ownTeam);
    /** @type {ListRow[]} */
    const rows = summary.teams.map((team) => ({
      cls: 'pl-team',
      name: team.team === 0 && view.freeForAll ? 'Everyone (free for all)' : teamName(team.team),
      nameClass: teamClass(team.team),
      detail: teamLine(team),
    }));
    for (const entry of summary.mates) {
      rows.push({ cls: entry.dead ? 'pl-row dead' : 'pl-row', name: `${entry.name}${entry.me ? ' (you)' : ''}${entry.dead ? ' (dead)' : ''}`, nameClass: teamClass(entry.team), detail: detail(entry) });
    }
    if (summary.more > 0) rows.push({ cls: 'pl-more', name: `and ${summary.more} more of your team (Tab)`, nameClass: '', detail: '' });
    return { count, deadHead: '', rows };
  }
  if (view.mode === 'dead') {
    const dead = deadList(entries, ownTeam, now, view.teamless, timing);
    const rows = dead.map((entry) => {
      const time = deadFor(entry.deadMs, entry.exact);
      const enemy = ownTeam === 0 || entry.team !== ownTeam;
      let title = `${entry.name}: dead ${time}`;
      if (entry.callable) title += ' - Call Dead reaches it';
      else if (enemy && !entry.me) title = `${entry.name} (enemy): dead ${time}`;
      let tag;
      if (entry.callable) tag = { text: 'call', title: `Past ${timing.callDeadS} s: Call Dead reaches this ghost` };
      else if (entry.raisable) tag = { text: 'raise', title: `A ghost of your team: Lifegiving raises it (Call Dead from ${timing.callDeadS} s)` };
      return {
        cls: entry.callable ? 'dead-row callable' : 'dead-row',
        name: `${entry.name}${entry.me ? ' (you)' : ''}`,
        nameClass: teamClass(entry.team),
        detail: detail(entry),
        title,
        dead: time,
        tag,
      };
    });
    return { count, deadHead: dead.length ? `${dead.length} dead` : 'No one is dead', rows };
  }
  const me = entries.filter((entry) => entry.me);
  const others = entries.filter((entry) => !entry.me).sort((a, b) => a.team - b.team || a.name.localeCompare(b.name));
  return {
    count,
    deadHead: '',
    rows: [...me, ...others].map((entry) => ({
      cls: entry.dead ? 'pl-row dead' : 'pl-row',
      name: `${entry.name}${entry.me ? ' (you)' : ''}${entry.dead ? ' (dead)' : ''}`,
      nameClass: teamClass(entry.team),
      detail: detail(entry),
    })),
  };
}

export class PlayerList {
  #signature = '';

  /** @param {HTMLElement} element "#hud-players" */
  constructor(element) {
    this.element = element;
  }

  /** @param {PlayerListView} view */
  render(view) {
    const hidden = view.mode === 'hidden';
    const model = hidden ? null : playerListModel(view);
    const signature = JSON.stringify([view.mode, view.noBots, model]);
    if (signature === this.#signature && (!view.sites || view.sites.parentNode === this.element)) return;
    this.#signature = signature;
    this.element.hidden = hidden;
    this.element.classList.toggle('compact', view.mode === 'compact');
    this.element.classList.toggle('dead-only', view.mode === 'dead');
    clearChildren(this.element);
    if (!model) return;
    if (view.sites) this.element.appendChild(view.sites);
    this.element.appendChild(makeElement('div.pl-count', model.count,
      view.noBots && makeElement('span.pl-nobots', { title: NO_BOTS_TITLE }, ' - no bots')));
    if (model.deadHead) this.element.appendChild(makeElement('div.pl-dead-head', model.deadHead));
    for (const row of model.rows) {
      this.element.appendChild(makeElement(`div.${row.cls.replace(/ /g, '.')}`, row.title ? { title: row.title } : {},
        makeElement(row.nameClass ? `span.pl-name.${row.nameClass}` : 'span.pl-name', row.name),
        row.detail && makeElement('span.pl-detail', row.detail),
        row.dead && makeElement('span.pl-time', row.dead),
        row.tag && makeElement(`span.pl-tag.${row.tag.text}`, { title: row.tag.title }, row.tag.text)));
    }
  }

  dispose() {
    clearChildren(this.element);
    this.#signature = '';
  }
}
