import { listArenas } from './arena-list.js';
import { systemClock } from './clock.js';
import { track } from '../world/dispatch.js';
import { GameSocket, ofType } from './game-socket.js';
import { IgnoreList } from './ignore-list.js';
import { LoginFailed } from './session-errors.js';
import { chatOperations } from './session-chat.js';
import { requestOperations } from './session-requests.js';
import { resumeOperations } from './session-resume.js';
import { freshSessionState } from '../world/session-state.js';
import { worldOperations } from './session-worlds.js';

/**
 * @typedef {import('./clock.js').Clock} Clock
 * @typedef {import('../wire/message-codec.js').Message} Message
 * @typedef {import('./ignore-list.js').KeyValueStore} KeyValueStore
 * @typedef {import('../world/raised.js').Raised} Raised
 *
 * @typedef {object} SignInOptions
 * @property {boolean} [connect] open the socket first
 * @property {boolean} [resume] take the arena place back with the sign-in
 * @property {boolean} [token] the first message is a token resume
 *
 * @typedef {object} SignInOutcome
 * @property {boolean} signedIn false when the server refused the resume token
 * @property {Promise<boolean> | null} resumed with `resume`: whether the arena place came back
 */

/** Version bytes every sign-in sends. */
export const CLIENT_VERSION = new Uint8Array([0, 0, 2, 0]);
const SIGN_IN_WAIT_MS = 8000;
const HEARTBEAT_MS = 4000;
const UI_MODES = ['modern', 'classic', 'touch'];
const RENDERERS = ['cpu', 'gpu'];
const RENDERER_REASONS = ['auto', 'chosen', 'software', 'no-webgl2', 'failed', 'lost', 'server', 'url'];

/** Login flags of `loginConnected`. */
const ADMIN = 1;
const GOD_TESTER = 2;
const COMMUNITY_MANAGER = 4;
const MAY_CREATE_DRUID = 8;
const MAY_CREATE_BARD = 16;

/**
 * Callbacks a page sets one at a time as `on...` members; they live in the `events` record
 * under the name the dispatch raises them by.
 */
const SINGLE_CALLBACKS = Object.freeze({
  onLost: 'lost',
  onServerBuild: 'serverBuild',
  onAnnouncement: 'announcement',
  onDirectMessage: 'directMessage',
  onIdleNotice: 'idleNotice',
});

/** Listener sets with an `on...` operation each (`onMatchPhase`, `onAccount`, ...). */
export const LISTENER_KINDS = Object.freeze([
  'MatchPhase', 'FunExp', 'Account', 'Online', 'TavernLine', 'TavernReset', 'ArenaSummaries',
  'Rotation', 'Quests', 'Titles', 'QuestDone', 'QuestNotice', 'Tips', 'GodEvent', 'ExpEvent',
  'Season', 'Private', 'Tourney', 'SharePush', 'Voice', 'Prefs', 'VoicePresence',
  'AccountShare', 'GuildTags', 'Guild', 'MyFeedbackUnread', 'Feedback', 'FeatEarned',
  'CharacterUpdate', 'Banners',
]);

/**
 * @param {string} username
 * @param {string} password the one-time game ticket
 * @returns {Message}
 */
export function authenticateMessage(username, password) {
  return { type: 'authenticate', version: CLIENT_VERSION, password, serial: 'web', username };
}

/**
 * The page's session with the game server: sign-in, heartbeat, worlds, and the mirror of the
 * server's state. Each decoded message is applied to the mirror by the world's dispatch, and
 * the callbacks it gives back are raised here. The mirror's members read as the client's own
 * (`players`, `vitals`, `match`, ...).
 */
export class GameClient {
  /**
   * @param {string} url the socket address
   * @param {{ clock?: Clock, WebSocket?: any, storage?: KeyValueStore | null }} [options]
   *   `storage` keeps the ignore list; without one it lasts for this client only
   */
  constructor(url, { clock = systemClock, WebSocket, storage = null } = {}) {
    this.clock = clock;
    this.conn = new GameSocket(url, { clock, WebSocket: WebSocket ?? globalThis.WebSocket });
    this.mirror = freshSessionState();
    /**
     * The single callbacks, by name: the screens' (`closed`, `chat`, `vitals`, ...) and those
     * set as `onLost`, `onServerBuild`, `onAnnouncement`, `onDirectMessage`, `onIdleNotice`.
     * @type {Record<string, ((...args: any[]) => any) | undefined>}
     */
    this.events = {};
    /** @type {Map<string, Set<(value: any) => void>>} */
    this.listenerSets = new Map();
    /** @type {(() => { status: number, speed: number, x: number, y: number, z: number, direction: number } | null) | null} */
    this.resumePlace = null;
    /** @type {unknown} */
    this.heartbeat = null;
    /** @type {string | null} */
    this.ui = null;
    /** @type {{ kind: string, why: string } | null} */
    this.gl = null;
    /** @type {{ text: string, chatType: number, target: number, arenaId: number }[]} */
    this.held = [];
    this.botFill = false;
    this.closing = false;
    this.ignored = new IgnoreList(storage);
    this.mirror.ignoredNames = this.ignored.names;
    this.conn.on((message) => this.apply(message));
    this.conn.onClose = (reason, code) => this.socketClosed(reason, code);
  }

  now() {
    return this.clock.now();
  }

  /**
   * Runs before any waiter of the message resumes, so an operation that awaited it sees the
   * mirror already changed.
   * @param {Message} message
   */
  apply(message) {
    this.raiseAll(track(this.heardMirror(), message, this.now()));
  }

  /** The mirror, told first which of the callbacks it keeps things for have a listener now. */
  heardMirror() {
    const { listening } = this.mirror;
    listening.chat = typeof this.events.chat === 'function';
    listening.questNotice = this.hasListeners('QuestNotice');
    return this.mirror;
  }

  /** @param {Raised} raised */
  raiseAll(raised) {
    for (const [name, ...args] of raised) this.raise(name, ...args);
  }

  /**
   * The one way callbacks are raised: the `events` record's callback of that name, then the
   * listeners of that name.
   * @param {string} name
   * @param {...any} args
   */
  raise(name, ...args) {
    this.events[name]?.(...args);
    const listeners = this.listenerSets.get(name);
    if (listeners) for (const listener of [...listeners]) listener(...args);
  }

  /** @param {string} kind */
  hasListeners(kind) {
    return (this.listenerSets.get(kind)?.size ?? 0) > 0;
  }

  /**
   * @param {string} kind
   * @param {(value: any) => void} listener
   * @returns {() => void} removes the listener
   */
  listen(kind, listener) {
    let set = this.listenerSets.get(kind);
    if (!set) this.listenerSets.set(kind, (set = new Set()));
    set.add(listener);
    return () => set.delete(listener);
  }

  /**
   * Quest notices wait for their first listener.
   * @param {(notice: object) => void} listener
   */
  onQuestNotice(listener) {
    const remove = this.listen('QuestNotice', listener);
    for (const notice of this.questNotices.splice(0)) listener(notice);
    return remove;
  }

  /** Chat lines that came in the arena before a screen listened. */
  takeEarlyChat() {
    return this.earlyChat.splice(0);
  }

  /** @param {string} name */
  isIgnored(name) {
    return this.ignored.has(name);
  }

  /**
   * @param {string} username
   * @param {string} password the one-time game ticket
   */
  async login(username, password) {
    this.closing = false;
    await this.signIn(authenticateMessage(username, password), { connect: true });
  }

  /**
   * @param {Message} first the sign-in message
   * @param {SignInOptions} [options]
   * @returns {Promise<SignInOutcome>}
   */
  async signIn(first, { connect = false, resume = false, token = false } = {}) {
    this.heldPlace = null;
    this.tavernWatched = false;
    this.season = null;
    this.voicePresence = null;
    if (connect) await this.conn.connect();
    const conn = this.conn;
    const reply = conn.wait(
      (message) =>
        message.type === 'loginConnected' ||
        message.type === 'loginError' ||
        (token && message.type === 'resumeToken' && (/** @type {number} */ (message.flags) & 1) === 0),
      SIGN_IN_WAIT_MS,
      'login reply',
    );
    const idWait = conn.wait(ofType('playerId', null), SIGN_IN_WAIT_MS, 'playerId');
    const helloWait = conn.wait(ofType('serverHello', null), SIGN_IN_WAIT_MS, 'serverHello');
    const idAnswer = idWait.answer.catch(() => null);
    const helloAnswer = helloWait.answer.catch(() => null);
    const dropAll = () => {
      reply.drop();
      idWait.drop();
      helloWait.drop();
    };
    const batch = [first];
    /** @type {import('./session-resume.js').ResumeRun | null} */
    let resumeRun = null;
    if (resume) {
      batch.push(...this.reportMessages());
      resumeRun = this.startResume(batch);
    }
    let answer;
    try {
      conn.sendAll(batch);
      answer = await reply.answer;
    } catch (error) {
      dropAll();
      resumeRun?.cancel();
      throw error;
    }
    if (answer.type === 'resumeToken') {
      dropAll();
      resumeRun?.cancel();
      return { signedIn: false, resumed: null };
    }
    if (answer.type === 'loginError') {
      dropAll();
      resumeRun?.cancel();
      throw new LoginFailed(/** @type {number} */ (answer.error));
    }
    this.takeLogin(answer);
    const id = await idAnswer;
    if (id) this.playerId = /** @type {number} */ (id.playerId);
    await helloAnswer;
    this.startHeartbeat();
    if (!resume) for (const message of this.reportMessages()) conn.send(message);
    return { signedIn: true, resumed: resumeRun ? resumeRun.result : null };
  }

  /** @param {Message} answer */
  takeLogin(answer) {
    const flags = /** @type {number} */ (answer.flags);
    this.username = /** @type {string} */ (answer.username);
    this.isAdmin = (flags & ADMIN) !== 0;
    this.isGodTester = (flags & GOD_TESTER) !== 0;
    this.isCm = (flags & COMMUNITY_MANAGER) !== 0;
    this.mayCreateDruid = (flags & MAY_CREATE_DRUID) !== 0;
    this.mayCreateBard = (flags & MAY_CREATE_BARD) !== 0;
  }

  /**
   * After a drop: the resume token when it is young enough, else a fresh ticket.
   * @param {() => Promise<{ username: string, password: string }>} ticket
   * @param {{ resume?: boolean, token?: boolean }} [options]
   * @returns {Promise<{ via: 'token' | 'ticket', resumed?: boolean }>}
   */
  async signInAgain(ticket, { resume = false, token = true } = {}) {
    this.closing = false;
    const saved = this.resumeTok;
    this.resumeTok = null;
    let connected = false;
    if (saved && token && this.username && this.now() - (saved.lostAt || this.lostAt) < saved.ttlMs - 1000) {
      try {
        await this.conn.connect();
      } catch (error) {
        this.resumeTok = saved;
        throw error;
      }
      connected = true;
      const outcome = await this.signIn(
        { type: 'tokenResume', version: CLIENT_VERSION, token: saved.token, username: this.username },
        { resume, token: true },
      );
      if (outcome.signedIn) return this.signedInVia('token', outcome, resume);
    }
    const { username, password } = await ticket();
    const outcome = await this.signIn(authenticateMessage(username, password), { connect: !connected, resume });
    return this.signedInVia('ticket', outcome, resume);
  }

  /**
   * @param {'token' | 'ticket'} via
   * @param {SignInOutcome} outcome
   * @param {boolean} resume
   */
  async signedInVia(via, outcome, resume) {
    if (!resume) return { via };
    return { via, resumed: outcome.resumed ? await outcome.resumed : false };
  }

  startHeartbeat() {
    this.stopHeartbeat();
    this.heartbeat = this.clock.setInterval(() => {
      if (this.conn.open) this.conn.send({ type: 'heartbeat', time: Math.floor(this.now()) >>> 0 });
    }, HEARTBEAT_MS);
  }

  stopHeartbeat() {
    if (this.heartbeat === null) return;
    this.clock.clearInterval(this.heartbeat);
    this.heartbeat = null;
  }

  /** The reports a fresh connection needs: ignore list, interface mode, renderer. */
  reportMessages() {
    /** @type {Message[]} */
    const messages = [];
    if (this.ignored.size > 0) messages.push(this.ignored.message());
    const ui = this.uiMessage();
    if (ui) messages.push(ui);
    const renderer = this.rendererMessage();
    if (renderer) messages.push(renderer);
    return messages;
  }

  uiMessage() {
    const ui = this.ui === null ? -1 : UI_MODES.indexOf(this.ui);
    return ui < 0 ? null : { type: 'interfaceMode', ui };
  }

  rendererMessage() {
    if (!this.gl) return null;
    const renderer = RENDERERS.indexOf(this.gl.kind);
    const why = RENDERER_REASONS.indexOf(this.gl.why);
    return renderer < 0 || why < 0 ? null : { type: 'rendererReport', renderer, why };
  }

  /** @param {Message} message sent only while signed in and connected */
  sendReport(message) {
    if (this.heartbeat !== null && this.conn.open) this.conn.send(message);
  }

  /** @param {string} mode "modern", "classic" or "touch" */
  reportUi(mode) {
    if (!UI_MODES.includes(mode) || mode === this.ui) return;
    this.ui = mode;
    const message = this.uiMessage();
    if (message) this.sendReport(message);
  }

  /** @param {string} kind @param {string} why */
  reportRenderer(kind, why) {
    if (this.gl && this.gl.kind === kind && this.gl.why === why) return;
    this.gl = { kind, why };
    const message = this.rendererMessage();
    if (message) this.sendReport(message);
  }

  /** @param {Record<string, number>} stats the fields of `frameStats` */
  reportFrames(stats) {
    this.sendReport({ ...stats, type: 'frameStats' });
  }

  activity() {
    this.sendReport({ type: 'activity' });
  }

  /**
   * Tells the server the player used up an effect of his own (a leap, a levitation, an
   * expulsion), in an arena only. Its spells leave the effect list until the server's list
   * no longer names them.
   * @param {number} effect the spell effect's number
   * @param {number[]} [spellIds] the listed effect spells of that effect
   */
  useEffect(effect, spellIds = []) {
    if (this.arenaId === 0 || !this.conn.open) return;
    this.conn.send({ type: 'effectUsed', effect });
    for (const spellId of spellIds) this.mirror.usedEffects.add(spellId);
    this.mirror.effects = this.mirror.effects.filter((listed) => !this.mirror.usedEffects.has(listed.spellId));
  }

  close() {
    this.closing = true;
    this.stopHeartbeat();
    this.resumeTok = null;
    if (this.conn.open) this.conn.send({ type: 'logoff' });
    this.conn.close();
  }

  /** @param {string} reason @param {number} code */
  socketClosed(reason, code) {
    this.stopHeartbeat();
    if (this.closing) return;
    this.lostAt = this.now();
    if (this.resumeTok) this.resumeTok.lostAt = this.lostAt;
    const taken = this.events.lost?.(reason, code) === true;
    if (!taken) this.raise('closed', reason);
  }
}

Object.assign(GameClient.prototype, resumeOperations, worldOperations, chatOperations, requestOperations, {
  /** The arena list with live status. */
  arenas() {
    return listArenas(/** @type {GameClient} */ (/** @type {unknown} */ (this)));
  },
});

for (const key of Object.keys(freshSessionState())) {
  if (Object.prototype.hasOwnProperty.call(GameClient.prototype, key)) throw new Error(`the mirror's ${key} hides an operation`);
  Object.defineProperty(GameClient.prototype, key, {
    get() {
      return this.mirror[key];
    },
    set(value) {
      this.mirror[key] = value;
    },
    configurable: true,
  });
}

for (const [member, name] of Object.entries(SINGLE_CALLBACKS)) {
  Object.defineProperty(GameClient.prototype, member, {
    get() {
      return this.events[name] ?? null;
    },
    set(callback) {
      if (callback) this.events[name] = callback;
      else delete this.events[name];
    },
    configurable: true,
  });
}

for (const kind of LISTENER_KINDS) {
  const name = `on${kind}`;
  if (Object.prototype.hasOwnProperty.call(GameClient.prototype, name)) continue;
  Object.defineProperty(GameClient.prototype, name, {
    value(/** @type {(value: any) => void} */ listener) {
      return this.listen(kind, listener);
    },
    writable: true,
    configurable: true,
  });
}

/**
 * The text the user sees for a close reason of the server.
 * @param {string} reason
 */
export function closeReasonText(reason) {
  const inactive = /^inactive (\d+) min$/.exec(reason);
  if (inactive) {
    const minutes = Number(inactive[1]);
    return `Signed out after ${minutes} minute${minutes === 1 ? '' : 's'} of inactivity.`;
  }
  if (reason === 'signed in elsewhere') {
    return 'Signed in elsewhere: your account was opened in another window or on another device, so this one was closed.';
  }
  return `Disconnected: ${reason}`;
}

