import { twoDigits } from './number-words.js';

/**
 * The arena's light: the status line while night or the Halloween lights last, and the notice
 * when they come or go.
 * @typedef {object} ArenaLight
 * @property {1 | 2} mood 1 night, 2 Halloween
 * @property {number} until when it ends; Infinity while it has no end
 * @property {boolean} halloweenEvent a Halloween event runs
 */

const NIGHT = 1;
const HALLOWEEN = 2;

/**
 * @param {ArenaLight | null} light
 * @param {number} now
 */
export function lightLine(light, now) {
  if (!light || light.until <= now) return null;
  let time = '';
  if (Number.isFinite(light.until)) {
    const seconds = Math.ceil((light.until - now) / 1000);
    time = ` – ${Math.floor(seconds / 60)}:${twoDigits(seconds % 60)}`;
  }
  if (light.mood === NIGHT) return `Arena: night${time}`;
  return `${light.halloweenEvent ? 'Halloween blackout' : 'Arena: Halloween lights'}${time}`;
}

/**
 * @param {ArenaLight | null} before
 * @param {ArenaLight | null} after
 * @returns {{ text: string, kind: 'warning' | 'good' } | null}
 */
export function lightNotice(before, after) {
  const was = before?.mood ?? 0;
  const is = after?.mood ?? 0;
  if (was === is) return null;
  if (is === HALLOWEEN) return { text: 'The lights gutter out... something stirs', kind: 'warning' };
  if (is === NIGHT) return { text: before ? 'Night falls' : 'Night has fallen on this arena', kind: 'warning' };
  if (was === HALLOWEEN) return { text: 'The lights sputter back to life', kind: 'good' };
  return { text: 'Night lifts', kind: 'good' };
}
