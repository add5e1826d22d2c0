// The whole text of an arena line's parts, as the tests of the line builders read them.

/** @param {readonly (string | { text: string })[]} parts */
export function lineText(parts) {
  return parts.map((part) => (typeof part === 'string' ? part : part.text)).join('');
}
