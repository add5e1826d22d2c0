export { ClassicScreens, isWebLink } from './classic-screens.js';
export { clickRegions } from './click-regions.js';
export { classicListPaging } from './list-paging.js';
export { tavernFocusOrder, nextFocus } from './tavern-focus.js';
export { screenFailure, requireTextures, ScreenFileMissing, FAILURE_TITLE } from './screen-failure.js';
export { ClassicPaint } from './classic-paint.js';
export { LOGIN_LAYOUT, STUDY_LAYOUT, TAVERN_LAYOUT, CHARACTER_LAYOUT, classButtonXs } from './screen-layouts.js';
export { loginMessage } from './login-screen.js';
export { studyLines, lockRefusal } from './study-screen.js';
