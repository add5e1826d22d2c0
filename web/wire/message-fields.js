/**
 * A decoded message's fields without its `type`, as the session keeps them.
 * @param {Record<string, unknown>} message
 */
export function withoutType(message) {
  const { type: _kind, ...fields } = message;
  return fields;
}

/** @param {number} flags @param {number} bit */
export const hasFlag = (flags, bit) => (flags & bit) !== 0;
