import { ascensionMark } from '../menus/rules/index.js';
import { tableBots, titleFacts } from './plate-titles.js';

/**
 * The marks the scoreboards and the Classic mages list show by a player's name: the season
 * badge of its titles row (the mark of its plate) and its Ascension mark after the level,
 * none for the match table's bots and for non-players. Classic draws the Ascension in its
 * plain form, a blank and "*" before the number.
 *
 * @typedef {import('./plate-titles.js').TitleRow} TitleRow
 * @typedef {{ name?: unknown, look?: number }} NamedPlayer
 * @typedef {{ titles?: Map<string, TitleRow>, match?: { players?: readonly import('./plate-titles.js').TablePlayer[] } | null }} TitledSession
 */

/**
 * @param {TitledSession} session
 * @param {(id: number) => NamedPlayer | null | undefined} playerOf
 * @param {(look: number) => boolean} npcLook whether a look is one only non-players wear
 * @param {boolean} plain
 * @returns {{ markOf: (id: number) => string, ascensionOf: (id: number) => string }}
 */
export function scoreMarks(session, playerOf, npcLook, plain) {
  /** @type {Set<number> | null} */
  let bots = null;
  /** @param {number} id */
  const facts = (id) => {
    const player = playerOf(id);
    if (typeof player?.name !== 'string') return null;
    bots ??= tableBots(session.match);
    if (bots.has(id) || (typeof player.look === 'number' && npcLook(player.look))) return null;
    return titleFacts(session.titles?.get(player.name.toLowerCase()));
  };
  return {
    markOf: (id) => facts(id)?.badge ?? '',
    ascensionOf: (id) => {
      const mark = ascensionMark(/** @type {any} */ ({ ascension: facts(id)?.ascension ?? 0 }), plain);
      return plain && mark ? ` ${mark}` : mark;
    },
  };
}
