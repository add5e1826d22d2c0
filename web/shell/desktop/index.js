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
export { desktopPost } from './desktop-post.js';
export { pollDesktopUpdate, showUpdateBanner } from './update-banner.js';
export { quitButton, showQuitDialog } from './quit-dialog.js';
export { installFullscreenKeys } from './fullscreen-keys.js';
