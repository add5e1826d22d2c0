import { teamNumber } from './team-number.js';

/**
 * One tick of biasing a shrine or a pool, as the live server applies it, so that the screen
 * can tell how far along a player is and how long it will take. Amounts are the wire's byte:
 * 156 is −100, a fall is its negative as a byte.
 *
 * @typedef {{ team: number, bias: number }} Site
 * @typedef {'none' | 'full' | 'restored' | 'destroyed' | 'damaged'} ShrineEvent
 * @typedef {'none' | 'full' | 'claimed' | 'up' | 'neutral' | 'down'} PoolEvent
 */

const FULL = 100;
const DRAINED = 156;

/** @param {number} value */
const byteOf = (value) => value & 255;

/** @param {unknown} value @returns {number} a bias within 0..100 */
export function biasOf(value) {
  return typeof value === 'number' && Number.isFinite(value) ? Math.max(0, Math.min(FULL, Math.round(value))) : 0;
}

/** @param {unknown} amount */
const pointsOf = (amount) => (typeof amount === 'number' && Number.isFinite(amount) ? Math.floor(amount) : 0);

/**
 * @param {Site} shrine
 * @param {number} team the biasing player's team
 * @param {number} amount whole points
 * @returns {{ bias: number, event: ShrineEvent, amount: number, moved: boolean }}
 */
export function shrineBiasStep(shrine, team, amount) {
  const bias = biasOf(shrine.bias);
  const t = teamNumber(team);
  const n = pointsOf(amount);
  const nothing = { bias, event: /** @type {ShrineEvent} */ ('none'), amount: 0, moved: false };
  if (t <= 0 || n <= 0) return nothing;
  if (teamNumber(shrine.team) === t) {
    if (bias >= FULL) return nothing;
    const next = Math.min(FULL, bias + n);
    return next >= FULL
      ? { bias: next, event: 'full', amount: FULL, moved: true }
      : { bias: next, event: 'restored', amount: next - bias, moved: true };
  }
  if (bias <= 0) return nothing;
  const next = Math.max(0, bias - n);
  return next <= 0
    ? { bias: 0, event: 'destroyed', amount: DRAINED, moved: true }
    : { bias: next, event: 'damaged', amount: byteOf(next - bias), moved: true };
}

/**
 * @param {Site} pool
 * @param {number} team the biasing player's team
 * @param {number} amount whole points
 * @returns {{ team: number, bias: number, event: PoolEvent, amount: number, moved: boolean }}
 */
export function poolBiasStep(pool, team, amount) {
  const owner = teamNumber(pool.team);
  const bias = biasOf(pool.bias);
  const t = teamNumber(team);
  const n = pointsOf(amount);
  const nothing = { team: owner, bias, event: /** @type {PoolEvent} */ ('none'), amount: 0, moved: false };
  if (t <= 0 || n <= 0) return nothing;
  if (owner === t || owner === 0 || bias <= 0) {
    const from = owner === t ? bias : 0;
    if (from >= FULL) return nothing;
    const next = Math.min(FULL, from + n);
    if (next >= FULL) return { team: t, bias: next, event: 'full', amount: FULL, moved: true };
    return { team: t, bias: next, event: from === 0 ? 'claimed' : 'up', amount: next - from, moved: true };
  }
  const next = Math.max(0, bias - n);
  return next <= 0
    ? { team: 0, bias: 0, event: 'neutral', amount: DRAINED, moved: true }
    : { team: owner, bias: next, event: 'down', amount: byteOf(next - bias), moved: true };
}

/**
 * What a bias event's amount (a signed byte) says.
 * @param {'shrine' | 'pool'} kind
 * @param {number} amount the byte as sent (0..255) or already signed
 */
export function amountKind(kind, amount) {
  const points = pointsOf(amount);
  const signed = points < 0 ? points : (points & 255) > 127 ? (points & 255) - 256 : points & 255;
  if (signed === 0) return 'failed';
  if (signed >= 100) return 'full';
  if (kind === 'shrine') return signed <= -100 ? 'destroyed' : signed > 0 ? 'restored' : 'damaged';
  return signed <= -100 ? 'neutral' : signed > 0 ? 'up' : 'down';
}
