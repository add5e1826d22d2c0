import { counted } from './number-words.js';

/**
 * The arena's tips in priority order, each shown once per account, and their texts.
 * @typedef {'death' | 'nopower' | 'welcome' | 'shrine' | 'monsters' | 'wildhotbar' | 'event' | 'levelup' | 'controls' | 'pool' | 'statpoints' | 'chat' | 'stuck' | 'hudsize'} TipId
 *
 * @typedef {object} TipContext what the texts depend on
 * @property {Record<'use' | 'scoreboard' | 'chat' | 'forward' | 'strafeLeft' | 'back' | 'strafeRight' | 'cast', string>} keys the names of the keys the player bound
 * @property {boolean} touch
 * @property {boolean} freeForAll
 * @property {number} mode
 * @property {string} modeDescription the mode's description ("" for a mode without one)
 * @property {number} cls the player's class
 * @property {boolean} ownShrineFallen
 * @property {number} refillS a full bar's refill in a free for all
 * @property {number} wildEvery deaths per new hand of the wild hotbar (0 when it never deals again)
 * @property {boolean} chaosArena
 * @property {number} statPoints
 */

/** @type {readonly { id: TipId, title: string, guide: string, beginner: boolean }[]} */
export const TIPS = Object.freeze([
  { id: 'death', title: 'You fell', guide: 'objectives', beginner: true },
  { id: 'nopower', title: 'Spell points', guide: 'objectives', beginner: true },
  { id: 'welcome', title: 'The goal', guide: 'goal', beginner: true },
  { id: 'shrine', title: 'Your shrine', guide: 'objectives', beginner: false },
  { id: 'monsters', title: 'Monsters', guide: 'arena-types', beginner: false },
  { id: 'wildhotbar', title: 'Wild Hotbar', guide: 'arena-types', beginner: false },
  { id: 'event', title: 'Arena events', guide: 'arena-types', beginner: false },
  { id: 'levelup', title: 'Level up', guide: 'spells', beginner: false },
  { id: 'controls', title: 'Controls', guide: 'controls', beginner: true },
  { id: 'pool', title: 'Pools', guide: 'objectives', beginner: true },
  { id: 'statpoints', title: 'Stat points', guide: 'spells', beginner: false },
  { id: 'chat', title: 'Chat', guide: 'tips', beginner: true },
  { id: 'stuck', title: 'Stuck?', guide: 'tips', beginner: true },
  { id: 'hudsize', title: 'HUD size', guide: 'tips', beginner: false },
].map((tip) => Object.freeze(tip)));

/** @param {string} id */
export const tipOf = (id) => TIPS.find((tip) => tip.id === id) ?? null;

const CONQUEST = 0;
const TWO_TEAMS = 2;

/** Out of spell points, by class. */
const NO_POWER_BY_CLASS = new Map([
  [0, 'Out of spell points. They refill by themselves, a full bar in about 20 s - twice as fast near your team\'s pools, slower near an enemy\'s.'],
  [1, 'Out of spell points. Step into any pool, even an enemy\'s: it charges your ley, and your spell points refill fast for a while after.'],
  [2, 'Out of spell points. They refill by themselves, a full bar every 20 s wherever you are: pick your shots.'],
  [3, 'Out of spell points. They refill by themselves - faster near your team\'s shrine, slower near an enemy\'s.'],
  [5, 'Out of spell points. They refill by themselves, a full bar every 20 s; stand in a Grove for a little more.'],
]);

/** @type {Record<TipId, (context: TipContext) => string>} */
const TEXTS = {
  death: (c) => (c.ownShrineFallen
    ? 'Your shrine is down, so you cannot rise in Valhalla now. A Cleric of your team can still raise you, and your living teammates can restore the shrine by standing near it.'
    : `The DEAD banner means you are a ghost. Press ${c.keys.use} to rise in Valhalla at your shrine's call, where nobody can be hurt, then walk into its teleporter. A Cleric can also raise you where you fell.`),
  nopower: (c) => (c.freeForAll
    ? `Out of spell points. In a free for all they refill by themselves for every class, wherever you stand: a full bar in at most ${c.refillS} s (faster if your class already refills faster, like an Arcanist in a pool).`
    : NO_POWER_BY_CLASS.get(c.cls) ?? 'Out of spell points. They refill by themselves while you wait.'),
  welcome: (c) => (c.mode !== CONQUEST && c.mode !== TWO_TEAMS && c.modeDescription
    ? `${c.modeDescription} Hold ${c.keys.scoreboard} for the scoreboard.`
    : `Bring down every enemy shrine while your own stays at full power: stand close to a shrine to move it. Hold ${c.keys.scoreboard} for the scoreboard.`),
  shrine: () => 'Your shrine is below half power: enemies are bringing it down. Stand near it to restore it - if it falls, your team cannot rise in Valhalla.',
  monsters: () => "Monsters attack everyone in sight, both teams alike. Kill them for bonus experience (helping counts too), and step out of a scarecrow's, gobbler's or Krampus's ring before it strikes.",
  wildhotbar: (c) => {
    let deal = 'Your';
    if (c.wildEvery === 1) deal = 'Each death deals a new hand; your';
    else if (c.wildEvery > 1) deal = `Every ${c.wildEvery} deaths deal a new hand; your`;
    return `Your spell bar is a random hand of spells from every class for now - cast what you are dealt. ${deal} own spells come back when the event ends.`;
  },
  event: (c) => `An arena event: for a few minutes the rules change. The status line says which and for how long, and [Event] lines in the chat warn you first.${c.chaosArena ? ' The Chaos Arena has a new one every few minutes from half time.' : ''}`,
  levelup: (c) => `Your new spells wait in the study: leave the arena to research and ready them${c.statPoints > 0 ? `, and to spend your ${counted(c.statPoints, 'stat point')}` : ''}.`,
  controls: (c) => (c.touch
    ? 'The left thumb moves (push to the edge to run), drag on the right to look; tap a spell, then CAST. Stop running before you cast.'
    : `Click the view to look; ${c.keys.forward} ${c.keys.strafeLeft} ${c.keys.back} ${c.keys.strafeRight} move, ${c.keys.cast} casts, 1-9 pick a spell. Stop running before you cast.`),
  pool: () => "Standing in a pool claims it for your team. Magicians refill spell points faster near their team's pools, and any pool charges an Arcanist's ley.",
  statpoints: (c) => `You have ${counted(c.statPoints, 'stat point')} to spend: in the study, put them into your stats (health, spell points, speed and more). Reset stats in the study gives them all back.`,
  chat: (c) => (c.touch
    ? 'Tap CHAT to talk to everyone; start the line with /t to talk to your team only. /help lists the commands. Hold TAB for the scoreboard.'
    : `Press ${c.keys.chat} to talk to everyone; start the line with /t to talk to your team only. /help lists the commands. Hold ${c.keys.scoreboard} for the scoreboard.`),
  stuck: () => "Caught behind a wall or in a corner with no way out: type /stuck, then /stuck again, to go back to your team's start (out of combat only).",
  hudsize: () => "On a big screen, Config -> HUD size makes the arena's HUD bigger (1.5x, 2x...): the spell bar, the bars, the chat and the menus.",
};

/**
 * @param {TipId} id
 * @param {TipContext} context
 */
export const tipText = (id, context) => TEXTS[id](context);

/**
 * How long a card stays: 5 s and 60 ms a character, between 8 s and 16 s.
 * @param {string} text
 */
export const tipCardMs = (text) => Math.max(8000, Math.min(16000, 5000 + 60 * text.length));
