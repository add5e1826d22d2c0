/** Team names and the classes that colour a team in the style sheet. */

export const TEAM_NAMES = Object.freeze(['Neutral', 'Chaos', 'Order', 'Balance']);

/** The teams that play, in team order. */
export const PLAYING_TEAMS = Object.freeze([1, 2, 3]);

/** @param {number} team */
export const teamName = (team) => TEAM_NAMES[team] ?? TEAM_NAMES[0];

/** @param {number} team */
export const teamClass = (team) => `t${TEAM_NAMES[team] ? team : 0}`;
