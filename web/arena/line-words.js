import { teamNumber } from './team-number.js';

/**
 * The players a line names, as references the chat box draws in their team's colour with
 * their class glyph. Names are kept as given: they reach the page only as text.
 *
 * @typedef {{ name: string, team: number, characterClass: number, monster?: string | null }} Known
 * @typedef {object} Roster what the lines need to know of the match
 * @property {number} selfId
 * @property {number} [selfTeam] the player's own team (else as `who` knows it)
 * @property {(id: number) => Known | null | undefined} who a player in the arena (or a monster)
 * @property {(id: number) => string | null | undefined} [departed] a player who left, by its remembered name
 * @property {(id: number) => string | null | undefined} [spellName]
 * @typedef {{ ref: number, text: string, team: number, characterClass: number }} PlayerRef
 * @typedef {string | PlayerRef} LinePart
 * @typedef {{ parts: LinePart[], cls: string, category: string }} Line
 */

export const WORLD_ID = 0;

/** @param {unknown} value */
const textOf = (value) => (typeof value === 'string' ? value : '');

/** @param {Roster} roster @param {number} id */
export function knownOf(roster, id) {
  const known = roster.who(id);
  return known && typeof known === 'object' ? known : null;
}

/** The monster's name when the id is one, else null. @param {Roster} roster @param {number} id */
export function monsterOf(roster, id) {
  const monster = knownOf(roster, id)?.monster;
  return typeof monster === 'string' && monster !== '' ? monster : null;
}

/** "the <monster>", how a reference names a monster. @param {string} monster @param {boolean} capital */
const theMonster = (monster, capital) => `${capital ? 'The' : 'the'} ${monster}`;

/** The article form "a <monster>" of the kill lines. @param {string} monster @param {boolean} capital */
export const article = (monster, capital) => `${capital ? 'A' : 'a'} ${monster}`;

/**
 * A reference to a player: "The world", "You", "The <monster>" capitalised, else the name.
 * @param {Roster} roster @param {number} id @param {boolean} capital
 * @returns {PlayerRef}
 */
export function playerRef(roster, id, capital) {
  const known = knownOf(roster, id);
  const team = teamNumber(known?.team);
  const characterClass = Number.isInteger(known?.characterClass) ? /** @type {number} */ (known?.characterClass) : 0;
  let text;
  if (id === WORLD_ID) text = capital ? 'The world' : 'the world';
  else if (id === roster.selfId) text = capital ? 'You' : 'you';
  else if (monsterOf(roster, id)) text = theMonster(/** @type {string} */ (monsterOf(roster, id)), capital);
  else text = textOf(known?.name) || textOf(roster.departed?.(id)) || `#${id}`;
  return { ref: id, text, team, characterClass };
}

/** The plain name of a player for toasts and notes. @param {Roster} roster @param {number} id */
export function plainName(roster, id) {
  return playerRef(roster, id, false).text;
}

/** The spell's name when the id names a known spell, else "". @param {Roster} roster @param {number} id */
export function spellWord(roster, id) {
  if (!Number.isInteger(id) || id <= 0) return '';
  return textOf(roster.spellName?.(id));
}
