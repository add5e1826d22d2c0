/**
 * The JSON that some server messages carry, or null when it is not JSON.
 * @param {string} text
 * @returns {any}
 */
export function parseJsonText(text) {
  if (!text) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}
