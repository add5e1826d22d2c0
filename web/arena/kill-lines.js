import { deathToastText } from '../hud/kill-texts.js';
import { className, shownName } from '../menus/rules/classes.js';
import { TEAM_NAMES } from '../hud/teams.js';
import { teamNumber } from './team-number.js';
import { WORLD_ID, article, knownOf, monsterOf, plainName, playerRef, spellWord } from './line-words.js';

/**
 * The arena's own lines of kills, deaths, raises, ghost calls and players coming and going.
 *
 * @typedef {import('./line-words.js').Roster} Roster
 * @typedef {import('./line-words.js').Line} Line
 * @typedef {import('./line-words.js').LinePart} LinePart
 * @typedef {{ text: string, kind: 'good' | 'bad' | 'plain', unlessShown: boolean }} Toast a toast; `unlessShown`: only
 *   while kill banners are off and the line's category is hidden
 */

const FALL = 1;
const FLED = 2;
const CORPSE = 3;
const SHRINE_SOURCE = 254;
const NO_SOURCE = 255;
const TELEPORT_TO_GHOST = 1;

/** @param {Roster} roster @param {number} id */
const teamOf = (roster, id) => (id === roster.selfId && roster.selfTeam !== undefined ? teamNumber(roster.selfTeam) : teamNumber(knownOf(roster, id)?.team));

/**
 * The kill feed's line of a kill that is news.
 * @param {{ victimId: number, killerId: number, spellId?: number, cause?: number }} kill
 * @param {Roster} roster
 * @param {boolean} again the victim had been raised by a player since its last death
 * @returns {{ line: Line, forBanner: boolean, toast: Toast | null }}
 */
export function killLine(kill, roster, again) {
  const { victimId, killerId } = kill;
  const self = roster.selfId;
  const cause = kill.cause ?? 0;
  const spell = spellWord(roster, kill.spellId ?? 0);
  const withSpell = spell ? ` with ${spell}` : '';
  const againText = again ? ' again' : '';
  const hasKiller = killerId !== WORLD_ID && killerId !== victimId;
  const ref = (id, capital) => playerRef(roster, id, capital);
  const cls = victimId === self ? 'hurt' : killerId === self ? 'hit' : 'kill';
  const forBanner = (victimId === self || killerId === self) && hasKiller;
  const done = (parts, lineCls = cls, toast = null) => ({ line: { parts, cls: lineCls, category: 'kills' }, forBanner, toast });
  const killedToast = () => (killerId === self && hasKiller && (cause === 0 || cause === FLED || cause === CORPSE)
    ? { text: `You killed ${plainName(roster, victimId)}${againText}`, kind: /** @type {const} */ ('good'), unlessShown: true }
    : null);

  const killerMonster = hasKiller ? monsterOf(roster, killerId) : null;
  if (killerMonster) {
    const by = article(killerMonster, false);
    return done(victimId === self ? [`You were slain by ${by}.`] : [ref(victimId, true), ` was slain by ${by}.`]);
  }
  const victimMonster = monsterOf(roster, victimId);
  if (victimMonster) {
    if (!hasKiller) return done([`${article(victimMonster, true)} died.`]);
    const slain = article(victimMonster, false);
    const toast = killerId === self ? { text: `You slew ${slain}`, kind: /** @type {const} */ ('good'), unlessShown: true } : null;
    return done(killerId === self ? [`You slew ${slain}!`] : [ref(killerId, true), ` slew ${slain}.`], cls, toast);
  }
  if (cause === FALL) return done([ref(victimId, true), victimId === self ? ' fell to your death.' : ' fell to their death.']);
  if (cause === FLED && hasKiller) {
    return done([ref(victimId, true), ' fled the fight: ', ref(killerId, false), killerId === self ? ' get the kill.' : ' gets the kill.'],
      cls, killedToast());
  }
  if (cause === CORPSE) {
    if (!hasKiller) return done([ref(victimId, true), victimId === self ? ' were caught in an exploding corpse.' : ' was caught in an exploding corpse.']);
    return done([
      ref(victimId, true), victimId === self ? ' were blown up by an exploding corpse: ' : ' was blown up by an exploding corpse: ',
      ref(killerId, false), killerId === self ? ` get the kill${againText}!` : ` gets the kill${againText}.`,
    ], cls, killedToast());
  }
  if (!hasKiller) return done([ref(victimId, true), ` died${withSpell}.`]);
  const team = teamOf(roster, victimId);
  if (team !== 0 && team === teamOf(roster, killerId)) {
    if (killerId === self) {
      const victim = plainName(roster, victimId);
      return done(['You killed your teammate ', ref(victimId, false), `${againText}${withSpell} - no kill for it.`], 'warn',
        { text: `You killed your teammate ${victim}`, kind: 'bad', unlessShown: false });
    }
    if (victimId === self) return done(['Your teammate ', ref(killerId, false), ` killed you${withSpell}.`]);
    return done([ref(killerId, true), ' killed teammate ', ref(victimId, false), `${againText}${withSpell}.`]);
  }
  const involved = victimId === self || killerId === self;
  return done([ref(killerId, true), ' killed ', ref(victimId, false), `${againText}${withSpell}${involved ? '!' : '.'}`], cls, killedToast());
}

/**
 * What a death that is news does: the vibration, and for the player's own death the toast
 * (unless a kill banner takes it).
 * @param {{ victimId: number, killerId: number }} death
 * @param {Roster} roster
 * @returns {{ vibrate: 'death' | 'kill' | null, own: boolean, toast: string | null }}
 */
export function deathNews({ victimId, killerId }, roster) {
  const self = roster.selfId;
  if (victimId !== self) return { vibrate: killerId === self ? 'kill' : null, own: false, toast: null };
  const hasKiller = killerId !== WORLD_ID && killerId !== victimId;
  const monster = hasKiller ? monsterOf(roster, killerId) : null;
  const team = teamOf(roster, self);
  const killer = hasKiller
    ? { article: monster ? article(monster, false) : null, name: plainName(roster, killerId), teammate: team !== 0 && team === teamOf(roster, killerId) }
    : null;
  return { vibrate: 'death', own: true, toast: deathToastText(killer) };
}

/**
 * The words of a raise: a line about others raised by a player, or, for the player raised
 * while dead, the toast and (from his shrine) the Valhalla line.
 * @param {{ targetId: number, sourceId: number, flag: number }} raise
 * @param {Roster} roster
 * @param {{ byPlayer: boolean, selfWasDead: boolean }} facts byPlayer: the kill memory remembers the raiser
 * @returns {{ line: Line | null, toast: string | null }}
 */
export function raiseNews({ targetId, sourceId, flag }, roster, { byPlayer, selfWasDead }) {
  const self = roster.selfId;
  if (targetId === self && flag === NO_SOURCE && sourceId === NO_SOURCE) return { line: null, toast: null };
  if (targetId !== self) {
    if (!byPlayer || sourceId === self) return { line: null, toast: null };
    return { line: { parts: [playerRef(roster, sourceId, true), ' raises ', playerRef(roster, targetId, false), '.'], cls: 'kill', category: 'kills' }, toast: null };
  }
  if (!selfWasDead) return { line: null, toast: null };
  if (sourceId === SHRINE_SOURCE) {
    const team = teamOf(roster, self);
    return {
      line: { parts: ['You are in Valhalla, where nobody can be hurt. Walk into its teleporter to return to the arena.'], cls: 'warn', category: 'system' },
      toast: `You tap the power of ${team === 0 ? 'your shrine' : TEAM_NAMES[team]} and resurrect!`,
    };
  }
  return { line: null, toast: `${plainName(roster, sourceId)} raises you` };
}

/**
 * The line of a ghost call (kind 1: the caster went to the ghost; else the ghost was called).
 * @param {{ playerId: number, targetId: number, kind: number }} call
 * @param {Roster} roster
 * @returns {{ line: Line, toast: string | null }}
 */
export function calledLine({ playerId, targetId, kind }, roster) {
  const self = roster.selfId;
  const target = playerRef(roster, targetId, false);
  if (playerId === self) {
    const parts = kind === TELEPORT_TO_GHOST ? ['You teleport to ', target, "'s ghost."] : ['You call ', target, "'s ghost to you."];
    return { line: { parts, cls: 'hit', category: 'kills' }, toast: null };
  }
  if (targetId === self) {
    return { line: { parts: [playerRef(roster, playerId, true), ' calls your ghost!'], cls: 'exp', category: 'kills' },
      toast: `${plainName(roster, playerId)} calls your ghost` };
  }
  return { line: { parts: [playerRef(roster, playerId, true), ' calls ', target, "'s ghost."], cls: 'warn', category: 'kills' }, toast: null };
}

/**
 * "<name> (<Team> <Class>) entered the arena.", none for monsters and characters that are not players.
 * @param {{ name: string, team: number, characterClass: number, monster?: string | null, npc?: boolean }} player
 * @returns {Line | null}
 */
export function joinedLine(player) {
  if (player.npc || player.monster) return null;
  const name = shownName({ name: typeof player.name === 'string' ? player.name : '', class: player.characterClass });
  return { parts: [`${name} (${TEAM_NAMES[teamNumber(player.team)]} ${className(player.characterClass)}) entered the arena.`], cls: 'sys', category: 'system' };
}

/**
 * "<name> left the arena.", none while the player himself is leaving and for monsters and non-players.
 * @param {{ name: string, monster?: string | null, npc?: boolean }} player
 * @param {boolean} selfLeaving
 * @returns {Line | null}
 */
export function leftLine(player, selfLeaving) {
  if (selfLeaving || player.npc || player.monster) return null;
  return { parts: [`${typeof player.name === 'string' ? player.name : ''} left the arena.`], cls: 'sys', category: 'system' };
}
