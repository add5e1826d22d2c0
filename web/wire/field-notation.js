import {
  arrayField,
  bytesField,
  fieldList,
  numberField,
  optionalField,
  padField,
  restField,
  strField,
  toEndField,
} from './field-list.js';
import { numberTypes } from './number-types.js';
import { ProtocolError } from './protocol-error.js';

/**
 * @typedef {import('./field-list.js').Field} Field
 * @typedef {Readonly<Record<string, readonly Field[]>>} FieldGroups
 */

const TOKENS = /[[\],=]|[^\s[\],=]+/g;
const REPEAT = /^x(\d+)$/;

/**
 * Reads a field list written as the message tables write it: "name type"
 * items separated by commas, with "pad N" (optionally "fill V"), "str N"
 * (optionally "uncut"), "bytes N", "text", "zstr", records "[...] xN",
 * "[...] to end" and "optional [...]", a group name spliced in or used as a
 * record, and "= Group" for a payload that is exactly one group.
 * @param {string} notation
 * @param {FieldGroups} [groups]
 * @returns {readonly Field[]}
 */
export function parseFieldList(notation, groups = {}) {
  return new NotationReader(notation, groups).whole();
}

/**
 * Parses named groups in order; a group may use the ones before it.
 * @param {Record<string, string>} notations
 * @param {FieldGroups} [base]
 * @returns {FieldGroups}
 */
export function defineGroups(notations, base = {}) {
  /** @type {Record<string, readonly Field[]>} */
  const groups = { ...base };
  for (const [name, notation] of Object.entries(notations)) {
    groups[name] = parseFieldList(notation, groups);
  }
  return Object.freeze(groups);
}

class NotationReader {
  /** @param {string} notation @param {FieldGroups} groups */
  constructor(notation, groups) {
    this.notation = notation;
    this.groups = groups;
    this.tokens = notation.match(TOKENS) ?? [];
    this.at = 0;
  }

  /** @param {string} why @returns {never} */
  fail(why) {
    throw new ProtocolError(`bad field list "${this.notation}": ${why}`);
  }

  peek() {
    return this.tokens[this.at];
  }

  next() {
    const token = this.tokens[this.at++];
    if (token === undefined) this.fail('unexpected end');
    return token;
  }

  /** @param {string} wanted */
  skipIf(wanted) {
    if (this.peek() !== wanted) return false;
    this.at++;
    return true;
  }

  count() {
    const token = this.next();
    if (!/^\d+$/.test(token)) this.fail(`expected a count, got ${token}`);
    return Number(token);
  }

  /** @returns {readonly Field[]} */
  whole() {
    let fields = [];
    if (this.skipIf('=')) fields = [...this.group(this.next())];
    else if (this.peek() !== undefined) fields = this.list();
    if (this.peek() !== undefined) this.fail(`unexpected ${this.peek()}`);
    return fieldList(fields);
  }

  /** @returns {Field[]} */
  list() {
    const fields = [...this.item()];
    while (this.skipIf(',')) fields.push(...this.item());
    return fields;
  }

  /** @returns {readonly Field[]} */
  item() {
    const token = this.next();
    if (isGroupName(token)) return this.group(token);
    if (token === 'pad') {
      const size = this.count();
      return [padField(size, this.skipIf('fill') ? this.count() : 0)];
    }
    return [this.named(token)];
  }

  /** @param {string} name @returns {Field} */
  named(name) {
    const kind = this.next();
    if (Object.hasOwn(numberTypes, kind)) return numberField(kind, name);
    switch (kind) {
      case 'str': {
        const size = this.count();
        return strField(name, size, this.skipIf('uncut'));
      }
      case 'bytes':
        return bytesField(name, this.count());
      case 'text':
      case 'zstr':
        return restField(kind, name);
      case 'optional':
        return optionalField(name, this.record());
      default:
        this.at--;
        return this.repeated(name, this.record());
    }
  }

  /** @returns {readonly Field[]} */
  record() {
    const token = this.next();
    if (isGroupName(token)) return this.group(token);
    if (token !== '[') this.fail(`expected a record, got ${token}`);
    const fields = this.list();
    if (this.next() !== ']') this.fail('expected ]');
    return fieldList(fields);
  }

  /** @param {string} name @param {readonly Field[]} fields @returns {Field} */
  repeated(name, fields) {
    const token = this.next();
    const repeat = REPEAT.exec(token);
    if (repeat) return arrayField(name, fields, Number(repeat[1]));
    if (token === 'to' && this.next() === 'end') return toEndField(name, fields);
    return this.fail(`expected xN or to end after ${name}`);
  }

  /** @param {string} name @returns {readonly Field[]} */
  group(name) {
    if (!Object.hasOwn(this.groups, name)) this.fail(`unknown group ${name}`);
    return this.groups[name];
  }
}

/** @param {string} token */
function isGroupName(token) {
  return /^[A-Z]/.test(token);
}
