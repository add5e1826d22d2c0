import { newRemotePlayer } from './session-state.js';

/**
 * Players and movement. Entries for the arena are skipped until the own arena id is known,
 * so that the listing made while joining does not count this player as someone else.
 * @typedef {import('./game-client.js').GameClient} GameClient
 * @typedef {import('./message-codec.js').Message} Message
 */

const DEAD_STATUS = 112;
const GOBLIN_CUT = 1024;
const PLAYER_CUT = 256;

/** @param {GameClient} client @param {any[]} entries */
function applyEntries(client, entries) {
  if (client.arenaId === 0) {
    for (const entry of entries) client.lobby.set(entry.playerId, entry.name);
    return;
  }
  if (client.arenaPlayerId === 0) return;
  for (const entry of entries) {
    if (entry.worldId !== client.arenaId) continue;
    if (entry.playerId === client.arenaPlayerId) {
      client.arenaTeam = entry.team;
      client.arenaSkin = entry.skin;
      continue;
    }
    const known = client.players.get(entry.playerId);
    const player = known ?? newRemotePlayer(entry.playerId);
    player.name = entry.name;
    player.team = entry.team;
    player.class = entry.class;
    player.level = entry.level;
    player.look = entry.look;
    player.skin = entry.skin;
    player.opLevel = entry.opLevel;
    if (!known) {
      client.players.set(player.id, player);
      client.raise('playerJoined', player);
    }
  }
}

/**
 * @param {GameClient} client
 * @param {number} id
 */
export function removePlayer(client, id) {
  const player = client.players.get(id);
  client.players.delete(id);
  client.motion.forget(id);
  client.teamHealth.delete(id);
  client.resists.delete(id);
  client.songs.delete(id);
  client.songs2.delete(id);
  client.hushedUntil.delete(id);
  if (player) client.raise('playerLeft', player);
}

/** @type {Record<string, (client: GameClient, message: any) => void>} */
export const playerHandlers = {
  playerJoin(client, message) {
    applyEntries(client, [message]);
  },
  playerEnterLarge(client, message) {
    applyEntries(client, message.players);
  },
  playerLeave(client, message) {
    if (client.arenaId === 0) client.lobby.delete(message.playerId);
    else removePlayer(client, message.playerId);
  },
  moveState(client, message) {
    if (message.id === client.arenaPlayerId) return;
    const player = client.players.get(message.id);
    if (!player) return;
    const now = client.now();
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
    const goblin = client.arenaEvents?.goblin?.id;
    client.motion.push(player.id, {
      x: message.x,
      y: message.y,
      z: message.z,
      stamp: message.unknown,
      cutDistance: goblin === player.id ? GOBLIN_CUT : PLAYER_CUT,
      at: now,
    });
    client.raise('playerMoved', player);
  },
  moveStateShort(client, message) {
    const player = client.players.get(message.id);
    if (!player) return;
    player.direction = message.direction;
    client.raise('playerMoved', player);
  },
  playerYank(client, message) {
    if (client.arenaPlayerId === 0 || message.playerId !== client.arenaPlayerId) return;
    const target = client.translocateTarget;
    const onTarget = Boolean(target) && target.x === message.x && target.y === message.y && target.z === message.z;
    client.raise('yanked', { x: message.x, y: message.y, z: message.z, onTarget });
  },
};

/** Messages that mean nothing outside an arena. */
export const arenaOnlyPlayers = new Set(['moveState']);
