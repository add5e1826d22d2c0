// A live server and game server for tests, on one loopback port like the real one: the HTTP
// requests of sign-in and tickets, and the game protocol over WebSocket at "/ws" (with a
// one-time "wst" ticket from the desktop shell, or without one as a browser connects). It
// speaks the project's own codec. Tests steer it through the control operations at the end
// of the class: override an answer, delay answers, drop connections, send bad frames.
import { createHash, randomBytes } from 'node:crypto';
import { createServer } from 'node:http';
import { FakeArtFiles } from './art-files.js';
import { FakeGameFiles } from './game-files.js';
import { makeArena } from '../fixtures/gamefiles/arena.js';
import { makeSpellWalls } from '../fixtures/gamefiles/spell-walls.js';
import { WebSocketServer } from 'ws';
import {
  ClientFrameParser,
  decodeClientMessage,
  encodeServerFrame,
  encodeServerMessage,
} from '../../web/wire/index.js';

export const FAKE_BUILD = 'f00dfeed-202612311200';
const TAVERN = 255;
/** The stat rules as the server sends them: the first four percentages in hundredths. */
const DEFAULT_STAT_RULES = {
  castDelayMs: 500, quicknessCast: 300, quicknessArea: 250, disciplineEffect: 300, disciplineFatigue: 300,
  memorySlotAt1: 120, memorySlotAt2: 160, mentalBarrierPct: 10, penetrateMindPct: 50, stunningForceChance: 10,
  energizedBoltsPct: 5, stunningForceMs: 300, bleedResistance1Pct: 10, bleedResistance2Pct: 20,
  exceptionalHealthPct: 5, maxLevel: 30, manaCostPct: 100, spellCosts: [],
};
const STAT_NAMES = ['agility', 'constitution', 'memory', 'reasoning', 'discipline', 'empathy', 'intuition', 'presence', 'quickness', 'strength'];
const HELD_PLACE_MS = 60000;
/** How long a test waits for a client message: long enough for a page on a loaded machine. */
const WAIT_MS = 10000;

/** A test character as `characterInSlot` carries it. */
export function testCharacter(name, characterClass = 0, level = 1) {
  return {
    name,
    agility: 40, constitution: 40, memory: 40, reasoning: 40, discipline: 40,
    empathy: 40, intuition: 40, presence: 40, quickness: 40, strength: 40,
    statsEcho: new Uint8Array(10), lists: new Uint8Array(10), listLevels: new Uint8Array(10),
    class: characterClass, level, spellPicks: 0, statPoints: 0, model: 0, look: 0, experience: 0,
    spellKeys: [], statResets: 0, syncLevel: 0, companion: 0, opLevel: 0, opLevelEcho: new Uint8Array(3),
  };
}

/** The arenas the fake offers, with bots standing in them. */
export const FAKE_ARENAS = [
  { arenaId: 1, gameName: 'Fort Caldera', gridName: 'arena7', shortName: 'Caldera', mode: 0, maxPlayers: 16,
    bots: [{ playerId: 21, name: 'Bot Ash', team: 1 }, { playerId: 22, name: 'Bot Birch', team: 2 }] },
  { arenaId: 2, gameName: 'Glass Hollow', gridName: 'arena12', shortName: 'Hollow', mode: 1, maxPlayers: 8, bots: [] },
];

const token = (bytes = 18) => randomBytes(bytes).toString('base64url');
const sha256 = (text) => createHash('sha256').update(text).digest('base64url');

class FakeConnection {
  constructor(server, socket) {
    this.server = server;
    this.socket = socket;
    this.parser = new ClientFrameParser();
    this.user = null;
    this.playerId = 0;
    this.arena = null;
    this.arenaPlayerId = 0;
    this.team = 0;
    this.character = '';
    this.signedOff = false;
    socket.on('message', (data) => this.receive(data));
    socket.on('close', () => this.server.connectionClosed(this));
  }

  get open() {
    return this.socket.readyState === 1;
  }

  receive(data) {
    let frames;
    try {
      frames = this.parser.push(new Uint8Array(data));
    } catch {
      this.socket.close(4000, 'bad frame');
      return;
    }
    for (const frame of frames) {
      let message;
      try {
        message = decodeClientMessage(frame);
      } catch {
        continue;
      }
      this.server.record(this, message);
    }
  }

  send(...messages) {
    const frames = messages.map((message) => encodeServerFrame(encodeServerMessage(message)));
    this.sendRaw(Buffer.concat(frames));
  }

  sendRaw(bytes) {
    const deliver = () => {
      if (this.open) this.socket.send(bytes);
    };
    if (this.server.replyDelayMs > 0) setTimeout(deliver, this.server.replyDelayMs);
    else deliver();
  }

  /** A drop without a close frame: the page sees code 1006. */
  drop() {
    this.socket.terminate();
  }

  systemLine(text) {
    this.send({ type: 'chat', from: 0, target: 0, chatType: 3, text: `[System] ${text}` });
  }
}

export class FakeGameServer {
  constructor() {
    /** name → { name, characters, flags, place } */
    this.users = new Map();
    this.sessionTokens = new Map();
    this.wsTickets = new Map();
    this.gameTickets = new Map();
    this.resumeTokens = new Map();
    this.signIns = new Map();
    this.connections = new Set();
    /** every client message, with the connection it came on and when it arrived */
    this.received = [];
    this.watchers = [];
    this.overrides = new Map();
    this.replyDelayMs = 0;
    this.resumeTtlS = 30;
    /** false: a development server, where any account name and password sign in */
    this.signInRequired = true;
    /** the bodies of the page's error reports, parsed */
    this.clientErrors = [];
    /** the game's files under "/game" and "/game-derived" */
    this.gameFiles = new FakeGameFiles();
    /** character names whose delete is refused, with the refusal */
    this.refusedDeletes = new Map();
    /** set: level sync commands get no answer */
    this.silentSync = false;
    /** the flags of the stat rules sent at sign-in; null sends none */
    this.statRulesFlags = null;
    /** the banners sent at sign-in as the JSON of a "banners" message; null sends none */
    this.banners = null;
    /** the art under "/art" */
    this.artFiles = new FakeArtFiles();
    this.http = createServer((request, response) => this.answerHttp(request, response));
    this.wss = new WebSocketServer({ noServer: true });
    this.http.on('upgrade', (request, socket, head) => this.upgrade(request, socket, head));
  }

  async listen() {
    await new Promise((resolve) => this.http.listen(0, '127.0.0.1', resolve));
    this.port = this.http.address().port;
    this.origin = `http://127.0.0.1:${this.port}`;
    this.wsOrigin = `ws://127.0.0.1:${this.port}`;
    return this;
  }

  async close() {
    for (const connection of this.connections) connection.socket.terminate();
    this.wss.close();
    this.http.closeAllConnections?.();
    await new Promise((resolve) => this.http.close(resolve));
  }

  addUser(name, { characters = [testCharacter(`${name}Mage`)], flags = 0 } = {}) {
    const slots = Array.from({ length: 6 }, (_, slot) => characters[slot] ?? null);
    const user = { name, characters: slots, flags, place: null };
    this.users.set(name, user);
    return user;
  }

  /** A session token as the desktop sign-in would win it. */
  issueSessionToken(name) {
    const value = token();
    this.sessionTokens.set(value, name);
    return value;
  }

  /** A one-time game ticket as "/auth/game-ticket" gives it. */
  issueGameTicket(name) {
    const value = token(12);
    this.gameTickets.set(value, name);
    return value;
  }

  bearer(request) {
    const header = request.headers.authorization ?? '';
    const value = header.startsWith('Bearer ') ? header.slice(7) : '';
    return this.sessionTokens.get(value) ?? null;
  }

  async answerHttp(request, response) {
    const url = new URL(request.url, this.origin);
    const body = await readBody(request);
    const json = (status, value) => {
      response.writeHead(status, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
      response.end(JSON.stringify(value));
    };
    if (await this.gameFiles.answer(request, response)) return;
    if (await this.artFiles.answer(request, response)) return;
    const user = this.bearer(request);
    switch (`${request.method} ${url.pathname}`) {
      case 'GET /api/build':
        json(200, { build: FAKE_BUILD });
        return;
      case 'POST /api/client-error':
        try {
          this.clientErrors.push(JSON.parse(body));
        } catch {
          this.clientErrors.push({ unreadable: body });
        }
        json(200, { ok: true });
        return;
      case 'GET /auth/session':
        json(200, this.signInRequired ? { enabled: true, user: user ? { name: user } : null } : { enabled: false });
        return;
      case 'GET /auth/desktop/start': {
        const code = token(9);
        const name = this.nextSignInUser ?? [...this.users.keys()][0];
        this.signIns.set(code, { challenge: url.searchParams.get('challenge'), name });
        response.writeHead(302, { Location: `http://127.0.0.1:${url.searchParams.get('port')}/captured?code=${code}` });
        response.end();
        return;
      }
      case 'POST /auth/desktop/token': {
        let asked = {};
        try {
          asked = JSON.parse(body);
        } catch {
          json(400, { error: 'bad request' });
          return;
        }
        const signIn = this.signIns.get(asked.code);
        this.signIns.delete(asked.code);
        if (!signIn || sha256(String(asked.verifier)) !== signIn.challenge) {
          json(403, { error: 'refused' });
          return;
        }
        json(200, { token: this.issueSessionToken(signIn.name), expiresAt: Date.now() + 3600000, name: signIn.name });
        return;
      }
      case 'POST /auth/desktop/ws-ticket': {
        if (!user) {
          json(401, { error: 'not signed in' });
          return;
        }
        const ticket = token(12);
        this.wsTickets.set(ticket, user);
        json(200, { ticket });
        return;
      }
      case 'POST /auth/game-ticket':
        if (!user) {
          json(401, { error: 'not signed in' });
          return;
        }
        json(200, { username: user, ticket: this.issueGameTicket(user) });
        return;
      case 'POST /auth/desktop/revoke':
        json(200, { ok: true });
        return;
      default:
        json(404, { error: 'no route' });
    }
  }

  upgrade(request, socket, head) {
    const url = new URL(request.url, this.origin);
    if (url.pathname !== '/ws') {
      socket.end('HTTP/1.1 404 Not Found\r\n\r\n');
      return;
    }
    const ticket = url.searchParams.get('wst');
    if (ticket !== null) {
      const user = this.wsTickets.get(ticket);
      this.wsTickets.delete(ticket);
      if (!user) {
        socket.end('HTTP/1.1 401 Unauthorized\r\n\r\n');
        return;
      }
    }
    this.wss.handleUpgrade(request, socket, head, (ws) => {
      const connection = new FakeConnection(this, ws);
      connection.wsTicket = ticket;
      this.connections.add(connection);
    });
  }

  record(connection, message) {
    this.received.push({ connection, message, at: Date.now() });
    for (const watcher of [...this.watchers]) {
      if (watcher.test(message)) {
        this.watchers.splice(this.watchers.indexOf(watcher), 1);
        watcher.resolve(message);
      }
    }
    const override = this.overrides.get(message.type);
    if (override) override(connection, message);
    else this.answer(connection, message);
  }

  answer(connection, message) {
    const answer = this[`on_${message.type}`];
    if (answer) answer.call(this, connection, message);
  }

  signedIn(connection, user) {
    connection.user = user;
    connection.playerId = 100 + [...this.users.keys()].indexOf(user.name);
    const resume = token(12);
    this.resumeTokens.set(resume, { name: user.name, until: Date.now() + this.resumeTtlS * 1000 });
    const messages = [
      { type: 'loginConnected', version: new Uint8Array([0, 0, 2, 0]), username: user.name, flags: user.flags },
      { type: 'playerId', playerId: connection.playerId },
      { type: 'serverHello', build: FAKE_BUILD },
      { type: 'resumeToken', flags: 1, ttl: this.resumeTtlS, token: resume },
    ];
    if (this.statRulesFlags !== null) messages.push({ type: 'statRules', ...DEFAULT_STAT_RULES, flags: this.statRulesFlags });
    if (this.banners !== null) messages.push({ type: 'banners', flags: 0, count: this.banners.length, json: JSON.stringify(this.banners) });
    if (user.place && user.place.until > Date.now()) {
      messages.push({ type: 'heldPlace', arenaId: user.place.arenaId, team: user.place.team, name: user.place.name });
    }
    connection.send(...messages);
  }

  on_authenticate(connection, message) {
    let user;
    if (this.signInRequired) {
      const name = this.gameTickets.get(message.password);
      this.gameTickets.delete(message.password);
      user = name === message.username ? this.users.get(name) : undefined;
    } else {
      user = this.localUser(message.username, message.password);
    }
    if (!user) {
      connection.send({ type: 'loginError', error: 1 });
      return;
    }
    this.signedIn(connection, user);
  }

  /** A development server's account: made at its first sign-in, then kept to its password. */
  localUser(name, password) {
    const user = this.users.get(name) ?? this.addUser(name);
    user.password ??= password;
    return user.password === password ? user : null;
  }

  on_tokenResume(connection, message) {
    const held = this.resumeTokens.get(message.token);
    this.resumeTokens.delete(message.token);
    if (!held || held.name !== message.username || held.until < Date.now()) {
      connection.send({ type: 'resumeToken', flags: 0, ttl: 0, token: '' });
      return;
    }
    this.signedIn(connection, this.users.get(held.name));
  }

  on_heartbeat(connection, message) {
    connection.send({ type: 'heartbeatReply', time: message.time });
  }

  on_logoff(connection) {
    connection.signedOff = true;
    connection.socket.close(1000, 'signed off');
  }

  on_requestCharacterInSlot(connection, message) {
    const character = connection.user?.characters[message.slot] ?? null;
    connection.send({ type: 'characterInSlot', username: message.username, slot: message.slot, character });
  }

  on_saveCharacter(connection, message) {
    const user = connection.user;
    if (!user) return;
    const taken = [...this.users.values()].some((other) =>
      other.characters.some((c, slot) => c && c.name.toLowerCase() === message.name.toLowerCase() && !(other === user && slot === message.slot)));
    if (taken) {
      connection.systemLine('That name is taken.');
      return;
    }
    user.characters[message.slot] = { ...testCharacter(message.name, message.class, message.level), ...message, type: undefined };
    connection.send({ type: 'saveSuccess', username: user.name, slot: message.slot });
  }

  on_deleteCharacter(connection, message) {
    const user = connection.user;
    if (!user) return;
    const refusal = this.refusedDeletes.get(message.name);
    if (refusal) {
      connection.systemLine(refusal);
      return;
    }
    user.characters = user.characters.map((character) => (character && character.name === message.name ? null : character));
  }

  on_loadoutAction(connection, message) {
    const user = connection.user;
    if (!user) return;
    user.loadouts ??= new Map();
    const sets = user.loadouts.get(message.slot) ?? [null, null, null, null];
    if (message.action === 1) sets[message.index] = { name: message.name, keys: message.spellKeys };
    if (message.action === 3 && sets[message.index]) sets[message.index].name = message.name;
    if (message.action === 4) sets[message.index] = null;
    user.loadouts.set(message.slot, sets);
    const empty = Array.from({ length: 14 }, () => ({ spell: 0 }));
    connection.send({
      type: 'loadouts', slot: message.slot, action: message.action, index: message.index, active: 255,
      loadouts: sets.map((set) => (set ? { name: set.name, keys: set.keys } : { name: '', keys: empty })),
      note: message.action === 0 ? '' : 'Loadout saved.',
    });
  }

  /** Stats back to 80 with their points returned, as the server does it; 0 resets left refuses. */
  on_resetStats(connection, message) {
    const character = connection.user?.characters[message.slot];
    if (!character) return;
    if (character.statResets === 0) {
      connection.systemLine('No stat resets left for this character.');
      return;
    }
    let points = character.statPoints;
    for (const stat of STAT_NAMES) {
      points += Math.max(0, character[stat] - 80);
      character[stat] = Math.min(character[stat], 80);
    }
    character.statPoints = points;
    if (character.statResets !== 255) character.statResets -= 1;
    connection.send({ type: 'characterUpdate', reason: 0, newSpells: 0, slot: message.slot, levelFrom: character.level, character });
  }

  on_respec(connection, message) {
    const character = connection.user?.characters[message.slot];
    if (!character) return;
    let picks = 0;
    character.listLevels = character.listLevels.map((level, i) => {
      if (character.lists[i] > 0) picks += Math.floor(level / 2);
      return character.lists[i] > 0 ? 1 : level;
    });
    character.spellPicks += picks;
    connection.send({ type: 'respecDone', slot: message.slot, cleared: 0, refunded: picks, picks: character.spellPicks, note: `Research reset: ${picks} picks back.` });
  }

  /** The looks a character may wear: two to choose from and a season reward still locked. */
  on_appearanceAction(connection, message) {
    const character = connection.user?.characters[message.slot];
    if (!character) return;
    if (message.action === 1) character.lookId = message.id;
    const worn = character.lookId ?? 'mel';
    const looks = [['mel', 'Mel', 0, 1], ['gran', 'Gran', 1, 1], ['crown', 'Crowned', 2, 64]];
    connection.send({
      type: 'appearances', slot: message.slot, flags: 0, current: worn, note: message.action === 1 ? `${character.name} now wears ${message.id}.` : '',
      rows: looks.map(([id, name, model, flags]) => ({ id, name, model, wire: model, flags: flags | (id === worn ? 2 : 0), rank: flags === 64 ? 5 : 0 })),
    });
  }

  /**
   * The spell skins a character may equip: Aurora and Snowball to choose from, First Frost a
   * past season's reward; an empty id takes the skin off.
   */
  on_skinAction(connection, message) {
    const character = connection.user?.characters[message.slot];
    if (!character) return;
    if (message.action === 1) character.skinId = message.id;
    const equipped = character.skinId ?? '';
    const skins = [['aurora', 'Aurora', 9, 1, 0], ['snowball', 'Snowball', 7, 1, 0], ['first-frost', 'First Frost', 6, 32, 1]];
    const note = message.action !== 1 ? '' : message.id ? `${character.name} now casts with ${message.id}.` : `${character.name} casts with the spells' own art.`;
    connection.send({
      type: 'spellSkins', slot: message.slot, flags: 0, current: equipped, note,
      rows: skins.map(([id, name, wire, flags, season]) => ({ id, name, wire, flags: flags | (id === equipped ? 2 : 0), rank: 0, season })),
    });
  }

  /** The server's chat commands the menus use; anything else is said to the others. */
  command(connection, text) {
    const sync = /^\/sync (\d+|off)(?: (\d))?$/.exec(text);
    if (!sync) return false;
    const character = connection.user?.characters[Number(sync[2] ?? -1)];
    const answer = (line) => connection.send({ type: 'chat', from: 0, target: 0, chatType: 3, text: `[Level sync] ${line}` });
    if (!character) answer('Choose a character first.');
    else if (sync[1] === 'off') answer(`${character.name} plays at its real level again.`);
    else if (Number(sync[1]) >= character.level) answer(`Not changed: ${character.name} is level ${character.level}.`);
    else if (!this.silentSync) answer(`${character.name} now plays as level ${sync[1]}.`);
    return true;
  }

  on_enterWorld(connection, message) {
    const user = connection.user;
    if (!user) return;
    if (!user.characters.some((c) => c && c.name === message.name)) {
      connection.systemLine('No such character.');
      return;
    }
    connection.character = message.name;
    if (message.worldId === TAVERN) {
      connection.arena = null;
      connection.send({ type: 'enteredWorld' });
      return;
    }
    const arena = FAKE_ARENAS.find((a) => a.arenaId === message.worldId);
    if (!arena) {
      connection.systemLine('That arena is closed.');
      return;
    }
    this.placeInArena(connection, arena, message.team || 1);
    connection.send(
      { type: 'arenaEntry' },
      { type: 'playerId', playerId: connection.arenaPlayerId },
      { type: 'playerYank', id: connection.arenaPlayerId, playerId: connection.arenaPlayerId, x: 640, y: 960, z: 0 },
    );
  }

  placeInArena(connection, arena, team) {
    connection.arena = arena;
    connection.team = team;
    connection.arenaPlayerId = 1;
  }

  arenaPlayers(connection) {
    const arena = connection.arena;
    if (!arena) return [];
    const own = { name: connection.character, playerId: connection.arenaPlayerId, worldId: arena.arenaId, team: connection.team };
    return [own, ...arena.bots.map((bot) => ({ ...bot, worldId: arena.arenaId }))].map((entry) => ({
      class: 0, level: 1, opLevel: 0, look: 0, skin: 0, ...entry,
    }));
  }

  on_requestAllPlayers(connection) {
    connection.send({ type: 'playerEnterLarge', players: this.arenaPlayers(connection) });
  }

  on_requestAllArenas(connection) {
    connection.send(
      { type: 'worldEnterLarge', arenas: FAKE_ARENAS.map(({ arenaId, gameName, gridName, shortName }) => ({ arenaId, gameName, gridName, founder: '', shortName })) },
      { type: 'arenaModes', arenas: FAKE_ARENAS.map(({ arenaId, mode, gameName }) => ({ arenaId, mode, name: gameName, about: `${gameName}, a test arena` })) },
    );
  }

  on_requestArenaStatus(connection) {
    connection.send(...FAKE_ARENAS.map((arena) => ({
      type: 'arenaState', arenaId: arena.arenaId, enabled: 1, maxPlayers: arena.maxPlayers, playerCount: arena.bots.length,
      chaos: arena.bots.filter((b) => b.team === 1).length, order: arena.bots.filter((b) => b.team === 2).length, timeLimit: 600,
    })));
  }

  on_resumeSession(connection) {
    const place = connection.user?.place;
    if (!place || place.until < Date.now()) {
      connection.send({ type: 'resumed', result: 0 });
      return;
    }
    connection.user.place = null;
    connection.character = place.name;
    this.placeInArena(connection, place.arena, place.team);
    connection.send(
      { type: 'resumed', result: 1, arenaId: place.arena.arenaId, team: place.team, arenaPlayerId: connection.arenaPlayerId, playerId: connection.playerId },
      { type: 'playerId', playerId: connection.arenaPlayerId },
      { type: 'playerYank', id: connection.arenaPlayerId, playerId: connection.arenaPlayerId, x: 650, y: 970, z: 0 },
    );
  }

  on_exitWorld(connection) {
    const arena = connection.arena;
    connection.arena = null;
    if (arena) connection.send({ type: 'stayWrapup', flags: 0, arenaId: arena.arenaId, team: connection.team, arenaName: arena.gameName });
  }

  on_chat(connection, message) {
    if (this.command(connection, message.text)) return;
    for (const other of this.connections) {
      if (other.user && other.arena === connection.arena) {
        other.send({ type: 'chat', from: connection.arena ? connection.arenaPlayerId : connection.playerId, target: message.target, chatType: message.chatType, text: message.text });
      }
    }
  }

  on_requestLeaderboard(connection, message) {
    connection.send({ type: 'leaderboard', classId: message.classId, sort: message.sort, total: 1, rows: [
      { position: 1, name: connection.user?.name ?? '', class: message.classId, level: 3, experience: 1200, kills: 4 },
    ] });
  }

  connectionClosed(connection) {
    this.connections.delete(connection);
    const user = connection.user;
    if (user && connection.arena && !connection.signedOff) {
      user.place = { arena: connection.arena, arenaId: connection.arena.arenaId, team: connection.team, name: connection.character, until: Date.now() + HELD_PLACE_MS };
    }
  }

  // Control operations for tests.

  /** The next client message of that type (and passing the test), from any connection. */
  waitFor(type, test = () => true, timeoutMs = WAIT_MS) {
    return this.#waitFrom(0, type, test, timeoutMs);
  }

  /** @param {number} from the index in `received` to look from */
  #waitFrom(from, type, test, timeoutMs) {
    const seen = this.received.slice(from).find((entry) => entry.message.type === type && test(entry.message));
    if (seen) return Promise.resolve(seen.message);
    return this.nextMessage(type, test, timeoutMs);
  }

  /** A client message of that type that arrives from now on. */
  nextMessage(type, test = () => true, timeoutMs = WAIT_MS) {
    return new Promise((resolve, reject) => {
      const watcher = { test: (message) => message.type === type && test(message), resolve };
      this.watchers.push(watcher);
      setTimeout(() => {
        const at = this.watchers.indexOf(watcher);
        if (at < 0) return;
        this.watchers.splice(at, 1);
        reject(new Error(`the fake game server got no ${type}`));
      }, timeoutMs).unref();
    });
  }

  /** Forgets the client messages and the page's errors received so far, for a test that walks again on the same server. */
  forgetMessages() {
    this.received = [];
    this.clientErrors = [];
  }

  /** The client messages received so far, of one type. */
  messagesOf(type) {
    return this.received.filter((entry) => entry.message.type === type).map((entry) => entry.message);
  }

  /**
   * What the fake hears from now on: the client messages, the page's error reports and the
   * requests of art and game files. A test that shares the server with earlier tests counts and waits on these, so
   * nothing an earlier test's page sent is taken for its own page's.
   */
  since() {
    const messages = this.received.length;
    const art = this.artFiles.requests.length;
    const game = this.gameFiles.requests.length;
    const errors = this.clientErrors.length;
    return {
      /** @param {string} type */
      messagesOf: (type) => this.received.slice(messages).filter((entry) => entry.message.type === type).map((entry) => entry.message),
      /** @param {string} type @param {(message: any) => boolean} [test] @param {number} [timeoutMs] */
      waitFor: (type, test = () => true, timeoutMs = WAIT_MS) => this.#waitFrom(messages, type, test, timeoutMs),
      clientErrors: () => this.clientErrors.slice(errors),
      /** @param {string} path "/art/…" */
      artRequestsOf: (path) => this.artFiles.requests.slice(art).filter((request) => request.path === path),
      /** @param {string} servedPath in any case */
      gameRequestsOf: (servedPath) => this.gameFiles.requests.slice(game).filter((request) => request.path.toLowerCase() === servedPath.toLowerCase()),
    };
  }

  /** Answers a client message with `answer(connection, message)` instead; null restores. */
  handle(type, answer) {
    if (answer) this.overrides.set(type, answer);
    else this.overrides.delete(type);
  }

  /** Delays every message the fake sends by this many milliseconds. */
  delayReplies(ms) {
    this.replyDelayMs = ms;
  }

  /** Sends messages to every signed-in connection. */
  broadcast(...messages) {
    for (const connection of this.connections) if (connection.user) connection.send(...messages);
  }

  /**
   * Serves a generated arena's game files for an offered arena (its grid is the number in
   * the arena's grid name), large enough to hold the place the fake yanks a player to, and the
   * generated spell walls' textures.
   * @param {number} [arenaId]
   * @param {{ thins?: object[], triggers?: string }} [extra] more thin walls and a "Trigger.dat"
   * @returns the generated arena (its files, grid and size)
   */
  serveArena(arenaId = FAKE_ARENAS[0].arenaId, extra = {}) {
    const offered = FAKE_ARENAS.find((arena) => arena.arenaId === arenaId);
    if (!offered) throw new Error(`the fake offers no arena ${arenaId}`);
    const arena = makeArena({ grid: Number(/\d+/.exec(offered.gridName)[0]), width: 24, height: 20, ...extra });
    for (const [path, content] of Object.entries(arena.files)) this.gameFiles.put(path, content);
    const spellWalls = makeSpellWalls();
    for (const [path, content] of Object.entries(spellWalls.files)) this.gameFiles.put(path, content);
    this.gameFiles.putDerived('walls', spellWalls.walls);
    return arena;
  }

  /** The connections whose player is in an arena (the one of that id, when given). */
  inArena(arenaId = 0) {
    return [...this.connections].filter((connection) => connection.arena && (arenaId === 0 || connection.arena.arenaId === arenaId));
  }

  /** Sends the arena's messages to every player in an arena: the test's commands. */
  sendToArena(...messages) {
    for (const connection of this.inArena()) connection.send(...messages);
  }

  /** Drops every connection without a close frame (code 1006 on the page). */
  dropAll() {
    for (const connection of this.connections) connection.drop();
  }

  /** Closes every connection with a code and a reason. */
  closeAll(code, reason) {
    for (const connection of this.connections) connection.socket.close(code, reason);
  }

  /** Bytes that break the framing: a frame with a non-zero marker. */
  sendBadFrame() {
    for (const connection of this.connections) connection.sendRaw(Uint8Array.of(0, 4, 7, 0, 0x81, 1, 2, 0, 0));
  }

  /** A well-formed frame of an opcode nobody knows: skipped by the page. */
  sendUndecodable() {
    const frame = encodeServerFrame({ head: 0, code: 0xfe, payload: new Uint8Array(3) });
    for (const connection of this.connections) connection.sendRaw(frame);
  }
}

export async function startFakeGameServer() {
  return new FakeGameServer().listen();
}

function readBody(request) {
  return new Promise((resolve) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
  });
}
