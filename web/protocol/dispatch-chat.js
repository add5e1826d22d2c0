import { keepTavernLine, showLine, SYSTEM_CHAT } from './chat-lines.js';
import { withoutType } from './message-fields.js';

/**
 * Chat, the tavern and the lists of who is where.
 * @typedef {import('./game-client.js').GameClient} GameClient
 */

const SYSTEM_PREFIX = /^\[System\]\s*/;
const ADMIN_TEXT = /^\[Admin[\],]/;

/**
 * @param {GameClient} client
 * @param {number} id
 */
export function nameOf(client, id) {
  if (id === 0) return 'System';
  if (client.arenaId !== 0 && id === client.arenaPlayerId) return 'you';
  return client.players.get(id)?.name || client.lobby.get(id) || `#${id}`;
}

/**
 * @param {GameClient} client
 * @param {any} message
 * @param {'private' | 'guild'} channel
 */
function personalLine(client, message, channel) {
  const direction = message.flags & 1 ? 'out' : 'in';
  if (direction === 'in' && client.isIgnored(message.name)) return null;
  const line = {
    from: -1,
    name: message.name,
    chatType: SYSTEM_CHAT,
    text: message.text,
    at: client.now(),
    channel,
    direction,
  };
  showLine(client, line);
  if (client.arenaId === 0) keepTavernLine(client, line);
  return line;
}

/** @type {Record<string, (client: GameClient, message: any) => void>} */
export const chatHandlers = {
  chat(client, message) {
    const system = message.from === 0;
    const name = nameOf(client, message.from);
    if (!system && client.isIgnored(name)) return;
    const line = {
      from: message.from,
      name,
      chatType: message.chatType,
      target: message.target,
      text: system ? message.text.replace(SYSTEM_PREFIX, '') : message.text,
      at: client.now(),
    };
    showLine(client, line);
    if (client.arenaId !== 0) return;
    const sender = client.online.find((/** @type {any} */ player) => player.playerId === message.from);
    keepTavernLine(client, {
      ...line,
      class: sender?.class ?? 0,
      level: sender?.level ?? 0,
      admin: ADMIN_TEXT.test(message.text),
    });
  },
  tavernLine(client, message) {
    const admin = (message.flags & 1) !== 0;
    if (!admin && client.isIgnored(message.name)) return;
    const line = admin
      ? { from: 0, name: 'System', chatType: SYSTEM_CHAT, text: `[Admin] ${message.text}`, at: message.at * 1000, admin: true }
      : {
          from: -1,
          name: message.name,
          chatType: 0,
          text: message.text,
          at: message.at * 1000,
          class: message.class,
          level: message.level,
          rank: message.rank,
          developer: (message.flags & 2) !== 0,
          communityManager: (message.flags & 4) !== 0,
        };
    if (client.rejoinLines) client.rejoinLines.push(line);
    else keepTavernLine(client, line);
  },
  directMessage(client, message) {
    const line = personalLine(client, message, 'private');
    if (line && line.direction === 'in') client.onDirectMessage?.(line);
  },
  guildChat(client, message) {
    personalLine(client, message, 'guild');
  },
  online(client, message) {
    client.online = message.players.map((/** @type {any} */ player) => ({ ...player, bot: (player.flags & 1) !== 0 }));
    for (const player of client.online) client.lobby.set(player.playerId, player.name);
    client.notify('Online', client.online);
  },
  arenaSummaries(client, message) {
    const at = client.now();
    for (const arena of message.arenas) client.arenaSummaries.set(arena.arenaId, { ...arena, at });
    client.notify('ArenaSummaries', client.arenaSummaries);
  },
  rotationState(client, message) {
    client.rotations.set(message.arenaId, { ...withoutType(message), at: client.now() });
    client.notify('Rotation', client.rotations);
  },
  announcement(client, message) {
    client.onAnnouncement?.({ at: message.at * 1000, text: message.text });
  },
  idleNotice(client, message) {
    client.onIdleNotice?.({ warning: (message.flags & 1) !== 0, seconds: message.seconds, minutes: message.minutes });
  },
};
