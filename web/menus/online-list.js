import { makeElement } from '../shell/dom.js';
import { friends } from './friends-store.js';
import { paintFigure } from './figure-art.js';
import { TEAM_NAMES, className, lookOf } from './rules/index.js';
import { readPresence } from '../community/voice/voice-rules.js';
import { voiceMark } from '../community/voice/voice-marks.js';

/**
 * Who is online: players who are not bots, tavern first, then arenas and matches, then the
 * study, by name within each group. The study shows it as a list; the tavern as a rail with a
 * search, groups, friends and stars.
 * @typedef {{ playerId: number, where: number, team: number, class: number, level: number, realLevel: number, name: string, bot?: boolean }} OnlinePlayer
 */

const TAVERN = 255;
const STUDY = 0;
const PRIVATE = 253;
const TOURNAMENT = 254;

/** @param {OnlinePlayer} player */
const groupOf = (player) => (player.where === TAVERN ? 0 : player.where === STUDY ? 2 : 1);

/** @param {OnlinePlayer[]} online */
export function onlineOrder(online) {
  return online
    .filter((player) => !player.bot)
    .sort((a, b) => groupOf(a) - groupOf(b) || a.name.localeCompare(b.name, 'en', { sensitivity: 'base' }));
}

/**
 * @param {OnlinePlayer} player
 * @param {(id: number) => string | undefined} arenaTitle
 */
export function whereText(player, arenaTitle) {
  if (player.where === TAVERN) return 'Tavern';
  if (player.where === STUDY) return 'Study';
  if (player.where === PRIVATE) return 'A private match';
  if (player.where === TOURNAMENT) return 'A tournament match';
  return `${arenaTitle(player.where) ?? `Arena ${player.where}`} · ${TEAM_NAMES[player.team] ?? 'Neutral'}`;
}

/**
 * @typedef {object} RowOptions
 * @property {string} own the player's own name
 * @property {(id: number) => string | undefined} arenaTitle
 * @property {(name: string, playerId: number) => { guild?: string, title?: string, voice?: number }} [marks] guild tag and
 *   season title by name, voice mark flags by player id
 * @property {(name: string) => void} [openFeats] a player's feats, when the page offers them
 * @property {(arenaId: number) => void} [onJoin] enters the arena a player is in
 */

/**
 * A player's guild tag, season title and voice mark from the session's records.
 * @param {{ guildTags?: Map<string, { tag: string }>, titles?: Map<string, { title: string }>, voicePresence?: unknown }} client
 */
export const onlineMarks = (client) => {
  const presence = client.voicePresence ? readPresence(client.voicePresence) : null;
  return (/** @type {string} */ name, /** @type {number} */ playerId) => {
    const key = name.toLowerCase();
    return { guild: client.guildTags?.get(key)?.tag ?? '', title: client.titles?.get(key)?.title ?? '', voice: presence?.marks.get(playerId) ?? 0 };
  };
};

/**
 * A rail row's portrait: the look of the player's class facing the viewer, from the game's
 * sprites; it stays empty while the sprite is not drawn, or when it cannot be.
 * @param {OnlinePlayer} player
 */
function portrait(player) {
  const look = lookOf(null, player.class);
  const holder = makeElement('span.online-portrait', { 'data-sprite': look.walk, 'aria-hidden': 'true' });
  const canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas.figure-sprite'));
  paintFigure(canvas, look.walk, 1).then((drawn) => {
    if (drawn) holder.append(canvas);
  }, () => {});
  return holder;
}

/** Whether a place is an arena a join card can enter. @param {number} where */
const isArena = (where) => where !== TAVERN && where !== STUDY && where !== PRIVATE && where !== TOURNAMENT;

/**
 * @param {OnlinePlayer} player
 * @param {RowOptions & { rail: boolean, friendList: string[] }} options
 */
function playerRow(player, { own, arenaTitle, rail, friendList, marks, openFeats, onJoin }) {
  const mine = player.name.toLowerCase() === own.toLowerCase();
  const synced = player.realLevel > player.level;
  const star = rail && !mine
    ? makeElement('button.star', {
      type: 'button',
      class: friendList.includes(player.name.toLowerCase()) ? 'on' : undefined,
      title: friendList.includes(player.name.toLowerCase())
        ? `Unstar ${player.name}`
        : `Star ${player.name} as a friend: listed first, and the arena they are in is starred (only you see it)`,
      onclick: () => friends.star(player.name),
    }, '★')
    : null;
  const { guild = '', title = '', voice = 0 } = marks?.(player.name, player.playerId) ?? {};
  const name = openFeats && player.level > 0
    ? makeElement('button.online-name.link', { type: 'button', title: `${player.name}'s feats`, onclick: () => openFeats(player.name) }, player.name)
    : makeElement('span.online-name', player.name);
  return makeElement('li.online-row',
    star,
    rail && portrait(player),
    name,
    voiceMark(voice, 'team'),
    mine ? ' (you)' : null,
    title && makeElement('span.online-title', ` ${title}`),
    guild && makeElement('span.online-guild', ` [${guild}]`),
    ' ',
    makeElement('span.online-class', synced ? { title: `Level sync: plays as level ${player.level} (real level ${player.realLevel})` } : {},
      `${className(player.class)} ${player.level}`),
    ' ',
    makeElement('span.online-where', whereText(player, arenaTitle)),
    rail && onJoin && !mine && isArena(player.where) && makeElement('button.join-card', {
      type: 'button', title: `Enter ${arenaTitle(player.where) ?? 'the arena'} where ${player.name} plays`, onclick: () => onJoin(player.where),
    }, 'Join'));
}

/**
 * The study's list: the heading "Online (n)" and one row per player.
 * @param {OnlinePlayer[]} online
 * @param {RowOptions} options
 */
export function onlineList(online, options) {
  const players = onlineOrder(online);
  return makeElement('section.online',
    makeElement('h3', `Online (${players.length})`),
    makeElement('ul.online-rows', ...players.map((player) => playerRow(player, { ...options, rail: false, friendList: [] }))));
}

/**
 * The tavern's rail: a search, then the groups "Friends", "In the tavern", "In arenas" and
 * "In the study" with their counts.
 * @param {OnlinePlayer[]} online
 * @param {RowOptions & { search: string }} options
 */
export function onlineRailGroups(online, options) {
  const friendList = friends.list();
  const needle = options.search.trim().toLowerCase();
  const players = onlineOrder(online).filter((player) => !needle || player.name.toLowerCase().includes(needle));
  const others = players.filter((player) => player.name.toLowerCase() !== options.own.toLowerCase());
  if (others.length === 0) {
    return [makeElement('p.online-none', needle ? `Nobody online matches "${options.search.trim()}".` : 'Nobody else is online right now.')];
  }
  const isFriend = (/** @type {OnlinePlayer} */ player) => friendList.includes(player.name.toLowerCase());
  const groups = [
    ['Friends', players.filter(isFriend)],
    ['In the tavern', players.filter((p) => !isFriend(p) && groupOf(p) === 0)],
    ['In arenas', players.filter((p) => !isFriend(p) && groupOf(p) === 1)],
    ['In the study', players.filter((p) => !isFriend(p) && groupOf(p) === 2)],
  ];
  return groups.filter(([, rows]) => rows.length > 0).map(([title, rows]) => makeElement('section.online-group',
    makeElement('h4', `${title} (${rows.length})`),
    makeElement('ul.online-rows', .../** @type {OnlinePlayer[]} */ (rows).map((player) => playerRow(player, { ...options, rail: true, friendList })))));
}
