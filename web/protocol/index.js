export { ProtocolError } from './protocol-error.js';
export { ByteWriter } from './byte-writer.js';
export { ByteReader } from './byte-reader.js';
export { SequenceCounter } from './sequence-counter.js';
export { encodeClientFrame, ClientFrameParser } from './client-frame.js';
export { encodeServerFrame, ServerFrameParser } from './server-frame.js';
export { encodeFields } from './field-codec.js';
export { decodeFields } from './field-decoder.js';
export { fieldListSize, fieldListMinimumSize } from './field-list.js';
export { parseFieldList } from './field-notation.js';
export { clientMessageTable } from './client-messages.js';
export { serverMessageTable } from './server-messages.js';
export {
  encodeClientMessage,
  decodeClientMessage,
  encodeServerMessage,
  decodeServerMessage,
} from './message-codec.js';
export { systemClock } from './clock.js';
export { ConnectionClosed, Timeout } from './socket-errors.js';
export { GameSocket, ignoreClosed } from './game-socket.js';
export { LoginFailed, Refused, loginErrorText } from './session-errors.js';
export { GameClient, LISTENER_KINDS, closeReasonText } from './game-client.js';
export { dispatchHandlers } from './dispatch.js';
export { isRefusal } from './refusal.js';
export { shellBody, shellRequest } from './shell-request.js';
export { buildStamp, serverBuildIsNewer } from './server-build.js';
export {
  isDesktopApp,
  isMacDesktop,
  desktopInfo,
  editionLabel,
  aboutLine,
  newerServerText,
  DESKTOP_SIGN_IN_NOTE,
  desktopCall,
  fetchDesktopInfo,
  desktopSignIn,
  desktopSocketUrl,
  desktopOpenExternal,
  externalTarget,
  linkDestination,
  installDesktopHooks,
  refreshDesktopTexts,
  noticeServerBuild,
  showDesktopStaleNotice,
} from './desktop-bridge.js';
