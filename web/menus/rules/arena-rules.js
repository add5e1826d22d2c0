import { ARCH_MAGUS } from './classes.js';

/**
 * The tavern's rules of an arena: its level gate, who may enter, and its teams.
 * @typedef {import('../../session/arena-list.js').ArenaListing} ArenaListing
 * @typedef {{ level: number, bot?: boolean, class?: number }} ArenaPlayer
 * @typedef {{ cap: number, gap: number, highest: number, allowed: number | null }} LevelGate
 */

const GATE_TEXT = /(?:^| - )within (\d+(?:\.\d+)?) levels of the strongest$/;
const FREE_FOR_ALL_RULE = 32;
const FREE_FOR_ALL_MODE = 3;
export const TEAM_NAMES = Object.freeze(['Neutral', 'Chaos', 'Order', 'Balance']);
const TEAMS = /** @type {const} */ (['chaos', 'order', 'balance']);

/** @param {string} about */
export function gateGap(about) {
  const match = GATE_TEXT.exec(String(about ?? ''));
  return match ? Number(match[1]) : 0;
}

/**
 * An arena's level gate: the maker's cap, the gap to the strongest, the strongest player who
 * is neither a bot nor an Arch Magus, and the level allowed now (null when nothing limits it).
 * @param {{ about?: string, playerMade?: boolean, levels?: { max: number } }} arena
 * @param {ArenaPlayer[]} players
 * @returns {LevelGate | null} null for an arena without a gate
 */
export function levelGate(arena, players) {
  const gap = gateGap(arena.about ?? '');
  const cap = arena.playerMade ? Math.max(0, arena.levels?.max ?? 0) : 0;
  if (!arena.playerMade && gap === 0) return null;
  const counted = players.filter((player) => !player.bot && player.class !== ARCH_MAGUS).map((player) => player.level);
  const highest = counted.length > 0 ? Math.max(...counted) : 0;
  /** @type {number[]} */
  const limits = [];
  if (cap > 0) limits.push(cap);
  if (gap > 0 && highest > 0) limits.push(highest + Math.floor(gap));
  return { cap, gap, highest, allowed: limits.length > 0 ? Math.min(...limits) : null };
}

const REST = 'make your own match or pick another';

/**
 * The level gate's refusal of a character, or null when it may enter.
 * @param {LevelGate | null} gate
 * @param {number} level
 * @param {{ isAdmin?: boolean, playerMade?: boolean }} who
 */
export function levelGateRefusal(gate, level, who) {
  if (!gate || who.isAdmin || gate.allowed === null || level <= gate.allowed) return null;
  if (gate.cap > 0 && level > gate.cap) return `This match is for level ${gate.cap} and below (its maker's limit) - ${REST}.`;
  const arena = who.playerMade ? 'match' : 'arena';
  return `This ${arena} is for level ${gate.allowed} and below right now (within ${Math.floor(gate.gap)} levels of the strongest player in it) - ${REST}.`;
}

/**
 * The Arch Magus rules of entering.
 * @param {{ godArena?: boolean }} arena
 * @param {{ class: number }} character
 * @param {{ isAdmin?: boolean, godEventClosing?: boolean, comingBack?: boolean }} context
 */
export function archMagusRefusal(arena, character, context) {
  const archMagus = character.class === ARCH_MAGUS;
  if (arena.godArena && !archMagus) return 'Only Arch Magi can enter the Arch Magus Arena.';
  if (archMagus && !context.isAdmin && !arena.godArena) return 'Arch Magi can only enter Arch Magus arenas.';
  if (archMagus && arena.godArena && context.godEventClosing && !context.comingBack) {
    return 'The Arch Magus Arena event is over: its last match is finishing and no one new can join.';
  }
  return null;
}

/**
 * Free for all: its mode is free for all, or its rules have bit 32 and it does not rotate modes.
 * @param {{ mode?: number, rules?: number, modeRotation?: boolean }} arena
 */
export function isFreeForAll(arena) {
  return arena.mode === FREE_FOR_ALL_MODE || (((arena.rules ?? 0) & FREE_FOR_ALL_RULE) !== 0 && !arena.modeRotation);
}

/** Which teams an arena has open. @param {{ teams?: Partial<Record<'chaos' | 'order' | 'balance', number | boolean>> }} arena */
export function openTeams(arena) {
  return TEAMS.map((name, i) => (arena.teams?.[name] ? i + 1 : 0)).filter((team) => team > 0);
}

/**
 * The team used: 0 for free for all, the chosen one when open, else the first open, else 1.
 * @param {Parameters<typeof isFreeForAll>[0] & Parameters<typeof openTeams>[0]} arena
 * @param {number} chosen
 */
export function teamFor(arena, chosen) {
  if (isFreeForAll(arena)) return 0;
  const open = openTeams(arena);
  if (open.includes(chosen)) return chosen;
  return open[0] ?? 1;
}

/** The stored team ("cv.team"): 1 to 3, else 1. @param {string} text */
export function storedTeam(text) {
  const team = Number(text);
  return team === 1 || team === 2 || team === 3 ? team : 1;
}
