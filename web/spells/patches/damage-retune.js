import { DAMAGE_RETUNE, RETUNE_EFFECT } from '../rank-tables.js';
import { SpellType, appendRecord, changeRecord, copyRecord, field, isNamed, nameOf, recordAt } from '../spell-file.js';

/** @param {Record<string, any>} record @param {Record<string, number>} values */
const matches = (record, values) => Object.entries(values).every(([key, value]) => field(record, key) === value);

/** "field value (install game's, ours this game's)" for each field, joined by ", ". */
function fieldsText(record, game, ours) {
  return Object.keys(game).map((key) => `${key} ${field(record, key)} (install ${game[key]}, ours ${ours[key]})`).join(', ');
}

function retuneRows(file) {
  for (const row of DAMAGE_RETUNE) {
    const record = recordAt(file, row.id);
    if (matches(record, row.ours)) continue;
    if (!matches(record, row.game)) {
      throw new Error(`damage retune: ${row.name} (${row.id}) matches neither the install's values nor ours: ${fieldsText(record, row.game, row.ours)}`);
    }
    changeRecord(file, row.id, row.ours);
  }
}

function addEffect(file) {
  const { id, name, source, user, userField, gameLevel, level } = RETUNE_EFFECT;
  const userRecord = recordAt(file, user);
  const existing = recordAt(file, id);
  if (existing) {
    if (existing.type !== SpellType.effect || field(existing, 'level') !== level || field(userRecord, userField) !== id) {
      throw new Error(`damage retune: record ${id} is not ${name} as laid over (${nameOf(existing)}; ${nameOf(userRecord)}'s ${userField} ${field(userRecord, userField)})`);
    }
    return;
  }
  const next = file.records.length + 1;
  if (next !== id) throw new Error(`damage retune: ${name} must be record ${id}, but the table's next is ${next}`);
  const sourceRecord = recordAt(file, source);
  if (field(userRecord, userField) !== source) {
    throw new Error(`damage retune: ${nameOf(userRecord)}'s ${userField} is ${field(userRecord, userField)}, not ${source} (${nameOf(sourceRecord)})`);
  }
  if (field(sourceRecord, 'level') !== gameLevel) {
    throw new Error(`damage retune: ${nameOf(sourceRecord)} (${source}) is not as the install's: ${fieldsText(sourceRecord, { level: gameLevel }, { level })}`);
  }
  appendRecord(file, copyRecord(sourceRecord, id, { name, level }));
  changeRecord(file, user, { [userField]: id });
}

/** @type {import('./spell-patches.js').SpellPatch} */
export const damageRetunePatch = {
  name: 'Damage retune',
  check(file) {
    return DAMAGE_RETUNE.every((row) => isNamed(file, row.id, row.name, row.type))
      && recordAt(file, RETUNE_EFFECT.source) !== undefined
      && recordAt(file, RETUNE_EFFECT.user) !== undefined;
  },
  apply(file) {
    retuneRows(file);
    addEffect(file);
  },
};
