/**
 * The choices of the play-as panel: 0 is the real level, 1 to L - 1 the lower levels, laid out
 * in rows of 10 under the real level's line.
 */

const ROW = 10;

/**
 * The selection after a key, or null for a key the grid does not take.
 * @param {number} selection @param {string} key @param {number} real the real level L
 */
export function playAsMove(selection, key, real) {
  const top = Math.max(0, real - 1);
  const clamp = (n) => Math.max(0, Math.min(top, n));
  if (key === 'ArrowLeft') return clamp(selection - 1);
  if (key === 'ArrowRight') return clamp(selection + 1);
  if (key === 'Home') return 0;
  if (key === 'ArrowUp') return selection <= ROW ? 0 : clamp(selection - ROW);
  if (key === 'ArrowDown') return selection === 0 ? clamp(1) : clamp(selection + ROW);
  return null;
}

/**
 * The line under the title.
 * @param {{ name: string, level: number }} character @param {number} sync the level played as, 0 for the real one
 */
export function playAsLine(character, sync) {
  return sync > 0
    ? `${character.name} plays as level ${sync} (real level ${character.level})`
    : `${character.name} plays at the real level ${character.level}`;
}

/** The note for choosing what is chosen already. @param {{ name: string, level: number }} character @param {number} sync */
export function alreadyLine(character, sync) {
  return sync > 0 ? `${character.name} already plays as level ${sync}.` : `${character.name} already plays at the real level ${character.level}.`;
}
