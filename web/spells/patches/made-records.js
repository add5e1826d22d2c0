import { appendList, appendRecord, copyRecord, nameOf, recordAt, reservedRecord } from '../spell-file.js';

/**
 * @typedef {import('../spell-file.js').SpellFile} SpellFile
 * @typedef {{ id: number, name: string, base: number, fields: Record<string, number> }} MadeRecord
 */

/** Fills the file with reserved records (made like record 344) up to `last`. */
export function reserveUpTo(file, last) {
  const template = recordAt(file, 344);
  while (file.records.length < last) appendRecord(file, reservedRecord(template, file.records.length + 1));
}

/**
 * Appends records, each a copy of its base with some fields set; the base must have each
 * field set on it.
 * @param {SpellFile} file
 * @param {readonly MadeRecord[]} rows
 * @param {string} label the failure's prefix
 * @param {(base: Record<string, any>) => string} lacking names the base in a failure, "a wall record" for example
 */
export function appendMadeRecords(file, rows, label, lacking) {
  for (const row of rows) {
    const next = file.records.length + 1;
    if (row.id !== next) throw new Error(`${label}: ${row.id} out of order (next id ${next})`);
    const base = recordAt(file, row.base);
    if (!base) throw new Error(`${label}: ${row.id}'s base ${row.base} does not exist`);
    for (const key of Object.keys(row.fields)) {
      if (!(key in base)) throw new Error(`${label}: ${row.id} sets ${key}, which ${lacking(base)} has not`);
    }
    appendRecord(file, copyRecord(base, row.id, { ...row.fields, name: row.name }));
  }
}

/** "a projectile record": a base named by its type. */
export function typeRecord(base) {
  return `a ${base.type_name ?? `type ${base.type}`} record`;
}

/** A base named by its name. */
export function namedRecord(base) {
  return nameOf(base);
}

/**
 * Appends lists that must come next, in order.
 * @param {SpellFile} file
 * @param {ReadonlyArray<{ id: number, name: string }>} lists
 * @param {string} label
 */
export function appendClassLists(file, lists, label) {
  for (const { id, name } of lists) {
    if (id !== file.lists.length + 1) throw new Error(`${label}: ${id} out of order`);
    appendList(file, id, name);
  }
}
