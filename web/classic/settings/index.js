export { SECTIONS, cycleChoice, stepVolume, choiceRow, switchRow, volumeRow, bySection } from './settings-rows.js';
export { classicSettingsRows } from './classic-settings-rows.js';
export { settingsLayout } from './settings-layout.js';
export { ClassicSettingsPage } from './settings-page.js';
export { wideTavern, hasWideTavern } from './wide-tavern.js';
export { pageSettingsRows } from './page-settings.js';
export { settingsLinks } from './settings-links.js';
