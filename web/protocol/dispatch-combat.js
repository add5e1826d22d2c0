import { withoutType } from './message-fields.js';
/**
 * Combat events: each becomes one record for the `combat` callback.
 * @typedef {import('./game-client.js').GameClient} GameClient
 */

const REWARD_MEMORY_MS = 30000;
const QUEST_GAIN = 11;
const FEAT_GAIN = 12;
const HUSH_SONG = 539;
const SONG_KIND = 0;
const HUSH_KIND = 2;
const ECHO_KIND = 5;

/** @param {number} byte */
const signedByte = (byte) => (byte > 127 ? byte - 256 : byte);

/** @param {Uint8Array} bytes @param {number} at */
const word = (bytes, at) => ((bytes[at] ?? 0) << 8) | (bytes[at + 1] ?? 0);

/**
 * @param {GameClient} client
 * @param {string} type
 * @param {Record<string, unknown>} message
 * @param {Record<string, unknown>} [extra]
 */
function combat(client, type, message, extra = {}) {
  client.raise('combat', { ...withoutType(message), ...extra, type });
}

/**
 * The name of the quest or feat that a gain of experience pays for, when its message came
 * in the last 30 seconds.
 * @param {GameClient} client
 * @param {number} kind
 */
function rewardFor(client, kind) {
  const wanted = kind === QUEST_GAIN ? 'quest' : kind === FEAT_GAIN ? 'feat' : null;
  if (!wanted) return undefined;
  const since = client.now() - REWARD_MEMORY_MS;
  for (let i = client.recentRewards.length - 1; i >= 0; i -= 1) {
    const reward = client.recentRewards[i];
    if (reward.at < since) break;
    if (reward.kind === wanted) return reward.name;
  }
  return undefined;
}

/** @param {GameClient} client @param {number} id @param {boolean} dead */
function markDead(client, id, dead) {
  const player = client.players.get(id);
  if (!player) return;
  if (dead && !player.dead) player.deadSince = client.now();
  player.dead = dead;
}

/** @type {Record<string, (client: GameClient, message: any) => void>} */
export const combatHandlers = {
  combatLog: (client, message) => combat(client, 'log', message),
  expGain: (client, message) => combat(client, 'exp', message, { reward: rewardFor(client, message.kind) }),
  castFailed: (client, message) => combat(client, 'castFailed', message),
  playerHit: (client, message) => combat(client, 'hit', message),
  playerDeath(client, message) {
    markDead(client, message.victimId, true);
    combat(client, 'death', message);
  },
  kill: (client, message) =>
    combat(client, 'kill', message, { creditedId: message.credit ? message.credit.id : message.killerId }),
  playerResurrect(client, message) {
    if (!(message.flag === 255 && message.sourceId !== 254)) markDead(client, message.targetId, false);
    combat(client, 'raised', message);
  },
  spellImpact: (client, message) => combat(client, 'impact', message),
  castTargeted: (client, message) =>
    combat(client, 'targeted', message, { targetId: message.targetId & 255, resisted: message.resisted !== 0 }),
  castBolt: (client, message) => combat(client, 'bolt', message, { pitch: signedByte(message.pitch) }),
  castDispell: (client, message) => combat(client, 'dispell', message),
  castEffect: (client, message) => combat(client, 'effect', message),
  castProjectile: (client, message) =>
    combat(client, 'projectile', message, {
      group: word(message.unknown0, 0),
      speed: word(message.unknown1, 0),
      crouching: (message.unknown1[2] ?? 0) !== 0,
      pitch: signedByte(message.angle),
    }),
  lightningFork: (client, message) => combat(client, 'lightningFork', message),
  translocated(client, message) {
    if (client.arenaPlayerId !== 0 && message.playerId === client.arenaPlayerId) {
      client.translocateTarget = { x: message.x, y: message.y, z: message.z };
    }
    combat(client, 'translocated', message);
  },
  calledGhost(client, message) {
    const target = client.players.get(message.targetId);
    if (target) target.calledAt = client.now();
    combat(client, 'called', message);
  },
  playSound(client, message) {
    client.raise('sound', { sound: message.sound, range: message.range, x: message.x, y: message.y });
  },
  bardSong(client, message) {
    const now = client.now();
    const { bardId, kind, songId, flags } = message;
    if (kind === SONG_KIND) {
      const songs = flags & 16 ? client.songs2 : client.songs;
      if (songId !== 0 && (flags & 2) === 0) {
        const previous = songs.get(bardId);
        songs.set(bardId, {
          songId,
          stacks: message.stacks,
          radius: message.radius,
          freeForAll: (flags & 8) !== 0,
          startedAt: previous && previous.songId === songId ? previous.startedAt : now,
        });
      } else {
        songs.delete(bardId);
      }
    } else if (kind === ECHO_KIND) {
      client.echo = {
        on: (flags & 1) !== 0,
        charges: message.stacks,
        cap: message.radius,
        next: message.durationMs !== 0 ? now + message.durationMs : (client.echo?.next ?? 0),
      };
    } else if (kind === HUSH_KIND && songId === HUSH_SONG) {
      for (const target of message.targets) client.hushedUntil.set(target.id, now + message.durationMs);
    }
    client.raise('bardSong', message);
  },
};

export const arenaOnlyCombat = new Set(['castProjectile', 'lightningFork', 'translocated', 'calledGhost', 'bardSong']);
