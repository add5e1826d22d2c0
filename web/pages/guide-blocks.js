/**
 * The guide's data: sections of blocks, each block a paragraph, a list or a two-column table.
 * Texts may hold "**bold**" runs.
 * @typedef {{ p: string } | { list: readonly string[] } | { table: readonly (readonly [string, string])[], head?: readonly [string, string] }} Block
 * @typedef {{ id: string, title: string, blocks: readonly Block[] }} Section
 */

/** @param {string} text @returns {Block} */
export const paragraph = (text) => ({ p: text });

/** @param {readonly string[]} items @returns {Block} */
export const list = (items) => ({ list: items });

/**
 * @param {readonly (readonly [string, string])[]} rows
 * @param {readonly [string, string]} [head]
 * @returns {Block}
 */
export const table = (rows, head) => (head ? { table: rows, head } : { table: rows });
