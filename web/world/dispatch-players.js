import { NONE } from './raised.js';
import { newRemotePlayer } from './session-state.js';

/**
 * Players and movement. Entries for the arena are skipped until the own arena id is known,
 * so that the listing made while joining does not count this player as someone else.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raise} Raise
 * @typedef {import('./raised.js').Raised} Raised
 */

const DEAD_STATUS = 112;
const GOBLIN_CUT = 1024;
const PLAYER_CUT = 256;

/** @param {Mirror} mirror @param {any[]} entries @returns {Raised} */
function applyEntries(mirror, entries) {
  if (mirror.arenaId === 0) {
    for (const entry of entries) mirror.lobby.set(entry.playerId, entry.name);
    return NONE;
  }
  if (mirror.arenaPlayerId === 0) return NONE;
  /** @type {Raise[]} */
  const raised = [];
  for (const entry of entries) {
    if (entry.worldId !== mirror.arenaId) continue;
    if (entry.playerId === mirror.arenaPlayerId) {
      mirror.arenaTeam = entry.team;
      mirror.arenaSkin = entry.skin;
      continue;
    }
    const known = mirror.players.get(entry.playerId);
    const player = known ?? newRemotePlayer(entry.playerId);
    player.name = entry.name;
    player.team = entry.team;
    player.class = entry.class;
    player.level = entry.level;
    player.look = entry.look;
    player.skin = entry.skin;
    player.opLevel = entry.opLevel;
    if (!known) {
      mirror.players.set(player.id, player);
      raised.push(['playerJoined', player]);
    }
  }
  return raised;
}

/**
 * @param {Mirror} mirror
 * @param {number} id
 * @returns {Raised}
 */
export function removePlayer(mirror, id) {
  const player = mirror.players.get(id);
  mirror.players.delete(id);
  mirror.motion.remove(id);
  mirror.teamHealth.delete(id);
  mirror.resists.delete(id);
  mirror.songs.delete(id);
  mirror.songs2.delete(id);
  mirror.hushedUntil.delete(id);
  return player ? [['playerLeft', player]] : NONE;
}

/** @type {Record<string, (mirror: Mirror, message: any, now: number) => Raised>} */
export const playerHandlers = {
  playerJoin(mirror, message) {
    return applyEntries(mirror, [message]);
  },
  playerEnterLarge(mirror, message) {
    return applyEntries(mirror, message.players);
  },
  playerLeave(mirror, message) {
    if (mirror.arenaId !== 0) return removePlayer(mirror, message.playerId);
    mirror.lobby.delete(message.playerId);
    return NONE;
  },
  moveState(mirror, message, now) {
    if (message.id === mirror.arenaPlayerId) return NONE;
    const player = mirror.players.get(message.id);
    if (!player) return NONE;
    player.x = message.x;
    player.y = message.y;
    player.z = message.z;
    player.direction = message.direction;
    player.status = message.status;
    player.speed = message.speed;
    player.seenAt = now;
    player.placed = true;
    const dead = (message.status & DEAD_STATUS) === DEAD_STATUS;
    if (dead && !player.dead) player.deadSince = now;
    player.dead = dead;
    const goblin = mirror.arenaEvents?.goblin?.id;
    mirror.motion.push(player.id, message.x, message.y, message.z, message.unknown, now, goblin === player.id ? GOBLIN_CUT : PLAYER_CUT);
    return [['playerMoved', player]];
  },
  moveStateShort(mirror, message) {
    const player = mirror.players.get(message.id);
    if (!player) return NONE;
    player.direction = message.direction;
    return [['playerMoved', player]];
  },
  playerYank(mirror, message) {
    if (mirror.arenaPlayerId === 0 || message.playerId !== mirror.arenaPlayerId) return NONE;
    const target = mirror.translocateTarget;
    const onTarget = Boolean(target) && target.x === message.x && target.y === message.y && target.z === message.z;
    return [['yanked', { x: message.x, y: message.y, z: message.z, onTarget }]];
  },
};

/** Messages that mean nothing outside an arena. */
export const arenaOnlyPlayers = new Set(['moveState']);
