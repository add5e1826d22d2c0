export { ActivityGate } from './activity-gate.js';
export { IdleWatch } from './idle-watch.js';
export { IdleWarning } from './idle-warning.js';
export { AnnouncementList } from './announcements.js';
