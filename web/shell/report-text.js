/**
 * Texts that leave the page in an error report: no secret may ride along. A WebSocket address
 * carries its ticket in the query and a session token is one long word, so queries and long
 * token-like words are replaced before a text is cut to its limit.
 */

const URL_QUERY = /(\b[a-z][a-z0-9+.-]*:\/\/[^\s?#"'<>]*)[?#][^\s"'<>]*/gi;
const TOKEN_WORD = /[A-Za-z0-9_-]{32,}/g;

/** @param {string} text */
export function scrubSecrets(text) {
  return text
    .replace(URL_QUERY, '$1')
    .replace(TOKEN_WORD, (word) => (/[0-9]/.test(word) && /[A-Za-z]/.test(word) ? '[removed]' : word));
}

/**
 * @param {unknown} text
 * @param {number} limit characters
 */
export function cutTo(text, limit) {
  return String(text ?? '').slice(0, limit);
}

/**
 * An address without its query and fragment.
 * @param {string} address
 */
export function withoutQuery(address) {
  return address.replace(/[?#].*$/s, '');
}
