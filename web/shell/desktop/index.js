export { shellBody, shellRequest } from './shell-request.js';
export { buildStamp, serverBuildIsNewer } from './server-build.js';
export {
  isDesktopApp,
  desktopSystem,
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
