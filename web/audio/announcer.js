// The announcer's lines: priorities and the keys for kill streaks, sprees and match ends.

export const AnnouncerPriority = Object.freeze({ otherSpree: 0, ownKill: 1, match: 2 });

const STREAKS = ['double-kill', 'triple-kill', 'quad-kill', 'penta-kill', 'hexa-kill', 'septa-kill', 'octa-kill', 'nona-kill', 'deca-kill'];
const SPREES = { 5: 'killing-spree', 10: 'rampage', 15: 'dominating', 20: 'unstoppable', 25: 'arch-magus' };
const WINS = { 1: 'chaos-wins', 2: 'order-wins', 3: 'balance-wins' };
export const MATCH_END_DELAY_S = 0.6;

/** The line for `kills` in a row: none below 2. */
export function killStreakKey(kills) {
  if (kills < 2) return undefined;
  return kills > 10 ? 'multikill-11plus' : STREAKS[kills - 2];
}

/** @param {number} kills */
export function spreeKey(kills) {
  return SPREES[kills];
}

/** The line for a match won by `team` (none for free-for-all). */
export function matchEndKey(team, freeForAll = false) {
  if (freeForAll) return undefined;
  return WINS[team] ?? 'draw';
}

/** Whether a new line of `priority` takes the announcer from the one of `speaking`. */
export function announcerTakes(priority, speaking) {
  if (speaking === undefined) return true;
  return priority > speaking || (priority === AnnouncerPriority.ownKill && speaking === AnnouncerPriority.ownKill);
}
