/**
 * The tavern's note that something waits in the study: new spells, spell list picks, stat
 * points. "" when nothing does.
 * @param {{ spellPicks?: number, statPoints?: number }} character
 * @param {{ newSpells?: boolean, known?: number }} [spells] new spells the server announced, and how many are known now when counted
 */
export function studyNoteText(character, spells = {}) {
  const picks = character.spellPicks ?? 0;
  const points = character.statPoints ?? 0;
  let text = '';
  if (spells.newSpells) text += spells.known ? `New spells available - ${spells.known} known now. ` : 'New spells available - visit the study. ';
  if (picks > 0) text += `${picks} spell list pick${picks === 1 ? '' : 's'} to spend. `;
  if (points > 0) text += `You have ${points} stat point${points === 1 ? '' : 's'} to spend.`;
  return text.trim();
}
