import { chatSettings } from '../../hud/chat-settings.js';
import { systemClock } from '../../session/clock.js';
import { SYNCED_FIXED_KEYS, SYNCED_VALUE_LIMIT, characterChatKey } from '../../world/synced-prefs.js';
import { pageKeyStore } from '../page-storage.js';

/**
 * The chat and feed settings that follow the account. The server's copy wins at sign-in,
 * except while this device has a change the server has not had (or the server has none yet);
 * a change here reaches the server 1.5 s after the last change of a burst, or at once when
 * the page is hidden. A local value too long to send is left as it is: never sent, never
 * overwritten or removed by the server's copy.
 *
 * @typedef {import('../../world/synced-prefs.js').AccountPrefs} AccountPrefs
 * @typedef {{ keys: Record<string, string> }} Snapshot
 * @typedef {{ getItem(key: string): string | null, setItem(key: string, value: string): void, removeItem(key: string): void }} SyncStorage
 *
 * @typedef {object} SyncClient the signed-in `GameClient`'s part in it
 * @property {AccountPrefs | null} prefs
 * @property {(listener: (prefs: AccountPrefs) => void) => () => void} onPrefs
 * @property {(snapshot: Snapshot) => boolean} savePrefs
 *
 * @typedef {object} ChatSettingsHooks
 * @property {(listener: () => void) => () => void} subscribe tells of changes made here
 * @property {() => void} changedElsewhere makes the chat boxes read their settings again
 *
 * @typedef {object} SyncOptions
 * @property {SyncStorage} [storage]
 * @property {ChatSettingsHooks} [chat]
 * @property {import('../../session/clock.js').Clock} [clock]
 * @property {{ document: Document, addEventListener: Window['addEventListener'], removeEventListener: Window['removeEventListener'] }} [view]
 */

const CHECK_MS = 3000;
const DEBOUNCE_MS = 1500;

/**
 * @param {Snapshot} a
 * @param {Snapshot} b
 * @param {Set<string>} ignored keys compared on neither side
 */
function differs(a, b, ignored) {
  const left = Object.keys(a.keys).filter((key) => !ignored.has(key));
  const right = Object.keys(b.keys).filter((key) => !ignored.has(key));
  return left.length !== right.length || left.some((key) => a.keys[key] !== b.keys[key]);
}

export class PrefsSync {
  /** @type {SyncClient | null} */
  #client = null;
  /** @type {Snapshot | null} what the server is known to hold */
  #known = null;
  /** @type {string[]} */
  #chars = [];
  /** a snapshot waits to go out: the debounce runs, or the last send found no connection */
  #unsent = false;
  /** @type {(() => void)[]} */
  #drops = [];
  /** @type {unknown} */
  #checkTimer = null;
  /** @type {unknown} */
  #sendTimer = null;

  /** @param {SyncOptions} [options] */
  constructor({ storage = pageKeyStore, chat = chatSettings, clock = systemClock, view = globalThis } = {}) {
    this.storage = storage;
    this.chat = chat;
    this.clock = clock;
    this.view = view;
  }

  /** @param {SyncClient} client */
  bind(client) {
    this.unbind();
    this.#client = client;
    const hidden = () => {
      if (this.view.document.visibilityState === 'hidden') this.flush();
    };
    const left = () => this.flush();
    this.view.document.addEventListener('visibilitychange', hidden);
    this.view.addEventListener('pagehide', left);
    this.#drops = [
      client.onPrefs((prefs) => this.#take(prefs)),
      this.chat.subscribe(() => this.check()),
      () => this.view.document.removeEventListener('visibilitychange', hidden),
      () => this.view.removeEventListener('pagehide', left),
    ];
    this.#checkTimer = this.clock.setInterval(() => this.check(), CHECK_MS);
    if (client.prefs) this.#take(client.prefs);
  }

  unbind() {
    this.flush();
    for (const drop of this.#drops.splice(0)) drop();
    if (this.#checkTimer !== null) this.clock.clearInterval(this.#checkTimer);
    this.#checkTimer = null;
    this.#stopSendTimer();
    this.#client = null;
    this.#known = null;
    this.#chars = [];
    this.#unsent = false;
  }

  /** Looks for local changes; a change sends a snapshot 1.5 s after the last one. */
  check() {
    if (!this.#client?.prefs || !this.#known) return;
    const { snapshot, tooLong } = this.#local();
    if (!differs(snapshot, this.#known, tooLong)) return;
    this.#unsent = true;
    this.#stopSendTimer();
    this.#sendTimer = this.clock.setTimeout(() => {
      this.#sendTimer = null;
      this.#send(this.#local().snapshot);
    }, DEBOUNCE_MS);
  }

  /** Sends a waiting snapshot now. */
  flush() {
    if (this.#unsent) this.#send(this.#local().snapshot);
  }

  /** @param {AccountPrefs} prefs */
  #take(prefs) {
    this.#chars = prefs.state.chars;
    const { snapshot, tooLong } = this.#local();
    if (prefs.none || this.#unsent) {
      if (prefs.none && Object.keys(snapshot.keys).length === 0) this.#known = snapshot;
      else this.#send(snapshot);
      return;
    }
    const server = prefs.state.keys;
    this.#known = { keys: { ...server } };
    let changed = false;
    for (const key of this.#syncedKeys()) {
      if (tooLong.has(key)) continue;
      const local = this.storage.getItem(key);
      const wanted = Object.prototype.hasOwnProperty.call(server, key) ? server[key] : null;
      if (local === wanted) continue;
      if (wanted === null) this.storage.removeItem(key);
      else this.storage.setItem(key, wanted);
      changed = true;
    }
    if (changed) this.chat.changedElsewhere();
  }

  /** @param {Snapshot} snapshot */
  #send(snapshot) {
    this.#stopSendTimer();
    if (!this.#client) return;
    this.#unsent = !this.#client.savePrefs(snapshot);
    if (!this.#unsent) this.#known = snapshot;
  }

  #stopSendTimer() {
    if (this.#sendTimer !== null) this.clock.clearTimeout(this.#sendTimer);
    this.#sendTimer = null;
  }

  #syncedKeys() {
    return [...SYNCED_FIXED_KEYS, ...this.#chars.map(characterChatKey)];
  }

  /** The synced keys held here, and those too long to send. */
  #local() {
    /** @type {Snapshot} */
    const snapshot = { keys: {} };
    const tooLong = new Set();
    for (const key of this.#syncedKeys()) {
      const value = this.storage.getItem(key);
      if (value === null) continue;
      if (value.length > SYNCED_VALUE_LIMIT) tooLong.add(key);
      else snapshot.keys[key] = value;
    }
    return { snapshot, tooLong };
  }
}

/** The page's one settings sync. */
export const prefsSync = new PrefsSync();
