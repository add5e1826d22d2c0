/**
 * The arena's notices that belong to no single part: the chat lines that bring a toast, the
 * character changes, a root resisted, the next rotation round, the experience event and the
 * optional art packs that could not load.
 */

const LEVEL_UP = /^Level up! You are now level (\d+)/;
const ASCENSION = /^\[Ascension\] (.+) reached Ascension (\d+)(, the highest)?!$/;

/**
 * What a system line of the server brings besides itself: the level-up toast, or the
 * ascension toast when it names the player (in any case).
 * @param {string} text @param {string} selfName
 * @returns {{ kind: 'levelUp', level: number } | { kind: 'ascension', ascension: number, highest: boolean } | null}
 */
export function systemLineToast(text, selfName) {
  if (typeof text !== 'string') return null;
  const level = LEVEL_UP.exec(text);
  if (level) return { kind: 'levelUp', level: Number(level[1]) };
  const ascension = ASCENSION.exec(text);
  if (ascension && typeof selfName === 'string' && ascension[1].toLowerCase() === selfName.toLowerCase()) {
    return { kind: 'ascension', ascension: Number(ascension[2]), highest: Boolean(ascension[3]) };
  }
  return null;
}

/** @param {number} n @param {string} noun */
const counted = (n, noun) => `${n} ${noun}${n === 1 ? '' : 's'}`;

/**
 * The lines and toast of a change of the player's own character.
 * @param {{ byAdmin: boolean, levelFrom: number, level: number, statPoints: number, levelledUp: boolean, onlySaved: boolean,
 *   newSpells: number, knownSpells: number, picks: number }} change
 * @returns {{ lines: string[], toast: { text: string, kind: 'good' | 'plain' } | null }}
 */
export function characterChangeNews(change) {
  const lines = [];
  let toast = null;
  if (change.byAdmin) {
    const text = change.level !== change.levelFrom ? `An administrator set your level to ${change.level}.` : 'An administrator changed your character.';
    lines.push(text);
    toast = { text, kind: 'good' };
  }
  if (change.levelledUp && change.statPoints > 0) {
    lines.push(`You have ${counted(change.statPoints, 'stat point')} to spend - visit the study.`);
  }
  if (!change.onlySaved && (change.newSpells > 0 || change.picks > 0)) {
    let text;
    if (change.byAdmin) text = `New spells available: ${change.knownSpells} known now - ready them with K.`;
    else if (change.newSpells > 0) text = `New spells await you in the study. (${change.newSpells} new)`;
    else text = 'New spells available - visit the study.';
    if (change.picks > 0) text += ` ${counted(change.picks, 'spell list pick')} to spend in the study.`;
    lines.push(text);
    const spellsToast = change.byAdmin ? 'New spells available' : change.newSpells > 0 ? 'New spells await you in the study.' : 'New spells available - visit the study';
    toast ??= { text: spellsToast, kind: 'plain' };
  }
  return { lines, toast };
}

/** "<name> resisted your root (immune <s> s)". @param {string} name @param {number} ms */
export const rootResistedLine = (name, ms) => `${name} resisted your root (immune ${Math.max(1, Math.ceil((Number.isFinite(ms) ? ms : 0) / 1000))} s)`;

/**
 * The notice of the next rotation round and its chat line.
 * @param {{ name?: string | null, mode?: string | null, map: string, teamSize?: string | null, seconds: number }} next
 * @returns {{ notice: string, line: string }}
 */
export function rotationNotice({ name = null, mode = null, map, teamSize = null, seconds }) {
  const round = mode ? `Next round: ${mode} on ${map}` : `Next map: ${map}`;
  const notice = `${round}${teamSize ? ` (${teamSize})` : ''} in ${Math.max(0, Math.ceil(seconds))} s`;
  return { notice, line: `[${name || 'Battlegrounds'}] ${notice}.` };
}

/** The notice of a change of the arena's experience event. @param {string | null} event */
export const expEventNotice = (event) => (event ? `${event} experience here!` : 'The experience event is over');

/** The lines of optional art packs that could not load. */
export const ART_PACK_FAILURES = Object.freeze({
  characters: 'Experimental character sprites could not load. Original sprites remain active; toggle the option to retry.',
  spellEffects: 'Experimental spell effects could not load. Original effects remain active; toggle the option to retry.',
  textures: 'Experimental arena textures could not load. Original art remains active; toggle the option to retry.',
});
