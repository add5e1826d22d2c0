import { RemoteMotion } from './remote-motion.js';

/**
 * The session's mirror of the server's world as plain data: what the dispatch keeps and the
 * screens, the arena and the heads-up display read. Arena state is kept apart so that leaving
 * or entering an arena can forget it in one step.
 * @typedef {ReturnType<typeof freshSessionState>} Mirror
 */

/** Arena rules before the server sends any. */
export function defaultArenaRules() {
  return {
    ghostSpeed: 72,
    shrineRange: 56,
    ruleBits: 0,
    callDeadS: 0,
    callAgainS: 0,
    lookPitchDeg: 30,
    healAim: 0,
    mindWalls: 0,
    ffaRefillS: 0,
    ffaRefillClericS: 0,
    poolEdge: 28,
    solidThins: false,
    captureTheFlag: false,
    retailSteps: false,
    aimAssist: false,
    boltLead: true,
    boltPierce: true,
    waterStepOut: false,
    /** @type {null | { gravity: number, jump: number, projectileGravity: number, speed: number }} */
    physics: null,
  };
}

export function freshArenaState() {
  return {
    /** @type {Map<number, RemotePlayer>} arena player id → player */
    players: new Map(),
    /** @type {Map<number, number>} player id → health percentage */
    teamHealth: new Map(),
    /** @type {Map<number, { resist: number, target: number }>} */
    resists: new Map(),
    walls: null,
    /** @type {Map<number, object>} bard id → song */
    songs: new Map(),
    /** @type {Map<number, object>} bard id → second song */
    songs2: new Map(),
    echo: null,
    /** @type {Map<number, number>} player id → hushed until */
    hushedUntil: new Map(),
    /** @type {{ spellId: number, remainingMs: number, at: number }[]} */
    effects: [],
    /** @type {Set<number>} effect spells the player used up that the server still lists */
    usedEffects: new Set(),
    /** @type {Map<number, object>} trigger id → state */
    mechanics: new Map(),
    /** @type {Map<number, object>} object id → spell object */
    spellObjects: new Map(),
    /** @type {Set<number> | null} objects seen since a listing began */
    spellListing: null,
    match: null,
    matchPhase: null,
    matchResult: null,
    lastEndedMatch: -1,
    orbs: null,
    arenaEvents: null,
    monsters: [],
    eventMarks: [],
    funExp: null,
    arenaExp: null,
    translocateTarget: null,
    /** @type {object[]} chat lines that came before a screen listened */
    earlyChat: [],
  };
}

/**
 * @typedef {object} RemotePlayer
 * @property {number} id
 * @property {string} name
 * @property {number} team
 * @property {number} class
 * @property {number} level
 * @property {number} look
 * @property {number} skin
 * @property {number} opLevel
 * @property {number} x
 * @property {number} y
 * @property {number} z
 * @property {number} direction
 * @property {number} status
 * @property {number} speed
 * @property {number} seenAt
 * @property {boolean} placed
 * @property {boolean} dead
 * @property {number} deadSince
 * @property {number} calledAt
 */

/** @param {number} id @returns {RemotePlayer} */
export function newRemotePlayer(id) {
  return {
    id,
    name: '',
    team: 0,
    class: 0,
    level: 0,
    look: 0,
    skin: 0,
    opLevel: 0,
    x: 0,
    y: 0,
    z: 0,
    direction: 0,
    status: 0,
    speed: 0,
    seenAt: 0,
    placed: false,
    dead: false,
    deadSince: 0,
    calledAt: 0,
  };
}

export function freshSessionState() {
  return {
    username: '',
    playerId: 0,
    isAdmin: false,
    isGodTester: false,
    isCm: false,
    mayCreateDruid: false,
    mayCreateBard: false,
    arenaId: 0,
    arenaPlayerId: 0,
    /** @type {number | null} */
    arenaTeam: null,
    arenaSkin: 0,
    /** @type {null | { token: string, ttlMs: number, at: number, lostAt: number }} */
    resumeTok: null,
    /** @type {null | { arenaId: number, team: number, name: string }} */
    heldPlace: null,
    lostAt: 0,
    serverBuild: '',
    /** @type {Map<number, string>} player id → name, outside the arena */
    lobby: new Map(),
    vitals: null,
    progress: null,
    rules: defaultArenaRules(),
    statRules: null,
    castDelayMs: 500,
    maxLevel: 0,
    /** @type {null | { enabled: boolean, free: boolean }} */
    respecRules: null,
    /** @type {Map<number, number>} spell id → cost factor */
    spellCosts: new Map(),
    featTiming: { toastSec: 4, levelUpSec: 7, maxStacked: 3 },
    lightningRules: null,
    mendingBurstRules: null,
    lifegivingRules: null,
    /** @type {{ lightning: object | null, mendingBurst: object | null, lifegiving: object | null }} the rules messages as they came */
    ruleMessages: { lightning: null, mendingBurst: null, lifegiving: null },
    stayWrapup: null,
    lastExit: null,
    personalBest: null,
    funResults: null,
    characterWeek: null,
    shrines: [],
    pools: [],
    biasPace: null,
    arenaFx: { flyUntil: 0, pauseUntil: 0, light: 0, baseLight: 0, lightUntil: 0, lightEvent: false },
    wildHotbar: null,
    /** @type {object[]} at most 500 lines */
    tavernChat: [],
    tavernWatched: false,
    /** @type {object[] | null} tavern lines collected while rejoining */
    rejoinLines: null,
    online: [],
    arenaSummaries: new Map(),
    rotations: new Map(),
    /** @type {(object | null)[]} */
    characters: [null, null, null, null, null, null],
    loadouts: new Map(),
    account: null,
    quests: null,
    questCarry: null,
    /** @type {object[]} kept until someone listens, at most 4 */
    questNotices: [],
    /** @type {object[]} at most 20 */
    questDone: [],
    /** @type {object[]} at most 20 */
    featsEarned: [],
    /** @type {{ name: string, kind: 'quest' | 'feat', at: number }[]} names for experience lines */
    recentRewards: [],
    titles: new Map(),
    tips: null,
    /** @type {import('./synced-prefs.js').AccountPrefs | null} the server's copy of the synced settings */
    prefs: null,
    voicePresence: null,
    voiceOn: false,
    share: null,
    feedback: null,
    myFeedbackUnread: 0,
    privateMatch: null,
    guild: null,
    guildTags: new Map(),
    accountShare: null,
    tourney: null,
    godEvent: null,
    expEvent: null,
    banners: null,
    season: null,
    /** @type {Set<string>} lower-case names whose chat is hidden */
    ignoredNames: new Set(),
    /** a resume of the arena place is under way */
    resuming: false,
    /** Which callbacks have someone listening now: unheard chat and quest notices are kept. */
    listening: { chat: false, questNotice: false },
    /** other players' smoothing; kept across arenas with its configuration */
    motion: new RemoteMotion(),
    ...freshArenaState(),
  };
}

/**
 * Clears everything that belongs to one stay in an arena.
 * @param {Mirror} mirror
 * @param {boolean} leaving also forget which arena and which player this was
 */
export function forgetArena(mirror, leaving) {
  Object.assign(mirror, freshArenaState());
  mirror.motion.clear();
  mirror.arenaTeam = null;
  if (leaving) {
    mirror.arenaId = 0;
    mirror.arenaPlayerId = 0;
  }
}
