import { withoutType } from '../wire/message-fields.js';
import { keepTavernLine, showLine, SYSTEM_CHAT } from './chat-lines.js';
import { NONE } from './raised.js';

/**
 * Chat, the tavern and the lists of who is where.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
 */

const SYSTEM_PREFIX = /^\[System\]\s*/;
const ADMIN_TEXT = /^\[Admin[\],]/;

/**
 * @param {Mirror} mirror
 * @param {number} id
 */
export function nameOf(mirror, id) {
  if (id === 0) return 'System';
  if (mirror.arenaId !== 0 && id === mirror.arenaPlayerId) return 'you';
  return mirror.players.get(id)?.name || mirror.lobby.get(id) || `#${id}`;
}

/** @param {Mirror} mirror @param {string} name */
const isIgnored = (mirror, name) => mirror.ignoredNames.has(name.toLowerCase());

/**
 * @param {Mirror} mirror
 * @param {any} message
 * @param {'private' | 'guild'} channel
 * @param {number} now
 * @returns {{ line: Record<string, unknown> | null, raised: Raised }}
 */
function personalLine(mirror, message, channel, now) {
  const direction = message.flags & 1 ? 'out' : 'in';
  if (direction === 'in' && isIgnored(mirror, message.name)) return { line: null, raised: NONE };
  const line = { from: -1, name: message.name, chatType: SYSTEM_CHAT, text: message.text, at: now, channel, direction };
  const shown = showLine(mirror, line);
  return { line, raised: mirror.arenaId === 0 ? [...shown, ...keepTavernLine(mirror, line)] : shown };
}

/** @type {Record<string, (mirror: Mirror, message: any, now: number) => Raised>} */
export const chatHandlers = {
  chat(mirror, message, now) {
    const system = message.from === 0;
    const name = nameOf(mirror, message.from);
    if (!system && isIgnored(mirror, name)) return NONE;
    const line = {
      from: message.from,
      name,
      chatType: message.chatType,
      target: message.target,
      text: system ? message.text.replace(SYSTEM_PREFIX, '') : message.text,
      at: now,
    };
    const shown = showLine(mirror, line);
    if (mirror.arenaId !== 0) return shown;
    const sender = mirror.online.find((/** @type {any} */ player) => player.playerId === message.from);
    return [...shown, ...keepTavernLine(mirror, {
      ...line,
      class: sender?.class ?? 0,
      level: sender?.level ?? 0,
      admin: ADMIN_TEXT.test(message.text),
    })];
  },
  tavernLine(mirror, message) {
    const admin = (message.flags & 1) !== 0;
    if (!admin && isIgnored(mirror, message.name)) return NONE;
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
    if (!mirror.rejoinLines) return keepTavernLine(mirror, line);
    mirror.rejoinLines.push(line);
    return NONE;
  },
  directMessage(mirror, message, now) {
    const { line, raised } = personalLine(mirror, message, 'private', now);
    return line && line.direction === 'in' ? [...raised, ['directMessage', line]] : raised;
  },
  guildChat(mirror, message, now) {
    return personalLine(mirror, message, 'guild', now).raised;
  },
  online(mirror, message) {
    mirror.online = message.players.map((/** @type {any} */ player) => ({ ...player, bot: (player.flags & 1) !== 0 }));
    for (const player of mirror.online) mirror.lobby.set(player.playerId, player.name);
    return [['Online', mirror.online]];
  },
  arenaSummaries(mirror, message, now) {
    for (const arena of message.arenas) mirror.arenaSummaries.set(arena.arenaId, { ...arena, at: now });
    return [['ArenaSummaries', mirror.arenaSummaries]];
  },
  rotationState(mirror, message, now) {
    mirror.rotations.set(message.arenaId, { ...withoutType(message), at: now });
    return [['Rotation', mirror.rotations]];
  },
  announcement(mirror, message) {
    return [['announcement', { at: message.at * 1000, text: message.text }]];
  },
  idleNotice(mirror, message) {
    return [['idleNotice', { warning: (message.flags & 1) !== 0, seconds: message.seconds, minutes: message.minutes }]];
  },
};
