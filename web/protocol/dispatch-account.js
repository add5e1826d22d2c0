import { keepLast } from './chat-lines.js';
import { parseJsonText } from './json-text.js';
import { withoutType, hasFlag as has } from './message-fields.js';

/**
 * Account, progress and community state. Each message replaces its part of the mirror and
 * tells its listeners.
 * @typedef {import('./game-client.js').GameClient} GameClient
 */

const KEPT_NOTICES = 4;
const KEPT_DONE = 20;
const KEPT_REWARDS = 20;

/**
 * @param {GameClient} client
 * @param {string} name
 * @param {'quest' | 'feat'} kind
 */
function rememberReward(client, name, kind) {
  keepLast(client.recentRewards, { name, kind, at: client.now() }, KEPT_REWARDS);
}

/**
 * @param {string} member
 * @param {string} kind
 * @returns {(client: GameClient, message: any) => void}
 */
const replaces = (member, kind) => (client, message) => {
  /** @type {any} */ (client)[member] = withoutType(message);
  client.notify(kind, /** @type {any} */ (client)[member]);
};

/** @type {Record<string, (client: GameClient, message: any) => void>} */
export const accountHandlers = {
  accountState(client, message) {
    const account = parseJsonText(message.json);
    client.account = account;
    if (account && typeof account.username === 'string' && account.username) client.username = account.username;
    client.notify('Account', account);
  },
  quests: replaces('quests', 'Quests'),
  questCarry: replaces('questCarry', 'Quests'),
  questNotice(client, message) {
    const notice = withoutType(message);
    if (client.hasListeners('QuestNotice')) client.notify('QuestNotice', notice);
    else keepLast(client.questNotices, notice, KEPT_NOTICES);
  },
  questDone(client, message) {
    const done = withoutType(message);
    keepLast(client.questDone, done, KEPT_DONE);
    rememberReward(client, message.label, 'quest');
    client.notify('QuestDone', done);
  },
  featEarned(client, message) {
    const feat = withoutType(message);
    keepLast(client.featsEarned, feat, KEPT_DONE);
    rememberReward(client, message.name, 'feat');
    client.notify('FeatEarned', feat);
  },
  titles(client, message) {
    if (has(message.flags, 1)) client.titles.clear();
    for (const row of message.rows) client.titles.set(row.name.toLowerCase(), row);
    client.notify('Titles', client.titles);
  },
  tips(client, message) {
    const { flags } = message;
    client.tips = {
      enabled: has(flags, 1),
      off: has(flags, 2),
      fresh: has(flags, 4),
      answer: has(flags, 8),
      quietSec: message.quietSec,
      gapSec: message.gapSec,
      seen: message.seen.map((/** @type {any} */ tip) => tip.id),
    };
    client.notify('Tips', client.tips);
  },
  prefsState(client, message) {
    if (!has(message.flags, 1)) return;
    client.prefs = has(message.flags, 2) ? null : parseJsonText(message.json);
    client.prefsKnown = true;
    client.notify('Prefs', client.prefs);
  },
  voiceState(client, message) {
    const state = parseJsonText(message.json) ?? {};
    if (has(message.flags, 8)) {
      client.voicePresence = state.presence ?? state;
      client.notify('VoicePresence', client.voicePresence);
    }
    if (has(message.flags, 4)) {
      client.voiceOn = state.on === true;
      client.notify('Voice', state);
    }
  },
  shareState(client, message) {
    if (!has(message.flags, 4)) return;
    client.share = parseJsonText(message.json);
    client.notify('SharePush', client.share);
  },
  feedbackState: replaces('feedback', 'Feedback'),
  myFeedback(client, message) {
    if (!has(message.flags, 2)) return;
    client.myFeedbackUnread = message.unread;
    client.notify('MyFeedbackUnread', message.unread);
  },
  privateState: replaces('privateMatch', 'Private'),
  guildState: replaces('guild', 'Guild'),
  guildTags(client, message) {
    if (has(message.flags, 1)) client.guildTags.clear();
    for (const row of message.rows) client.guildTags.set(row.name.toLowerCase(), { tag: row.tag, guild: row.guild });
    client.notify('GuildTags', client.guildTags);
  },
  accountShareState: replaces('accountShare', 'AccountShare'),
  tourneyState(client, message) {
    client.tourney = { flags: message.flags, result: message.result, state: parseJsonText(message.json) };
    client.notify('Tourney', client.tourney);
  },
  godEvent: replaces('godEvent', 'GodEvent'),
  expEvent: replaces('expEvent', 'ExpEvent'),
  banners(client, message) {
    client.banners = parseJsonText(message.json);
    client.notify('Banners', client.banners);
  },
  seasonBanner: replaces('season', 'Season'),
};
