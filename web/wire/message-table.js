import { fieldListMinimumSize, fieldListSize } from './field-list.js';
import { parseFieldList } from './field-notation.js';
import { ProtocolError } from './protocol-error.js';

/**
 * @typedef {import('./field-list.js').Field} Field
 * @typedef {import('./field-notation.js').FieldGroups} FieldGroups
 *
 * One row of a message table as written.
 * @typedef {object} MessageRow
 * @property {number} code the function code
 * @property {string} type the key, the `type` of the message object
 * @property {string} protocolName
 * @property {string} fields the payload's field list in table notation
 * @property {string} [head] the property that receives the frame's head byte
 * @property {number[]} [otherCodes] further codes read as this message
 *
 * One message of a table, ready for the codec.
 * @typedef {object} MessageEntry
 * @property {number} code
 * @property {readonly number[]} otherCodes
 * @property {string} type
 * @property {string} protocolName
 * @property {readonly Field[]} fields
 * @property {string | null} head
 * @property {number | null} size the payload size when fixed
 * @property {number} minimumSize the shortest payload a decoder accepts
 */

/**
 * @param {FieldGroups} groups
 * @param {MessageRow[]} rows
 * @returns {readonly MessageEntry[]}
 */
export function buildMessageTable(groups, rows) {
  return Object.freeze(rows.map((row) => messageEntry(groups, row)));
}

/**
 * @param {FieldGroups} groups
 * @param {MessageRow} row
 * @returns {MessageEntry}
 */
function messageEntry(groups, row) {
  const fields = parseFieldList(row.fields, groups);
  const head = row.head ?? null;
  const clash = fields.find((field) => field.name === 'type' || field.name === head);
  if (clash) throw new ProtocolError(`${row.type}: field ${clash.name} hides the type or the head`);
  return Object.freeze({
    code: row.code,
    otherCodes: Object.freeze([...(row.otherCodes ?? [])]),
    type: row.type,
    protocolName: row.protocolName,
    fields,
    head,
    size: fieldListSize(fields),
    minimumSize: fieldListMinimumSize(fields),
  });
}

/**
 * Lookups of one direction's table; a type or a code used twice fails.
 * @param {readonly MessageEntry[]} table
 * @returns {{ byType: Map<string, MessageEntry>, byCode: Map<number, MessageEntry> }}
 */
export function indexMessageTable(table) {
  const byType = new Map();
  const byCode = new Map();
  for (const entry of table) {
    if (byType.has(entry.type)) throw new ProtocolError(`message ${entry.type} appears twice`);
    byType.set(entry.type, entry);
    for (const code of [entry.code, ...entry.otherCodes]) {
      const other = byCode.get(code);
      if (other) throw new ProtocolError(`code ${code} is used by ${other.type} and ${entry.type}`);
      byCode.set(code, entry);
    }
  }
  return { byType, byCode };
}
