/**
 * What a chat line is about: the categories that the chat box's tabs and filters and the arena
 * feed use, and the category of a line the session hands over.
 * @typedef {'chat' | 'team' | 'whisper' | 'guild' | 'admin' | 'kills' | 'objectives' | 'combat' | 'healing' | 'feats' | 'system'} Category
 *
 * @typedef {object} SessionChatLine a chat line as the session keeps it
 * @property {number} from the sender's id, 0 for the system
 * @property {number} chatType 0 open, 2 team, 3 private and system lines
 * @property {string} text
 * @property {boolean} [admin]
 * @property {'private' | 'guild'} [channel]
 */

/** @type {readonly { id: Category, label: string, hint: string }[]} */
export const CATEGORIES = Object.freeze([
  { id: 'chat', label: 'Player chat', hint: 'what players say to the arena' },
  { id: 'team', label: 'Team chat', hint: '/t lines' },
  { id: 'whisper', label: 'Whispers', hint: 'lines to you alone' },
  { id: 'guild', label: 'Guild chat', hint: '/g lines to and from your guild, wherever its members are' },
  { id: 'admin', label: 'Admin announcements', hint: 'always shown' },
  { id: 'kills', label: 'Kills & deaths (kill feed)', hint: 'kills, deaths, raises, ghosts called' },
  { id: 'objectives', label: 'Objectives', hint: "shrines, pools and their bias, orbs, the match's start and end" },
  { id: 'combat', label: 'Combat log', hint: 'your hits, heals on you, effects and experience' },
  { id: 'healing', label: 'Your heals & raises', hint: 'the heals you give and the ghosts you raise; they show in the Combat tab, not the Chat tab' },
  { id: 'feats', label: 'Feats', hint: 'the "[Feats] ..." lines of feats other players earn' },
  { id: 'system', label: 'System & help', hint: 'players coming and going, tips, answers to commands' },
].map((row) => Object.freeze(row)));

export const CATEGORY_IDS = Object.freeze(CATEGORIES.map((row) => row.id));

const SYSTEM_PREFIX = /^\s*\[System\]\s*/;

/** The player's own song and effect notices, told as whispers. */
const OWN_NOTICES = [
  /^\[Level sync\] /,
  /ends as you fall\.$/,
  /^Stunned: .+ breaks off\.$/,
  /.+ fades in Valhalla\.$/,
  /.+ falls silent here \(no spells may be cast\)\.$/,
  /^Out of spell points: .+ ends\.$/,
  /^You stop .+\.$/,
  /.+ gives way to .+\.$/,
  /.+ ends: you changed song\.$/,
  /^A new match: .+ ends\.$/,
  /.+ picks up again at \d+ Crescendo stacks?\.$/,
  /^Free-for-all: one song at a time\.$/,
  /.+'s Discordant Wave stripped your .+\.$/,
  /^Your Discordant Wave stripped .+\.$/,
  /^Fire burns away your Thornskin\.$/,
];
const ANNOUNCEMENTS = /^(?:\[Admin[\],]|\[Event\] |\[Honours\] |\[Tournament\] )/;
const COMBAT = /staggers|^The wall weakens/;
const OBJECTIVES = [
  /has fallen|has been destroyed/,
  /cannot be biased|can't be biased|bias(?:es)? on (?:its|their) own/,
  /Stand near the shrine|Stand in the pool/,
  /has conquered all shrines|'s conquest is broken/,
  /HAS TRIUMPHED!|The match was a draw/,
  /is the last team standing!|is no longer the last team standing|The free for all is over/,
  /Match \d+ begins in/,
  /Under one minute remaining!/,
  /\[Battlegrounds\]/,
  /\[[^\]]{1,20}\] Next (?:map|round):/,
];

/**
 * @param {string} text a system line's text
 * @returns {Category}
 */
function systemCategory(text) {
  const plain = text.replace(SYSTEM_PREFIX, '');
  if (OWN_NOTICES.some((pattern) => pattern.test(plain))) return 'whisper';
  if (ANNOUNCEMENTS.test(plain)) return 'admin';
  if (plain.startsWith('[Feats] ')) return 'feats';
  if (COMBAT.test(plain)) return 'combat';
  if (OBJECTIVES.some((pattern) => pattern.test(plain))) return 'objectives';
  return 'system';
}

/**
 * @param {SessionChatLine} line
 * @returns {Category}
 */
export function categoryOf(line) {
  if (line.admin) return 'admin';
  if (line.channel === 'guild') return 'guild';
  if (line.from === 0) return systemCategory(String(line.text ?? ''));
  if (line.chatType === 2) return 'team';
  if (line.chatType === 3) return 'whisper';
  return 'chat';
}
