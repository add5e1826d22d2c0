import { className } from '../../shell/character-classes.js';
import { grouped, matchExpTexts } from '../../hud/vitals-texts.js';
import { ordinal } from '../../hud/number-words.js';
import { teamName } from '../../hud/teams.js';
import { foldClassicText } from '../fold-classic-text.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { classicTeamColour } from '../team-colours.js';
import { VOICE_MARK_ROOM, drawVoiceMark } from './hud-voice-mark.js';

/**
 * The panel left of the view (name, portrait, level, class, team, experience), the jewels,
 * the mages list and the clock right of it.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {ReturnType<typeof import('./hud-layout.js').hudLayout>} HudLayout
 *
 * @typedef {object} HudCharacter
 * @property {string} name
 * @property {number} team
 * @property {number} level the level it plays at
 * @property {number} realLevel
 * @property {number} class
 * @property {number} model portrait cell
 * @property {number} experience
 *
 * @typedef {object} HudMage
 * @property {number} id
 * @property {string} name
 * @property {number} team
 * @property {number} level
 * @property {string} [ascension]
 * @property {boolean} dead
 * @property {boolean} me
 * @property {string} [marks] marks and guild tag drawn before the name
 * @property {number} [voice] the voice mark's flags
 */

export const TEAM_INKS = [INK.grey, INK.red, INK.blue, INK.green];
export const TEAM_FILLS = ['#a0a0a0', '#d23c3c', '#3c6ed2', '#3caa50'];

/** A team's fill colour: its configured colour first. @param {number} team */
export const teamFill = (team) => classicTeamColour(team) ?? TEAM_FILLS[team] ?? TEAM_FILLS[0];
/** @param {number} team */
export const teamInk = (team) => TEAM_INKS[team] ?? INK.grey;

/** The level line: the long form, or the short one when that is wider than 100. */
function levelLine(kit, character) {
  const lower = character.realLevel > character.level ? ` (${character.realLevel})` : '';
  const long = `${ordinal(character.level)} Level${lower}`;
  return kit.measure(long, FONT.body) > 100 ? `${ordinal(character.level)} Lvl${lower}` : long;
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {HudLayout} layout
 * @param {HudCharacter | null} character @param {{ combat: number, objective: number, bonus: number } | null} match
 * @param {{ label: string, total: number, progress: string } | null} fun the fun-experience event's rows
 */
export function drawPanel(ctx, kit, layout, character, match, fun) {
  if (!character) return;
  const { panel } = layout;
  const ink = teamInk(character.team);
  kit.textCentred(ctx, kit.fit(foldClassicText(character.name), 88, FONT.body), FONT.body, ink, panel.x, panel.name);
  const portraits = kit.loaded(TEXTURES.portraits);
  if (portraits) {
    const columns = Math.max(1, Math.floor(portraits.width / 90));
    kit.cell(ctx, TEXTURES.portraits, character.model % columns, Math.floor(character.model / columns), 90, 90, panel.face.x, panel.face.y);
  }
  kit.textCentred(ctx, levelLine(kit, character), FONT.body, INK.normal, panel.x, panel.level);
  kit.textCentred(ctx, className(character.class), FONT.body, INK.normal, panel.x, panel.cls);
  const of = 'of ';
  const team = teamName(character.team);
  const width = kit.measure(of + team, FONT.body);
  const left = panel.x - Math.floor(width / 2);
  kit.text(ctx, of, FONT.body, INK.normal, left, panel.team);
  kit.text(ctx, team, FONT.body, ink, left + kit.measure(of, FONT.body), panel.team);
  for (const [x, y] of layout.jewels) kit.cell(ctx, TEXTURES.jewels, character.team % 4, 0, 8, 8, x, y);
  const [first, second, third] = layout.experience.rows;
  if (fun) {
    kit.textCentred(ctx, foldClassicText(fun.label), FONT.small, INK.normal, layout.experience.x, first);
    kit.textCentred(ctx, grouped(fun.total), FONT.small, INK.normal, layout.experience.x, second);
    kit.textCentred(ctx, foldClassicText(fun.progress), FONT.small, INK.green, layout.experience.x, third);
    return;
  }
  kit.textCentred(ctx, 'Experience', FONT.small, INK.normal, layout.experience.x, first);
  kit.textCentred(ctx, grouped(character.experience), FONT.small, INK.normal, layout.experience.x, second);
  if (match) kit.textCentred(ctx, `+${grouped(matchExpTexts(match).kept)}`, FONT.small, INK.green, layout.experience.x, third);
}

/**
 * The mages list: the title, the own row, then the others as far as they fit; "F1 Settings".
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage @param {HudLayout} layout
 * @param {HudMage[]} mages @param {boolean} freeForAll @param {number} page the first row shown of the others
 * @param {{ settings: () => void, page: (first: number) => void }} actions
 */
export function drawMages(ctx, kit, stage, layout, mages, freeForAll, page, actions) {
  const list = layout.mages;
  kit.textCentred(ctx, mages.length === 1 ? '1 MAGE' : `${mages.length} MAGES`, FONT.small, INK.normal, list.titleX, list.titleY);
  const own = mages.find((mage) => mage.me);
  const others = mages.filter((mage) => !mage.me);
  const row = (/** @type {HudMage} */ mage, /** @type {number} */ y) => {
    const ink = mage.dead ? INK.grey : freeForAll && !mage.me ? INK.red : teamInk(mage.team);
    const level = `${mage.level}${mage.ascension ? foldClassicText(mage.ascension) : ''}`;
    const levelWidth = kit.measure(level, FONT.small);
    const marks = mage.marks ? `${foldClassicText(mage.marks)} ` : '';
    const room = list.right - list.nameX - levelWidth - 4;
    const name = kit.fit(marks + foldClassicText(mage.name), room, FONT.small);
    kit.text(ctx, name, FONT.small, ink, list.nameX, y);
    // The mark is left out when it does not fit beside the name.
    const nameWidth = kit.measure(name, FONT.small);
    if (room - nameWidth >= VOICE_MARK_ROOM) drawVoiceMark(ctx, stage, mage.voice, mage.name, list.nameX + nameWidth, y);
    kit.textRight(ctx, level, FONT.small, ink, list.right, y);
  };
  if (own) row(own, list.ownY);
  const fits = Math.max(1, Math.floor((list.bottom - list.top) / list.step));
  const first = Math.max(0, Math.min(page, Math.max(0, others.length - fits)));
  const shown = others.length > fits ? fits - 1 : fits;
  others.slice(first, first + shown).forEach((mage, i) => row(mage, list.top + i * list.step));
  if (others.length > fits) {
    const more = `${first + 1}-${Math.min(others.length, first + shown)} of ${others.length} >`;
    const y = list.top + shown * list.step;
    const box = { x: list.nameX, y, w: list.right - list.nameX, h: list.step };
    kit.textRight(ctx, more, FONT.small, stage.over(box) ? INK.red : INK.blue, list.right, y);
    stage.region({ id: 'roster-more', rect: box, onClick: () => actions.page(first + shown >= others.length ? 0 : first + shown) });
  }
  const help = { x: list.help.x, y: list.help.y, w: 80, h: 10 };
  kit.text(ctx, 'F1 Settings', FONT.small, stage.over(help) ? INK.red : INK.blue, help.x, help.y);
  stage.region({ id: 'hud-settings', rect: help, onClick: () => actions.settings() });
}

/** @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {HudLayout} layout @param {string} text @param {boolean} over */
export function drawClock(ctx, kit, layout, text, over) {
  const { clock } = layout;
  kit.textCentred(ctx, over ? 'Match Over' : foldClassicText(text), FONT.body, INK.normal, clock.x + clock.w / 2, clock.y + 2);
}
