/**
 * The character classes: number, name, short form, key (none for the Arch Magus) and the
 * creation form's description.
 * @typedef {{ id: number, name: string, short: string, key: string, description: string, trial: boolean }} CharacterClass
 */

export const MAGICIAN = 0;
export const ARCANIST = 1;
export const MENTALIST = 2;
export const CLERIC = 3;
export const ARCH_MAGUS = 4;
export const DRUID = 5;
export const BARD = 6;

/** @type {readonly CharacterClass[]} */
export const CLASSES = Object.freeze([
  { id: MAGICIAN, name: 'Magician', short: 'Mag', key: 'magician', trial: false,
    description: 'Elemental destruction. The frailest body, the hardest hitter.' },
  { id: ARCANIST, name: 'Arcanist', short: 'Arc', key: 'arcanist', trial: false,
    description: 'Wards, walls and mana. Twice the objective experience.' },
  { id: MENTALIST, name: 'Mentalist', short: 'Men', key: 'mentalist', trial: false,
    description: 'Psionics and control of the mind.' },
  { id: CLERIC, name: 'Cleric', short: 'Cle', key: 'cleric', trial: false,
    description: 'Healing and resurrection. The toughest of the four.' },
  { id: ARCH_MAGUS, name: 'Arch Magus', short: 'AM', key: '', trial: false,
    description: 'A test class: always the level cap, every stat 200, every spell of all four classes and the GM lists. Shown as [ARCH MAGUS]; its matches and fights are not counted (no leaderboard, no experience).' },
  { id: DRUID, name: 'Druid', short: 'Dru', key: 'druid', trial: true,
    description: 'Trial class. Roots, groves and beasts: holds the ground; weak to fire.' },
  { id: BARD, name: 'Bard', short: 'Brd', key: 'bard', trial: true,
    description: 'Trial class. Songs that lift your whole team, notes and discord for the fight.' },
].map((entry) => Object.freeze(entry)));

/** The classes a player's character may have. */
export const PLAYER_CLASSES = Object.freeze([MAGICIAN, ARCANIST, MENTALIST, CLERIC, DRUID, BARD]);

export const TRIAL_TITLE = 'A trial class: tell us what you think with Feedback';
export const ARCH_MAGUS_PREFIX = '[ARCH MAGUS]';
export const ARCH_MAGUS_LOCKED = 'an Arch Magus needs the Arch Magus tester permission or an Arch Magus Arena event: it is kept, locked, until the next Arch Magus Arena event (or until an administrator grants the permission)';

/** @param {number} id @returns {CharacterClass | undefined} */
export const classOf = (id) => CLASSES[id];

/** @param {number} id */
export const className = (id) => CLASSES[id]?.name ?? `Class ${id}`;

/** @param {number} id */
export const isArchMagus = (id) => id === ARCH_MAGUS;

/** The name as shown: an Arch Magus carries its prefix. @param {{ name: string, class: number }} character */
export function shownName(character) {
  return isArchMagus(character.class) ? `${ARCH_MAGUS_PREFIX} ${character.name}` : character.name;
}

/**
 * The classes an account may create, in the creation form's order.
 * @param {{ mayCreateDruid?: boolean, mayCreateBard?: boolean, mayCreateGod?: boolean }} account
 */
export function creatableClasses(account) {
  const classes = [MAGICIAN, ARCANIST, MENTALIST, CLERIC];
  if (account.mayCreateDruid) classes.push(DRUID);
  if (account.mayCreateBard) classes.push(BARD);
  if (account.mayCreateGod) classes.push(ARCH_MAGUS);
  return classes;
}

/**
 * Whether an Arch Magus may be played now: by an administrator, a tester, or while an Arch
 * Magus Arena event runs. Other classes are never locked.
 * @param {number} characterClass
 * @param {{ isAdmin?: boolean, isGodTester?: boolean, godEventRunning?: boolean }} account
 */
export function isLocked(characterClass, account) {
  if (!isArchMagus(characterClass)) return false;
  return !(account.isAdmin || account.isGodTester || account.godEventRunning);
}

/**
 * The Arch Magus Arena event from the server's record: phase 1 runs, phase 2 is its last match
 * finishing; anything else is no event.
 * @param {{ phase?: number } | null | undefined} event
 */
export function godEventState(event) {
  const phase = event?.phase ?? 0;
  return { running: phase === 1 || phase === 2, closing: phase === 2 };
}
