// The live server's art for tests: files served as "/art/…", with statuses and delays per
// path, bodies sent in pieces (so a reader that stops early is seen stopping), and every
// request logged. `fetch` serves it to Node tests; `answer` serves it as routes of an HTTP
// server.

const PIECE = 65536;

/** @typedef {{ status: number, body: Uint8Array, type: string } | 'network'} Answer */

/** @param {string | Uint8Array | object} content */
function bytesOf(content) {
  if (content instanceof Uint8Array) return content;
  return new TextEncoder().encode(typeof content === 'string' ? content : JSON.stringify(content));
}

export class FakeArtFiles {
  /** @param {Record<string, string | Uint8Array | object>} [files] paths under "/art" */
  constructor(files = {}) {
    /** @type {Map<string, Uint8Array>} */
    this.files = new Map();
    /** @type {Map<string, number | 'network' | (number | 'network')[]>} */
    this.statuses = new Map();
    /** @type {Map<string, number>} */
    this.delays = new Map();
    /** @type {{ path: string, cache?: string }[]} */
    this.requests = [];
    /** pieces of bodies handed out, by path */
    this.piecesSent = new Map();
    for (const [path, content] of Object.entries(files)) this.put(path, content);
    this.fetch = this.fetch.bind(this);
  }

  /** @param {string} path "/art/…" @param {string | Uint8Array | object} content objects are served as JSON */
  put(path, content) {
    this.files.set(path, bytesOf(content));
    return this;
  }

  /** @param {string} path */
  remove(path) {
    this.files.delete(path);
    return this;
  }

  /**
   * A number for every request, or a list used up one request at a time; "network" drops it.
   * @param {string} path
   * @param {number | 'network' | (number | 'network')[]} status
   */
  setStatus(path, status) {
    this.statuses.set(path, Array.isArray(status) ? [...status] : status);
    return this;
  }

  /** @param {string} path @param {number} ms */
  setDelay(path, ms) {
    this.delays.set(path, ms);
    return this;
  }

  /** @param {string} path */
  requestsOf(path) {
    return this.requests.filter((request) => request.path === path);
  }

  /** @param {string} path @returns {Answer} */
  #planned(path) {
    let planned = this.statuses.get(path);
    if (Array.isArray(planned)) {
      const next = planned.shift();
      if (planned.length === 0) this.statuses.delete(path);
      planned = next;
    }
    if (planned === 'network') return 'network';
    if (planned !== undefined && planned !== 200) return { status: planned, body: bytesOf(`status ${planned}`), type: 'text/plain' };
    const body = this.files.get(path);
    if (!body) return { status: 404, body: bytesOf('not found'), type: 'text/plain' };
    return { status: 200, body, type: path.endsWith('.json') ? 'application/json' : 'application/octet-stream' };
  }

  /** @param {string} path */
  serves(path) {
    return path.startsWith('/art/');
  }

  /**
   * @param {string} path
   * @param {string} [cache]
   * @param {AbortSignal} [signal] ends a delay early
   */
  async #answer(path, cache, signal) {
    this.requests.push({ path, cache });
    const delay = this.delays.get(path);
    if (delay) {
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, delay);
        signal?.addEventListener('abort', () => {
          clearTimeout(timer);
          resolve(undefined);
        }, { once: true });
      });
    }
    return this.#planned(path);
  }

  /** @param {string} path @param {Uint8Array} body */
  #pieces(path, body) {
    let at = 0;
    return new ReadableStream({
      pull: (controller) => {
        if (at >= body.length) {
          controller.close();
          return;
        }
        controller.enqueue(body.slice(at, at + PIECE));
        at += PIECE;
        this.piecesSent.set(path, (this.piecesSent.get(path) ?? 0) + 1);
      },
    }, { highWaterMark: 0 });
  }

  /**
   * As `fetch`: a path or a URL of any origin.
   * @param {string | URL} url
   * @param {RequestInit} [init]
   */
  async fetch(url, init = {}) {
    if (init.signal?.aborted) throw init.signal.reason ?? new Error('aborted');
    const path = decodeURIComponent(new URL(String(url), 'http://art.test').pathname);
    const answer = await this.#answer(path, init.cache, init.signal ?? undefined);
    if (init.signal?.aborted) throw init.signal.reason ?? new Error('aborted');
    if (answer === 'network') throw new TypeError('fetch failed');
    return new Response(this.#pieces(path, answer.body), { status: answer.status, headers: { 'Content-Type': answer.type } });
  }

  /**
   * Answers a request of a Node HTTP server when the path is the fake's.
   * @param {import('node:http').IncomingMessage} request
   * @param {import('node:http').ServerResponse} response
   * @returns {Promise<boolean>} whether it was answered
   */
  async answer(request, response) {
    const path = decodeURIComponent(new URL(request.url ?? '/', 'http://art.test').pathname);
    if (request.method !== 'GET' || !this.serves(path)) return false;
    const answer = await this.#answer(path, request.headers['cache-control']);
    if (answer === 'network') {
      response.destroy();
      return true;
    }
    response.writeHead(answer.status, { 'Content-Type': answer.type, 'Cache-Control': 'no-cache' });
    response.end(Buffer.from(answer.body));
    return true;
  }
}
