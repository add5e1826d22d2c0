/**
 * The server says no with a system chat line. Shrine notices and level-ups are system lines
 * too, but never an answer to a request.
 * @typedef {import('../wire/message-codec.js').Message} Message
 */

const SYSTEM_PREFIX = /^\[System\]\s*/;
const NOT_REFUSALS = [
  /^Shrines can now be attacked!$/,
  /^Shrines are protected for .+( more\.| - fight, raise and take pools; no shrine can be brought down until then\.)$/,
  /^Level up! You are now level \d+\.$/,
];

/** @param {Message} message */
export function isRefusal(message) {
  if (message.type !== 'chat' || message.from !== 0) return false;
  const text = /** @type {string} */ (message.text);
  if (!text.startsWith('[System]')) return false;
  const words = text.replace(SYSTEM_PREFIX, '');
  return !NOT_REFUSALS.some((pattern) => pattern.test(words));
}

/** @param {Message} message a refusal */
export function refusalText(message) {
  return /** @type {string} */ (message.text).replace(SYSTEM_PREFIX, '');
}
