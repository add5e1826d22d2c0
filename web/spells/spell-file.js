import { listNameField } from '../gamefiles/derived-data.js';

/**
 * The spell file as the page receives it: records by number (record n at index n - 1) and
 * spell lists by number, each list with the spell number at each of its 49 levels.
 *
 * @typedef {Record<string, any> & { index: number, type: number, type_name?: string, name: string }} SpellRecord
 * @typedef {{ index: number, id: number, offset: number, name: string, nameField: Uint8Array, levels: number[] }} SpellList
 * @typedef {{ count: number, records: SpellRecord[], lists: SpellList[], listCount: number,
 *   classLists: Record<string, number[]>, [key: string]: any }} SpellFile
 */

export const SpellType = Object.freeze({
  projectile: 1,
  wall: 2,
  healing: 3,
  effect: 4,
  bolt: 6,
  target: 7,
  dispell: 8,
  teleport: 9,
  rune: 10,
});

export const LIST_LEVELS = 49;
export const CLASS_LIST_SLOTS = 10;

/** @param {SpellFile} file @param {number} id */
export function recordAt(file, id) {
  return Number.isInteger(id) && id >= 1 ? file.records[id - 1] : undefined;
}

/** A numeric field of a record; one it lacks reads 0. */
export function field(record, name) {
  const value = record?.[name];
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

/** @param {SpellRecord | undefined} record */
export function nameOf(record) {
  return String(record?.name ?? '').trim();
}

/**
 * Whether record `id` exists with that name (compared trimmed) and, when given, that type.
 * @param {SpellFile} file @param {number} id @param {string} name @param {number} [type]
 */
export function isNamed(file, id, name, type) {
  const record = recordAt(file, id);
  return record !== undefined && nameOf(record) === name && (type === undefined || record.type === type);
}

/** @param {SpellFile} file @param {number} id @param {number} type */
export function isOfType(file, id, type) {
  return recordAt(file, id)?.type === type;
}

/** @param {SpellFile} file @param {number} n */
export function listAt(file, n) {
  return Number.isInteger(n) && n >= 1 ? file.lists[n - 1] : undefined;
}

/** The spell at a 1-based list position, 0 for none. */
export function spellAtPosition(list, position) {
  return list?.levels?.[position - 1] || 0;
}

/** @param {SpellFile} file @param {number} n @param {string} name */
export function isListNamed(file, n, name) {
  return String(listAt(file, n)?.name ?? '').trim() === name;
}

/** @param {SpellFile} file @param {number} n @param {number[]} positions */
export function positionsEmpty(file, n, positions) {
  const list = listAt(file, n);
  return list !== undefined && positions.every((position) => spellAtPosition(list, position) === 0);
}

/** Copies a record under another number with some fields changed. */
export function copyRecord(base, id, changes = {}) {
  return { ...base, index: id, ...changes };
}

/** Appends a record as the next number and keeps the count. */
export function appendRecord(file, record) {
  file.records.push(record);
  file.count = file.records.length;
}

/** Changes some fields of record `id` (of a working copy). */
export function changeRecord(file, id, changes) {
  Object.assign(file.records[id - 1], changes);
}

/** @param {SpellFile} file @param {number} n @param {string} name */
export function appendList(file, n, name) {
  /** @type {SpellList} */
  const list = { index: n, id: n, offset: 0, name, nameField: listNameField(name), levels: new Array(LIST_LEVELS).fill(0) };
  file.lists.push(list);
  file.listCount = file.lists.length;
  return list;
}

/** Sets the spell at a 1-based list position (of a working copy). */
export function setPosition(file, n, position, id) {
  listAt(file, n).levels[position - 1] = id;
}

/**
 * Places spells at list positions that must be free.
 * @param {SpellFile} file
 * @param {Array<{ id: number, list: number, position: number }>} places
 * @param {string} label the failure's prefix, "Druid lists" for example
 */
export function placeSpells(file, places, label) {
  for (const { id, list, position } of places) {
    if (spellAtPosition(listAt(file, list), position) !== 0) throw new Error(`${label}: ${list} position ${position} is taken`);
    setPosition(file, list, position, id);
  }
}

/**
 * A reserved record: an effect named "(reserved)" whose numeric fields (those of the
 * template) are all 0.
 * @param {SpellRecord} template @param {number} id
 */
export function reservedRecord(template, id) {
  /** @type {Record<string, any>} */
  const record = {};
  for (const [key, value] of Object.entries(template)) if (typeof value === 'number') record[key] = 0;
  return { ...record, index: id, offset: 0, size: 132, type: SpellType.effect, type_name: 'effect', name: '(reserved)' };
}

/**
 * A working copy of a spell file that its patches may change; a file that is not in the
 * spell file's shape fails.
 * @param {SpellFile} file
 */
export function cloneSpellFile(file) {
  if (!Array.isArray(file?.records) || !Array.isArray(file?.lists)) throw new Error('spell file: records and lists must be arrays');
  return {
    ...file,
    records: file.records.map((record) => ({ ...record })),
    lists: file.lists.map((list) => ({ ...list, levels: Array.from({ length: LIST_LEVELS }, (_, i) => Number(list?.levels?.[i]) || 0) })),
    classLists: Object.fromEntries(Object.entries(file.classLists ?? {}).map(([key, lists]) => [key, [...lists]])),
  };
}

/** Flight time in milliseconds over `range` at `velocity`, at least 1. */
export function flightMs(range, velocity) {
  return Math.max(1, Math.round((range / (velocity * 1.085)) * 1000));
}
