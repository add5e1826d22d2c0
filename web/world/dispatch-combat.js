import { withoutType } from '../wire/message-fields.js';
/**
 * Combat events: each becomes one record for the `combat` callback.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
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
 * @param {string} type
 * @param {Record<string, unknown>} message
 * @param {Record<string, unknown>} [extra]
 * @returns {Raised}
 */
function combat(type, message, extra = {}) {
  return [['combat', { ...withoutType(message), ...extra, type }]];
}

/**
 * The name of the quest or feat that a gain of experience pays for, when its message came
 * in the last 30 seconds.
 * @param {Mirror} mirror
 * @param {number} kind
 * @param {number} now
 */
function rewardFor(mirror, kind, now) {
  const wanted = kind === QUEST_GAIN ? 'quest' : kind === FEAT_GAIN ? 'feat' : null;
  if (!wanted) return undefined;
  const since = now - REWARD_MEMORY_MS;
  for (let i = mirror.recentRewards.length - 1; i >= 0; i -= 1) {
    const reward = mirror.recentRewards[i];
    if (reward.at < since) break;
    if (reward.kind === wanted) return reward.name;
  }
  return undefined;
}

/** @param {Mirror} mirror @param {number} id @param {boolean} dead @param {number} now */
function markDead(mirror, id, dead, now) {
  const player = mirror.players.get(id);
  if (!player) return;
  if (dead && !player.dead) player.deadSince = now;
  player.dead = dead;
}

/** @type {Record<string, (mirror: Mirror, message: any, now: number) => Raised>} */
export const combatHandlers = {
  combatLog: (mirror, message) => combat('log', message),
  expGain: (mirror, message, now) => combat('exp', message, { reward: rewardFor(mirror, message.kind, now) }),
  castFailed: (mirror, message) => combat('castFailed', message),
  playerHit: (mirror, message) => combat('hit', message),
  playerDeath(mirror, message, now) {
    markDead(mirror, message.victimId, true, now);
    return combat('death', message);
  },
  kill: (mirror, message) => combat('kill', message, { creditedId: message.credit ? message.credit.id : message.killerId }),
  playerResurrect(mirror, message, now) {
    if (!(message.flag === 255 && message.sourceId !== 254)) markDead(mirror, message.targetId, false, now);
    return combat('raised', message);
  },
  spellImpact: (mirror, message) => combat('impact', message),
  castTargeted: (mirror, message) =>
    combat('targeted', message, { targetId: message.targetId & 255, resisted: message.resisted !== 0 }),
  castBolt: (mirror, message) => combat('bolt', message, { pitch: signedByte(message.pitch) }),
  castDispell: (mirror, message) => combat('dispell', message),
  castEffect: (mirror, message) => combat('effect', message),
  castProjectile: (mirror, message) =>
    combat('projectile', message, {
      group: word(message.unknown0, 0),
      speed: word(message.unknown1, 0),
      crouching: (message.unknown1[2] ?? 0) !== 0,
      pitch: signedByte(message.angle),
    }),
  lightningFork: (mirror, message) => combat('lightningFork', message),
  translocated(mirror, message) {
    if (mirror.arenaPlayerId !== 0 && message.playerId === mirror.arenaPlayerId) {
      mirror.translocateTarget = { x: message.x, y: message.y, z: message.z };
    }
    return combat('translocated', message);
  },
  calledGhost(mirror, message, now) {
    const target = mirror.players.get(message.targetId);
    if (target) target.calledAt = now;
    return combat('called', message);
  },
  playSound(mirror, message) {
    return [['sound', { sound: message.sound, range: message.range, x: message.x, y: message.y }]];
  },
  bardSong(mirror, message, now) {
    const { bardId, kind, songId, flags } = message;
    if (kind === SONG_KIND) {
      const songs = flags & 16 ? mirror.songs2 : mirror.songs;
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
      mirror.echo = {
        on: (flags & 1) !== 0,
        charges: message.stacks,
        cap: message.radius,
        next: message.durationMs !== 0 ? now + message.durationMs : (mirror.echo?.next ?? 0),
      };
    } else if (kind === HUSH_KIND && songId === HUSH_SONG) {
      for (const target of message.targets) mirror.hushedUntil.set(target.id, now + message.durationMs);
    }
    return [['bardSong', message]];
  },
};

export const arenaOnlyCombat = new Set(['castProjectile', 'lightningFork', 'translocated', 'calledGhost', 'bardSong']);
