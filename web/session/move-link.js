/**
 * The own moves' way onto the session's socket: whether it is open, how much it holds unsent,
 * and the `moveState` message of a move (whole units, a 12-bit direction, the report delay of
 * the remote smoothing in `unknown`).
 * @typedef {import('../arena/move-sender.js').Move} Move
 */

/** @param {number} value @param {number} low @param {number} high */
const wholeWithin = (value, low, high) => Math.max(low, Math.min(high, Math.round(Number.isFinite(value) ? value : 0)));

/**
 * @param {Move} move
 * @param {number} reportDelay
 */
export function moveStateMessage(move, reportDelay) {
  return {
    type: 'moveState',
    status: wholeWithin(move.status, 0, 255),
    speed: wholeWithin(move.speed, 0, 255),
    z: wholeWithin(move.z, -2047, 2047),
    x: wholeWithin(move.x, -32768, 32767),
    y: wholeWithin(move.y, -32768, 32767),
    direction: wholeWithin(move.direction, -0x80000000, 0x7fffffff) & 4095,
    unknown: wholeWithin(reportDelay, 0, 65535),
  };
}

/**
 * @param {import('./game-client.js').GameClient} client
 * @returns {import('../arena/move-sender.js').MoveLink}
 */
export function moveLink(client) {
  return {
    open: () => client.conn.open,
    buffered: () => client.conn.buffered,
    send: (move) => client.conn.send(moveStateMessage(move, client.mirror.motion.reportDelay())),
  };
}
