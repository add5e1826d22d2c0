import { SIGN_NAMES } from '../rank-tables.js';
import { changeRecord, isNamed } from '../spell-file.js';

/** @type {import('./spell-patches.js').SpellPatch} */
export const signNamesPatch = {
  name: 'Sign names',
  check(file) {
    return SIGN_NAMES.every((row) => isNamed(file, row.id, row.gameName));
  },
  apply(file) {
    for (const row of SIGN_NAMES) changeRecord(file, row.id, { name: row.name });
  },
};
