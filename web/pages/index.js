export { SEGMENT_KINDS, changeLogProblems } from './change-log.js';
export { displayDate } from './log-dates.js';
export { SEEN_KEY } from './seen-marker.js';
export { boldRuns } from './bold-runs.js';
export { hasUnseen, onSeenChange, openWhatsNew, whatsNewButton, whatsNewLinkText } from './whats-new.js';
export { guideButton, openGuide } from './guide.js';
export { registerArenaTypes, registerControlsSettings, registerGamepadRows } from './guide-sources.js';
export { isOverlayOpen } from './overlay.js';
