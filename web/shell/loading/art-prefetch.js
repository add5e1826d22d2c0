/**
 * The background download of the optional enhanced art: the spell-effect pack and the
 * character packs, each while its setting is on, never while an arena loads and not on a slow
 * connection.
 *
 * @typedef {'idle' | 'waiting' | 'loading' | 'ready' | 'failed' | 'skipped'} ArtKindState
 * @typedef {{ spellEffects: ArtKindState, characters: ArtKindState, received: number, total: number, packsDone: number, packsTotal: number }} ArtStatus
 * @typedef {object} ArtPrefetchOptions
 * @property {() => boolean} wantSpellEffects
 * @property {() => boolean} wantCharacters
 * @property {() => boolean} arenaLoading
 * @property {(init: RequestInit) => Promise<Response>} fetchSpellEffects the spell-effect pack
 * @property {() => Promise<string[]>} characterPackUrls the character packs' addresses
 * @property {(url: string, init: RequestInit) => Promise<Response>} fetchPack one character pack
 * @property {() => boolean} slow the connection is slow
 * @property {(ms: number) => Promise<void>} sleep
 */

const WAIT_BEFORE_MS = 1500;
const LOADING_CHECK_MS = 500;
const LENGTH_FLOOR = 1024;
const LOW = /** @type {RequestInit} */ ({ priority: 'low' });

class Disposed extends Error {}

/** @param {Response} response */
function checked(response) {
  if (!response.ok) throw new Error(`status ${response.status}`);
  return response;
}

export class ArtPrefetch {
  /** @param {ArtPrefetchOptions} options */
  constructor(options) {
    this.options = options;
    /** @type {ArtStatus} */
    this.state = { spellEffects: 'idle', characters: 'idle', received: 0, total: 0, packsDone: 0, packsTotal: 0 };
    /** @type {Promise<void> | null} */
    this.running = null;
    this.again = false;
    this.disposed = false;
  }

  /** @returns {ArtStatus} */
  status() {
    return { ...this.state };
  }

  /** Starts a pass, or asks the running one for another after it. */
  kick() {
    if (this.disposed) return Promise.resolve();
    if (this.running) {
      this.again = true;
      return this.running;
    }
    this.running = (async () => {
      do {
        this.again = false;
        await this.pass().catch((error) => {
          if (!(error instanceof Disposed)) throw error;
        });
      } while (this.again && !this.disposed);
    })().finally(() => {
      this.running = null;
    });
    return this.running;
  }

  dispose() {
    this.disposed = true;
  }

  async pass() {
    const { options } = this;
    const spells = options.wantSpellEffects() && this.state.spellEffects !== 'ready';
    const characters = options.wantCharacters() && this.state.characters !== 'ready';
    if (!spells && !characters) return;
    if (options.slow()) {
      if (spells) this.state.spellEffects = 'skipped';
      if (characters) this.state.characters = 'skipped';
      return;
    }
    if (spells) this.state.spellEffects = 'waiting';
    if (characters) this.state.characters = 'waiting';
    await this.pause(WAIT_BEFORE_MS);
    if (spells && options.wantSpellEffects()) await this.loadSpellEffects();
    if (characters && options.wantCharacters()) await this.loadCharacters();
  }

  /** @param {number} ms */
  async pause(ms) {
    await this.options.sleep(ms);
    if (this.disposed) throw new Disposed();
  }

  async whileArenaLoads() {
    while (this.options.arenaLoading()) await this.pause(LOADING_CHECK_MS);
  }

  async loadSpellEffects() {
    await this.whileArenaLoads();
    this.state.spellEffects = 'loading';
    this.state.received = 0;
    this.state.total = 0;
    try {
      const response = checked(await this.options.fetchSpellEffects(LOW));
      const length = Number(response.headers.get('content-length'));
      if (length > LENGTH_FLOOR) this.state.total = length;
      if (response.body) {
        const reader = response.body.getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          this.state.received += value.byteLength;
          if (this.disposed) {
            reader.cancel().catch(() => {});
            throw new Disposed();
          }
        }
      }
      this.state.spellEffects = 'ready';
    } catch (error) {
      if (this.disposed) throw new Disposed();
      this.state.spellEffects = 'failed';
    }
  }

  async loadCharacters() {
    await this.whileArenaLoads();
    this.state.characters = 'loading';
    this.state.packsDone = 0;
    this.state.packsTotal = 0;
    try {
      const urls = await this.options.characterPackUrls();
      this.state.packsTotal = urls.length;
      for (const url of urls) {
        await this.whileArenaLoads();
        await checked(await this.options.fetchPack(url, LOW)).arrayBuffer();
        this.state.packsDone += 1;
      }
      this.state.characters = 'ready';
    } catch (error) {
      if (this.disposed) throw new Disposed();
      this.state.characters = 'failed';
    }
  }
}
