import { keepLast } from './chat-lines.js';
import { parseJsonText } from '../wire/json-text.js';
import { withoutType, hasFlag as has } from '../wire/message-fields.js';
import { NONE } from './raised.js';
import { acceptPrefs } from './synced-prefs.js';

/**
 * Account, progress and community state. Each message replaces its part of the mirror and
 * tells its listeners.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
 * @typedef {(mirror: Mirror, message: any, now: number) => Raised} Handler
 */

const KEPT_NOTICES = 4;
const KEPT_DONE = 20;
const KEPT_REWARDS = 20;

/**
 * @param {Mirror} mirror
 * @param {string} name
 * @param {'quest' | 'feat'} kind
 * @param {number} now
 */
function rememberReward(mirror, name, kind, now) {
  keepLast(mirror.recentRewards, { name, kind, at: now }, KEPT_REWARDS);
}

/**
 * @param {string} member
 * @param {string} kind
 * @returns {Handler}
 */
const replaces = (member, kind) => (mirror, message) => {
  /** @type {any} */ (mirror)[member] = withoutType(message);
  return [[kind, /** @type {any} */ (mirror)[member]]];
};

/** @type {Record<string, Handler>} */
export const accountHandlers = {
  accountState(mirror, message, now) {
    const account = parseJsonText(message.json);
    mirror.account = account;
    if (account && typeof account.username === 'string' && account.username) mirror.username = account.username;
    return [['Account', account]];
  },
  quests: replaces('quests', 'Quests'),
  questCarry: replaces('questCarry', 'Quests'),
  questNotice(mirror, message, now) {
    const notice = withoutType(message);
    if (mirror.listening.questNotice) return [['QuestNotice', notice]];
    keepLast(mirror.questNotices, notice, KEPT_NOTICES);
    return NONE;
  },
  questDone(mirror, message, now) {
    const done = withoutType(message);
    keepLast(mirror.questDone, done, KEPT_DONE);
    rememberReward(mirror, message.label, 'quest', now);
    return [['QuestDone', done]];
  },
  featEarned(mirror, message, now) {
    const feat = withoutType(message);
    keepLast(mirror.featsEarned, feat, KEPT_DONE);
    rememberReward(mirror, message.name, 'feat', now);
    return [['FeatEarned', feat]];
  },
  titles(mirror, message, now) {
    if (has(message.flags, 1)) mirror.titles.clear();
    for (const row of message.rows) mirror.titles.set(row.name.toLowerCase(), row);
    return [['Titles', mirror.titles]];
  },
  tips(mirror, message, now) {
    const { flags } = message;
    mirror.tips = {
      enabled: has(flags, 1),
      off: has(flags, 2),
      fresh: has(flags, 4),
      answer: has(flags, 8),
      quietSec: message.quietSec,
      gapSec: message.gapSec,
      seen: message.seen.map((/** @type {any} */ tip) => tip.id),
    };
    return [['Tips', mirror.tips]];
  },
  prefsState(mirror, message, now) {
    const accepted = acceptPrefs(message.json, message.flags);
    if (!accepted) return NONE;
    mirror.prefs = accepted;
    return [['Prefs', accepted]];
  },
  voiceState(mirror, message, now) {
    const state = parseJsonText(message.json) ?? {};
    /** @type {import('./raised.js').Raise[]} */
    const raised = [];
    if (has(message.flags, 8)) {
      mirror.voicePresence = state.presence ?? state;
      raised.push(['VoicePresence', mirror.voicePresence]);
    }
    if (has(message.flags, 4)) {
      mirror.voiceOn = state.on === true;
      raised.push(['Voice', state]);
    }
    return raised;
  },
  shareState(mirror, message, now) {
    if (!has(message.flags, 4)) return NONE;
    mirror.share = parseJsonText(message.json);
    return [['SharePush', mirror.share]];
  },
  feedbackState: replaces('feedback', 'Feedback'),
  myFeedback(mirror, message, now) {
    if (!has(message.flags, 2)) return NONE;
    mirror.myFeedbackUnread = message.unread;
    return [['MyFeedbackUnread', message.unread]];
  },
  privateState: replaces('privateMatch', 'Private'),
  guildState: replaces('guild', 'Guild'),
  guildTags(mirror, message, now) {
    if (has(message.flags, 1)) mirror.guildTags.clear();
    for (const row of message.rows) mirror.guildTags.set(row.name.toLowerCase(), { tag: row.tag, guild: row.guild });
    return [['GuildTags', mirror.guildTags]];
  },
  accountShareState: replaces('accountShare', 'AccountShare'),
  tourneyState(mirror, message, now) {
    mirror.tourney = { flags: message.flags, result: message.result, state: parseJsonText(message.json) };
    return [['Tourney', mirror.tourney]];
  },
  godEvent: replaces('godEvent', 'GodEvent'),
  expEvent: replaces('expEvent', 'ExpEvent'),
  banners(mirror, message, now) {
    mirror.banners = parseJsonText(message.json);
    return [['Banners', mirror.banners]];
  },
  seasonBanner: replaces('season', 'Season'),
};
