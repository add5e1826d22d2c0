/** The character classes by number. */

export const CLASS_NAMES = Object.freeze(['Magician', 'Arcanist', 'Mentalist', 'Cleric', 'Arch Magus', 'Druid', 'Bard']);

/** @param {number} characterClass */
export const className = (characterClass) => CLASS_NAMES[characterClass] ?? `Class ${characterClass}`;
