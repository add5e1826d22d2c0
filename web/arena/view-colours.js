import { teamNumber } from './team-number.js';

/**
 * The colours of nameplates and labels over the arena, read from the page's style properties
 * (by the screen, at most every 2 s) with these defaults.
 *
 * @typedef {{ team: string[], muted: string, hurtOutline: string, ffaEnemy: string, goblin: string, bounty: string,
 *   laurel: string, dev: string, nameShadow: string }} ViewColours
 */

export const COLOUR_READ_MS = 2000;

/** Each colour's style property and default. */
export const VIEW_COLOUR_PROPERTIES = Object.freeze({
  team: Object.freeze([
    ['--cv-view-team-neutral', '#fff'], ['--cv-view-team-chaos', '#fff'], ['--cv-view-team-order', '#fff'], ['--cv-view-team-balance', '#fff'],
  ]),
  muted: ['--cv-view-muted', '#999'],
  hurtOutline: ['--cv-hurt-outline', '#fff'],
  ffaEnemy: ['--cv-view-ffa-enemy', '#ffa94d'],
  goblin: ['--cv-goblin', '#b8ff5a'],
  bounty: ['--cv-bounty', '#ffd54f'],
  laurel: ['--cv-laurel-plate', '#ffd36b'],
  dev: ['--cv-dev-plate', '#ff8a1f'],
  nameShadow: ['--cv-name-shadow', '#05080c'],
});

/**
 * The colours from a reader of style properties ("" or nothing where a property is unset).
 * @param {(property: string) => string | null | undefined} read
 * @returns {ViewColours}
 */
export function viewColours(read) {
  const pick = ([property, fallback]) => {
    const value = read(property);
    return typeof value === 'string' && value.trim() !== '' ? value.trim() : fallback;
  };
  const p = VIEW_COLOUR_PROPERTIES;
  return {
    team: p.team.map(pick), muted: pick(p.muted), hurtOutline: pick(p.hurtOutline), ffaEnemy: pick(p.ffaEnemy), goblin: pick(p.goblin),
    bounty: pick(p.bounty), laurel: pick(p.laurel), dev: pick(p.dev), nameShadow: pick(p.nameShadow),
  };
}

/** The default colours. */
export const DEFAULT_VIEW_COLOURS = Object.freeze(viewColours(() => ''));

/**
 * A team's colour (teams other than 1 to 3: team 0's); in free for all, the enemy colour for everyone.
 * @param {ViewColours} colours @param {number} team @param {boolean} freeForAll
 */
export function teamColour(colours, team, freeForAll) {
  return freeForAll ? colours.ffaEnemy : colours.team[teamNumber(team)];
}
