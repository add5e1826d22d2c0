/**
 * The bar of readied spells as the spellbook edits it: one spell number per slot, 0 empty;
 * a spell stands in one slot only.
 */

/**
 * The keys sized to the slot count.
 * @param {ArrayLike<number>} keys @param {number} slots
 * @returns {number[]}
 */
export function sizedKeys(keys, slots) {
  return Array.from({ length: slots }, (_, i) => (Number.isInteger(keys[i]) && keys[i] > 0 ? keys[i] : 0));
}

/**
 * Readies a spell in a slot, clearing any other slot that held it.
 * @param {number[]} keys @param {number} slot @param {number} spell
 * @returns {number[]}
 */
export function readySpell(keys, slot, spell) {
  if (slot < 0 || slot >= keys.length) return keys.slice();
  const next = keys.map((key) => (key === spell ? 0 : key));
  next[slot] = spell;
  return next;
}

/** @param {number[]} keys @param {number} slot */
export function clearSlot(keys, slot) {
  const next = keys.slice();
  if (slot >= 0 && slot < next.length) next[slot] = 0;
  return next;
}

/**
 * Where the selection goes after readying into `slot`: the next empty slot after it, or it
 * stays.
 * @param {number[]} keys @param {number} slot
 */
export function nextEmptySlot(keys, slot) {
  for (let i = slot + 1; i < keys.length; i++) if (keys[i] === 0) return i;
  return slot;
}

/** The slot selected when the page opens: the first empty one, else 0. @param {number[]} keys */
export function firstEmptySlot(keys) {
  const at = keys.indexOf(0);
  return at < 0 ? 0 : at;
}

/**
 * The keys without the spells that `known` no longer allows.
 * @param {number[]} keys @param {(spell: number) => boolean} known
 */
export const keepKnown = (keys, known) => keys.map((key) => (key > 0 && !known(key) ? 0 : key));

/** @param {ArrayLike<number>} a @param {ArrayLike<number>} b */
export function sameKeys(a, b) {
  const length = Math.max(a.length, b.length);
  for (let i = 0; i < length; i++) if ((a[i] ?? 0) !== (b[i] ?? 0)) return false;
  return true;
}

/**
 * A loadout's 14 spell numbers: 1 to 65535, anything else 0.
 * @param {ArrayLike<unknown>} keys
 */
export function loadoutKeys(keys) {
  return Array.from({ length: 14 }, (_, i) => {
    const key = keys[i];
    return Number.isInteger(key) && /** @type {number} */ (key) >= 1 && /** @type {number} */ (key) <= 65535 ? /** @type {number} */ (key) : 0;
  });
}

/**
 * The Spirit Companion's forms from the character's byte: how many are open (high four bits,
 * 1 to 4) and the chosen one (low four bits, 1 to the number open; anything else the
 * strongest).
 */
export const COMPANION_FORMS = Object.freeze([
  { key: 'wolf', name: 'Spirit Wolf' },
  { key: 'bear', name: 'Spirit Bear' },
  { key: 'guardian', name: 'Ancient Guardian' },
  { key: 'colossus', name: 'Heartwood Colossus' },
]);

/** @param {number} byte @returns {{ open: number, chosen: number, strongest: boolean }} */
export function companionOf(byte) {
  const open = Math.min(4, (byte >> 4) & 15);
  const low = byte & 15;
  const strongest = !(low >= 1 && low <= open);
  return { open, chosen: strongest ? open : low, strongest };
}
