import { TEAM_NAMES } from '../hud/teams.js';
import { ascensionMark } from '../menus/rules/levels.js';
import { className, shownName } from '../menus/rules/classes.js';
import { teamNumber } from './team-number.js';

/**
 * The texts the heads-up display is fed: the ghost's and Valhalla's words, the name under the
 * crosshair, and the lines written on entering an arena.
 */

const NO_SHRINE = 255;

/**
 * While dead: whether the own shrine has fallen, else how to rise and when.
 * @param {{ dead: boolean, ownShrine?: { id: number, bias: number } | null, respawnWaitMs?: number }} facts
 * @returns {string | null}
 */
export function ghostView({ dead, ownShrine = null, respawnWaitMs = 0 }) {
  if (!dead) return null;
  if (ownShrine && ownShrine.id !== NO_SHRINE && ownShrine.bias <= 0) {
    return 'You are a ghost. Your shrine has fallen.\nYou rise with the next match (or when a Cleric raises you).';
  }
  const wait = Number.isFinite(respawnWaitMs) && respawnWaitMs > 0 ? ` (in ${Math.ceil(respawnWaitMs / 1000)} s)` : '';
  return `You are a ghost.\nPress E to call on your shrine's power${wait}: you rise in Valhalla.`;
}

/** @param {{ dead: boolean, inValhalla: boolean }} facts */
export function valhallaView({ dead, inValhalla }) {
  return !dead && inValhalla ? 'In Valhalla\nNobody can be hurt here. Walk into the teleporter to return to the arena.' : null;
}

/**
 * The name line of the player under the crosshair, and its colour class.
 * @param {{ name: string, team: number, characterClass: number, level: number, ascension?: number, dead: boolean,
 *   plateText?: string | null, goblin?: { hp: number, maxHp: number } | null }} target plateText: a monster's plate
 * @returns {{ text: string, cls: string }}
 */
export function targetName(target) {
  const cls = `t${teamNumber(target.team)}`;
  if (target.plateText) return { text: target.plateText, cls };
  const name = typeof target.name === 'string' ? target.name : '';
  if (target.goblin) {
    const { hp, maxHp } = target.goblin;
    return { text: target.dead || !(maxHp > 0) ? name : `${name} ${Math.max(1, Math.round((hp / maxHp) * 100))}%`, cls };
  }
  const mark = ascensionMark({ ascension: target.ascension ?? 0 });
  const dead = target.dead ? ' (dead)' : '';
  return { text: `${shownName({ name, class: target.characterClass })}${dead} - ${className(target.characterClass)} ${target.level}${mark}`, cls };
}

/**
 * Whether the crosshair marks an ally: team marks on and a player (not a monster or the goblin) of the own team.
 * @param {{ teamMarks: boolean, freeForAll: boolean, selfTeam: number }} facts
 * @param {{ team: number, monster?: boolean, goblin?: boolean } | null} target
 */
export function crosshairAlly({ teamMarks, freeForAll, selfTeam }, target) {
  if (!teamMarks || freeForAll || !target || target.monster || target.goblin) return false;
  const own = teamNumber(selfTeam);
  return own !== 0 && teamNumber(target.team) === own;
}

/**
 * The system lines written on entering an arena.
 * @param {{ title: string, map?: string | null, team: number, freeForAll: boolean, minimapKey: string, modeTip?: string | null,
 *   conquest: boolean, touch: boolean }} entry
 * @returns {string[]}
 */
export function entryLines({ title, map = null, team, freeForAll, minimapKey, modeTip = null, conquest, touch }) {
  const own = teamNumber(team);
  const side = own === 0 && freeForAll ? 'Neutral (free for all: everyone is an enemy)' : TEAM_NAMES[own];
  const lines = [`Entered ${title}${map ? ` - ${map}` : ''} as ${side}. H: keys, ${minimapKey}: minimap.`];
  if (!conquest && modeTip) lines.push(`${modeTip}.`);
  if (touch) {
    lines.push('Touch: the left thumb moves (push to the edge to run), drag on the right or on CAST to aim; tap a spell (or a quick spell beside CAST), then CAST. ☰ > Edit touch layout moves the buttons.');
  }
  return lines;
}

/** How long a second press of the leave key may wait. */
export const LEAVE_AGAIN_MS = 3000;

/**
 * The leave key: leave at once without the confirm setting or a running match, else on a
 * second press within 3 s.
 */
export class LeaveKey {
  constructor() {
    this.firstAt = -Infinity;
  }

  /**
   * @param {number} now @param {{ confirm: boolean, matchRunning: boolean, key: string }} facts
   * @returns {{ leave: boolean, notice: string | null }}
   */
  press(now, { confirm, matchRunning, key }) {
    if (!confirm || !matchRunning || (now - this.firstAt <= LEAVE_AGAIN_MS && now >= this.firstAt)) {
      this.firstAt = -Infinity;
      return { leave: true, notice: null };
    }
    this.firstAt = now;
    return { leave: false, notice: `Press ${key} again to leave the match` };
  }
}
