/**
 * The friends list kept in this browser ("cv.friends"): lower-case names of 1 to 24
 * characters, no repeats, at most 60.
 */

export const FRIENDS_MOST = 60;
const NAME_MOST = 24;

/**
 * @param {string | null | undefined} text the stored value
 * @returns {string[]}
 */
export function readFriends(text) {
  let value;
  try {
    value = JSON.parse(String(text ?? ''));
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  const names = [];
  const seen = new Set();
  for (const entry of value) {
    if (typeof entry !== 'string' || entry.length < 1 || entry.length > NAME_MOST) continue;
    const name = entry.toLowerCase();
    if (seen.has(name)) continue;
    seen.add(name);
    names.push(name);
    if (names.length === FRIENDS_MOST) break;
  }
  return names;
}

/**
 * Starring a name: added at the end when not listed (the oldest goes past 60), removed when
 * listed.
 * @param {string[]} friends @param {string} name
 * @returns {string[]}
 */
export function starFriend(friends, name) {
  const lower = String(name).toLowerCase();
  if (lower.length < 1 || lower.length > NAME_MOST) return friends.slice();
  if (friends.includes(lower)) return friends.filter((friend) => friend !== lower);
  return [...friends, lower].slice(-FRIENDS_MOST);
}

/** @param {string[]} friends @param {string} name */
export const isFriend = (friends, name) => friends.includes(String(name).toLowerCase());
