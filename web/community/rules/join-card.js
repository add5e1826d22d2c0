import { TEAM_NAMES, isFreeForAll } from '../../menus/rules/arena-rules.js';

/**
 * Where another player is and whether the player can join them there: the join card of the
 * feats panel. Arena ids 255, 0, 253 and 254 stand for the tavern, the study, a private match
 * and a tournament match.
 *
 * @typedef {{ team: number, name: string, kind?: number, humans: number, bodies: number }} ArenaTeam
 * @typedef {{ id: number, title: string, ffa: boolean, minLevel: number, maxLevel: number, maxPlayers: number, teams: ArenaTeam[] }} ListedArena
 * @typedef {{ online: boolean, arenaId: number, team: number, isSelf: boolean }} Whereabouts
 * @typedef {{ level: number, isAdmin: boolean }} Joiner
 * @typedef {{ id: 'join' | 'with' | 'fair' | 'against', label: string, key: string, team: number, isDefault: boolean }} JoinChoice
 * @typedef {{ where: string, join: boolean, reason: string, choices: JoinChoice[], hint: string }} JoinCard
 */

const TAVERN = 255;
const STUDY = 0;
const PRIVATE = 253;
const TOURNAMENT = 254;
const CLOSED_TEAM = 1;

/** @param {number} min @param {number} max */
function levelsText(min, max) {
  if (max === 0) return `Levels ${min}+ only`;
  if (min === max) return `Levels ${min} only`;
  return `Levels ${min}-${max} only`;
}

/** Fewest humans, then fewest bodies, then the lowest number. @param {ArenaTeam} a @param {ArenaTeam} b */
const fairOrder = (a, b) => a.humans - b.humans || a.bodies - b.bodies || a.team - b.team;

/**
 * @param {Whereabouts} other
 * @param {Joiner} me
 * @param {ListedArena[]} arenas
 * @returns {JoinCard}
 */
export function joinCardView(other, me, arenas) {
  const none = { choices: [], hint: '' };
  if (!other.online) return { where: 'Offline', join: false, reason: '', ...none };
  if (other.arenaId === TAVERN) return { where: 'In the tavern', join: false, reason: '', ...none };
  if (other.arenaId === STUDY) return { where: 'In the study', join: false, reason: '', ...none };
  const arena = arenas.find((a) => a.id === other.arenaId);
  if (!arena) {
    const [where, reason] = other.arenaId === PRIVATE ? ['In a private match', 'Private match: invite-only']
      : other.arenaId === TOURNAMENT ? ['In a tournament match', 'Tournament match: for the guilds playing in it'] : ['In a private test arena', 'Private test arena'];
    return { where, join: !other.isSelf, reason, ...none };
  }
  const theirTeam = arena.teams.find((t) => t.team === other.team);
  const named = !arena.ffa && other.team > 0 && theirTeam?.name;
  const where = `In ${arena.title}${named ? ` - ${theirTeam.name}` : ''}`;
  let reason = '';
  if (!me.isAdmin && (me.level < arena.minLevel || (arena.maxLevel > 0 && me.level > arena.maxLevel))) reason = levelsText(arena.minLevel, arena.maxLevel);
  else if (arena.teams.reduce((sum, t) => sum + t.bodies, 0) >= arena.maxPlayers) reason = 'Arena full';
  const open = arena.teams.filter((t) => t.team >= 1 && t.team <= 3 && t.kind !== CLOSED_TEAM);
  const hint = [...open].sort((a, b) => b.humans - a.humans || a.team - b.team)
    .map((t, at) => (at === 0 ? `${t.name} has ${t.humans} ${t.humans === 1 ? 'player' : 'players'}` : `${t.name} ${t.humans}`)).join(', ');
  /** @type {JoinChoice[]} */
  let choices;
  if (arena.ffa) {
    choices = [{ id: 'join', label: 'Join', key: 'Enter', team: 0, isDefault: true }];
  } else {
    const withThem = open.find((t) => t.team === other.team);
    if (withThem) {
      const against = open.filter((t) => t !== withThem).sort(fairOrder)[0];
      choices = [
        { id: 'with', label: `With ${withThem.name}`, key: 'W', team: withThem.team, isDefault: true },
        { id: 'fair', label: 'Fair', key: 'F', team: 0, isDefault: false },
        ...(against ? [{ id: /** @type {const} */ ('against'), label: `Against ${against.name}`, key: 'A', team: against.team, isDefault: false }] : []),
      ];
    } else {
      choices = [{ id: 'fair', label: 'Fair', key: 'F', team: 0, isDefault: true }];
    }
  }
  return { where, join: !other.isSelf, reason, choices, hint };
}

/** The team byte an arena is asked for with: 64 OR (team AND 3). @param {JoinChoice} choice */
export const joinTeamByte = (choice) => 64 | (choice.team & 3);

/**
 * The join card of a player in the who list: where they are and how to join them.
 * @param {any} player from the session's online list
 * @param {{ character: { name: string, level: number }, admin: boolean, listings: import('../../session/arena-list.js').ArenaListing[], summaries: Map<number, any> }} facts
 */
export function whoJoinCard(player, { character, admin, listings, summaries }) {
  const arenas = listings.map((listing) => ({
    id: listing.id,
    title: listing.name,
    ffa: isFreeForAll(listing),
    minLevel: listing.levels?.min ?? 0,
    maxLevel: listing.levels?.max ?? 0,
    maxPlayers: listing.maxPlayers,
    teams: (summaries.get(listing.id)?.teams ?? []).map((/** @type {any} */ team, i) => ({
      team: i + 1, name: TEAM_NAMES[i + 1], kind: team.kind, humans: team.players ?? 0, bodies: (team.players ?? 0) + (team.bots ?? 0),
    })),
  }));
  const other = { online: true, arenaId: player.where, team: player.team, isSelf: player.name === character.name };
  return joinCardView(other, { level: character.level, isAdmin: admin }, arenas);
}
