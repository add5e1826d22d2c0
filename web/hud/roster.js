import { counted, twoDigits } from './number-words.js';

/**
 * The player list's rules: its mode, the team summaries, the dead with how long and whether a
 * Call Dead or a raise reaches them.
 * @typedef {'full' | 'compact' | 'dead' | 'hidden'} RosterMode
 *
 * @typedef {object} RosterEntry
 * @property {number} id
 * @property {string} name
 * @property {number} team
 * @property {boolean} dead
 * @property {boolean} bot
 * @property {boolean} me
 * @property {string} cls
 * @property {number} level
 * @property {number} deadSince local time of death, 0 when unknown
 * @property {boolean} exact whether the death time is known exactly
 * @property {number} calledAt when a Call Dead last reached it, 0 for never
 *
 * @typedef {{ callDeadS: number, callAgainS: number }} CallTiming
 * @typedef {{ team: number, total: number, alive: number, players: number, bots: number }} TeamSummary
 * @typedef {RosterEntry & { deadMs: number, raisable: boolean, callable: boolean }} DeadEntry
 */

export const ROSTER_LABELS = Object.freeze({
  auto: 'Auto (compact over 24)', full: 'Full', compact: 'Compact', dead: 'Dead only', hidden: 'Hidden',
});
/** @type {Readonly<CallTiming>} */
export const DEFAULT_CALL_TIMING = Object.freeze({ callDeadS: 5, callAgainS: 20 });
const FULL_UP_TO = 24;
/** @type {readonly RosterMode[]} */
const CYCLE = ['full', 'compact', 'dead', 'hidden'];

/**
 * @param {string} setting "cv.hud.roster"
 * @param {number} people in the arena, the player included
 * @returns {RosterMode}
 */
export function rosterMode(setting, people) {
  if (CYCLE.includes(/** @type {RosterMode} */ (setting))) return /** @type {RosterMode} */ (setting);
  return people > FULL_UP_TO ? 'compact' : 'full';
}

/** @param {RosterMode} mode */
export const nextRosterMode = (mode) => CYCLE[(CYCLE.indexOf(mode) + 1) % CYCLE.length];

/** @param {RosterMode} mode */
export const rosterKeyMessage = (mode) => `Player list: ${ROSTER_LABELS[mode]}`;

/** @param {CallTiming} timing */
export const noGhostToCall = (timing) =>
  `There is no ghost of your team to call (dead ${timing.callDeadS} s, not called in the last ${timing.callAgainS} s).`;

/**
 * @param {RosterEntry} a
 * @param {RosterEntry} b
 */
const byName = (a, b) => a.name.localeCompare(b.name);

/**
 * Per team its counts, in team order; the teammates to list (the player first, the living
 * before the dead, then by name; players only) and how many more there are.
 * @param {readonly RosterEntry[]} entries
 * @param {number} ownTeam
 * @param {number} [most]
 */
export function teamSummary(entries, ownTeam, most = 8) {
  /** @type {Map<number, TeamSummary>} */
  const teams = new Map();
  for (const entry of entries) {
    const team = teams.get(entry.team) ?? { team: entry.team, total: 0, alive: 0, players: 0, bots: 0 };
    team.total += 1;
    if (!entry.dead) team.alive += 1;
    if (entry.bot) team.bots += 1;
    else team.players += 1;
    teams.set(entry.team, team);
  }
  const mates = entries.filter((entry) => entry.me || (entry.team === ownTeam && !entry.bot))
    .sort((a, b) => Number(b.me) - Number(a.me) || Number(a.dead) - Number(b.dead) || byName(a, b));
  return {
    teams: [...teams.values()].sort((a, b) => a.team - b.team),
    mates: mates.slice(0, most),
    more: Math.max(0, mates.length - most),
  };
}

/**
 * The dead, the player's own side first, then by team, the longest dead first, then by name.
 * @param {readonly RosterEntry[]} entries
 * @param {number} ownTeam
 * @param {number} now
 * @param {boolean} teamless a free for all, or no teams
 * @param {CallTiming} [timing]
 * @returns {DeadEntry[]}
 */
export function deadList(entries, ownTeam, now, teamless, timing = DEFAULT_CALL_TIMING) {
  const ownSide = (/** @type {RosterEntry} */ entry) => ownTeam !== 0 && entry.team === ownTeam;
  return entries.filter((entry) => entry.dead).map((entry) => {
    const deadMs = entry.deadSince ? Math.max(0, now - entry.deadSince) : 0;
    const raisable = ownSide(entry) && !teamless && !entry.me;
    const calledLately = entry.calledAt > 0 && now - entry.calledAt < timing.callAgainS * 1000;
    return { ...entry, deadMs, raisable, callable: raisable && deadMs >= timing.callDeadS * 1000 && !calledLately };
  }).sort((a, b) => Number(ownSide(b)) - Number(ownSide(a)) || a.team - b.team || b.deadMs - a.deadMs || byName(a, b));
}

/**
 * "<n> s" below a minute, else "<m>:<ss>"; "+" when the time of death is not exact.
 * @param {number} ms
 * @param {boolean} exact
 */
export function deadFor(ms, exact) {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  const text = seconds < 60 ? `${seconds} s` : `${Math.floor(seconds / 60)}:${twoDigits(seconds % 60)}`;
  return exact ? text : `${text}+`;
}

/** @param {TeamSummary} summary */
export function teamLine(summary) {
  const bots = summary.bots > 0 ? `, ${counted(summary.bots, 'bot')}` : '';
  return `${summary.alive}/${summary.total} alive · ${counted(summary.players, 'player')}${bots}`;
}
