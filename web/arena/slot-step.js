/**
 * The readied slot after a step of the spell wheel or the slot keys: the next (d = +1) or
 * previous (d = −1) usable slot that holds a spell, wrapping; with none holding one, the
 * neighbouring slot. Without usable slots the readied slot stays as it is.
 * @param {number} selected the readied slot
 * @param {readonly number[]} slots the usable slots' spell ids (0 for an empty slot)
 * @param {number} d
 * @returns {number}
 */
export function stepSlot(selected, slots, d) {
  const t = slots.length;
  if (t <= 0) return selected;
  const step = d < 0 ? -1 : 1;
  const from = Number.isInteger(selected) && selected > 0 ? selected : 0;
  const n = Math.min(from, t - 1);
  const wrap = (index) => ((index % t) + t) % t;
  for (let k = 1; k <= t; k++) {
    const slot = wrap(n + step * k);
    if (slots[slot]) return slot;
  }
  return wrap(n + step);
}
