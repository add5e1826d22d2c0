/** The game socket is or became closed; the message is the close reason. */
export class ConnectionClosed extends Error {
  /** @param {string} message */
  constructor(message) {
    super(message);
    this.name = 'ConnectionClosed';
  }
}

/** A connection or a wait for a message ran out of time. */
export class Timeout extends Error {
  /** @param {string} message */
  constructor(message) {
    super(message);
    this.name = 'Timeout';
  }
}
