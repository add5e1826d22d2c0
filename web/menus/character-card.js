import { makeElement } from '../shell/dom.js';
import { paintBody, paintFigure } from './figure-art.js';
import {
  ascensionMark, ascensionOf, ascensionText, className, grouped, isArchMagus, levelProgress, lookOf, maxHealth,
  plural, progressText, shownName, spellPoints, spellPointsText, statRulesFrom, statsOf, maxLevelOf,
} from './rules/index.js';

/**
 * The words and numbers of a character's slot card.
 * @typedef {Record<string, any>} Character
 */

/** @param {Character} character @param {any} client */
export function cardFacts(character, client) {
  const cap = maxLevelOf(client.maxLevel);
  const rules = statRulesFrom(client.statRules);
  const stats = statsOf(character);
  const ascension = ascensionOf(character, cap);
  const progress = levelProgress(character.experience ?? 0, character.level, cap);
  const look = lookOf(character.model, character.class);
  return {
    name: shownName(character),
    levelLine: `Level ${character.level}${ascension.ascension > 0 ? ` ${ascensionMark(ascension)}` : ''}`,
    classLine: `${className(character.class)}  ·  ${maxHealth(character.class, character.level, stats, rules)} HP  ·  ${spellPointsText(spellPoints(character.class, character.level, stats))} SP`,
    barFraction: progress.max && ascension.ascension + ascension.into > 0 ? ascension.fraction : progress.fraction,
    barTitle: progress.max && ascension.above > 0 ? ascensionText(ascension) : progressText(progress, character.level),
    experienceLine: `${grouped(character.experience ?? 0)} experience${progress.max
      ? (ascension.above > 0 ? `, ${ascensionText(ascension)}` : '')
      : `, ${grouped(progress.next - (character.experience ?? 0))} to level ${character.level + 1}`}  ·  ${look.name}`,
    figureTitle: `${character.name}: ${look.name}`,
    look,
  };
}

/** The record line from the lifetime statistics. @param {any} row */
export function recordText(row) {
  if (!row || !(row.matches > 0)) return 'No matches yet';
  const parts = [`${row.wins} ${plural(row.wins, 'win')}`, `${row.losses} ${plural(row.losses, 'loss', 'losses')}`];
  if (row.draws > 0) parts.push(`${row.draws} ${plural(row.draws, 'draw')}`);
  const counted = row.wins + row.losses + row.draws;
  parts.push(`${counted > 0 ? Math.round((row.wins / counted) * 100) : 0}% won`);
  return parts.join(' · ');
}

/** @param {Character} character */
export function spendNotes(character) {
  const notes = [];
  const picks = character.spellPicks ?? 0;
  const points = character.statPoints ?? 0;
  if (picks > 0) notes.push(`${picks} spell list pick${picks === 1 ? '' : 's'} - new spells to research`);
  if (points > 0) notes.push(`${points} stat point${points === 1 ? '' : 's'} to spend`);
  return notes;
}

/**
 * A character's figure: its look's walk sprite from the game's art, seen from an angle (0
 * faces the viewer), or from the front in the richer art that `body` offers (the look's own
 * art, the experimental character sprites); its initial stands in until the sprite is drawn,
 * or when it cannot be.
 * @param {Character} character
 * @param {{ look: ReturnType<typeof lookOf>, figureTitle: string }} [facts]
 * @param {{ scale?: number, angle?: number,
 *   body?: { frames: import('../classic/body-preview.js').BodyFrames, look: string, sprites: boolean } }} [options]
 */
export function figure(character, facts = { look: lookOf(character.model, character.class), figureTitle: character.name }, { scale = 1, angle = 0, body } = {}) {
  const initial = makeElement('span.figure-initial', isArchMagus(character.class) ? '✦' : facts.look.name[0]);
  const holder = makeElement('div.figure', { title: facts.figureTitle, 'data-sprite': facts.look.walk, 'data-look': facts.look.id }, initial);
  const canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas.figure-sprite', { role: 'img', 'aria-label': facts.figureTitle }));
  const painted = body && (body.look || body.sprites)
    ? paintBody(canvas, body.frames, facts.look.walk, body.look, body.sprites, scale)
    : paintFigure(canvas, facts.look.walk, scale, angle);
  painted.then((drawn) => {
    if (drawn) initial.replaceWith(canvas);
  }, () => {});
  return holder;
}
