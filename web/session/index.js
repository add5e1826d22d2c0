export { systemClock } from './clock.js';
export { ConnectionClosed, Timeout } from './socket-errors.js';
export { GameSocket, ignoreClosed } from './game-socket.js';
export { LoginFailed, Refused, loginErrorText } from './session-errors.js';
export { GameClient, LISTENER_KINDS, closeReasonText } from './game-client.js';
export { REQUESTS, SLOT_REQUEST, cleanLoadoutName } from './session-requests.js';
export { isRefusal } from './refusal.js';
export { moveLink, moveStateMessage } from './move-link.js';
