// The live server's game files for tests: a virtual folder tree served as "/game/…", its file
// index "/game-derived/files.json", the custom grids' listings "/game-derived/files/N.json" and
// the derived data "/game-derived/data/NAME.json". Paths match in any letter case. Statuses
// and delays are set per served path, and every request is logged. `fetch` serves it to Node
// tests; `answer` serves it as routes of an HTTP server.

const CUSTOM_GRID = /^grids\/grid(\d{3})(?:\/|$)/;

/** @param {string} path */
function key(path) {
  return path.split('/').filter(Boolean).join('/').toLowerCase();
}

/** @param {string} folderKey */
function customGrid(folderKey) {
  const match = CUSTOM_GRID.exec(folderKey);
  if (!match) return undefined;
  const n = Number(match[1]);
  return (n >= 101 && n <= 170) || (n >= 181 && n <= 250) ? n : undefined;
}

/** @param {string | Uint8Array} content */
function bytesOf(content) {
  return typeof content === 'string' ? Uint8Array.from(content, (c) => c.charCodeAt(0) & 255) : content;
}

/**
 * @typedef {{ status: number, body: Uint8Array, type: string } | 'network'} Answer
 */

export class FakeGameFiles {
  /** @param {Record<string, string | Uint8Array>} [files] paths under "/game" */
  constructor(files = {}) {
    /** @type {Map<string, { path: string, bytes: Uint8Array }>} */
    this.files = new Map();
    /** @type {Map<string, unknown>} */
    this.derived = new Map();
    /** the file index; `undefined` builds it from the files, `null` answers 404 */
    this.index = undefined;
    /** @type {Map<string, number | 'network' | (number | 'network')[]>} */
    this.statuses = new Map();
    /** @type {Map<string, number>} */
    this.delays = new Map();
    /** @type {{ path: string, cache?: string }[]} */
    this.requests = [];
    for (const [path, content] of Object.entries(files)) this.put(path, content);
    this.fetch = this.fetch.bind(this);
  }

  /** @param {string} path @param {string | Uint8Array} content */
  put(path, content) {
    this.files.set(key(path), { path: path.split('/').filter(Boolean).join('/'), bytes: bytesOf(content) });
    return this;
  }

  /** @param {string} path */
  remove(path) {
    this.files.delete(key(path));
    return this;
  }

  /** @param {string} name @param {unknown} value a string is served as it is */
  putDerived(name, value) {
    this.derived.set(name, value);
    return this;
  }

  /**
   * The status of a served path (as requested, "/game/…" or "/game-derived/…"): a number for
   * every request, or a list used up one request at a time; "network" drops the request.
   * @param {string} servedPath
   * @param {number | 'network' | (number | 'network')[]} status
   */
  setStatus(servedPath, status) {
    this.statuses.set(servedPath.toLowerCase(), Array.isArray(status) ? [...status] : status);
    return this;
  }

  /** @param {string} servedPath @param {number} ms */
  setDelay(servedPath, ms) {
    this.delays.set(servedPath.toLowerCase(), ms);
    return this;
  }

  /** The requests of one served path, in any case. @param {string} servedPath */
  requestsOf(servedPath) {
    return this.requests.filter((request) => request.path.toLowerCase() === servedPath.toLowerCase());
  }

  /** The listings: folder key to file names, for the main index or one custom grid. @param {number} [grid] */
  listing(grid) {
    /** @type {Record<string, string[]>} */
    const listing = {};
    for (const { path } of this.files.values()) {
      const cut = path.lastIndexOf('/');
      const folder = key(cut < 0 ? '' : path.slice(0, cut));
      if (customGrid(folder) !== grid) continue;
      (listing[folder] ??= []).push(path.slice(cut + 1));
    }
    return listing;
  }

  /** @param {string} servedPath @returns {Answer} */
  #planned(servedPath) {
    const planned = this.statuses.get(servedPath.toLowerCase());
    if (Array.isArray(planned)) {
      const next = planned.shift();
      if (planned.length === 0) this.statuses.delete(servedPath.toLowerCase());
      if (next === 'network') return 'network';
      if (next !== undefined && next !== 200) return { status: next, body: bytesOf(`status ${next}`), type: 'text/plain' };
    } else if (planned === 'network') {
      return 'network';
    } else if (planned !== undefined && planned !== 200) {
      return { status: planned, body: bytesOf(`status ${planned}`), type: 'text/plain' };
    }
    return this.#content(servedPath);
  }

  /** @param {string} servedPath @returns {Answer} */
  #content(servedPath) {
    const json = (value) => ({ status: 200, body: new TextEncoder().encode(typeof value === 'string' ? value : JSON.stringify(value)), type: 'application/json' });
    const missing = { status: 404, body: bytesOf('not found'), type: 'text/plain' };
    if (servedPath === '/game-derived/files.json') {
      if (this.index === null) return missing;
      return json(this.index ?? this.listing());
    }
    const custom = /^\/game-derived\/files\/(\d+)\.json$/.exec(servedPath);
    if (custom) return json(this.listing(Number(custom[1])));
    const data = /^\/game-derived\/data\/([a-z]+)\.json$/.exec(servedPath);
    if (data) return this.derived.has(data[1]) ? json(this.derived.get(data[1])) : missing;
    if (servedPath.startsWith('/game/')) {
      const file = this.files.get(key(servedPath.slice(6)));
      if (file) return { status: 200, body: file.bytes, type: 'application/octet-stream' };
    }
    return missing;
  }

  /** Whether a path is one of the fake's. @param {string} servedPath */
  serves(servedPath) {
    return servedPath.startsWith('/game/') || servedPath.startsWith('/game-derived/');
  }

  /** @param {string} servedPath @param {string} [cache] */
  async #answer(servedPath, cache) {
    this.requests.push({ path: servedPath, cache });
    const delay = this.delays.get(servedPath.toLowerCase());
    if (delay) await new Promise((resolve) => setTimeout(resolve, delay));
    return this.#planned(servedPath);
  }

  /**
   * As `fetch`: a path or a URL of any origin.
   * @param {string | URL} url
   * @param {RequestInit} [init]
   */
  async fetch(url, init = {}) {
    if (init.signal?.aborted) throw init.signal.reason ?? new Error('aborted');
    const servedPath = decodeURIComponent(new URL(String(url), 'http://game.test').pathname);
    const answer = await this.#answer(servedPath, init.cache);
    if (answer === 'network') throw new TypeError('fetch failed');
    return new Response(answer.body, { status: answer.status, headers: { 'Content-Type': answer.type } });
  }

  /**
   * Answers a request of a Node HTTP server when the path is the fake's.
   * @param {import('node:http').IncomingMessage} request
   * @param {import('node:http').ServerResponse} response
   * @returns {Promise<boolean>} whether it was answered
   */
  async answer(request, response) {
    const servedPath = decodeURIComponent(new URL(request.url ?? '/', 'http://game.test').pathname);
    if (request.method !== 'GET' || !this.serves(servedPath)) return false;
    const answer = await this.#answer(servedPath, request.headers['cache-control']);
    if (answer === 'network') {
      response.destroy();
      return true;
    }
    response.writeHead(answer.status, { 'Content-Type': answer.type, 'Cache-Control': 'no-cache' });
    response.end(Buffer.from(answer.body));
    return true;
  }
}
