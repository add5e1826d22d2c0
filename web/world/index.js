export { freshSessionState, freshArenaState, defaultArenaRules, newRemotePlayer, forgetArena } from './session-state.js';
export { dispatchHandlers, track } from './dispatch.js';
export { removePlayer } from './dispatch-players.js';
export { nameOf } from './dispatch-chat.js';
export { keepTavernLine, systemLine, SYSTEM_CHAT } from './chat-lines.js';
export { RemoteMotion } from './remote-motion.js';
export { NONE } from './raised.js';
export { acceptPrefs, prefsJson, characterChatKey, SYNCED_FIXED_KEYS, SYNCED_VALUE_LIMIT } from './synced-prefs.js';
export { spellCostFactor } from './spell-cost-factor.js';
