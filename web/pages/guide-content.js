import { list, paragraph, table } from './guide-blocks.js';
import { controlsBlocks } from './guide-controls.js';

/**
 * The how-to-play guide, the same for the overlay and the page. "controls" and "arena-types"
 * are built from the player's bindings and the game's arena types when the guide is shown.
 * @typedef {import('./guide-blocks.js').Section} Section
 * @typedef {import('./guide-sources.js').ArenaType} ArenaType
 */

/** @type {readonly { id: string, title: string }[]} */
export const GUIDE_SECTIONS = Object.freeze([
  { id: 'goal', title: 'The goal' },
  { id: 'start', title: 'Getting started' },
  { id: 'classes', title: 'The classes' },
  { id: 'spells', title: 'Spells and studying' },
  { id: 'objectives', title: 'Shrines, pools and Valhalla' },
  { id: 'modes', title: 'Match types and arenas' },
  { id: 'arena-types', title: 'Arena types' },
  { id: 'controls', title: 'Controls' },
  { id: 'tips', title: 'Tips for new players' },
]);

/** @type {Record<string, readonly import('./guide-blocks.js').Block[]>} */
const FIXED_BLOCKS = {
  goal: [
    paragraph('Corvantis is a game of **team spellcasting battles**. Every player is a wizard of one of three teams, '
      + '**Chaos**, **Order** or **Balance**, and every match is fought in an arena with spells alone.'),
    paragraph('A team wins by its objectives, not by kills alone: keep your **shrine** standing, bring the other '
      + 'teams\' shrines down and hold the **mana pools**. Fallen wizards come back, so the team that works together wins.'),
  ],
  start: [
    list([
      'Sign in. Your account keeps up to **six characters**.',
      'Make a character: pick a **class**, a look and a name of 3 to 11 letters or digits, starting with a letter, with at most one underscore.',
      'In the tavern, choose an arena and join a match; a match that runs lets you in at once.',
      'Ready a few spells on your bar before the first fight (see Spells and studying).',
    ]),
    paragraph('The step-by-step guide with pictures is at **Getting started**, linked at the top of this guide.'),
  ],
  classes: [
    table([
      ['Magician', 'Elemental destruction. The frailest body, the hardest hitter.'],
      ['Arcanist', 'Wards, walls and mana. Twice the experience from objectives.'],
      ['Mentalist', 'Psionics and control of the mind.'],
      ['Cleric', 'Healing and resurrection. The toughest of the four.'],
      ['Druid', 'A trial class. Roots, groves and beasts: holds the ground, weak to fire.'],
      ['Bard', 'A trial class. Songs that lift your whole team, notes and discord for the fight.'],
    ], ['Class', 'Plays as']),
    paragraph('Every class has its own spell lists; the **Class guide** shows each spell, when you learn it and what it costs.'),
  ],
  spells: [
    paragraph('Spells cost **spell points**, which come back over time. Between matches you **study**: levels bring research '
      + 'into your class\'s spell lists, and each list opens stronger spells as you go.'),
    list([
      'Ready up to **14 spells** on your bar; the last two slots are the Memory slots.',
      'Pick a readied spell with its slot key, then cast it at what you aim at.',
      'Some places refuse spells: nobody casts in **Valhalla**, and in some arenas not on a shrine either.',
    ]),
  ],
  objectives: [
    paragraph('**Shrines.** Each team has a shrine. Stand near your own to raise its power; stand near an enemy shrine to '
      + 'bring it down. A team whose shrine has fallen can no longer call its dead back.'),
    paragraph('**Mana pools.** Stand in a pool to claim it for your team. An enemy\'s pool has to be brought back to '
      + 'neutral before you can claim it.'),
    paragraph('**Valhalla.** When you fall, you are a ghost. While your shrine stands, press **Use** to call on its power: '
      + 'you rise in Valhalla, where nobody can be hurt. Walk into its teleporter to return to the arena. '
      + 'A Cleric can also raise you where you fell.'),
  ],
  modes: [
    paragraph('Matches run in the arenas one after another. Most are team matches; some are **free for all**, '
      + 'where every wizard fights alone.'),
    list([
      '**Open matches** are listed in the tavern and anyone may join.',
      '**Player-made matches** have the rules their host chose: bots, a level cap, the match length.',
      '**Private matches** are joined with the code their host hands out.',
    ]),
  ],
  'arena-types': [
    paragraph('Every arena plays one arena type, with rules of its own.'),
  ],
  tips: [
    list([
      'Stay with your team: a wizard alone is an easy target.',
      'Keep an eye on your shrine. When it is attacked, a few defenders are worth more than one more kill.',
      'Spend spell points on what the fight needs; running dry at the wrong moment loses it.',
      'Change any key in **Controls**, and try both key layouts before you settle.',
      'Read **What\'s new** now and then: the game changes often.',
    ]),
  ],
};

/**
 * @param {readonly ArenaType[]} types
 * @returns {import('./guide-blocks.js').Block[]}
 */
export function arenaTypeBlocks(types) {
  return types.flatMap(({ name, shortName, rules }) => [
    paragraph(`**${name}**${shortName && shortName !== name ? ` (${shortName})` : ''}`),
    ...(rules.length > 0 ? [list(rules)] : []),
  ]);
}

/**
 * Every section in order, with the controls for these bindings and these arena types.
 * @param {{ bindings: import('../input/actions.js').Bindings, preset: import('../input/actions.js').PresetId | null,
 *   gamepadRows: readonly (readonly [string, string])[], arenaTypes: readonly ArenaType[] }} input
 * @returns {Section[]}
 */
export function guideSections(input) {
  return GUIDE_SECTIONS.map(({ id, title }) => {
    if (id === 'controls') return { id, title, blocks: controlsBlocks(input) };
    if (id === 'arena-types') return { id, title, blocks: [...FIXED_BLOCKS[id], ...arenaTypeBlocks(input.arenaTypes)] };
    return { id, title, blocks: FIXED_BLOCKS[id] };
  });
}
