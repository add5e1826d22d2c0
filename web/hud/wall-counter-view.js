/**
 * What the wall counter shows: how many of the player's spell walls stand, the most allowed,
 * and whether the next wall replaces the oldest.
 * @typedef {{ walls: number, most: number, castAt?: number, fellAt?: number, replacedAt?: number, replaced?: number }} WallsRecord
 * @typedef {{ walls: number, most: number, text: string, label: string, full: boolean, flash: boolean, title: string }} WallCounterView
 */

const LINGER_MS = 4000;
const FLASH_MS = 1500;

/** @param {number | undefined} at @param {number} now @param {number} span */
const within = (at, now, span) => at !== undefined && at !== null && now - at < span;

/**
 * @param {WallsRecord | null | undefined} record
 * @param {number} now
 * @param {boolean} on the setting
 * @returns {WallCounterView | null}
 */
export function wallCounterView(record, now, on) {
  if (!on || !record) return null;
  const { walls, most } = record;
  if (walls <= 0 && !within(record.castAt, now, LINGER_MS) && !within(record.fellAt, now, LINGER_MS)) return null;
  const full = walls >= most;
  const flash = within(record.replacedAt, now, FLASH_MS);
  const text = `${walls} / ${most}`;
  let title = `Your walls: ${walls} standing of at most ${most}.`;
  if (flash) {
    const replaced = record.replaced ?? 1;
    title += ` Your newest wall replaced your oldest${replaced > 1 ? ` (×${replaced})` : ''}.`;
  } else if (full) {
    title += ' At the most: your next wall replaces your oldest.';
  }
  return { walls, most, text, label: `Walls ${text}`, full, flash, title };
}
