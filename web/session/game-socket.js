import { systemClock } from './clock.js';
import { encodeClientFrame } from '../wire/client-frame.js';
import { encodeClientMessage, decodeServerMessage } from '../wire/message-codec.js';
import { SequenceCounter } from '../wire/sequence-counter.js';
import { ServerFrameParser } from '../wire/server-frame.js';
import { ConnectionClosed, Timeout } from './socket-errors.js';
import { joinBytes } from '../wire/join-bytes.js';

/**
 * @typedef {import('../wire/message-codec.js').Message} Message
 * @typedef {import('./clock.js').Clock} Clock
 * @typedef {(message: Message) => boolean} MessageTest
 *
 * @typedef {object} Waiter
 * @property {MessageTest} test
 * @property {(message: Message) => void} resolve
 * @property {(error: Error) => void} reject
 * @property {unknown} timer
 *
 * @typedef {object} LastClose
 * @property {number} code
 * @property {string} reason
 * @property {boolean} clean
 * @property {number} at
 * @property {number} sinceDataMs -1 when no data came
 * @property {string} [byPage] the framing error that made the page close the socket
 */

const CONNECTING = 0;
const OPEN = 1;
const DEFAULT_WAIT_MS = 5000;

/**
 * The page's one WebSocket to the game server: frames out with sequence numbers, frames in
 * decoded and handed to listeners, and waits for particular messages with time-outs.
 */
export class GameSocket {
  /**
   * Shared by every socket of the page: turns the configured address into the one to open
   * (the desktop program asks its shell for a fresh address with a ticket).
   * @type {((url: string) => Promise<string>) | null}
   */
  static resolveUrl = null;

  /**
   * @param {string} url
   * @param {{ clock?: Clock, WebSocket?: any }} [options]
   */
  constructor(url, { clock = systemClock, WebSocket = globalThis.WebSocket } = {}) {
    this.url = url;
    this.clock = clock;
    this.WebSocket = WebSocket;
    /** @type {any} */
    this.ws = null;
    this.counter = new SequenceCounter();
    this.parser = new ServerFrameParser();
    /** @type {Set<(message: Message) => void>} */
    this.listeners = new Set();
    /** @type {Waiter[]} */
    this.waiters = [];
    this.closeReason = '';
    this.sockets = 0;
    this.lastDataAt = 0;
    /** @type {LastClose | null} */
    this.lastClose = null;
    this.quiet = false;
    /** @type {((reason: string, code: number) => void) | null} */
    this.onClose = null;
    /** @type {((error: Error) => void) | null} */
    this.onBadFrame = null;
    /** @type {unknown} */
    this.connectTimer = null;
    /** @type {string | null} */
    this.badFrameText = null;
  }

  get closedWhy() {
    return this.closeReason;
  }

  get open() {
    return this.ws !== null && this.ws.readyState === OPEN;
  }

  get buffered() {
    return this.ws ? this.ws.bufferedAmount : 0;
  }

  /**
   * @param {number} [timeoutMs]
   * @returns {Promise<void>}
   */
  async connect(timeoutMs = DEFAULT_WAIT_MS) {
    const resolve = GameSocket.resolveUrl;
    const address = resolve ? await resolve(this.url) : this.url;
    return this.openSocket(address, timeoutMs);
  }

  /**
   * Error texts name the configured address only: the one opened may carry a ticket.
   * @param {string} address
   * @param {number} timeoutMs
   * @returns {Promise<void>}
   */
  openSocket(address, timeoutMs) {
    const previous = this.ws;
    if (previous && (previous.readyState === CONNECTING || previous.readyState === OPEN)) previous.close();
    this.ws = null;
    this.counter = new SequenceCounter();
    this.parser = new ServerFrameParser();
    this.closeReason = '';
    this.badFrameText = null;
    this.sockets += 1;
    this.stopConnectTimer();
    return new Promise((resolve, reject) => {
      let ws;
      try {
        ws = new this.WebSocket(address);
      } catch {
        this.closeReason = `cannot connect to ${this.url}`;
        reject(new ConnectionClosed(this.closeReason));
        return;
      }
      ws.binaryType = 'arraybuffer';
      this.ws = ws;
      let settled = false;
      /** @param {Error | null} error */
      const settle = (error) => {
        if (settled) return;
        settled = true;
        this.stopConnectTimer();
        if (error) reject(error);
        else resolve();
      };
      this.connectTimer = this.clock.setTimeout(() => {
        this.connectTimer = null;
        if (ws !== this.ws) return;
        settle(new Timeout(`connect ${this.url}`));
        ws.close();
      }, timeoutMs);
      ws.onopen = () => {
        if (ws === this.ws) settle(null);
      };
      ws.onerror = () => {
        if (ws === this.ws) settle(new ConnectionClosed(`cannot connect to ${this.url}`));
      };
      ws.onmessage = (/** @type {{ data: unknown }} */ event) => {
        if (ws === this.ws) this.receive(event.data);
      };
      ws.onclose = (/** @type {{ code: number, reason: string, wasClean: boolean }} */ event) => {
        if (ws !== this.ws) return;
        settle(new ConnectionClosed(`cannot connect to ${this.url}`));
        this.closed(event);
      };
    });
  }

  stopConnectTimer() {
    if (this.connectTimer === null) return;
    this.clock.clearTimeout(this.connectTimer);
    this.connectTimer = null;
  }

  /** @param {unknown} data */
  receive(data) {
    this.lastDataAt = this.clock.now();
    let frames;
    try {
      frames = this.parser.push(/** @type {ArrayBuffer} */ (data));
    } catch (error) {
      // The stream cannot be trusted past a framing error: close from this side.
      const failure = /** @type {Error} */ (error);
      this.onBadFrame?.(failure);
      this.badFrameText = failure.message;
      this.ws.close();
      return;
    }
    for (const frame of frames) {
      let message;
      try {
        message = decodeServerMessage(frame);
      } catch (error) {
        this.onBadFrame?.(/** @type {Error} */ (error));
        continue;
      }
      this.deliver(message);
    }
  }

  /**
   * Listeners first, so that state they keep is current before a waiter resumes.
   * @param {Message} message
   */
  deliver(message) {
    for (const listener of [...this.listeners]) {
      try {
        listener(message);
      } catch (error) {
        reportLater(error);
      }
    }
    const waiting = this.waiters;
    this.waiters = [];
    for (const waiter of waiting) {
      let matches = false;
      try {
        matches = waiter.test(message);
      } catch (error) {
        reportLater(error);
      }
      if (matches) {
        this.clock.clearTimeout(waiter.timer);
        waiter.resolve(message);
      } else {
        this.waiters.push(waiter);
      }
    }
  }

  /** @param {{ code: number, reason: string, wasClean: boolean }} event */
  closed(event) {
    this.stopConnectTimer();
    const now = this.clock.now();
    this.closeReason = event.reason || `closed (${event.code})`;
    /** @type {LastClose} */
    const details = {
      code: event.code,
      reason: event.reason ?? '',
      clean: Boolean(event.wasClean),
      at: now,
      sinceDataMs: this.lastDataAt ? now - this.lastDataAt : -1,
    };
    if (this.badFrameText !== null) details.byPage = this.badFrameText;
    this.lastClose = details;
    const waiting = this.waiters;
    this.waiters = [];
    for (const waiter of waiting) {
      this.clock.clearTimeout(waiter.timer);
      waiter.reject(new ConnectionClosed(this.closeReason));
    }
    this.onClose?.(this.closeReason, event.code);
  }

  /** @returns {ConnectionClosed | null} the failure a send or request meets now */
  notOpen() {
    return this.open ? null : new ConnectionClosed(this.closeReason || 'not connected');
  }

  /** @param {Message} message */
  send(message) {
    const failure = this.notOpen();
    if (failure) {
      if (this.quiet) return;
      throw failure;
    }
    const { code, payload } = encodeClientMessage(message);
    this.ws.send(encodeClientFrame(this.counter.peek(), code, payload));
    this.counter.take();
  }

  /** @param {Message[]} messages all in one WebSocket message */
  sendAll(messages) {
    const failure = this.notOpen();
    if (failure) {
      if (this.quiet) return;
      throw failure;
    }
    if (messages.length === 0) return;
    const start = this.counter.peek();
    const frames = messages.map((message, index) => {
      const { code, payload } = encodeClientMessage(message);
      return encodeClientFrame((start + index) % 10000, code, payload);
    });
    this.ws.send(joinBytes(frames));
    for (let i = 0; i < messages.length; i += 1) this.counter.take();
  }

  /**
   * @param {(message: Message) => void} listener
   * @returns {() => void} removes the listener
   */
  on(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /**
   * @param {string} type
   * @param {MessageTest | null} [test]
   * @param {number} [timeoutMs]
   */
  next(type, test = null, timeoutMs = DEFAULT_WAIT_MS) {
    return this.nextOf(ofType(type, test), timeoutMs, type);
  }

  /**
   * @param {MessageTest} test
   * @param {number} [timeoutMs]
   * @param {string} [label]
   * @returns {Promise<Message>}
   */
  nextOf(test, timeoutMs = DEFAULT_WAIT_MS, label = 'message') {
    return this.wait(test, timeoutMs, label).answer;
  }

  /**
   * @param {MessageTest} test
   * @param {number} timeoutMs
   * @param {string} label
   * @returns {{ answer: Promise<Message>, drop: () => void }}
   */
  wait(test, timeoutMs, label) {
    if (this.closeReason) {
      return { answer: Promise.reject(new ConnectionClosed(this.closeReason)), drop: () => {} };
    }
    /** @type {Waiter} */
    let waiter;
    const answer = new Promise((resolve, reject) => {
      waiter = { test, resolve, reject, timer: null };
      waiter.timer = this.clock.setTimeout(() => {
        this.removeWaiter(waiter);
        reject(new Timeout(`waiting for ${label}`));
      }, timeoutMs);
      this.waiters.push(waiter);
    });
    const drop = () => {
      if (this.removeWaiter(waiter)) this.clock.clearTimeout(waiter.timer);
    };
    return { answer: /** @type {Promise<Message>} */ (answer), drop };
  }

  /** @param {Waiter} waiter */
  removeWaiter(waiter) {
    const at = this.waiters.indexOf(waiter);
    if (at < 0) return false;
    this.waiters.splice(at, 1);
    return true;
  }

  /**
   * Registers the wait before sending, so that a fast answer cannot be missed.
   * @param {MessageTest} test
   * @param {() => void} send
   * @param {number} [timeoutMs]
   * @param {string} [label]
   * @returns {Promise<Message>}
   */
  async requestOf(test, send, timeoutMs = DEFAULT_WAIT_MS, label = 'message') {
    const failure = this.notOpen();
    if (failure) throw failure;
    const { answer, drop } = this.wait(test, timeoutMs, label);
    try {
      send();
    } catch (error) {
      drop();
      throw error;
    }
    return answer;
  }

  /**
   * @param {string} type
   * @param {() => void} send
   * @param {MessageTest | null} [test]
   * @param {number} [timeoutMs]
   */
  request(type, send, test = null, timeoutMs = DEFAULT_WAIT_MS) {
    return this.requestOf(ofType(type, test), send, timeoutMs, type);
  }

  close() {
    this.ws?.close();
  }
}

/**
 * @param {string} type
 * @param {MessageTest | null} test
 * @returns {MessageTest}
 */
export function ofType(type, test) {
  return (message) => message.type === type && (!test || test(message));
}

/**
 * For promises nobody awaits: a closed connection is expected there, anything else is not.
 * @template T
 * @param {Promise<T>} promise
 * @returns {Promise<T | undefined>}
 */
export function ignoreClosed(promise) {
  return promise.catch((error) => {
    if (error?.name !== 'ConnectionClosed') throw error;
    return undefined;
  });
}

/**
 * A listener's fault must not stop the others or the waiters: it surfaces on its own.
 * @param {unknown} error
 */
function reportLater(error) {
  queueMicrotask(() => {
    throw error;
  });
}
