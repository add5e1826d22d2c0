/**
 * Voice: the presence the server pushes, the links the button may open, and the texts of the
 * button, its marks and its answers. `team` is the interface's word for a team.
 *
 * @typedef {{ known: boolean, off: boolean, scope: number, marks: Map<number, number>, hide: boolean }} VoicePresence
 */

export const MARK = Object.freeze({ tavern: 1, match: 2, team: 4, muted: 8, deafened: 16 });
const IN_CHANNEL = MARK.tavern | MARK.match | MARK.team;
const KEPT_FLAGS = 31;
const PAIRS_MOST = 300;

const CHANNEL_HOSTS = new Set(['discord.com', 'www.discord.com', 'ptb.discord.com', 'canary.discord.com']);
const INVITE_HOSTS = new Set(['discord.gg']);
const CHANNEL_PATH = /^\/channels\/\d+\/\d+\/?$/;
const INVITE_PATH = /^\/[A-Za-z0-9-]+\/?$/;

export const VOICE_LABEL = 'Voice';
export const VOICE_UNAVAILABLE = "Voice isn't available right now.";
export const VOICE_BLOCKED = 'Your browser blocked the new tab: allow pop-ups for this site, then press Voice again.';
export const WAITING_TITLE = 'Opening Discord voice...';
export const WAITING_TEXT = 'Opening the Discord voice channel...';

/** @param {unknown} value */
const isInteger = (value) => Number.isInteger(value);

/**
 * The presence of `voiceState` flag 8: at most the first 300 pairs count; pairs that are not
 * two integers, or whose flags put nobody in a channel, are skipped.
 * @param {any} pres
 * @returns {VoicePresence}
 */
export function readPresence(pres) {
  const off = pres?.off === 1;
  /** @type {Map<number, number>} */
  const marks = new Map();
  if (!off && Array.isArray(pres?.who)) {
    for (const pair of pres.who.slice(0, PAIRS_MOST)) {
      if (!Array.isArray(pair) || !isInteger(pair[0]) || !isInteger(pair[1])) continue;
      if ((pair[1] & IN_CHANNEL) === 0) continue;
      marks.set(pair[0], pair[1] & KEPT_FLAGS);
    }
  }
  const scope = off ? 0 : pres?.s === 1 || pres?.s === 2 ? pres.s : 0;
  return { known: true, off, scope, marks, hide: pres?.hide === 1 };
}

/** A mark is drawn only for someone in a channel. @param {number | undefined} flags */
export const hasMark = (flags) => ((flags ?? 0) & IN_CHANNEL) !== 0;

/** @param {number} flags */
export const markQuiet = (flags) => (flags & (MARK.muted | MARK.deafened)) !== 0;

/**
 * The mark's title.
 * @param {number} flags
 * @param {string} team
 */
export function markTitle(flags, team) {
  let title = 'In voice: a match channel';
  if (flags & MARK.team) title = `In voice with your ${team}`;
  else if (flags & MARK.tavern) title = 'In voice: Tavern';
  if (flags & MARK.deafened) title += ' (sound off)';
  else if (flags & MARK.muted) title += ' (muted)';
  return title;
}

/** The page mark's classes. @param {number} flags */
export function markClasses(flags) {
  return ['voice-mark', ...(flags & MARK.team ? ['team'] : []), ...(markQuiet(flags) ? ['muted'] : [])];
}

/** @param {string} team @param {boolean} inArena */
export const buttonTitle = (team, inArena) => (inArena
  ? `Voice: your ${team}'s Discord voice channel for this match (opens Discord in a new tab)`
  : "Voice: the tavern's Discord voice channel (opens Discord in a new tab)");

/**
 * A link the button may open: https, Discord's channel path with two numeric ids on its host,
 * or an invite code of letters, digits and "-" on its invite host. The parsed URL, or null.
 * @param {unknown} text
 */
export function voiceLink(text) {
  if (typeof text !== 'string' || text === '') return null;
  let url;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  if (url.protocol !== 'https:' || url.username || url.password || url.port) return null;
  const host = url.hostname.toLowerCase();
  if (CHANNEL_HOSTS.has(host) && CHANNEL_PATH.test(url.pathname)) return url;
  if (INVITE_HOSTS.has(host) && INVITE_PATH.test(url.pathname)) return url;
  return null;
}

/**
 * The note after a successful open.
 * @param {{ name?: unknown, invite?: unknown }} answer
 */
export function successText(answer) {
  const name = typeof answer.name === 'string' && answer.name ? `${answer.name}: ` : '';
  const invite = typeof answer.invite === 'string' && answer.invite ? ` (${answer.invite})` : '';
  return `${name}opened in Discord. Not in the server yet? Join it first${invite}.`;
}

/** @param {{ note?: unknown }} answer */
export const refusalText = (answer) => (typeof answer?.note === 'string' && answer.note ? answer.note : VOICE_UNAVAILABLE);

/** @param {string} team */
export const buttonRowTitle = (team) => `Voice button: a button in the arena and the tavern that opens a Discord voice channel for your ${team} (voice happens in Discord)`;
export const INDICATOR_TITLE = 'My voice indicator: the small microphone others see by your name while you are in one of the game\'s Discord voice channels. Hidden: nobody sees it (kept with your account)';
