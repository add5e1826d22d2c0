export { ClassicManagerScreen, CHARMAN_TEXTURES } from './manager-screen.js';
export { ClassicCreateScreen, CREATE_TEXTURES } from './create-screen.js';
export { CLASS_LINES, classOrder, classRulesLine } from './creation-rules.js';
export { openingTab, levelLine, statPointsLine, picksLine, spendQuestion } from './manager-state.js';
